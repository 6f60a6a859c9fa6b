/*
 * Makes a plain mutex recursive by keeping the owner's thread id and a depth beside it.
 */
#include "Platform/AudioKit/KitLock.h"

namespace AudioKit
{
void KitLock::lock()
{
    if (HeldByCurrentThread())
    {
        ++m_Depth;
        return;
    }
    m_Mutex.lock();
    m_Owner.store(pthread_self(), std::memory_order_relaxed);
    m_Depth = 1;
}

void KitLock::unlock()
{
    if (--m_Depth > 0)
        return;
    // Cleared while the mutex is still held; later it could overwrite the next holder's id.
    m_Owner.store(pthread_t(), std::memory_order_relaxed);
    m_Mutex.unlock();
}

bool KitLock::HeldByCurrentThread() const
{
    return pthread_equal(m_Owner.load(std::memory_order_relaxed), pthread_self()) != 0;
}

int KitLock::Depth() const
{
    return HeldByCurrentThread() ? m_Depth : 0;
}
}
