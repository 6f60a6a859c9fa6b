#pragma once

#include <cstddef>

#include "Runtime/Allocator/MemoryLabels.h"

// A chunked linear allocator: allocations bump a pointer through blocks of a fixed size, taken
// from the heap under one memory label. Nothing is freed one by one: Purge keeps the first block
// and starts again at its beginning; destruction frees every block. A request larger than a block
// gets a block of its own. Not thread safe.
class BlockAllocator
{
public:
    BlockAllocator(size_t blockSize, MemLabelId label) : m_BlockSize(blockSize), m_Label(label) {}
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // alignment is a power of two.
    void* Allocate(size_t size, size_t alignment);
    // Frees every block but the first, and empties that one.
    void Purge();

    size_t GetBlockCount() const;
    size_t GetBlockSize() const { return m_BlockSize; }

private:
    // The head of a block; its memory follows.
    struct Block
    {
        Block* next;
        size_t size;
    };

    static char* DataOf(Block* block) { return reinterpret_cast<char*>(block + 1); }

    size_t m_BlockSize;
    MemLabelId m_Label;
    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    // The next free byte of the last block.
    char* m_Top = nullptr;
};
