#pragma once
// How long the steps of long work took, told to whoever watches as each step ends: a restore
// onto PostgreSQL tells its file check, each table's copy (split into reading the backup,
// encoding its rows and waiting for the server), index builds and so on. The benchmark prints
// them; the programs watch nothing.

#include <QString>

#include <chrono>
#include <ctime>
#include <functional>

#include <time.h>

namespace platform {

struct StepTime {
    QString step;  // what was done: "file check", "copy", "indexes" …
    QString table; // the table it was done on; empty when it was the whole database
    double elapsed = 0;
    double processor = 0; // processor seconds of the thread that did it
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
        m_time.processor = threadSeconds() - m_processor;
        m_watch(m_time);
    }

private:
    // The calling thread's processor seconds (the process's where a thread's are not kept): a
    // restore's tables load on threads of their own, each timing its steps.
    static double threadSeconds()
    {
#ifdef CLOCK_THREAD_CPUTIME_ID
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
#else
        return double(std::clock()) / CLOCKS_PER_SEC;
#endif
    }

    const StepWatch &m_watch;
    StepTime m_time;
    bool m_told = false;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    const double m_processor = threadSeconds();
};

} // namespace platform
