#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/NetKit/ServiceBlockPool.h"

using NetKit::ServiceBlockPool;

// A kept block is handed out again only for a request it holds, whichever pool or thread took
// it first; every byte of every block is written, so that a block handed out too small shows
// under AddressSanitizer.
TEST(NetKitServiceBlockPool, KeptBlocksServeOnlyRequestsTheyHold)
{
    struct Case
    {
        size_t freed;
        size_t asked;
        bool kept;
        bool reused;
    };
    const Case cases[] = {
        {64, 64, true, true},     {64, 49, true, true},      {64, 48, true, false},
        {64, 65, true, false},    {1, 16, true, true},       {17, 16, true, false},
        {256, 256, true, true},   {257, 257, false, false},  {0, 0, false, false},
        {5000, 5000, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.freed << " freed, " << c.asked << " asked");
        ServiceBlockPool first;
        ServiceBlockPool second;
        void* const block = first.Allocate(c.freed);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, c.freed);
        second.Free(block);
        const size_t kept = second.GetKeptBytes();
        EXPECT_EQ(kept != 0, c.kept);
        void* const again = second.Allocate(c.asked);
        ASSERT_NE(again, nullptr);
        std::memset(again, 0x5A, c.asked);
        EXPECT_EQ(second.GetKeptBytes(), c.reused ? 0 : kept);
        if (c.reused)
            EXPECT_EQ(again, block);
        ServiceBlockPool::FreeUnpooled(again);
    }
}

// A burst of frees larger than the pool keeps hands the rest back to the heap.
TEST(NetKitServiceBlockPool, KeepsNoMoreThanItsBound)
{
    ServiceBlockPool pool;
    std::vector<void*> blocks;
    for (size_t i = 0; i < 2 * ServiceBlockPool::kMostKeptBytes / ServiceBlockPool::kLargestKeptBlock; ++i)
        blocks.push_back(ServiceBlockPool::AllocateUnpooled(ServiceBlockPool::kLargestKeptBlock));
    for (void* block : blocks)
        pool.Free(block);
    EXPECT_EQ(pool.GetKeptBytes(), ServiceBlockPool::kMostKeptBytes);
    for (void*& block : blocks)
    {
        block = pool.Allocate(ServiceBlockPool::kLargestKeptBlock);
        ASSERT_NE(block, nullptr);
    }
    EXPECT_EQ(pool.GetKeptBytes(), 0u);
    for (void* block : blocks)
        ServiceBlockPool::FreeUnpooled(block);
}
