#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerBitmap.h"
#include "Runtime/Allocator/AllocatorLock.h"

// The allocator of the global operators new and delete: plain system blocks. The system is
// never asked about a pointer it did not hand out: the blocks are recorded in a pointer
// bitmap, which answers Contains exactly. Its statistics stay 0.
class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool TryDeallocate(void* ptr) override;
    // The system's usable size, so that a block moved to another allocator keeps its bytes.
    size_t GetPtrSize(const void* ptr) const override { return GetSystemBlockSize(ptr); }
    // The usable size the system gives the block, 0 for a block that is not this allocator's.
    size_t GetSystemBlockSize(const void* ptr) const;

private:
    void* Record(void* block);
    bool Unrecord(const void* ptr);

    PointerBitmap m_Bitmap;
    mutable AllocatorLock m_Lock;
};
