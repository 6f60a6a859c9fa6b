/*
 * Checks an allocator that hands out memory by moving a cursor through a chain of blocks and gives
 * it back only as a whole. The tests compare returned addresses with the head, current block and
 * cursor to establish alignment, when a new block is opened and how large it is. Release is
 * measured through the byte count of the animation memory pool the blocks come from. The last test
 * checks that failed requests leave an existing chain and its cursor unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

namespace
{
using velmoro::memory::ChainedAllocator;
using velmoro::memory::ChainedBlock;

uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

// The count covers the whole pool, so it means something only when compared with an earlier
// reading. Tests expect at most the earlier value after release.
size_t AnimationBytes()
{
    return GetMemoryManager().GetAllocator(kMemAnimation)->GetAllocatedMemorySize();
}

// Follows the links from the head until null, so an empty chain counts as 0. Blocks that were
// opened and never used are included.
int BlockCount(const ChainedAllocator& allocator)
{
    int count = 0;
    for (const ChainedBlock* block = allocator.GetHead(); block != nullptr; block = block->next)
        ++count;
    return count;
}

// The interface: two virtual operations, no data, and no public or virtual destructor, so that
// owners destroy allocators by their concrete type.
using velmoro::memory::Allocator;
static_assert(std::is_polymorphic_v<Allocator> && std::is_abstract_v<Allocator>);
// The single pointer is the one to the table of virtual functions.
static_assert(sizeof(Allocator) == sizeof(void*), "the interface holds no data");
static_assert(!std::has_virtual_destructor_v<Allocator> && !std::is_destructible_v<Allocator>);

TEST(ChainedAllocator, StartsEmptyAndOpensItsFirstBlockOnTheFirstRequest)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(nullptr, allocator.GetHead());
    EXPECT_EQ(nullptr, allocator.GetCurrent());
    EXPECT_EQ(nullptr, allocator.GetCursor());

    void* const first = allocator.Allocate(10, 16);
    ASSERT_NE(nullptr, first);
    const ChainedBlock* const block = allocator.GetHead();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(block, allocator.GetCurrent());
    EXPECT_EQ(4096u, block->capacity);
    EXPECT_EQ(0u, Address(block->dataStart) % 16);
    // The data starts behind the block's own header, moved up to a multiple of 16 where needed.
    // The stated capacity counts from there, without the header.
    EXPECT_GE(Address(block->dataStart), Address(block + 1));
    EXPECT_EQ(block->dataStart, first);
}

TEST(ChainedAllocator, AlignsEachRequestUpFromTheCursor)
{
    ChainedAllocator allocator(4096);
    uint8_t* const a = static_cast<uint8_t*>(allocator.Allocate(10, 16));
    uint8_t* const b = static_cast<uint8_t*>(allocator.Allocate(10, 16));
    // The first request ends at offset 10 and the second moves up to 16, ending at 26. The third
    // needs no alignment and starts right there, ending at 29, and the fourth moves up to 32,
    // which is 16 past the second.
    EXPECT_EQ(16, b - a);
    uint8_t* const c = static_cast<uint8_t*>(allocator.Allocate(3, 1));
    EXPECT_EQ(b + 10, c);
    uint8_t* const d = static_cast<uint8_t*>(allocator.Allocate(4, 4));
    EXPECT_EQ(b + 16, d);
    EXPECT_EQ(d + 4, allocator.GetCursor());
}

TEST(ChainedAllocator, ALargeRequestGetsABlockOfItsOwnSize)
{
    ChainedAllocator allocator(4096);
    void* const large = allocator.Allocate(5000, 16);
    ASSERT_NE(nullptr, large);
    const ChainedBlock* const current = allocator.GetCurrent();
    EXPECT_EQ(5000u, current->capacity);
    EXPECT_EQ(current->dataStart, large);
    // The first block the empty chain opened stays in front, unused.
    EXPECT_EQ(4096u, allocator.GetHead()->capacity);
    EXPECT_EQ(current, allocator.GetHead()->next);

    // The 5000-byte block is full, so even 8 bytes need a new one. The search does not go back to
    // the unused first block; the new block has the standard size again.
    void* const next = allocator.Allocate(8, 4);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(4096u, allocator.GetCurrent()->capacity);
    EXPECT_EQ(allocator.GetCurrent(), current->next);
    EXPECT_EQ(3, BlockCount(allocator));
}

TEST(ChainedAllocator, TheFitTestReservesTheWorstAlignmentGap)
{
    ChainedAllocator allocator(64);
    // This request passes the same test, since 48 + 15 = 63 stays within 64.
    ASSERT_NE(nullptr, allocator.Allocate(48, 16));
    const ChainedBlock* const first = allocator.GetCurrent();
    // 16 bytes are left and the cursor is aligned: the request would fit exactly, but
    // cursor + 16 + 15 passes the end.
    void* const exact = allocator.Allocate(16, 16);
    EXPECT_NE(first, allocator.GetCurrent());
    EXPECT_EQ(allocator.GetCurrent()->dataStart, exact);
    // With alignment 1 a request that fits exactly stays in the block.
    ChainedAllocator other(64);
    ASSERT_NE(nullptr, other.Allocate(48, 16));
    const ChainedBlock* const block = other.GetCurrent();
    // With alignment 1 the possible gap is 0, and 48 + 16 = 64 just reaches the end.
    EXPECT_EQ(block->dataStart + 48, other.Allocate(16, 1));
    EXPECT_EQ(block, other.GetCurrent());
}

TEST(ChainedAllocator, ReserveAppendsABlockOfExactlyTheSizeAndMakesItCurrent)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(nullptr, allocator.Reserve(0));
    EXPECT_EQ(nullptr, allocator.GetHead());

    void* const reserved = allocator.Reserve(700);
    ASSERT_NE(nullptr, reserved);
    EXPECT_EQ(allocator.GetHead(), allocator.GetCurrent());
    EXPECT_EQ(700u, allocator.GetCurrent()->capacity);
    EXPECT_EQ(reserved, allocator.GetCurrent()->dataStart);
    // Reserving does not move the cursor, so the next request starts at the very address that
    // Reserve returned.
    EXPECT_EQ(reserved, allocator.Allocate(100, 16));

    const uint8_t* const cursor = allocator.GetCursor();
    EXPECT_EQ(nullptr, allocator.Reserve(0));
    EXPECT_EQ(cursor, allocator.GetCursor());

    // A reservation opens a new block even though the current one still has about 600 bytes free.
    // That remainder is passed over, because later requests go to the new block.
    void* const second = allocator.Reserve(300);
    EXPECT_EQ(300u, allocator.GetCurrent()->capacity);
    EXPECT_EQ(allocator.GetCurrent(), allocator.GetHead()->next);
    EXPECT_EQ(second, allocator.Allocate(1, 1));
}

TEST(ChainedAllocator, DeallocateLeavesTheCursor)
{
    ChainedAllocator allocator(4096);
    void* const block = allocator.Allocate(32, 16);
    const uint8_t* const cursor = allocator.GetCursor();
    // Single blocks cannot be given back: the call has no effect on the cursor, whether the
    // pointer came from this allocator, is null or belongs to a local variable.
    allocator.Deallocate(block);
    allocator.Deallocate(nullptr);
    int local = 0;
    allocator.Deallocate(&local);
    EXPECT_EQ(cursor, allocator.GetCursor());
}

TEST(ChainedAllocator, ResetGivesEveryBlockBackAndTheNextRequestStartsANewChain)
{
    const size_t before = AnimationBytes();
    ChainedAllocator allocator(4096);
    // Two requests fit a block: the second ends at 1504 + 1500 = 3004, and a third would need 3004
    // + 1500 + 15 = 4519 bytes. Ten requests therefore fill five blocks, and the reservation adds
    // a sixth.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(nullptr, allocator.Allocate(1500, 16));
    allocator.Reserve(20000);
    EXPECT_GT(AnimationBytes(), before);

    allocator.Reset();
    EXPECT_LE(AnimationBytes(), before);
    EXPECT_EQ(nullptr, allocator.GetHead());
    EXPECT_EQ(nullptr, allocator.GetCurrent());
    EXPECT_EQ(nullptr, allocator.GetCursor());

    // The allocator remains usable after a reset, but addresses handed out earlier are no longer
    // valid.
    void* const again = allocator.Allocate(10, 16);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1, BlockCount(allocator));
    EXPECT_EQ(allocator.GetHead()->dataStart, again);
}

TEST(ChainedAllocator, DestructionGivesTheBlocksBack)
{
    const size_t before = AnimationBytes();
    {
        ChainedAllocator allocator(4096);
        // This opens the standard block and one of 5000 bytes, and the next request opens a third,
        // so the destructor has a real chain to release.
        allocator.Allocate(5000, 16);
        allocator.Allocate(100, 4);
    }
    EXPECT_LE(AnimationBytes(), before);
}

TEST(ChainedAllocator, AFailedBlockLeavesTheChainAsItWas)
{
    // Far more than can be supplied, yet small enough that adding a header or an alignment gap
    // does not overflow. SIZE_MAX covers the other case, where such a sum would wrap around to a
    // small size.
    const size_t impossible = size_t(1) << 62;
    ChainedAllocator allocator(4096);
    void* const first = allocator.Allocate(10, 16);
    ASSERT_NE(nullptr, first);
    const ChainedBlock* const current = allocator.GetCurrent();
    const uint8_t* const cursor = allocator.GetCursor();

    EXPECT_EQ(nullptr, allocator.Allocate(impossible, 16));
    EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX, 16));
    EXPECT_EQ(nullptr, allocator.Reserve(impossible));
    EXPECT_EQ(nullptr, allocator.Reserve(SIZE_MAX));
    EXPECT_EQ(current, allocator.GetCurrent());
    EXPECT_EQ(nullptr, current->next);
    EXPECT_EQ(cursor, allocator.GetCursor());
    EXPECT_EQ(1, BlockCount(allocator));
    // The cursor still stands at offset 10, so the next aligned request lands at 16 as if nothing
    // had failed.
    EXPECT_EQ(static_cast<const uint8_t*>(first) + 16, allocator.Allocate(1, 16));

    // On an empty chain the first block is opened before the request is found too large; the
    // failed second block leaves the chain at that first block.
    ChainedAllocator empty(4096);
    EXPECT_EQ(nullptr, empty.Allocate(impossible, 16));
    EXPECT_EQ(1, BlockCount(empty));
    EXPECT_EQ(empty.GetHead()->dataStart, empty.GetCursor());
}
}
