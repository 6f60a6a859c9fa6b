/*
 * Tests a heap that serves requests from 64 KiB pools and gives some bigger ones a separate
 * allocation. The reserved size shows which route a request took: it moves by a whole pool or by
 * the exact size of the request. Each test frees what it allocated, and most then check that the
 * reserved size is back at zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

namespace
{
// A quarter of this, 16384 bytes, is the size the tests build on when they choose requests that
// may bypass the pools.
constexpr size_t kPoolSize = 64 * 1024;

class DynamicHeap : public testing::Test
{
protected:
    DynamicHeapAllocator<LowLevelAllocator> heap{kPoolSize, 0, true, "TEST_HEAP"};
};

TEST_F(DynamicHeap, CountsLiveBlocksAndReleasesThePoolWithTheLastFree)
{
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(300, 64);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 400u);
    // Used size includes 19 extra bytes per block, 438 here, while the allocated size counts only
    // the 400 requested.
    EXPECT_EQ(heap.GetAllocatorSizeTotalUsed(), 400u + 2 * 19u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), kPoolSize);
    EXPECT_EQ(heap.GetPtrSize(b), 300u);
    EXPECT_TRUE(heap.Contains(a));
    EXPECT_TRUE(heap.Contains(static_cast<char*>(a) + 40)); // any address in a pool
    EXPECT_TRUE(heap.CheckIntegrity());

    heap.Deallocate(a);
    // The pool stays as long as b lives in it; only the next free releases it.
    EXPECT_EQ(heap.GetReservedSizeTotal(), kPoolSize);
    heap.Deallocate(b);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetPeakAllocatedMemorySize(), 400u);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
    EXPECT_FALSE(heap.Contains(a));
}

TEST_F(DynamicHeap, AQuarterPoolRequestThatMissesTheFrontPoolIsALargeAllocation)
{
    void* small = heap.Allocate(16, 16);
    // Takes most of the pool, leaving about 25000 bytes, too few for the second request of 40000.
    void* first = heap.Allocate(40000, 16);
    ASSERT_EQ(heap.GetReservedSizeTotal(), kPoolSize);
    void* large = heap.Allocate(40000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetReservedSizeTotal(), kPoolSize + 40000u); // no second pool
    EXPECT_TRUE(heap.Contains(large));
    // A large block is known by its start address alone, unlike a pool, where an address inside
    // counts as contained.
    EXPECT_FALSE(heap.Contains(static_cast<char*>(large) + 16));
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetReservedSizeTotal(), kPoolSize);
    heap.Deallocate(first);
    heap.Deallocate(small);

    // 20000 is above the quarter of 16384, so with no pool to try it gets its own allocation and
    // no pool is created.
    void* alone = heap.Allocate(20000, 16); // with no pool at all
    EXPECT_EQ(heap.GetReservedSizeTotal(), 20000u);
    heap.Deallocate(alone);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
}

TEST_F(DynamicHeap, SmallRequestsThatMissEveryPoolGetANewPool)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(heap.Allocate(10000, 16));
    // Six blocks of 10000 fit into 65536 bytes and a seventh does not, so the remaining four go to
    // a second pool.
    EXPECT_EQ(heap.GetReservedSizeTotal(), 2 * kPoolSize);
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
}

TEST_F(DynamicHeap, FreeingAPointerItDoesNotOwnLogsAndChangesNothing)
{
    void* a = heap.Allocate(64, 16);
    // Aligned to 16 like a real block, so its alignment cannot be what gives it away.
    alignas(16) static char outside[64];
    LogCapture capture;
    heap.Deallocate(outside);
    EXPECT_TRUE(capture.Contains("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 64u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 1u);
    heap.Deallocate(a);
}

TEST_F(DynamicHeap, ReallocateKeepsTheBytesAcrossPoolsLargeBlocksAndAlignments)
{
    char* block = static_cast<char*>(heap.Allocate(50, 16));
    for (int i = 0; i < 50; ++i)
        block[i] = static_cast<char>(i);
    const struct
    {
        size_t size;
        size_t alignment;
    } steps[] = {{500, 16}, {30000, 16}, {400, 128}, {40, 16}};
    for (const auto& step : steps)
    {
        block = static_cast<char*>(heap.Reallocate(block, step.size, step.alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % step.alignment, 0u);
        EXPECT_EQ(heap.GetPtrSize(block), step.size);
        // The last step shrinks to 40 bytes, so only these are sure to survive each move.
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(block[i], static_cast<char>(i)) << step.size;
    }
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 40u);
    heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedSizeTotal(), 0u);
}

TEST_F(DynamicHeap, HistogramsCountBlocksByPowerOfTwo)
{
    void* a = heap.Allocate(100, 16);
    // Left uninitialized on purpose: the free histogram overwrites its array, whereas the used
    // histogram adds to what is there and needs zeros to start from.
    int freeCounts[32];
    heap.GetFreeBlockHistogram(freeCounts, 32);
    int used[32] = {};
    heap.GetUsedBlockHistogram(used, 32);
    heap.GetUsedBlockHistogram(used, 32);
    // 100 + 16 + 7 = 123 raised to 124: one used block in bucket 6; the rest of the pool is one free block.
    EXPECT_EQ(used[6], 2);
    int freeTotal = 0;
    // A single free block in total means that the rest of the pool has not been split.
    for (int count : freeCounts)
        freeTotal += count;
    EXPECT_EQ(freeTotal, 1);
    // What remains of 65536 bytes is at least 32768 and below 65536, which is bucket 15.
    EXPECT_EQ(freeCounts[15], 1);
    int clamped[4];
    heap.GetFreeBlockHistogram(clamped, 4);
    // Bucket 15 does not exist in an array of four, so the block is counted in the last entry.
    EXPECT_EQ(clamped[3], 1);
    heap.Deallocate(a);
}
}
