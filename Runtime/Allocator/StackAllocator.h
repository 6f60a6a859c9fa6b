#pragma once

#include "Runtime/Allocator/BaseAllocator.h"

// One thread's block for short-lived memory: allocation bumps the newest pointer, a free of the
// newest block pops it (and every older block already freed out of order). When the block is
// full, requests overflow to the heap under the "TempOverflow" label. Takes no lock: a stack
// belongs to one thread.
class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override { return ptr == m_Newest ? ptr != nullptr : ContainsSlow(ptr); }
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetPtrSize(const void* ptr) const override { return SizeOf(ptr); }

    // True when the pointer lies in the block or is one of the live overflow blocks.
    bool ContainsSlow(const void* ptr) const;
    bool IsEmpty() const { return m_Newest == nullptr; }

    // Read from the header in front of a user pointer.
    static size_t SizeOf(const void* ptr);

    // The record in front of every user pointer.
    struct Header
    {
        size_t sizeAndFreed; // size << 1, bit 0: freed out of order
        char* previous;      // the next older allocation's user pointer
        char* start;         // the start of the space taken for this one
    };

private:
    static Header* HeaderOf(const void* ptr);
    bool InBlock(const void* ptr) const;
    void* AllocateOverflow(size_t total, size_t alignment);
    // Repoints the next newer block's back link after an overflow block moved.
    void RelinkOverflow(const char* oldPtr, char* newPtr);
    void* ReallocateOverflow(char* ptr, size_t size, size_t alignment);
    void PopNewest();

    char* m_Block;
    size_t m_BlockSize;
    char* m_Newest = nullptr;
};
