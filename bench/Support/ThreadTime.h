#pragma once

#include <ctime>

// The calling thread's processor time in seconds: on a shared machine, two sides of a comparison
// timed in turn on it are timed without the time other processes take the core away.
inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
