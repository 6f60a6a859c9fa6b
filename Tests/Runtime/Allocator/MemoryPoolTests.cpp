/*
 * Checks the fixed-size block pool and the index pool through what their callers can observe:
 * returned addresses, bubble counts, logged messages and the byte count of the label's allocator.
 * Byte counts are compared with a value read beforehand, because the allocator belongs to the
 * global memory manager and may already hold other blocks.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/IndexPool.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"

namespace
{
TEST(MemoryPool, BlocksHoldAtLeastAPointer)
{
    // A request for 2-byte blocks is raised to the minimum size, and two blocks in a row lie
    // exactly that far apart.
    MemoryPool pool(false, "tiny", 2, 256, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlockSize(), MemoryPool::kMinBlockSize);
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(b - a, MemoryPool::kMinBlockSize);
}

TEST(MemoryPool, GrowsByWholeBubblesUnderItsLabel)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemTexture);
    const size_t before = allocator->GetAllocatedMemorySize();
    {
        MemoryPool pool(false, "twelve", 12, 1000, kMemTexture);
        // 1000 / 12 = 83 whole blocks; the 4 bytes left over hold none.
        EXPECT_EQ(pool.GetBlocksPerBubble(), 83);
        std::set<void*> blocks;
        for (int i = 0; i < 83; ++i)
            blocks.insert(pool.Allocate());
        EXPECT_EQ(blocks.size(), 83u);
        EXPECT_EQ(pool.GetBubbleCount(), 1u);
        // The label is charged for the full 1000 bytes plus one pointer, not for the 996 bytes
        // that the blocks cover.
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), before + 1000 + sizeof(void*));
        // The 84th block no longer fits in the first bubble.
        pool.Allocate();
        EXPECT_EQ(pool.GetBubbleCount(), 2u);
        pool.DeallocateAll();
        EXPECT_EQ(pool.GetBubbleCount(), 0u);
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), before);
        // The pool stays usable after giving up its bubbles. This block is not freed by hand: the
        // pool's destructor must return its bubble for the last check to hold.
        EXPECT_NE(pool.Allocate(), nullptr);
    }
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), before);
}

TEST(MemoryPool, FreedBlocksComeBackLastFreedFirst)
{
    MemoryPool pool(false, "reuse", 16, 1024, kMemPoolAlloc);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(pool.Allocate());
    pool.Deallocate(blocks[1]);
    pool.Deallocate(blocks[4]);
    pool.Deallocate(blocks[0]);
    // A null free must leave the free list alone, or the next Allocate would not return blocks[0].
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), blocks[0]);
    EXPECT_EQ(pool.Allocate(), blocks[4]);
    EXPECT_EQ(pool.Allocate(), blocks[1]);
}

TEST(MemoryPool, RefusesRequestsLargerThanTheBlock)
{
    MemoryPool pool(false, "strict", 12, 1000, kMemPoolAlloc);
    LogCapture capture;
    EXPECT_EQ(pool.Allocate(16), nullptr);
    EXPECT_TRUE(capture.Contains("requested larger amount than block size! requested: 16, blocksize: 12"));
    EXPECT_NE(pool.Allocate(12), nullptr);
}

TEST(IndexPool, HandsOutReusableIndicesFromOne)
{
    IndexPool pool;
    pool.Create();
    std::vector<int> handedOut;
    for (int i = 0; i < 3; ++i)
        handedOut.push_back(pool.Allocate());
    pool.Free(2);
    handedOut.push_back(pool.Allocate());
    handedOut.push_back(pool.Allocate());
    // Index 2 is reused before the counter moves on to 4.
    EXPECT_EQ(handedOut, (std::vector<int>{1, 2, 3, 2, 4}));
    pool.Clear();
    pool.Create();
    EXPECT_EQ(pool.Allocate(), 1);
}
}
