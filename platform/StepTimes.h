#pragma once
// How long the steps of long work took, told to whoever watches as each step ends: a restore
// onto PostgreSQL tells its file check, each table's copy (split into reading the backup,
// encoding its rows and waiting for the server), index builds and so on. The benchmark prints
// them; the programs watch nothing.

#include <QString>

#include <chrono>
#include <ctime>
#include <functional>

namespace platform {

struct StepTime {
    QString step;  // what was done: "file check", "copy", "indexes" …
    QString table; // the table it was done on; empty when it was the whole database
    double elapsed = 0;
    double processor = 0; // this program's processor seconds, every thread
};
using StepWatch = std::function<void(const StepTime &)>;

// Tells WATCH (when there is one) how long the step STEP on TABLE took, from construction to
// done() or the end of the scope, whichever comes first.
class StepTimer final {
public:
    StepTimer(const StepWatch &watch, QString step, QString table = {})
        : m_watch(watch), m_time{std::move(step), std::move(table)}
    {
    }
    ~StepTimer() { done(); }
    StepTimer(const StepTimer &) = delete;
    StepTimer &operator=(const StepTimer &) = delete;

    void done()
    {
        if (!m_watch || m_told)
            return;
        m_told = true;
        m_time.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        m_time.processor = double(std::clock() - m_clock) / CLOCKS_PER_SEC;
        m_watch(m_time);
    }

private:
    const StepWatch &m_watch;
    StepTime m_time;
    bool m_told = false;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    const std::clock_t m_clock = std::clock();
};

} // namespace platform
