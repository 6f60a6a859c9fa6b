/*
 * Serves requests by advancing a cursor through the last block of a linked chain, appending a
 * block when the remaining space is too small. Head, current block and cursor are null together
 * while the chain is empty, and Append and Reset change them as a group. Resetting, also done on
 * destruction, invalidates all pointers handed out.
 */
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

#include <cstdint>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"

namespace velmoro::memory
{
namespace
{
constexpr size_t kBlockAlignment = 16;
// The 15 spare bytes let the data start be rounded up to 16 after the header without cutting into
// the requested capacity.
constexpr size_t kHeaderSpan = sizeof(ChainedBlock) + kBlockAlignment - 1;

uint8_t* AlignUp(uint8_t* address, size_t alignment)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    // Distance to the next multiple, 0 if already aligned: address 20 with alignment 16 moves 12
    // bytes to 32. The mask needs a power of two.
    return address + ((0 - value) & (alignment - 1));
}
}

ChainedAllocator::ChainedAllocator(uint32_t blockSize) : m_BlockSize(blockSize)
{
}

ChainedAllocator::~ChainedAllocator()
{
    Reset();
}

ChainedBlock* ChainedAllocator::NewBlock(size_t capacity)
{
    if (capacity > SIZE_MAX - kHeaderSpan)
        return nullptr;
    void* memory = MallocWithLabel(kHeaderSpan + capacity, kBlockAlignment, kMemAnimation, kAllocateOptionNone,
                                   __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    ChainedBlock* const block = new (memory) ChainedBlock;
    block->dataStart = AlignUp(reinterpret_cast<uint8_t*>(block + 1), kBlockAlignment);
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::Append(ChainedBlock* block)
{
    if (m_Current == nullptr)
        m_Head = block;
    else
        m_Current->next = block;
    m_Current = block;
    m_Cursor = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_Current == nullptr)
    {
        ChainedBlock* const first = NewBlock(m_BlockSize);
        if (first == nullptr)
            return nullptr;
        Append(first);
    }
    // cursor + size + alignment - 1 past the end, without overflow.
    const size_t left = static_cast<size_t>(m_Current->dataStart + m_Current->capacity - m_Cursor);
    if (size > left || alignment - 1 > left - size)
    {
        // A new block starts on a multiple of 16, so a request of exactly its capacity fits
        // without a gap for alignments up to 16.
        ChainedBlock* const block = NewBlock(size > m_BlockSize ? size : m_BlockSize);
        if (block == nullptr)
            return nullptr;
        Append(block);
    }
    uint8_t* const result = AlignUp(m_Cursor, alignment);
    m_Cursor = result + size;
    return result;
}

void ChainedAllocator::Deallocate(void*)
{
}

void* ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return nullptr;
    ChainedBlock* const block = NewBlock(size);
    if (block == nullptr)
        return nullptr;
    Append(block);
    // The cursor stays at the data start, so the reserved bytes are still free for following
    // Allocate calls.
    return block->dataStart;
}

void ChainedAllocator::Reset()
{
    for (ChainedBlock* block = m_Head; block != nullptr;)
    {
        // The link lives inside the block, so it is read before the block is freed.
        ChainedBlock* const next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_Head = nullptr;
    m_Current = nullptr;
    m_Cursor = nullptr;
}
}
