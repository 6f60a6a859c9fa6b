/*
 * Elapsed time is the current monotonic reading minus the one that the first call stores in a
 * function-local static.
 */
#include "Runtime/Threads/TimeSinceStartup.h"

#include <ctime>

namespace
{
double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}

double GetTimeSinceStartup()
{
    static const double start = MonotonicSeconds();
    return MonotonicSeconds() - start;
}
