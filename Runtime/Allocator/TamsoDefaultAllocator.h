#pragma once

#include "Runtime/Allocator/AllocatorLock.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerBitmap.h"
#include "Runtime/Allocator/SmallBlockHeap.h"

// The general heap allocator of most labels. Small blocks come from its small-block heap; the
// others from the low-level allocator with the size header in front, every live user pointer
// recorded in a pointer bitmap, so that Contains is exact. The bitmap is locked; the system
// calls run outside the lock. All blocks are booked on the small-block heap's shares, which
// keep the byte count, the block count and the peak.
template<class LLAllocator>
class TamsoDefaultAllocator final : public BaseAllocator
{
public:
    explicit TamsoDefaultAllocator(const char* name, const SmallBlockHeap::Settings& smallBlocks = SmallBlockHeap::Settings());
    // Under the lock: a thread still freeing at exit then finds its block unrecorded and leaves it.
    ~TamsoDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool TryDeallocate(void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetTrackedBlock(const void* ptr) const override { return ptr; }

    size_t GetAllocatedMemorySize() const override { return m_SmallBlocks.GetAllocatedBytes(); }
    size_t GetNumberOfAllocations() const override { return m_SmallBlocks.GetBlockCount(); }
    size_t GetPeakAllocatedMemorySize() const override { return m_SmallBlocks.GetPeakBytes(); }
    // Per block its size and the header estimate; the bitmap's nodes count as overhead only.
    size_t GetReservedSizeTotal() const override;
    size_t GetOverheadSize() const override;
    size_t GetAllocatorSizeTotalUsed() const override { return GetAllocatedMemorySize() + GetOverheadSize(); }
    SmallBlockHeap* GetSmallBlockHeap() override { return m_SmallBlocks.IsEnabled() ? &m_SmallBlocks : nullptr; }
    void ThreadCleanup() override { m_SmallBlocks.ThreadCleanup(); }

private:
    // A block that cannot be recorded stays untracked: freeing it later only leaks it.
    void Record(const void* user, size_t size);
    // False when the pointer is not one of the bitmap's blocks.
    bool Unrecord(const void* user);
    void* MoveOutOfSmallBlocks(void* ptr, size_t size, size_t alignment);

    SmallBlockHeap m_SmallBlocks;
    PointerBitmap m_Bitmap;
    mutable AllocatorLock m_Lock;
};

class LowLevelAllocator;
extern template class TamsoDefaultAllocator<LowLevelAllocator>;
