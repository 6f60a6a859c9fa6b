#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
// Every constructed allocator takes the next number.
std::atomic<int> s_AllocatorCount{0};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(s_AllocatorCount.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

BaseAllocator::~BaseAllocator() = default;

void* BaseAllocator::Reallocate(void*, size_t, size_t)
{
    return nullptr;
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

void BaseAllocator::AddToStatistics(size_t size, size_t overhead)
{
    m_AllocatedBytes.Add(size);
    m_OverheadBytes.Add(overhead);
    m_NumAllocations.Add(1);
    if (m_AllocatedBytes.Get() > m_PeakAllocatedBytes.Get())
        m_PeakAllocatedBytes.Set(m_AllocatedBytes.Get());
}

void BaseAllocator::RemoveFromStatistics(size_t size, size_t overhead)
{
    m_AllocatedBytes.Subtract(size);
    m_OverheadBytes.Subtract(overhead);
    m_NumAllocations.Subtract(1);
}
