#pragma once

#include <atomic>
#include <cstddef>

class SmallBlockHeap;
class StackAllocator;

// The interface of every allocator behind the memory labels. Each allocator keeps its own
// statistics; the memory manager sums them.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment);
    virtual void Deallocate(void* ptr) = 0;
    virtual bool Contains(const void* ptr) const = 0;
    // Frees the block when this allocator holds it; false (nothing done) otherwise.
    virtual bool TryDeallocate(void* ptr);
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool IsValid() const { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_AllocatedBytes.Get(); }
    virtual size_t GetAllocatorSizeTotalUsed() const { return m_AllocatedBytes.Get() + m_OverheadBytes.Get(); }
    virtual size_t GetReservedSizeTotal() const { return m_ReservedBytes.Get(); }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes.Get(); }
    virtual void GetFreeBlockHistogram(int* counts, int bucketCount) const;
    virtual void GetUsedBlockHistogram(int* counts, int bucketCount) const;

    virtual size_t GetPtrSize(const void* ptr) const;
    virtual const void* GetTrackedBlock(const void* ptr) const;
    virtual const char* GetName() const { return m_Name; }

    virtual void ThreadInitialize(StackAllocator* stack);
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup);

    virtual size_t GetNumberOfAllocations() const { return m_NumAllocations.Get(); }
    virtual size_t GetOverheadSize() const { return m_OverheadBytes.Get(); }
    // The small-block front end the memory manager may call directly for this allocator's
    // labels; null when it has none.
    virtual SmallBlockHeap* GetSmallBlockHeap() { return nullptr; }

    int GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    // A statistic with one writer at a time (the allocator's lock or its owning thread) and
    // readers on any thread.
    class Counter
    {
    public:
        size_t Get() const { return m_Value.load(std::memory_order_relaxed); }
        void Set(size_t value) { m_Value.store(value, std::memory_order_relaxed); }
        void Add(size_t amount) { Set(Get() + amount); }
        void Subtract(size_t amount) { Set(Get() - amount); }

    private:
        std::atomic<size_t> m_Value{0};
    };

    // Books a live block of the given size (and bookkeeping estimate).
    void AddToStatistics(size_t size)
    {
        const size_t allocated = m_AllocatedBytes.Get() + size;
        m_AllocatedBytes.Set(allocated);
        m_NumAllocations.Add(1);
        if (allocated > m_PeakAllocatedBytes.Get())
            m_PeakAllocatedBytes.Set(allocated);
    }
    void AddToStatistics(size_t size, size_t overhead)
    {
        AddToStatistics(size);
        m_OverheadBytes.Add(overhead);
    }
    void RemoveFromStatistics(size_t size)
    {
        m_AllocatedBytes.Subtract(size);
        m_NumAllocations.Subtract(1);
    }
    void RemoveFromStatistics(size_t size, size_t overhead)
    {
        RemoveFromStatistics(size);
        m_OverheadBytes.Subtract(overhead);
    }

    const char* m_Name;
    int m_AllocatorIdentifier;
    Counter m_AllocatedBytes;
    Counter m_ReservedBytes;
    Counter m_OverheadBytes;
    Counter m_PeakAllocatedBytes;
    Counter m_NumAllocations;
};
