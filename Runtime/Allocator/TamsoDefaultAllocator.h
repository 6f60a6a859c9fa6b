#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerBitmap.h"
#include "Runtime/Allocator/AllocatorLock.h"

// The general heap allocator of most labels: blocks come from the low-level allocator with the
// size header in front, and every live user pointer is recorded in a pointer bitmap, so that
// Contains is exact. The bookkeeping is locked; the system calls run outside the lock.
template<class LLAllocator>
class TamsoDefaultAllocator final : public BaseAllocator
{
public:
    explicit TamsoDefaultAllocator(const char* name);

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    bool TryDeallocate(void* ptr) override;
    size_t GetPtrSize(const void* ptr) const override;
    const void* GetTrackedBlock(const void* ptr) const override { return ptr; }

private:
    // Under the lock. A block that cannot be recorded stays untracked: freeing it later only
    // leaks it.
    void Record(const void* user, size_t size);
    // Under the lock; false when the pointer is not this allocator's.
    bool Unrecord(const void* user);

    PointerBitmap m_Bitmap;
    mutable AllocatorLock m_Lock;
};

class LowLevelAllocator;
extern template class TamsoDefaultAllocator<LowLevelAllocator>;
