/*
 * Serves single nodes from a pool created on the first one-element request, and everything else
 * from the heap. Deallocate repeats the FitsBlock test instead of recording where a block came
 * from, so it must be given the size and count that Allocate received.
 */
#include "Runtime/Serialize/Transfer/ContainerNodePool.h"

#include "Runtime/Allocator/MemoryPool.h"

namespace
{
constexpr int kBubbleSize = 16 * 1024;
}

ContainerNodePool::ContainerNodePool(const char* name) : m_Name(name)
{
}

ContainerNodePool::~ContainerNodePool() = default;

bool ContainerNodePool::FitsBlock(size_t size, size_t count) const
{
    // Before the pool exists m_BlockSize is 0, and requests for several elements fail on count
    // alone.
    return count == 1 && size <= m_BlockSize;
}

void* ContainerNodePool::Allocate(size_t size, size_t count)
{
    if (m_Pool == nullptr && count == 1)
    {
        m_Pool = TAMSO_NEW_OWNED(MemoryPool, kMemPoolAlloc)(false, m_Name, static_cast<int>(size), kBubbleSize, kMemPoolAlloc);
        m_BlockSize = static_cast<size_t>(m_Pool->GetBlockSize());
    }
    void* block = FitsBlock(size, count) ? m_Pool->Allocate() : TAMSO_MALLOC(kMemPoolAlloc, size * count);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void ContainerNodePool::Deallocate(void* block, size_t size, size_t count)
{
    if (FitsBlock(size, count))
        m_Pool->Deallocate(block);
    else
        TAMSO_FREE(kMemPoolAlloc, block);
}
