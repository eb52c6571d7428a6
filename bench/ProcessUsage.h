// What the process has used so far, for the benchmarks that report it: peak resident memory and
// processor time (on a shared or busy machine the time on the processors says more than the clock).
#pragma once

#include <sys/resource.h>

namespace qbx::bench {

inline long PeakMemoryMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

// User and system time of every thread of the process, in seconds.
inline double ProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace qbx::bench
