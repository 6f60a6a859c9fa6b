/*
 * Checks how batches of network view IDs are handed out, stored and traced back to an owner. A
 * server calls AllocateBatch and puts its own batches in store with FeedBatch, while a client gets
 * batch numbers through ReceiveBatch; TakeID then draws single IDs from the store. Batch n of size
 * s covers the IDs n * s to n * s + s - 1, and Reset comes first in each test since it sets that
 * size.
 */
#include <gtest/gtest.h>

#include "AllocatedViewID.h"
#include "Runtime/Network/ViewIDBatchAllocator.h"

namespace
{
NetworkViewID Scene(uint32_t id)
{
    NetworkViewID viewID;
    viewID.SetSceneID(id);
    return viewID;
}

TEST(ViewIDBatchAllocator, AFreshServerWantsTwoMoreBatchesAndHandsOutOneFirst)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, kServerPlayer, kNoPlayer);
    ASSERT_EQ(allocator.AllocateBatch(kServerPlayer), 0);
    ASSERT_TRUE(allocator.FeedBatch(0));
    // Batch 0 yields 49 IDs because ID 0 is left out; 51 are then missing from the wanted 100,
    // which rounds up to two batches of 50.
    EXPECT_EQ(allocator.GetFreeCount(), 49);
    EXPECT_EQ(allocator.BatchesNeeded(), 2);
    EXPECT_EQ(allocator.TakeID(), Allocated(1));
}

TEST(ViewIDBatchAllocator, AClientCountsOutstandingBatchesAsFree)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, kServerPlayer, 7);
    ASSERT_TRUE(allocator.ReceiveBatch(1));
    ASSERT_TRUE(allocator.ReceiveBatch(2));
    EXPECT_EQ(allocator.BatchesNeeded(), 0);
    EXPECT_EQ(allocator.TakeID(), Allocated(50));
    // One ID taken leaves 99 of the wanted 100, so a batch is missing until AddOutstanding counts
    // one as on its way.
    EXPECT_EQ(allocator.BatchesNeeded(), 1);
    allocator.AddOutstanding(1);
    EXPECT_EQ(allocator.BatchesNeeded(), 0);
    EXPECT_EQ(allocator.TakeID(), Allocated(51));
}

TEST(ViewIDBatchAllocator, RangesAreUsedFromTheFrontAndRunOutAsUnassigned)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(2, 0, kServerPlayer, kNoPlayer);
    allocator.FeedBatch(allocator.AllocateBatch(kServerPlayer));
    allocator.FeedBatch(allocator.AllocateBatch(kServerPlayer));
    EXPECT_EQ(allocator.TakeID(), Allocated(1));
    EXPECT_EQ(allocator.TakeID(), Allocated(2));
    EXPECT_EQ(allocator.TakeID(), Allocated(3));
    EXPECT_EQ(allocator.TakeID(), NetworkViewID::Unassigned());
}

TEST(ViewIDBatchAllocator, OwnersOnTheServerFollowTheHandedOutBatches)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, kServerPlayer, kNoPlayer);
    allocator.AllocateBatch(kServerPlayer);
    allocator.AllocateBatch(3);
    allocator.AllocateBatch(3);
    EXPECT_EQ(allocator.GetOwner(Allocated(10)), kServerPlayer);
    EXPECT_EQ(allocator.GetOwner(Allocated(149)), 3);
    // Batches 1 and 2 went to player 3, so 149 is the last ID with an owner.
    EXPECT_EQ(allocator.GetOwner(Allocated(150)), kNoPlayer);
    EXPECT_EQ(allocator.GetOwner(Scene(7)), kServerPlayer);
    EXPECT_EQ(allocator.CountBatchesOf(3), 2);
}

TEST(ViewIDBatchAllocator, AClientOwnsItsBatchesAndGivesEveryOtherIDToTheServer)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, kServerPlayer, 4);
    // Before its first batch a client can't name an owner; afterwards 160 falls in its range 150
    // to 199.
    EXPECT_EQ(allocator.GetOwner(Allocated(60)), kNoPlayer);
    allocator.ReceiveBatch(3);
    EXPECT_EQ(allocator.GetOwner(Allocated(160)), 4);
    EXPECT_EQ(allocator.GetOwner(Allocated(60)), kServerPlayer);
    EXPECT_EQ(allocator.GetOwner(Scene(160)), kServerPlayer);
}

TEST(ViewIDBatchAllocator, BatchesOutsideTheAllocatedIDsAreRefused)
{
    ViewIDBatchAllocator allocator;
    allocator.Reset(50, 100, kServerPlayer, 4);
    EXPECT_FALSE(allocator.ReceiveBatch(-1));
    EXPECT_FALSE(allocator.ReceiveBatch(int32_t(NetworkViewID::kMaxAllocatedID / 50) + 1));
    EXPECT_TRUE(allocator.ReceiveBatch(int32_t(NetworkViewID::kMaxAllocatedID / 50) - 1));
    // Refused batches add nothing to the count.
    EXPECT_EQ(allocator.GetFreeCount(), 50);
}
}
