#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace AudioKit
{
// The system's lock: recursive, so that callbacks the kit runs under it may call the kit again,
// and able to wait for a condition when the caller holds it once.
class KitLock
{
public:
    KitLock() = default;
    KitLock(const KitLock&) = delete;
    KitLock& operator=(const KitLock&) = delete;

    void lock();
    void unlock();
    bool HeldByCurrentThread() const;
    // Depth of the current thread's hold; 0 when another thread or nobody holds it.
    int Depth() const;

    // Waits until ready() is true; the lock is let go meanwhile. Only a thread that holds the
    // lock exactly once may wait: deeper holders are inside a callback of a walk that must not
    // see the state change under it, and return at once.
    template<class Predicate>
    void WaitUntil(Predicate ready)
    {
        if (Depth() != 1)
            return;
        std::unique_lock<std::mutex> guard(m_Mutex, std::adopt_lock);
        m_Owner.store(pthread_t(), std::memory_order_relaxed);
        m_Depth = 0;
        m_Changed.wait(guard, ready);
        m_Owner.store(pthread_self(), std::memory_order_relaxed);
        m_Depth = 1;
        guard.release();
    }
    // Wakes the waiters; call with the lock held.
    void NotifyChanged() { m_Changed.notify_all(); }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    // Written only by the holder; another thread reads it only to learn that it is not the holder.
    std::atomic<pthread_t> m_Owner{pthread_t()};
    int m_Depth = 0;
};

typedef std::lock_guard<KitLock> KitLockGuard;
}
