// Runs the component tests inside a Qt application on the offscreen platform.
#include <QApplication>

#include "LifetimeWatch.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const testsupport::LifetimeWatch *watch = testsupport::LifetimeWatch::install();
    return watch->exitCode(RUN_ALL_TESTS());
}
