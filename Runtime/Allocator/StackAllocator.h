#pragma once

#include <cstdint>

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
    // The common cases of Allocate and Deallocate, inline: a block that fits the stack's own
    // memory (null when it does not: Allocate does the rest), and the free of the newest block
    // when it lies there (false otherwise: Deallocate does the rest).
    void* AllocateInBlock(size_t size, size_t alignment)
    {
        alignment = alignment > alignof(Header) ? alignment : alignof(Header);
        char* const top = m_Newest != nullptr ? m_Newest + SizeOf(m_Newest) : m_Block;
        char* const start = AlignUp(top, alignment);
        const size_t headerSpace = (sizeof(Header) + alignment - 1) & ~(alignment - 1);
        if (!InBlock(start) || size > m_BlockSize)
            return nullptr;
        const size_t total = (size + headerSpace + alignment - 1) & ~(alignment - 1);
        if (total >= static_cast<size_t>(m_Block + m_BlockSize - start))
            return nullptr;
        char* const user = start + headerSpace;
        *HeaderOf(user) = Header{size << 1, m_Newest, start};
        m_Newest = user;
        AddToStatistics(size);
        return user;
    }
    bool DeallocateNewestInBlock(void* ptr)
    {
        if (ptr != m_Newest || ptr == nullptr)
            return false;
        Header* const header = HeaderOf(ptr);
        if (!InBlock(header->start))
            return false;
        RemoveFromStatistics(header->sizeAndFreed >> 1);
        m_Newest = header->previous;
        if (m_Newest != nullptr && (HeaderOf(m_Newest)->sizeAndFreed & 1) != 0)
            PopFreed();
        return true;
    }
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override { return ptr == m_Newest ? ptr != nullptr : ContainsSlow(ptr); }
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetPtrSize(const void* ptr) const override { return SizeOf(ptr); }

    // True when the pointer lies in the block or is one of the live overflow blocks.
    bool ContainsSlow(const void* ptr) const;
    bool IsEmpty() const { return m_Newest == nullptr; }

    // Read from the header in front of a user pointer.
    static size_t SizeOf(const void* ptr) { return HeaderOf(ptr)->sizeAndFreed >> 1; }

    // The record in front of every user pointer.
    struct Header
    {
        size_t sizeAndFreed; // size << 1, bit 0: freed out of order
        char* previous;      // the next older allocation's user pointer
        char* start;         // the start of the space taken for this one
    };

private:
    static Header* HeaderOf(const void* ptr)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(ptr))) - 1;
    }
    static char* AlignUp(char* ptr, size_t alignment)
    {
        return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(ptr) + alignment - 1) & ~(alignment - 1));
    }
    bool InBlock(const void* ptr) const
    {
        const char* address = static_cast<const char*>(ptr);
        return address >= m_Block && address < m_Block + m_BlockSize;
    }
    // Pops the newest block and every older block already freed out of order.
    void PopFreed();
    void* AllocateOverflow(size_t total, size_t alignment);
    // Repoints the next newer block's back link after an overflow block moved.
    void RelinkOverflow(const char* oldPtr, char* newPtr);
    void* ReallocateOverflow(char* ptr, size_t size, size_t alignment);
    void PopNewest();

    char* m_Block;
    size_t m_BlockSize;
    char* m_Newest = nullptr;
};
