/*
 * Hands each call to the allocator that ThreadInitialize installed for the calling thread, without
 * taking a lock on that path. The mutex guards only the table through which the statistics reach
 * the allocators of other threads. A thread calls ThreadInitialize before its first request and
 * ThreadCleanup at its end; outside that span, requests return null and frees do nothing.
 */
#include "Runtime/Allocator/TLSAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Lives outside the template, so all instantiations share one count. A second instance is reported
// but still constructed.
std::atomic<int> s_InstanceCount{0};
}

template<class ThreadAllocator>
constinit thread_local ThreadAllocator* TLSAllocator<ThreadAllocator>::s_ThreadAllocator __attribute__((tls_model("initial-exec"))) = nullptr;

template<class ThreadAllocator>
TLSAllocator<ThreadAllocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    if (s_InstanceCount.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

template<class ThreadAllocator>
TLSAllocator<ThreadAllocator>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1);
}

template<class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    ThreadAllocator* allocator = s_ThreadAllocator;
    if (allocator == nullptr || (ptr != nullptr && !allocator->Contains(ptr)))
        return nullptr;
    return allocator->Reallocate(ptr, size, alignment);
}

// Does not ask Contains, unlike TryDeallocate, so the pointer must come from the calling thread's
// own allocator.
template<class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::Deallocate(void* ptr)
{
    if (ThreadAllocator* allocator = s_ThreadAllocator)
        allocator->Deallocate(ptr);
}

template<class ThreadAllocator>
bool TLSAllocator<ThreadAllocator>::Contains(const void* ptr) const
{
    const ThreadAllocator* allocator = s_ThreadAllocator;
    return allocator != nullptr && allocator->Contains(ptr);
}

template<class ThreadAllocator>
template<class Sum>
size_t TLSAllocator<ThreadAllocator>::SumOverThreads(Sum sum) const
{
    // ThreadCleanup takes an allocator out of the table under this lock before destroying it, so
    // the entries read here stay alive during the sum.
    Mutex::AutoLock lock(m_TableMutex);
    size_t total = 0;
    for (const ThreadAllocator* allocator : m_ThreadAllocators)
        if (allocator != nullptr)
            total += sum(*allocator);
    return total;
}

template<class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const ThreadAllocator& allocator) { return allocator.GetAllocatedMemorySize(); });
}

template<class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetAllocatorSizeTotalUsed() const
{
    return SumOverThreads([](const ThreadAllocator& allocator) { return allocator.GetAllocatorSizeTotalUsed(); });
}

template<class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetReservedSizeTotal() const
{
    return SumOverThreads([](const ThreadAllocator& allocator) { return allocator.GetReservedSizeTotal(); });
}

template<class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::ThreadInitialize(ThreadAllocator* allocator)
{
    s_ThreadAllocator = allocator;
    Mutex::AutoLock lock(m_TableMutex);
    // Takes the first empty entry, which may be one that a finished thread left. With all 128
    // taken, the allocator still serves its thread but is missing from the sums.
    for (ThreadAllocator*& entry : m_ThreadAllocators)
    {
        if (entry == nullptr)
        {
            entry = allocator;
            return;
        }
    }
}

template<class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::ThreadCleanup()
{
    ThreadAllocator* allocator = s_ThreadAllocator;
    if (allocator == nullptr)
        return;
    s_ThreadAllocator = nullptr;
    {
        Mutex::AutoLock lock(m_TableMutex);
        for (ThreadAllocator*& entry : m_ThreadAllocators)
            if (entry == allocator)
                entry = nullptr;
    }
    // Destroyed by hand because the memory goes back separately: ThreadInitialize must be given an
    // object constructed in memory allocated under kMemManager.
    allocator->~ThreadAllocator();
    FreeWithLabel(allocator, kMemManager);
}

template class TLSAllocator<StackAllocator>;
