#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerBitmap.h"
#include "Runtime/Allocator/AllocatorLock.h"
#include "Runtime/Allocator/SmallBlockHeap.h"

// The allocator of the global operators new and delete: small blocks from its small-block heap,
// the others plain system blocks. The system is never asked about a pointer it did not hand
// out: its blocks are recorded in a pointer bitmap, which answers Contains exactly. Its
// statistics stay 0.
class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const SmallBlockHeap::Settings& smallBlocks = SmallBlockHeap::Settings());
    // Under the lock: a thread still freeing at exit then finds its block unrecorded and leaves it.
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool TryDeallocate(void* ptr) override;
    // The usable size, so that a block moved to another allocator keeps its bytes.
    size_t GetPtrSize(const void* ptr) const override { return GetSystemBlockSize(ptr); }
    // The usable size of the block (a small block's own size), 0 for a block that is not this
    // allocator's.
    size_t GetSystemBlockSize(const void* ptr) const;
    SmallBlockHeap* GetSmallBlockHeap() override { return m_SmallBlocks.IsEnabled() ? &m_SmallBlocks : nullptr; }
    void ThreadCleanup() override { m_SmallBlocks.ThreadCleanup(); }

private:
    void* Record(void* block);
    bool Unrecord(const void* ptr);
    void* MoveOutOfSmallBlocks(void* ptr, size_t size, size_t alignment);

    SmallBlockHeap m_SmallBlocks;

    PointerBitmap m_Bitmap;
    mutable AllocatorLock m_Lock;
};
