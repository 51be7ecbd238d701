// Runs data-layer tests inside a core application: no widgets, no display.
#include <QCoreApplication>

#include "LifetimeWatch.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const testsupport::LifetimeWatch *watch = testsupport::LifetimeWatch::install();
    return watch->exitCode(RUN_ALL_TESTS());
}
