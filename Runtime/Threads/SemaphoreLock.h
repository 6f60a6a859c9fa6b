#pragma once

#include <atomic>

#include "Runtime/Threads/Semaphore.h"

// A lock made of an atomic counter and a semaphore: uncontended lock and unlock touch only the
// counter; contenders sleep on the semaphore. Not recursive.
class SemaphoreLock
{
public:
    SemaphoreLock() = default;
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }

    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
            m_Semaphore.Signal();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(SemaphoreLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~AutoLock() { m_Lock.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        SemaphoreLock& m_Lock;
    };

private:
    std::atomic<int> m_Count{0};
    Semaphore m_Semaphore;
};
