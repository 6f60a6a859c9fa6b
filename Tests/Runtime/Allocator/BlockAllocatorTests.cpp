/*
 * Drives a block allocator across its two boundaries, a block that runs full and a Purge, and
 * reads the result from the block count and the returned addresses. The Purge test also watches
 * the heap behind kMemTerrain, whose byte count has to come back to its starting value once the
 * allocator leaves scope.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/BlockAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
TEST(BlockAllocator, BumpsThroughABlockAndAddsOneWhenItIsFull)
{
    BlockAllocator allocator(256, kMemTerrain);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    char* const a = static_cast<char*>(allocator.Allocate(10, 1));
    char* const b = static_cast<char*>(allocator.Allocate(8, 8));
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
    EXPECT_GE(b, a + 10);
    // Rounding a + 10 up to a multiple of 8 skips at most 7 bytes, so b starts no later than a +
    // 17.
    EXPECT_LT(b, a + 24);
    // 240 more bytes do not fit behind b.
    char* const c = static_cast<char*>(allocator.Allocate(240, 16));
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
    EXPECT_TRUE(c + 240 <= a || c >= a + 256);
    // A request larger than a block gets one of its own.
    EXPECT_NE(allocator.Allocate(1000, 16), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
}

TEST(BlockAllocator, PurgeKeepsTheFirstBlockAndStartsItAgainUnderItsLabel)
{
    BaseAllocator* const heap = GetMemoryManager().GetAllocator(kMemTerrain);
    const size_t before = heap->GetAllocatedMemorySize();
    {
        BlockAllocator allocator(8192, kMemTerrain);
        void* const first = allocator.Allocate(64, 16);
        for (int i = 0; i < 300; ++i)
            allocator.Allocate(64, 16);
        // An 8192-byte block holds at most 128 requests of 64 bytes, so 301 of them need a third
        // block.
        EXPECT_EQ(allocator.GetBlockCount(), 3u);
        const size_t full = heap->GetAllocatedMemorySize();
        EXPECT_GT(full, before + 3 * 8192);
        allocator.Purge();
        EXPECT_EQ(allocator.GetBlockCount(), 1u);
        EXPECT_LT(heap->GetAllocatedMemorySize(), full);
        EXPECT_EQ(allocator.Allocate(64, 16), first);
    }
    EXPECT_EQ(heap->GetAllocatedMemorySize(), before);
}
}
