/*
 * Backs test allocations in two ways. The counting allocator takes each block from the heap and
 * keeps it in a map from pointer to requested size, against which releases are checked. The other
 * one reserves a single mapping and advances an offset in each of its two regions, giving
 * everything back at destruction.
 */
#include "TestAllocators.h"

#include <cstdlib>
#include <sys/mman.h>

namespace velmoro::test
{
CountingAllocator::~CountingAllocator()
{
    for (const auto& [block, size] : m_Live)
        std::free(block);
}

void* CountingAllocator::Allocate(size_t size, size_t alignment)
{
    m_Alignments.push_back(alignment);
    // The counter stays at 0 once used up, so requests keep failing until FailAfter sets it again;
    // a negative one is never counted down.
    if (m_RequestsLeft == 0)
        return nullptr;
    if (m_RequestsLeft > 0)
        --m_RequestsLeft;
    // aligned_alloc takes a size that is a multiple of an alignment of at least a pointer's.
    const size_t blockAlignment = alignment < sizeof(void*) ? sizeof(void*) : alignment;
    // 20 bytes aligned to 16 take 32; a size of 0 takes one alignment unit.
    const size_t rounded = (size + blockAlignment - 1) / blockAlignment * blockAlignment;
    void* const block = std::aligned_alloc(blockAlignment, rounded == 0 ? blockAlignment : rounded);
    if (block == nullptr)
        return nullptr;
    m_Live[block] = size;
    ++m_Allocations;
    return block;
}

void CountingAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
    {
        ++m_NullDeallocations;
        return;
    }
    // A pointer missing from the map is counted and not freed, so a second release shows up as a
    // number.
    const auto found = m_Live.find(pointer);
    if (found == m_Live.end())
    {
        ++m_UnknownDeallocations;
        return;
    }
    std::free(pointer);
    m_Live.erase(found);
    ++m_Deallocations;
}

size_t CountingAllocator::LiveBytes() const
{
    size_t bytes = 0;
    for (const auto& [block, size] : m_Live)
        bytes += size;
    return bytes;
}

FarApartAllocator::FarApartAllocator()
{
    // Only the pages touched at the start of each region are ever backed.
    void* const base = mmap(nullptr, kDistance + kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base != MAP_FAILED)
        m_Base = static_cast<uint8_t*>(base);
}

FarApartAllocator::~FarApartAllocator()
{
    if (m_Base != nullptr)
        munmap(m_Base, kDistance + kRegionSize);
}

void* FarApartAllocator::Allocate(size_t size, size_t alignment)
{
    const int region = m_Next;
    m_Next = 1 - m_Next;
    size_t& used = m_Used[region];
    used = (used + alignment - 1) / alignment * alignment;
    if (used + size > kRegionSize)
        return nullptr;
    uint8_t* const block = m_Base + region * kDistance + used;
    used += size;
    return block;
}
}
