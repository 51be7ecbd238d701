#pragma once
// Fails the test program when Qt warned of an object lifetime fault during a test (an object held
// by a shared pointer deleted directly, a timer or child touched from another thread), naming the
// test. Added by every test program's main.

#include "platform/LifetimeWarnings.h"

#include <gtest/gtest.h>

#include <iostream>

namespace testsupport {

class LifetimeWatch final : public ::testing::EmptyTestEventListener
{
public:
    static LifetimeWatch *install()
    {
        platform::watchLifetimeWarnings();
        auto *watch = new LifetimeWatch;
        ::testing::UnitTest::GetInstance()->listeners().Append(watch); // the listener list owns it
        return watch;
    }

    // RESULT of RUN_ALL_TESTS, made a failure when any test drew a lifetime warning.
    int exitCode(int result) const { return m_faults > 0 ? 1 : result; }

    void OnTestStart(const ::testing::TestInfo &) override { platform::takeLifetimeWarnings(); }
    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        for (const QString &warning : platform::takeLifetimeWarnings()) {
            ++m_faults;
            std::cerr << "Object lifetime fault in " << test.test_suite_name() << '.' << test.name() << ": "
                      << warning.toStdString() << '\n';
        }
    }

private:
    int m_faults = 0;
};

} // namespace testsupport
