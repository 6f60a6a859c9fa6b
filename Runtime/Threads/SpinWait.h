#pragma once

#include <chrono>
#include <sched.h>

// Short waits for a condition another thread is about to make true, without a system call for
// the usual case. Meant for waits of microseconds; longer ones belong on a semaphore.

// Tells the processor that this thread is spinning, so that its sibling hardware thread runs on.
inline void PauseSpin()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until done() holds or the time has passed; true when it held.
template<class Done>
bool SpinUntil(std::chrono::microseconds limit, Done done)
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (int i = 1;; ++i)
    {
        if (done())
            return true;
        PauseSpin();
        if (i % 32 == 0 && std::chrono::steady_clock::now() >= giveUp)
            return false;
    }
}

// Looks until done() holds or giveUp() does, handing the processor to any other thread waiting
// for it between looks: a thread looking for work then never holds up the thread that is about to
// hand it out, nor other programs, on a machine with more runnable threads than processors. True
// when done() held.
template<class Done, class GiveUp>
bool YieldUntil(Done done, GiveUp giveUp)
{
    while (!done())
    {
        if (giveUp())
            return false;
        sched_yield();
    }
    return true;
}

// Waits as long as it takes: a few pauses first, then yielding the processor between looks.
template<class Done>
void SpinThenYieldUntil(Done done)
{
    for (int i = 1; !done(); ++i)
    {
        if (i % 64 == 0)
            sched_yield();
        else
            PauseSpin();
    }
}
