/*
 * Supplies the defaults for allocators without an optional feature: reallocation returns null,
 * sizes read 0, and the histograms and thread or frame hooks do nothing.
 */
#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
// Every constructed allocator takes the next number.
std::atomic<int> s_AllocatorCount{0};
}

// fetch_add returns the old count, so identifiers start at 1 and stay distinct across threads.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(s_AllocatorCount.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

BaseAllocator::~BaseAllocator() = default;

void* BaseAllocator::Reallocate(void*, size_t, size_t)
{
    return nullptr;
}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    // Ownership is tested first, so a foreign pointer never reaches Deallocate.
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

void BaseAllocator::GetFreeBlockHistogram(int*, int) const {}

void BaseAllocator::GetUsedBlockHistogram(int*, int) const {}

size_t BaseAllocator::GetPtrSize(const void*) const
{
    return 0;
}

const void* BaseAllocator::GetTrackedBlock(const void*) const
{
    return nullptr;
}

void BaseAllocator::ThreadInitialize(StackAllocator*) {}

void BaseAllocator::FrameMaintenance(bool) {}
