#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
// What the system heap guarantees without being asked for an alignment.
constexpr size_t kSystemAlignment = 16;

void* SystemAllocate(size_t size, size_t alignment)
{
    if (alignment <= kSystemAlignment)
        return std::malloc(size);
    void* block = nullptr;
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const SmallBlockHeap::Settings& smallBlocks)
    : BaseAllocator("IOS new_delete"), m_SmallBlocks(smallBlocks)
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    AllocatorLock::AutoLock lock(m_Lock);
    m_Bitmap.Clear();
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    if (void* small = m_SmallBlocks.TryAllocate(size, alignment))
        return small;
    void* block = SystemAllocate(size, alignment);
    return block != nullptr ? Record(block) : nullptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (m_SmallBlocks.Contains(ptr))
        return m_SmallBlocks.TryResize(ptr, size, alignment) ? ptr : MoveOutOfSmallBlocks(ptr, size, alignment);
    if (!Unrecord(ptr))
        return nullptr;
    void* block;
    if (alignment <= kSystemAlignment)
    {
        block = std::realloc(ptr, size);
    }
    else
    {
        block = SystemAllocate(size, alignment);
        if (block != nullptr)
        {
            std::memcpy(block, ptr, std::min(size, malloc_usable_size(ptr)));
            std::free(ptr);
        }
    }
    if (block == nullptr)
    {
        Record(ptr); // the old block stays valid
        return nullptr;
    }
    return Record(block);
}

void* IphoneNewLabelAllocator::MoveOutOfSmallBlocks(void* ptr, size_t size, size_t alignment)
{
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, ptr, std::min(size, SmallBlockHeap::SizeOf(ptr)));
    m_SmallBlocks.TryFree(ptr);
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    TryDeallocate(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return false;
    if (m_SmallBlocks.TryFree(ptr))
        return true;
    if (!Unrecord(ptr))
        return false;
    std::free(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const
{
    if (m_SmallBlocks.InRange(ptr))
        return m_SmallBlocks.Contains(ptr);
    AllocatorLock::AutoLock lock(m_Lock);
    return m_Bitmap.Contains(ptr);
}

size_t IphoneNewLabelAllocator::GetSystemBlockSize(const void* ptr) const
{
    if (m_SmallBlocks.InRange(ptr))
        return m_SmallBlocks.Contains(ptr) ? SmallBlockHeap::SizeOf(ptr) : 0;
    return Contains(ptr) ? malloc_usable_size(const_cast<void*>(ptr)) : 0;
}

void* IphoneNewLabelAllocator::Record(void* block)
{
    size_t nodeBytes = 0;
    AllocatorLock::AutoLock lock(m_Lock);
    m_Bitmap.Insert(block, nodeBytes); // an unrecorded block is only leaked when freed, never misfreed
    return block;
}

bool IphoneNewLabelAllocator::Unrecord(const void* ptr)
{
    size_t nodeBytes = 0;
    AllocatorLock::AutoLock lock(m_Lock);
    return m_Bitmap.Erase(ptr, nodeBytes);
}
