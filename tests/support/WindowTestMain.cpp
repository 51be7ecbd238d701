// Runs tests of windows inside a Qt application on the offscreen platform.
#include <QApplication>

#include "LifetimeWatch.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const testsupport::LifetimeWatch *watch = testsupport::LifetimeWatch::install();
    return watch->exitCode(RUN_ALL_TESTS());
}
