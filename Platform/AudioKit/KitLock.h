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

// Lets go of every level of the current thread's hold for its lifetime. The device, capture and
// stream threads take the lock while they run, so they are started and stopped without it.
class KitLockRelease
{
public:
    explicit KitLockRelease(KitLock& lock) : m_Lock(lock), m_Depth(lock.Depth())
    {
        for (int i = 0; i < m_Depth; ++i)
            m_Lock.unlock();
    }
    ~KitLockRelease()
    {
        for (int i = 0; i < m_Depth; ++i)
            m_Lock.lock();
    }
    KitLockRelease(const KitLockRelease&) = delete;
    KitLockRelease& operator=(const KitLockRelease&) = delete;

private:
    KitLock& m_Lock;
    const int m_Depth;
};
}
