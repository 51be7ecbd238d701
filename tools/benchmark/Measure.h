#pragma once
// Timing and memory of the benchmark's measures: elapsed and processor seconds (medians of
// several runs) and the process's memory.

#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchmark {

inline double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this process (user and system), which other work on the machine does not
// lengthen the way it lengthens elapsed time.
inline double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

struct Timing {
    double elapsed;
    double processor;
};

// Timings of WORK, one more each time it is measured; their medians.
class Timings {
public:
    void measure(const std::function<void()> &work)
    {
        const double before = processorSeconds();
        m_elapsed.push_back(seconds(work));
        m_processor.push_back(processorSeconds() - before);
    }
    Timing median()
    {
        std::sort(m_elapsed.begin(), m_elapsed.end());
        std::sort(m_processor.begin(), m_processor.end());
        return {m_elapsed[m_elapsed.size() / 2], m_processor[m_processor.size() / 2]};
    }

private:
    std::vector<double> m_elapsed, m_processor;
};

// The medians of RUNS timings of WORK, each after an untimed SETUP when one is given.
inline Timing medianAfter(int runs, const std::function<void()> &setup, const std::function<void()> &work)
{
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        timings.measure(work);
    }
    return timings.median();
}

// The medians of RUNS timings of each of WORKS, measured in turns (each once, then each again),
// so that a load that comes and goes on the machine weighs on all of them alike.
inline std::vector<Timing> mediansInTurn(int runs, const std::vector<std::function<void()>> &works)
{
    std::vector<Timings> timings(works.size());
    for (int i = 0; i < runs; ++i)
        for (size_t w = 0; w < works.size(); ++w)
            timings[w].measure(works[w]);
    std::vector<Timing> medians;
    for (Timings &t : timings)
        medians.push_back(t.median());
    return medians;
}

// The medians of RUNS timings of WORK.
inline Timing median(int runs, const std::function<void()> &work) { return medianAfter(runs, {}, work); }

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The memory the process holds now (resident), in megabytes.
inline double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / 1048576.0;
}

} // namespace benchmark
