#include "Runtime/Allocator/TamsoDefaultAllocator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

namespace
{
size_t ReservedFor(size_t size)
{
    return size + AllocationHeader::kOverheadEstimate;
}
}

template<class LLAllocator>
TamsoDefaultAllocator<LLAllocator>::TamsoDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template<class LLAllocator>
void* TamsoDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    void* raw = rawSize != 0 ? LLAllocator::Malloc(rawSize) : nullptr;
    if (raw == nullptr)
        return nullptr;
    void* user = AllocationHeader::Write(raw, size, alignment);
    AllocatorLock::AutoLock lock(m_Lock);
    Record(user, size);
    return user;
}

template<class LLAllocator>
void* TamsoDefaultAllocator<LLAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    {
        AllocatorLock::AutoLock lock(m_Lock);
        if (!Unrecord(ptr))
            return nullptr;
    }
    const size_t rawSize = AllocationHeader::ResizedRawSize(ptr, size, alignment);
    const size_t oldSize = AllocationHeader::Size(ptr);
    const size_t oldPadding = AllocationHeader::PaddingOf(ptr);
    char* raw = rawSize != 0 ? static_cast<char*>(LLAllocator::Realloc(AllocationHeader::Raw(ptr), rawSize)) : nullptr;
    if (raw == nullptr)
    {
        AllocatorLock::AutoLock lock(m_Lock);
        Record(ptr, oldSize);
        return nullptr;
    }
    const size_t padding = AllocationHeader::Padding(raw, alignment);
    if (padding != oldPadding)
    {
        const size_t offset = AllocationHeader::kWordSize;
        std::memmove(raw + padding + offset, raw + oldPadding + offset, std::min(oldSize, size));
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    AllocatorLock::AutoLock lock(m_Lock);
    Record(user, size);
    return user;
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
    {
        AllocatorLock::AutoLock lock(m_Lock);
        if (!Unrecord(ptr))
            return false;
    }
    LLAllocator::Free(AllocationHeader::Raw(ptr));
    return true;
}

template<class LLAllocator>
bool TamsoDefaultAllocator<LLAllocator>::Contains(const void* ptr) const
{
    AllocatorLock::AutoLock lock(m_Lock);
    return m_Bitmap.Contains(ptr);
}

template<class LLAllocator>
size_t TamsoDefaultAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::Size(ptr);
}

template<class LLAllocator>
void TamsoDefaultAllocator<LLAllocator>::Record(const void* user, size_t size)
{
    size_t nodeBytes = 0;
    if (!m_Bitmap.Insert(user, nodeBytes))
        return;
    AddToStatistics(size, AllocationHeader::kOverheadEstimate + nodeBytes);
    m_ReservedBytes.Add(ReservedFor(size));
}

template<class LLAllocator>
bool TamsoDefaultAllocator<LLAllocator>::Unrecord(const void* user)
{
    size_t nodeBytes = 0;
    if (!m_Bitmap.Erase(user, nodeBytes))
        return false;
    const size_t size = AllocationHeader::Size(user);
    RemoveFromStatistics(size, AllocationHeader::kOverheadEstimate + nodeBytes);
    m_ReservedBytes.Subtract(ReservedFor(size));
    return true;
}

template class TamsoDefaultAllocator<LowLevelAllocator>;
