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

// The medians of RUNS timings of WORK, each after an untimed SETUP when one is given.
inline Timing medianAfter(int runs, const std::function<void()> &setup, const std::function<void()> &work)
{
    std::vector<double> elapsed, processor;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        const double before = processorSeconds();
        elapsed.push_back(seconds(work));
        processor.push_back(processorSeconds() - before);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    return {elapsed[elapsed.size() / 2], processor[processor.size() / 2]};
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
