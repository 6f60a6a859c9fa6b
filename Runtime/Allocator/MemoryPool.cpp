/*
 * Carves large bubbles into equal blocks and serves them from a last-in, first-out free list whose
 * links are stored in the free blocks themselves. A new bubble is taken only when that list is
 * empty. Registered pools sit in a global list that the clean-up callback destroys together with
 * its pools.
 */
#include "Runtime/Allocator/MemoryPool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef std::vector<MemoryPool*, stl_allocator<MemoryPool*, kMemPoolAlloc>> MemoryPoolList;

MemoryPoolList* s_MemoryPools = nullptr;

void CreateMemoryPoolList()
{
    // Called by the start-up callback and by each registration, so whichever comes first creates
    // the list and the other finds it.
    if (s_MemoryPools == nullptr)
        s_MemoryPools = TAMSO_NEW(MemoryPoolList, kMemPoolAlloc)();
}

void DestroyMemoryPools()
{
    if (s_MemoryPools == nullptr)
        return;
    for (MemoryPool* pool : *s_MemoryPools)
        TAMSO_DELETE(pool, kMemPoolAlloc);
    TAMSO_DELETE(s_MemoryPools, kMemPoolAlloc);
    s_MemoryPools = nullptr;
}

const RegisterInitCleanupCallbacks s_MemoryPoolRegistry(&CreateMemoryPoolList, &DestroyMemoryPools, 0);

// Copied bytewise because blocks need not be pointer-aligned: with a block size of 12, the second
// block starts at offset 12.
void* NextOf(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void SetNext(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
}

// The block count divides by the raised m_BlockSize, which is declared, and so initialized, before
// it. Blocks of 32 in a bubble of 100 give 3 blocks and 4 unused bytes; a bubble smaller than a
// block gives 0, and Allocate then returns null.
MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemLabelId label)
    : m_BlockSize(std::max(blockSize, kMinBlockSize)), m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / m_BlockSize), m_Bubbles(label), m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate()
{
    if (m_FreeList == nullptr)
        AddBubble();
    void* block = m_FreeList;
    if (block != nullptr)
        m_FreeList = NextOf(block);
    return block;
}

void* MemoryPool::Allocate(size_t amount)
{
    if (amount > static_cast<size_t>(m_BlockSize))
    {
        char message[128];
        std::snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                      static_cast<int>(amount), m_BlockSize);
        ErrorString(message);
        return nullptr;
    }
    return Allocate();
}

void MemoryPool::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    // The link overwrites the start of the block, so its contents are gone at once. The block must
    // come from this pool and not already be free.
    SetNext(ptr, m_FreeList);
    m_FreeList = ptr;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear_dealloc();
    m_FreeList = nullptr;
}

void MemoryPool::AddBubble()
{
    if (!m_AllowGrow || m_BlocksPerBubble == 0)
        return;
    char* bubble = static_cast<char*>(MallocWithLabel(m_BubbleSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
        SetNext(bubble + i * m_BlockSize, bubble + (i + 1) * m_BlockSize);
    // Three blocks of 32 link as 0 to 32 to 64, and the last continues with the former free list.
    SetNext(bubble + (m_BlocksPerBubble - 1) * m_BlockSize, m_FreeList);
    m_FreeList = bubble;
}

void RegisterMemoryPool(MemoryPool* pool)
{
    CreateMemoryPoolList();
    // The list takes ownership: register a pool once and do not delete it elsewhere.
    s_MemoryPools->push_back(pool);
}
