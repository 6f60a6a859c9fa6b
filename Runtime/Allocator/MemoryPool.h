#pragma once

#include <cstddef>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

// Hands out blocks of one fixed size from bubbles taken from the memory manager, with a free
// list threaded through the free blocks. Blocks go back to the manager only all together.
class MemoryPool
{
public:
    // The flag and the name are the owner's notes; the pool does not keep them.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemLabelId label);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate();
    // Null, with an error, when the amount exceeds the block size.
    void* Allocate(size_t amount);
    void Deallocate(void* ptr);
    // Frees every bubble and forgets every block.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

    // A free block holds the next free block's address.
    static constexpr int kMinBlockSize = sizeof(void*);

private:
    void AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_FreeList = nullptr;
    bool m_AllowGrow = true;
    MemLabelId m_Label;
};

// Keeps a pool (allocated with the "PoolAlloc" label) to be destroyed at engine clean-up.
void RegisterMemoryPool(MemoryPool* pool);
