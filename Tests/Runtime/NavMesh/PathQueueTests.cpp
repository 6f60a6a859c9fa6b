/*
 * Checks a queue that spreads path searches over several updates. A request takes one of eight
 * slots and returns a handle, Update spends a budget of search steps, and the result is then
 * fetched once by its handle, which frees the slot. The tests send the same request along a row of
 * 16 cells and vary the budget, the number of requests and the time at which results are fetched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshQueryFixture.h"
#include "Runtime/NavMesh/Core/PathQueue.h"

namespace
{
class PathQueueOnFloor : public ::testing::Test
{
protected:
    PathQueueOnFloor() : m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0), OpenTile(2, 0), OpenTile(3, 0)})
    {
        EXPECT_TRUE(queue.Init(256, 4096, &m.mesh));
    }

    uint32_t RequestAcross()
    {
        const float from[3] = {0.5f, 0.0f, 0.5f};
        const float to[3] = {15.5f, 0.0f, 0.5f};
        return queue.Request(m.Cell(0, 0, 0), m.Cell(3, 3, 0), from, to, QueryFilter());
    }

    QueryMesh m;
    PathQueue queue;
};

TEST_F(PathQueueOnFloor, EightSlotsThenHandleZeroUntilOneFrees)
{
    for (uint32_t i = 1; i <= 8; ++i)
        EXPECT_EQ(RequestAcross(), i);
    // With all eight slots taken the request is refused with handle 0. The refusal uses up no
    // number, so the next accepted request below gets 9.
    EXPECT_EQ(RequestAcross(), 0u);
    queue.Update(100000);
    PolyRef path[256];
    int count = 0;
    uint32_t stamp = 0;
    EXPECT_EQ(queue.GetPathResult(1, path, &count, &stamp, 256), kNavSuccess);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(path[0], m.Cell(0, 0, 0));
    EXPECT_EQ(stamp, m.mesh.GetChangeStamp());
    EXPECT_EQ(RequestAcross(), 9u) << "served after a slot freed";
    EXPECT_EQ(queue.GetPathResult(1, path, &count, &stamp, 256), kNavFailure) << "fetched once";
}

TEST_F(PathQueueOnFloor, HandlesSkipZeroWhenTheyWrap)
{
    // The handle after the highest one would be 0, which means refused, so counting goes on at 1.
    queue.SetNextHandle(0xffffffffu);
    EXPECT_EQ(RequestAcross(), 0xffffffffu);
    EXPECT_EQ(RequestAcross(), 1u);
}

TEST_F(PathQueueOnFloor, AnUnfetchedResultIsLostAfterThreePasses)
{
    const uint32_t handle = RequestAcross();
    queue.Update(100000);
    EXPECT_TRUE(NavStatusSucceeded(queue.GetRequestStatus(handle)));
    // The result survives two updates after the one that finished it. The third gives the slot up,
    // and the handle is then unknown.
    queue.Update(100000);
    queue.Update(100000);
    EXPECT_TRUE(NavStatusSucceeded(queue.GetRequestStatus(handle)));
    queue.Update(100000);
    EXPECT_EQ(queue.GetRequestStatus(handle), kNavFailure);
}

TEST_F(PathQueueOnFloor, TheBudgetKeepsTheHeadOnAnUnfinishedSearch)
{
    const uint32_t first = RequestAcross();
    const uint32_t second = RequestAcross();
    queue.Update(3);
    EXPECT_NE(queue.GetRequestStatus(first) & kNavInProgress, 0u);
    EXPECT_EQ(queue.GetRequestStatus(second), 0u) << "not started while the head works on the first";
    // Counts the update made above. The limit of 20 ends the loop if the search never finishes.
    int passes = 1;
    while (!NavStatusSucceeded(queue.GetRequestStatus(first)) && passes < 20)
    {
        queue.Update(3);
        ++passes;
    }
    EXPECT_GT(passes, 2) << "a long search takes several updates";
    EXPECT_TRUE(NavStatusSucceeded(queue.GetRequestStatus(first)));
}

TEST_F(PathQueueOnFloor, MarkingStaleWhileSearchingGivesStampZero)
{
    const uint32_t handle = RequestAcross();
    queue.Update(2);
    queue.MarkStale(handle);
    queue.Update(100000);
    PolyRef path[256];
    int count = 0;
    // Any value but 0 will do, so that the 0 expected below must have been written by the call.
    // The path itself is still delivered.
    uint32_t stamp = 7;
    ASSERT_EQ(queue.GetPathResult(handle, path, &count, &stamp, 256), kNavSuccess);
    EXPECT_EQ(stamp, 0u);
    EXPECT_EQ(queue.GetRequestStatus(12345), kNavFailure) << "an unknown handle";
}

TEST_F(PathQueueOnFloor, TheQueueQueryHasItsNodes)
{
    ASSERT_NE(queue.GetQuery(), nullptr);
    EXPECT_EQ(queue.GetQuery()->GetNodePool().GetMaxNodes(), 4096);
}
}
