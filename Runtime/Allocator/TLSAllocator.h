#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// Routes every request to the calling thread's own allocator, kept in one process-wide
// thread-local slot; a table keeps every thread's allocator for the statistics. Only one
// instance may exist, because there is one thread-local slot.
template<class ThreadAllocator>
class TLSAllocator final : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override
    {
        ThreadAllocator* allocator = s_ThreadAllocator;
        return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
    }
    // Null when the block is not the calling thread's.
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool IsAssigned() const override { return GetThreadAllocator() != nullptr; }
    bool CheckIntegrity() override { return true; }
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedSizeTotal() const override;
    size_t GetPtrSize(const void* ptr) const override { return ThreadAllocator::SizeOf(ptr); }

    // Installs the calling thread's allocator; it is destroyed (and freed with the "Manager"
    // label) by ThreadCleanup.
    void ThreadInitialize(ThreadAllocator* allocator) override;
    void ThreadCleanup() override;

    // Frees the block when the calling thread's allocator holds it.
    bool TryDeallocate(void* ptr) override
    {
        ThreadAllocator* allocator = s_ThreadAllocator;
        if (allocator == nullptr || !allocator->Contains(ptr))
            return false;
        allocator->Deallocate(ptr);
        return true;
    }
    ThreadAllocator* GetThreadAllocator() const { return s_ThreadAllocator; }
    static ThreadAllocator* GetCurrent() { return s_ThreadAllocator; }

    static constexpr int kMaxThreads = 128;

private:
    template<class Sum>
    size_t SumOverThreads(Sum sum) const;

    static constinit thread_local ThreadAllocator* s_ThreadAllocator __attribute__((tls_model("initial-exec")));

    ThreadAllocator* m_ThreadAllocators[kMaxThreads] = {};
    mutable Mutex m_TableMutex;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
