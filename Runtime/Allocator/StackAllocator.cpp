/*
 * Serves memory from one contiguous block in stack order and turns to the labelled heap when the
 * block cannot take a request. Each allocation carries a header linking to the next older one, so
 * m_Newest heads a list that runs from newest to oldest. Allocate pushes onto it, and Deallocate
 * pops or merely marks. While an overflow allocation is the newest, further requests overflow too,
 * so overflow entries come first in the list and in-block entries after them.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The alignment must be a power of two, since the mask clears the low bits: 132 at 16 becomes 144.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

// Every block starts with its header, so no block is aligned less than the header.
size_t BlockAlignment(size_t alignment)
{
    return std::max(alignment, alignof(StackAllocator::Header));
}

// With 8-byte pointers the 24-byte header takes 32 bytes at alignment 16; the spare 8 lie in front
// of the header, which ends exactly where the user memory begins.
size_t HeaderSpace(size_t alignment)
{
    return AlignUp(sizeof(StackAllocator::Header), alignment);
}

// size + header space rounded up to the alignment, or 0 when that does not fit a size_t.
size_t TotalSize(size_t size, size_t alignment)
{
    const size_t header = HeaderSpace(alignment);
    return size <= SIZE_MAX - header - alignment ? AlignUp(size + header, alignment) : 0;
}
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize))),
      m_BlockSize(m_Block != nullptr ? blockSize : 0)
{
    m_ReservedBytes.Set(m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    while (m_Newest != nullptr)
        Deallocate(m_Newest);
    LowLevelAllocator::Free(m_Block);
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = BlockAlignment(alignment);
    char* const top = m_Newest != nullptr ? m_Newest + SizeOf(m_Newest) : m_Block;
    char* const start = AlignUp(top, alignment);
    const size_t total = TotalSize(size, alignment);
    if (total == 0)
        return nullptr;
    char* space = start;
    // The comparison is strict, so at least one byte stays free and the next top still lies in the
    // block.
    if (!InBlock(start) || total >= static_cast<size_t>(m_Block + m_BlockSize - start))
    {
        space = static_cast<char*>(MallocWithLabel(total, alignment, kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
        if (space == nullptr)
            return nullptr;
    }
    char* const user = space + HeaderSpace(alignment);
    *HeaderOf(user) = Header{size << 1, m_Newest, space};
    m_Newest = user;
    AddToStatistics(size);
    return user;
}

void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Header* const header = HeaderOf(ptr);
    if ((header->sizeAndFreed & 1) == 0)
        RemoveFromStatistics(header->sizeAndFreed >> 1);
    // Memory below a newer allocation cannot be given back yet. With A, B and C allocated in turn,
    // freeing B only marks it; freeing C pops C and then B, and A is the newest again.
    if (ptr != m_Newest)
    {
        header->sizeAndFreed |= 1;
        return;
    }
    PopNewest();
    PopFreed();
}

void StackAllocator::PopFreed()
{
    while (m_Newest != nullptr && (HeaderOf(m_Newest)->sizeAndFreed & 1) != 0)
        PopNewest();
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    alignment = BlockAlignment(alignment);
    char* const user = static_cast<char*>(ptr);
    if (!InBlock(user))
        return ReallocateOverflow(user, size, alignment);
    Header* const header = HeaderOf(user);
    const size_t oldSize = header->sizeAndFreed >> 1;
    const bool aligned = (reinterpret_cast<uintptr_t>(user) & (alignment - 1)) == 0;
    // An older block has a neighbour behind it and may only shrink; the newest can also grow,
    // because the top is computed from its size.
    const bool mayResize = user == m_Newest || size <= oldSize;
    const char* const alignedTop = AlignUp(user + oldSize, alignment);
    const bool fits = size < static_cast<size_t>(m_Block + m_BlockSize - (alignedTop - oldSize));
    if (aligned && mayResize && fits)
    {
        RemoveFromStatistics(oldSize);
        header->sizeAndFreed = (size << 1) | (header->sizeAndFreed & 1);
        AddToStatistics(size);
        return user;
    }
    // The new block becomes the newest, so the Deallocate below only marks the old one. If
    // Allocate fails, the old block stays as it was.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, user, std::min(oldSize, size));
    Deallocate(user);
    return moved;
}

bool StackAllocator::ContainsSlow(const void* ptr) const
{
    if (m_Newest == nullptr)
        return false;
    if (InBlock(ptr))
        return true;
    // The walk can stop at the first in-block entry: the older ones lie in the block too, where
    // the range test has already answered.
    for (const char* entry = m_Newest; entry != nullptr && !InBlock(HeaderOf(entry)->start); entry = HeaderOf(entry)->previous)
        if (entry == ptr)
            return true;
    return false;
}

size_t StackAllocator::GetAllocatorSizeTotalUsed() const
{
    return m_AllocatedBytes.Get() + m_NumAllocations.Get() * sizeof(Header);
}

void* StackAllocator::ReallocateOverflow(char* ptr, size_t size, size_t alignment)
{
    const Header saved = *HeaderOf(ptr);
    const size_t oldSize = saved.sizeAndFreed >> 1;
    const size_t oldHeaderSpace = static_cast<size_t>(ptr - saved.start);
    const size_t headerSpace = HeaderSpace(alignment);
    const size_t kept = std::min(oldSize, size);
    // Going from alignment 16 to 8 cuts the header space from 32 to 24. For 100 bytes the total is
    // then 128, but the old layout needs 132, hence the larger of the two below.
    const size_t total = TotalSize(size, alignment);
    if (total == 0)
        return nullptr;
    // The resize copies the kept bytes at their old offset before they move behind the new header.
    char* const space = static_cast<char*>(ReallocWithLabel(saved.start, std::max(total, oldHeaderSpace + kept), alignment,
                                                            kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
    if (space == nullptr)
        return nullptr;
    char* const user = space + headerSpace;
    // The move must precede the header write: when the header space grows from 24 to 32, the new
    // header covers the first 8 bytes of the old payload.
    if (headerSpace != oldHeaderSpace)
        std::memmove(user, space + oldHeaderSpace, kept);
    *HeaderOf(user) = Header{(size << 1) | (saved.sizeAndFreed & 1), saved.previous, space};
    RemoveFromStatistics(oldSize);
    AddToStatistics(size);
    if (ptr == m_Newest)
        m_Newest = user;
    else
        RelinkOverflow(ptr, user);
    return user;
}

// Links lead only to older entries, so the newer neighbour is searched for from the newest. oldPtr
// is compared but never dereferenced, as its memory may be gone.
void StackAllocator::RelinkOverflow(const char* oldPtr, char* newPtr)
{
    for (char* entry = m_Newest; entry != nullptr; entry = HeaderOf(entry)->previous)
    {
        if (HeaderOf(entry)->previous == oldPtr)
        {
            HeaderOf(entry)->previous = newPtr;
            return;
        }
    }
    LogStringToConsole("Allocation no found in temp allocation list", 0, __FILE__, __LINE__, kMemoryFailure);
}

void StackAllocator::PopNewest()
{
    Header* const header = HeaderOf(m_Newest);
    char* const space = header->start;
    m_Newest = header->previous;
    if (!InBlock(space))
        FreeWithLabel(space, kMemTempOverflow);
}
