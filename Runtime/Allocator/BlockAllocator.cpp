/*
 * Serves requests by moving one top pointer through the last block of a linked chain, and appends
 * a block when a request does not fit. The rest of the earlier block then stays unused. Purge
 * makes the first block's memory available again, so pointers handed out before it must no longer
 * be used.
 */
#include "Runtime/Allocator/BlockAllocator.h"

#include <cstdint>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Needs a power of two: 0x1005 aligned to 16 gives 0x1014 with the low four bits cleared, 0x1010.
char* AlignUp(char* pointer, size_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<char*>((value + alignment - 1) & ~(uintptr_t(alignment) - 1));
}
}

BlockAllocator::~BlockAllocator()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* const next = block->next;
        TAMSO_FREE(m_Label, block);
        block = next;
    }
}

void* BlockAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_Last != nullptr)
    {
        char* const start = AlignUp(m_Top, alignment);
        if (start + size <= DataOf(m_Last) + m_Last->size)
        {
            m_Top = start + size;
            return start;
        }
    }
    // The added alignment leaves room for the padding: with 4096-byte blocks, 5000 bytes at
    // alignment 16 get a block of 5016.
    const size_t capacity = size + alignment > m_BlockSize ? size + alignment : m_BlockSize;
    Block* const block = static_cast<Block*>(TAMSO_MALLOC(m_Label, sizeof(Block) + capacity));
    block->next = nullptr;
    block->size = capacity;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    char* const start = AlignUp(DataOf(block), alignment);
    m_Top = start + size;
    return start;
}

void BlockAllocator::Purge()
{
    if (m_First == nullptr)
        return;
    for (Block* block = m_First->next; block != nullptr;)
    {
        Block* const next = block->next;
        TAMSO_FREE(m_Label, block);
        block = next;
    }
    m_First->next = nullptr;
    m_Last = m_First;
    m_Top = DataOf(m_First);
}

size_t BlockAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}
