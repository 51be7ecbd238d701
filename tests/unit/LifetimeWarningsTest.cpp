// The watch that turns Qt's object lifetime warnings into failed tests and scenarios.
#include "platform/LifetimeWarnings.h"

#include <QObject>

#include <gtest/gtest.h>

#include <thread>

TEST(LifetimeWarningsTest, ATimerStartedFromAnotherThreadIsCaughtOnceAndOtherWarningsAreNot)
{
    // Installs the watch, then takes whatever was already caught, so the count below sees only
    // what this test sets off.
    platform::watchLifetimeWarnings();
    platform::takeLifetimeWarnings();

    // A Qt warning that is not about object lifetime; the watch must leave it out of what it
    // takes.
    qWarning("QSqlQuery::value: not positioned on a valid record");
    QObject ownedHere;
    // The object belongs to the test's thread, so starting its timer from another thread gives 0
    // and a Qt warning; join makes sure the warning is out before it is taken.
    std::thread([&ownedHere] { EXPECT_EQ(ownedHere.startTimer(10), 0); }).join();

    const QStringList seen = platform::takeLifetimeWarnings();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().contains(QLatin1String("Timers cannot be started from another thread")));
    // Taking empties the caught list, so a second take finds nothing.
    EXPECT_TRUE(platform::takeLifetimeWarnings().isEmpty());
}

TEST(LifetimeWarningsTest, TheWatchKnowsQtsLifetimeTexts)
{
    struct Case { const char *message; bool lifetime; };
    const Case cases[] = {
        {"QObject: shared QObject was deleted directly. The program is malformed and may crash.", true},
        {"QObject::killTimer: Timers cannot be stopped from another thread", true},
        {"QObject: Cannot create children for a parent that is in a different thread.", true},
        {"This plugin does not support propagateSizeHints()", false},
    };
    // Each text is judged alone, without Qt emitting it.
    for (const Case &c : cases)
        EXPECT_EQ(platform::isLifetimeWarning(QString::fromLatin1(c.message)), c.lifetime) << c.message;
}
