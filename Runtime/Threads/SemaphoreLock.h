#pragma once

#include <atomic>

#include "Runtime/Threads/Semaphore.h"

// A lock of an atomic counter and a semaphore: taking and releasing it without contention
// touches the counter alone; a thread that finds it taken waits on the semaphore.
class SemaphoreLock
{
public:
    SemaphoreLock() = default;
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_acquire) > 0)
            m_Semaphore.WaitForSignal();
    }
    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_release) > 1)
            m_Semaphore.Signal();
    }

private:
    std::atomic<int> m_Count{0};
    Semaphore m_Semaphore;
};
