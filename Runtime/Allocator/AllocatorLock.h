#pragma once

#include <atomic>
#include <sched.h>

// The lock around an allocator's own bookkeeping: held for a few loads and stores, never
// across a system call or a log call, and never taken twice by one thread. Uncontended it is
// one atomic exchange and one store.
class AllocatorLock
{
public:
    void Lock()
    {
        while (m_Locked.exchange(true, std::memory_order_acquire))
            WaitWhileLocked();
    }

    void Unlock() { m_Locked.store(false, std::memory_order_release); }

    class AutoLock
    {
    public:
        explicit AutoLock(AllocatorLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        AllocatorLock& m_Lock;
    };

private:
    void WaitWhileLocked() const
    {
        for (int spins = 0; m_Locked.load(std::memory_order_relaxed); ++spins)
        {
            if (spins < 64)
            {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            }
            else
            {
                sched_yield();
            }
        }
    }

    std::atomic<bool> m_Locked{false};
};
