/*
 * Tests pointer bookkeeping first on its own and then through two allocators that must tell their
 * own blocks from other addresses. The bitmap tests use made-up addresses as keys, while the
 * allocator tests use real blocks and check ownership, statistics and the bytes kept by
 * Reallocate. Byte totals tie the two levels together: what the bitmap reports as added must be
 * reported as freed again, and the default allocator's overhead must fall to zero with its last
 * block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/PointerBitmap.h"
#include "Runtime/Allocator/TamsoDefaultAllocator.h"

namespace
{
// Turns a number into a pointer that serves only as a key; the tests don't read or write through
// it.
const void* Address(uint64_t value)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
}

TEST(PointerBitmap, IsExactOverTheWhole64BitAddress)
{
    // The low four bits are zero, so the base is a multiple of 16. Flipping bit 4 or a higher one
    // keeps that true, which makes each neighbour a valid key: flipping bit 4 turns the ending
    // 0x90 into 0x80.
    const uint64_t base = 0x00007f1234567890ull;
    // Each differs from the base in one bit above the granule.
    const uint64_t neighbours[] = {base ^ (1ull << 4), base ^ (1ull << 12), base ^ (1ull << 13), base ^ (1ull << 31),
                                   base ^ (1ull << 32), base ^ (1ull << 47), base ^ (1ull << 48), base ^ (1ull << 63)};
    PointerBitmap bitmap;
    size_t added = 0;
    ASSERT_TRUE(bitmap.Insert(Address(base), added));
    EXPECT_GT(added, 0u);
    EXPECT_TRUE(bitmap.Contains(Address(base)));
    for (uint64_t other : neighbours)
        EXPECT_FALSE(bitmap.Contains(Address(other))) << std::hex << other;

    // Not reset between rounds, so the sum below is right only if Insert overwrites this argument
    // instead of adding to it.
    size_t more = 0;
    for (uint64_t other : neighbours)
    {
        ASSERT_TRUE(bitmap.Insert(Address(other), more));
        added += more;
    }
    size_t released = 0;
    for (uint64_t other : neighbours)
    {
        size_t freed = 0;
        ASSERT_TRUE(bitmap.Erase(Address(other), freed));
        released += freed;
        EXPECT_FALSE(bitmap.Contains(Address(other)));
        // The base shares upper address bits with several neighbours, so releasing one of them
        // must not take away nodes the base still needs.
        EXPECT_TRUE(bitmap.Contains(Address(base)));
    }
    size_t freed = 0;
    EXPECT_TRUE(bitmap.Erase(Address(base), freed));
    EXPECT_EQ(released + freed, added); // every node is gone once nothing lives below it
    EXPECT_FALSE(bitmap.Erase(Address(base), freed));
}

TEST(PointerBitmap, OnlyGranuleStartsAreRecorded)
{
    PointerBitmap bitmap;
    size_t bytes = 0;
    // 0x1008 lies 8 bytes into a 16-byte granule and is refused; it is not rounded down to 0x1000.
    EXPECT_FALSE(bitmap.Insert(Address(0x1008), bytes));
    ASSERT_TRUE(bitmap.Insert(Address(0x1000), bytes));
    EXPECT_FALSE(bitmap.Contains(Address(0x1008)));
    EXPECT_FALSE(bitmap.Contains(Address(0x1010)));
}

// The lookup cache must not keep a released leaf: erasing after a clear finds nothing.
TEST(PointerBitmap, AClearedBitmapForgetsEveryPointerAndRecordsAnew)
{
    PointerBitmap bitmap;
    size_t bytes = 0;
    // Two adjacent granules and one far away, so that Clear has to deal with separate regions of
    // the address space.
    for (uint64_t address : {0x1000ull, 0x1010ull, 0x7f0000000000ull})
        ASSERT_TRUE(bitmap.Insert(Address(address), bytes));
    bitmap.Clear();
    for (uint64_t address : {0x1000ull, 0x1010ull, 0x7f0000000000ull})
    {
        EXPECT_FALSE(bitmap.Contains(Address(address)));
        EXPECT_FALSE(bitmap.Erase(Address(address), bytes));
    }
    ASSERT_TRUE(bitmap.Insert(Address(0x1000), bytes));
    EXPECT_TRUE(bitmap.Contains(Address(0x1000)));
    // Only 0x1000 was put back. A bit surviving from before the clear would show up here, in the
    // neighbouring granule.
    EXPECT_FALSE(bitmap.Contains(Address(0x1010)));
}

class DefaultAllocator : public testing::Test
{
protected:
    // The framework builds a new fixture object for each test, so the tests can compare with
    // absolute counts instead of differences.
    TamsoDefaultAllocator<LowLevelAllocator> allocator{"TEST_DEFAULT"};
};

TEST_F(DefaultAllocator, ContainsOnlyItsLiveUserPointers)
{
    char* block = static_cast<char*>(allocator.Allocate(64, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocator.Contains(block));
    // This address is a valid granule start inside the block, so only exact tracking of block
    // starts can reject it. The next one is already misaligned.
    EXPECT_FALSE(allocator.Contains(block + 16));
    EXPECT_FALSE(allocator.Contains(block + 8));
    EXPECT_EQ(allocator.GetTrackedBlock(block), block);
    allocator.Deallocate(block + 16); // not a block of it: left alone
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
}

TEST_F(DefaultAllocator, StatisticsCountBlocksAndBitmapNodes)
{
    std::vector<void*> blocks;
    for (size_t size : {10u, 100u, 1000u})
        blocks.push_back(allocator.Allocate(size, 16));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 1110u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1110u);
    // The test expects 19 bytes on top of each block at this alignment: 1110 + 57 = 1167.
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 1110u + 3 * 19u);
    EXPECT_GT(allocator.GetOverheadSize(), 3 * 19u); // the nodes of the bitmap
    EXPECT_EQ(allocator.GetPtrSize(blocks[1]), 100u);
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
    EXPECT_EQ(allocator.GetOverheadSize(), 0u);
    // The peak is a high-water mark and stays after the last block has gone.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1110u);
}

TEST_F(DefaultAllocator, ReallocateKeepsTheBytesWhenSizeAndAlignmentChange)
{
    char* block = static_cast<char*>(allocator.Allocate(40, 16));
    std::memcpy(block, "0123456789012345678901234567890123456789", 40);
    const struct
    {
        size_t size;
        size_t alignment;
    } steps[] = {{4000, 16}, {100, 256}, {30, 16}, {1 << 20, 64}};
    for (const auto& step : steps)
    {
        block = static_cast<char*>(allocator.Reallocate(block, step.size, step.alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % step.alignment, 0u);
        EXPECT_TRUE(allocator.Contains(block));
        // The smallest step is 30 bytes, so only the first 30 characters are certain to survive
        // the whole chain of sizes.
        EXPECT_EQ(std::string(block, 30), "012345678901234567890123456789");
    }
    // Just the final size is counted, which shows that the earlier sizes were taken off again on
    // the way.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), size_t(1) << 20);
    allocator.Deallocate(block);
}

TEST_F(DefaultAllocator, RefusesSizesThatWouldWrapAround)
{
    // With the 19 extra bytes seen above, SIZE_MAX - 8 would wrap around to 10, and a tiny block
    // would pass for a huge one.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

TEST(IphoneNewLabelAllocator, OwnsOnlyItsSystemBlocks)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ(allocator.GetName(), "IOS new_delete");
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    void* aligned = allocator.Allocate(100, 256);
    // Taken straight from the C library, so the allocator has no record of it.
    void* foreign = std::malloc(100);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_TRUE(allocator.Contains(aligned));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_EQ(allocator.GetSystemBlockSize(foreign), 0u);
    // A lower bound, because the system may hand out more than was asked for.
    EXPECT_GE(allocator.GetPtrSize(block), 100u);

    std::memset(block, 'x', 100);
    block = static_cast<char*>(allocator.Reallocate(block, 5000, 16));
    EXPECT_EQ(std::string(block, 100), std::string(100, 'x'));
    aligned = allocator.Reallocate(aligned, 10, 128);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
    // Refusing a foreign block must also leave it allocated, since std::free still needs it at the
    // end.
    EXPECT_EQ(allocator.Reallocate(foreign, 10, 16), nullptr);

    allocator.Deallocate(foreign); // not its block: left to its owner
    allocator.Deallocate(block);
    allocator.Deallocate(aligned);
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedSizeTotal(), 0u);
    std::free(foreign);
}
}
