#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// A heap over TLSF pools taken from the low-level allocator, with large allocations straight
// from it. Raw requests below the size threshold use the first pool list, the others the second.
template<class LLAllocator>
class DynamicHeapAllocator final : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t sizeThreshold, bool threadSafe, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool CheckIntegrity() override;
    void GetFreeBlockHistogram(int* counts, int bucketCount) const override;
    void GetUsedBlockHistogram(int* counts, int bucketCount) const override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetTrackedBlock(const void* ptr) const override { return ptr; }

    struct PoolElement
    {
        PoolElement* previous;
        PoolElement* next;
        void* tlsf;
        void* memory;
        size_t size;
        size_t allocationCount;
        size_t allocatedBytes;
    };

private:
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* user;
        size_t size;
    };
    // A circular list whose head element holds no pool.
    struct PoolList
    {
        PoolElement head;
    };
    class ScopedLock;

    PoolList& ListFor(size_t rawSize);
    void* AllocateFromPools(PoolList& list, size_t size, size_t rawSize, PoolElement*& pool);
    PoolElement* CreatePool(PoolList& list, size_t size);
    void* AllocateLarge(size_t size, size_t alignment);
    PoolElement* FindPool(const void* ptr) const;
    LargeAllocation** FindLarge(const void* user);
    void ReleasePool(PoolElement* pool);
    void AddPoolBlock(PoolElement* pool, size_t size);
    void RemovePoolBlock(PoolElement* pool, size_t size);
    template<class Visitor>
    void ForEachPool(Visitor visitor) const;

    size_t m_SizeThreshold;
    PoolList m_FirstPools;
    PoolList m_SecondPools;
    mutable Mutex m_Mutex;
    bool m_ThreadSafe;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};

class LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
