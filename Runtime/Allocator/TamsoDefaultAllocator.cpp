/*
 * Tries the small-block heap first and sends what it declines to the low-level allocator, with a
 * header in front of the user memory. Record and Unrecord bracket the life of each such large
 * block, keeping the bitmap and the booked byte counts in step. A pointer's owner is found by
 * asking the small-block heap first and the bitmap second, and a pointer neither knows is left
 * alone.
 */
#include "Runtime/Allocator/TamsoDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

template<class LLAllocator>
TamsoDefaultAllocator<LLAllocator>::TamsoDefaultAllocator(const char* name, const SmallBlockHeap::Settings& smallBlocks)
    : BaseAllocator(name), m_SmallBlocks(smallBlocks)
{
}

template<class LLAllocator>
TamsoDefaultAllocator<LLAllocator>::~TamsoDefaultAllocator()
{
    AllocatorLock::AutoLock lock(m_Lock);
    m_Bitmap.Clear();
}

template<class LLAllocator>
void* TamsoDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    if (void* block = m_SmallBlocks.TryAllocate(size, alignment))
        return block;
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    void* raw = rawSize != 0 ? LLAllocator::Malloc(rawSize) : nullptr;
    if (raw == nullptr)
        return nullptr;
    void* user = AllocationHeader::Write(raw, size, alignment);
    Record(user, size);
    return user;
}

template<class LLAllocator>
void* TamsoDefaultAllocator<LLAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (m_SmallBlocks.Contains(ptr))
        return m_SmallBlocks.TryResize(ptr, size, alignment) ? ptr : MoveOutOfSmallBlocks(ptr, size, alignment);
    // Unrecorded before the resize, because Realloc may release the old address. Another thread
    // could then receive and record that same address, and a later Unrecord here would strike out
    // its block.
    if (!Unrecord(ptr))
        return nullptr;
    const size_t rawSize = AllocationHeader::ResizedRawSize(ptr, size, alignment);
    // Size and padding are read now, as the old header may be gone after Realloc.
    const size_t oldSize = AllocationHeader::Size(ptr);
    const size_t oldPadding = AllocationHeader::PaddingOf(ptr);
    char* raw = rawSize != 0 ? static_cast<char*>(LLAllocator::Realloc(AllocationHeader::Raw(ptr), rawSize)) : nullptr;
    if (raw == nullptr)
    {
        // The old block is taken to survive a failed resize, so it is recorded again with its old
        // size.
        Record(ptr, oldSize);
        return nullptr;
    }
    // The padding depends on the address, which the resize can change. If it drops from 8 to 0,
    // the payload moves down by 8 bytes. The header is written afterwards, since it could land on
    // payload not yet moved.
    const size_t padding = AllocationHeader::Padding(raw, alignment);
    if (padding != oldPadding)
    {
        const size_t offset = AllocationHeader::kWordSize;
        std::memmove(raw + padding + offset, raw + oldPadding + offset, std::min(oldSize, size));
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    Record(user, size);
    return user;
}

// The old block leaves the books before the new one enters them, as the resize of a large block
// does, so that a move never counts both at once.
template<class LLAllocator>
void* TamsoDefaultAllocator<LLAllocator>::MoveOutOfSmallBlocks(void* ptr, size_t size, size_t alignment)
{
    const size_t oldSize = SmallBlockHeap::SizeOf(ptr);
    m_SmallBlocks.Unbook(oldSize);
    // May return another small block or a large one. The old block is still occupied, so the two
    // cannot overlap in the copy below.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
    {
        m_SmallBlocks.Book(oldSize);
        return nullptr;
    }
    std::memcpy(moved, ptr, std::min(size, oldSize));
    m_SmallBlocks.FreeUnbooked(ptr);
    return moved;
}

template<class LLAllocator>
void TamsoDefaultAllocator<LLAllocator>::Deallocate(void* ptr)
{
    TryDeallocate(ptr);
}

template<class LLAllocator>
bool TamsoDefaultAllocator<LLAllocator>::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return false;
    if (m_SmallBlocks.TryFree(ptr))
        return true;
    // Erasing under the lock decides who frees: if two threads pass the same pointer, only one
    // gets true and reaches Free.
    if (!Unrecord(ptr))
        return false;
    LLAllocator::Free(AllocationHeader::Raw(ptr));
    return true;
}

template<class LLAllocator>
bool TamsoDefaultAllocator<LLAllocator>::Contains(const void* ptr) const
{
    // An address in the small-block range is settled there, without taking the lock.
    if (m_SmallBlocks.InRange(ptr))
        return m_SmallBlocks.Contains(ptr);
    AllocatorLock::AutoLock lock(m_Lock);
    return m_Bitmap.Contains(ptr);
}

template<class LLAllocator>
size_t TamsoDefaultAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    if (m_SmallBlocks.InRange(ptr))
        return SmallBlockHeap::SizeOf(ptr);
    return AllocationHeader::Size(ptr);
}

template<class LLAllocator>
size_t TamsoDefaultAllocator<LLAllocator>::GetReservedSizeTotal() const
{
    return GetAllocatedMemorySize() + GetNumberOfAllocations() * AllocationHeader::kOverheadEstimate;
}

template<class LLAllocator>
size_t TamsoDefaultAllocator<LLAllocator>::GetOverheadSize() const
{
    return GetNumberOfAllocations() * AllocationHeader::kOverheadEstimate + m_OverheadBytes.Get();
}

template<class LLAllocator>
void TamsoDefaultAllocator<LLAllocator>::Record(const void* user, size_t size)
{
    {
        AllocatorLock::AutoLock lock(m_Lock);
        size_t nodeBytes = 0;
        // A block that was not inserted is not booked either, because Unrecord will refuse it and
        // never unbook its size.
        if (!m_Bitmap.Insert(user, nodeBytes))
            return;
        m_OverheadBytes.Add(nodeBytes);
    }
    m_SmallBlocks.Book(size);
}

template<class LLAllocator>
bool TamsoDefaultAllocator<LLAllocator>::Unrecord(const void* user)
{
    {
        AllocatorLock::AutoLock lock(m_Lock);
        size_t nodeBytes = 0;
        if (!m_Bitmap.Erase(user, nodeBytes))
            return false;
        m_OverheadBytes.Subtract(nodeBytes);
    }
    // The header is read only after the bitmap has confirmed the pointer; in front of a foreign
    // pointer there may be no header.
    m_SmallBlocks.Unbook(AllocationHeader::Size(user));
    return true;
}

template class TamsoDefaultAllocator<LowLevelAllocator>;
