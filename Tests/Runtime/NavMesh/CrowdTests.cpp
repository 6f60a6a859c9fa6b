/*
 * Checks the bookkeeping around the crowd's agents: slots and their free list, parameters, move
 * requests and the split into jobs. A target set on an agent becomes a request that waits for the
 * next update, where it is answered by a path search or by shifting the corridor's end. Tests
 * therefore look at the state both before and after Run. The search budget passed to CrowdMesh
 * decides whether a path is ready within one update or spread over several.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CrowdTestMesh.h"

namespace
{
TEST(CrowdAgents, AFifthAgentDoublesThePoolsAndHandlesStay)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    // The crowd starts with 4 slots, so the fifth Add below is the one that makes the pools grow.
    EXPECT_EQ(m.crowd.GetAgentCapacity(), 4);
    int handles[5];
    for (int i = 0; i < 5; ++i)
        handles[i] = m.Add(0.5f + static_cast<float>(i), 0.5f);
    EXPECT_EQ(m.crowd.GetAgentCapacity(), 8);
    for (int i = 0; i < 5; ++i)
    {
        // A handle is the slot index, given out in order, and growing keeps it valid.
        EXPECT_EQ(handles[i], i);
        EXPECT_NEAR(m.crowd.GetAgent(i).position[0], 0.5f + static_cast<float>(i), 1e-6f);
        EXPECT_EQ(m.crowd.GetAgent(i).corridor.GetPathCount(), 1) << "the corridor moved with its slot";
    }
    // The grid's pool has been resized with the agents: 4 × 12 = 48 for the new capacity of 8.
    EXPECT_EQ(m.crowd.GetProximityGrid().GetPoolSize(), 4 * (8 + 4));
}

TEST(CrowdAgents, AnAgentBeyondTheExtentsFailsAndLeavesItsSlotFree)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    EXPECT_FLOAT_EQ(m.crowd.GetQueryExtents()[0], 1.0f);
    EXPECT_FLOAT_EQ(m.crowd.GetQueryExtents()[1], 0.75f);
    EXPECT_FLOAT_EQ(m.crowd.GetQueryExtents()[2], 1.0f);
    // Takes slot 0, which makes slot 1 the head of the free list for the failing call.
    m.Add(0.5f, 0.5f);
    // A value other than -1, to show that the failing call overwrites the handle.
    int handle = 7;
    // The floor begins at z = 0, so this point is 1.1 away from it, beyond the extent of 1.0.
    const float off[3] = {1.5f, 0.0f, -1.1f};
    EXPECT_FALSE(m.crowd.AddAgent(handle, off, CrowdAgentParams()));
    EXPECT_EQ(handle, -1);
    // The slot is back at the head of the list, and the next successful call receives it.
    EXPECT_EQ(m.crowd.GetFreeSlotHead(), 1);
    // Now 0.9 away in z and 0.5 in height, within the extents of 1.0 and 0.75.
    const float near[3] = {1.5f, 0.5f, -0.9f};
    EXPECT_TRUE(m.crowd.AddAgent(handle, near, CrowdAgentParams()));
    EXPECT_EQ(handle, 1);
    EXPECT_VEC3_NEAR(m.crowd.GetAgent(1).position, 1.5f, 0.0f, 0.0f, 1e-6f) << "placed on the nearest point";
}

TEST(CrowdAgents, RemovingReturnsTheSlotToTheFreeList)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int a = m.Add(0.5f, 0.5f);
    // Keeps slot 1 in use, so the slot that comes free is not simply the last one.
    m.Add(1.5f, 0.5f);
    m.crowd.RemoveAgent(a);
    EXPECT_EQ(a, -1);
    // A freed slot goes to the head of the list and is the first to be reused.
    EXPECT_EQ(m.crowd.GetFreeSlotHead(), 0);
    EXPECT_EQ(m.crowd.GetAgent(0).active, 0);
    EXPECT_EQ(m.Add(2.5f, 0.5f), 0);
}

TEST(CrowdAgents, AChangedWalkableMaskMarksThePathStaleASpeedDoesNot)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int handle = m.Add(0.5f, 0.5f);
    ASSERT_TRUE(m.Target(handle, 6.5f, 6.5f));
    m.Run(2);
    // The test needs a path of several polygons that is not yet stale; otherwise the later checks
    // would show nothing.
    ASSERT_GT(m.crowd.GetAgent(handle).corridor.GetPathCount(), 1);
    ASSERT_FALSE(m.crowd.GetAgent(handle).corridor.IsStale());
    // Works on a copy, so that the changes reach the agent through SetAgentParams, which compares
    // and reacts to them.
    CrowdAgentParams params = m.crowd.GetAgent(handle).params;
    params.speed = 1.0f;
    m.crowd.SetAgentParams(handle, params);
    EXPECT_FALSE(m.crowd.GetAgent(handle).corridor.IsStale());
    // The path was searched with the old mask and may cross polygons the new one excludes, which a
    // change of speed cannot cause.
    params.walkableMask = 0x3;
    m.crowd.SetAgentParams(handle, params);
    EXPECT_TRUE(m.crowd.GetAgent(handle).corridor.IsStale());
    EXPECT_EQ(m.crowd.GetAgentFilter(handle).includeMask, 0x3u);
}

TEST(CrowdAgents, AnyAvoidanceTypeSamplesWithAValidSet)
{
    // Type 200 keeps its value and moves exactly like type 4.
    float positions[2][3];
    for (int run = 0; run < 2; ++run)
    {
        // A new crowd for each run, so that the avoidance type is the single difference between
        // them.
        CrowdMesh m(NavTileGridDef(), OpenFloor(2));
        CrowdAgentParams params;
        params.obstacleAvoidanceType = run == 0 ? 4 : 200;
        const int a = m.Add(0.5f, 3.5f, params);
        // Nearly head-on, 0.1 apart in z, so the agents have to avoid each other and the type
        // matters.
        const int b = m.Add(6.5f, 3.6f, params);
        m.Target(a, 7.0f, 3.5f);
        m.Target(b, 0.5f, 3.5f);
        m.Run(40);
        // The stored value stays 200; it is not cut down to a valid one in the parameters.
        EXPECT_EQ(m.crowd.GetAgent(a).params.obstacleAvoidanceType, params.obstacleAvoidanceType);
        for (int k = 0; k < 3; ++k)
            positions[run][k] = m.crowd.GetAgent(a).position[k];
    }
    // Exact equality: even a slightly different set of samples would drift apart over 40 updates.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(positions[0][k], positions[1][k]);
}

TEST(CrowdAgents, RemainingDistanceFollowsTheCorners)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int handle = m.Add(0.5f, 0.5f);
    m.Target(handle, 6.5f, 0.5f);
    m.Run(1);
    // The target is 6 away, and one update at speed 3.5 covers at most 0.175, which the tolerance
    // of 0.2 takes in.
    EXPECT_NEAR(m.crowd.GetRemainingDistance(handle), 6.0f, 0.2f);
    // Overwrites the stored value with an impossible one, so that an answer of about 6 has to be
    // computed afresh.
    m.crowd.GetAgent(handle).remainingDistance = -1.0f;
    EXPECT_NEAR(m.crowd.GetRemainingDistance(handle), 6.0f, 0.2f) << "computed without storing";
    EXPECT_EQ(m.crowd.GetAgent(handle).remainingDistance, -1.0f);
}

TEST(CrowdMoveRequests, TwoTargetsInOneFrameLeaveOneRequest)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int handle = m.Add(0.5f, 0.5f);
    ASSERT_TRUE(m.Target(handle, 3.5f, 3.5f));
    ASSERT_TRUE(m.Target(handle, 6.5f, 1.5f));
    // The second target replaces the first one's request instead of queueing behind it.
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 1);
    EXPECT_FLOAT_EQ(m.crowd.GetMoveRequest(0).targetPosition[0], 6.5f);
    EXPECT_EQ(m.crowd.GetAgent(handle).state, kCrowdAgentWalking);
    EXPECT_EQ(m.crowd.GetAgent(handle).movePending, 1);
    // With the default budget of 100 this short search finishes within one update, so the request
    // is gone afterwards.
    m.Run(1);
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(m.crowd.GetAgent(handle).movePending, 0);
    EXPECT_VEC3_NEAR(m.crowd.GetAgent(handle).corridor.GetTarget(), 6.5f, 0.0f, 1.5f, 1e-5f);
}

TEST(CrowdMoveRequests, WhileThePathIsSearchedTheAgentStandsStill)
{
    // A budget of 2 is too small to find the way across 16 × 16 cells in a single update.
    CrowdMesh m(NavTileGridDef(), OpenFloor(4), 2);
    int handle = m.Add(0.5f, 0.5f);
    ASSERT_TRUE(m.Target(handle, 15.5f, 15.5f));
    m.Run(1);
    ASSERT_EQ(m.crowd.GetMoveRequestCount(), 1);
    EXPECT_EQ(m.crowd.GetMoveRequest(0).state, kMoveRequestWaitingForPath);
    const CrowdAgent& agent = m.crowd.GetAgent(handle);
    // Until the result comes, the corridor is one polygon ending at the agent's own position, so
    // there is nowhere to walk to.
    EXPECT_VEC3_NEAR(agent.corridor.GetTarget(), 0.5f, 0.0f, 0.5f, 1e-6f);
    EXPECT_EQ(agent.corridor.GetPathCount(), 1);
    EXPECT_VEC3_NEAR(agent.position, 0.5f, 0.0f, 0.5f, 1e-6f);
    for (int i = 0; i < 200 && m.crowd.GetMoveRequestCount() > 0; ++i)
        m.Run(1);
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 0);
    EXPECT_VEC3_NEAR(agent.corridor.GetTarget(), 15.5f, 0.0f, 15.5f, 1e-5f);
}

TEST(CrowdMoveRequests, ShiftingWithoutARequestMovesTheCorridorEnd)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int handle = m.Add(0.5f, 0.5f);
    m.Target(handle, 4.5f, 0.5f);
    // Installs the path and clears its request, so the shift below starts without one.
    m.Run(1);
    // A search takes a new handle from the queue, so an unchanged next handle shows that none was
    // started.
    const uint32_t nextHandle = m.crowd.GetPathQueue().GetNextHandle();
    const float shifted[3] = {5.5f, 0.0f, 0.5f};
    ASSERT_TRUE(m.crowd.ShiftMoveTarget(handle, m.mesh.Cell(1, 1, 0), shifted));
    EXPECT_EQ(m.crowd.GetMoveRequest(0).state, kMoveRequestAdjustOnly);
    m.Run(1);
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(m.crowd.GetPathQueue().GetNextHandle(), nextHandle) << "no path search";
    EXPECT_VEC3_NEAR(m.crowd.GetAgent(handle).corridor.GetTarget(), 5.5f, 0.0f, 0.5f, 1e-5f);
}

TEST(CrowdMoveRequests, APartialResultEndsOnItsLastPolygonWithThePartialFlag)
{
    // Two islands: the target island cannot be reached.
    NavTileDef left = DrawnTile(0, 0, {"...#", "...#", "...#", "...#"});
    NavTileDef right = DrawnTile(1, 0, {"#...", "#...", "#...", "#..."});
    CrowdMesh m(NavTileGridDef(), {left, right});
    int handle = m.Add(0.5f, 1.5f);
    ASSERT_TRUE(m.Target(handle, 6.5f, 1.5f));
    m.Run(1);
    const PathCorridor& corridor = m.crowd.GetAgent(handle).corridor;
    // Partial and valid together: the path is usable, but stops short of the target.
    EXPECT_TRUE(corridor.IsPartial());
    EXPECT_TRUE(corridor.IsValid());
    // The left island ends at x = 3. Its last polygon is the cell from 2 to 3, and the corridor's
    // target is that cell's nearest point to (6.5, 1.5).
    EXPECT_EQ(corridor.GetLastPoly(), m.mesh.Cell(0, 2, 1));
    EXPECT_VEC3_NEAR(corridor.GetTarget(), 3.0f, 0.0f, 1.5f, 1e-5f);
}

TEST(CrowdMoveRequests, AResultNotStartingAtTheCorridorEndFails)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(4), 2);
    int handle = m.Add(0.5f, 0.5f);
    ASSERT_TRUE(m.Target(handle, 15.5f, 15.5f));
    m.Run(1);
    ASSERT_EQ(m.crowd.GetMoveRequest(0).state, kMoveRequestWaitingForPath);
    // Meanwhile the agent got a path from elsewhere that ends on another polygon.
    const PolyRef path[] = {m.mesh.Cell(0, 0, 0), m.mesh.Cell(0, 1, 0)};
    const float start[3] = {0.5f, 0.0f, 0.5f};
    const float target[3] = {1.5f, 0.0f, 0.5f};
    // The running search began at Cell(0, 0, 0), where the corridor ended at the time. The
    // corridor now ends at Cell(0, 1, 0), so the result no longer joins on to it.
    m.crowd.SetAgentPath(handle, start, target, path, 2, false);
    for (int i = 0; i < 200 && m.crowd.GetMoveRequestCount() > 0; ++i)
        m.Run(1);
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(m.crowd.GetAgent(handle).corridor.GetLastPoly(), m.mesh.Cell(0, 1, 0)) << "the result was discarded";
}

TEST(CrowdMoveRequests, WithNoActiveAgentNothingRuns)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    int handle = m.Add(0.5f, 0.5f);
    m.Target(handle, 6.5f, 6.5f);
    // RemoveAgent sets the variable it is given to -1, so it gets a copy.
    int other = handle;
    m.crowd.RemoveAgent(other);
    m.Run(3);
    EXPECT_EQ(m.crowd.GetMoveRequestCount(), 1) << "the stale request waits for an update that does work";
    // No search was started either: the next handle is still the first one.
    EXPECT_EQ(m.crowd.GetPathQueue().GetNextHandle(), 1u);
}

TEST(CrowdMoveRequests, OnlyTheLongestWaitingWalkerIsOptimisedPerFrame)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(4));
    int a = m.Add(0.5f, 0.5f);
    int b = m.Add(0.5f, 8.5f);
    m.Target(a, 15.5f, 0.5f);
    m.Target(b, 15.5f, 8.5f);
    // Timers grow from the update that installs the paths.
    m.Run(2, 0.2f);
    EXPECT_NEAR(m.crowd.GetAgent(a).topologyTimer, 0.4f, 1e-6f);
    EXPECT_NEAR(m.crowd.GetAgent(b).topologyTimer, 0.4f, 1e-6f);
    m.Run(1, 0.2f);
    EXPECT_EQ(m.crowd.GetAgent(a).topologyTimer, 0.0f) << "first in list order on a tie";
    EXPECT_NEAR(m.crowd.GetAgent(b).topologyTimer, 0.6f, 1e-6f) << "one agent per frame";
    m.Run(1, 0.2f);
    EXPECT_EQ(m.crowd.GetAgent(b).topologyTimer, 0.0f);
    EXPECT_NEAR(m.crowd.GetAgent(a).topologyTimer, 0.2f, 1e-6f);
}

TEST(CrowdJobs, JobCountsFollowAgentsAndWorkers)
{
    struct Case
    {
        int agents, workers, jobs;
    };
    // A small crowd stays on the updating thread.
    const Case cases[] = {{49, 3, 1}, {50, 1, 1}, {100, 3, 1}, {199, 3, 1}, {200, 3, 4}, {400, 3, 8}, {1000, 3, 16},
                          {1000, 0, 1}, {1000, -1, 1}, {300, 1, 6}, {800, 1, 8}, {5000, 100, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(Crowd::ComputeJobCount(c.agents, c.workers), c.jobs) << c.agents << " agents, " << c.workers << " workers";
}

TEST(CrowdJobs, TheCrowdQueriesHaveTheirNodes)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(1));
    EXPECT_EQ(m.crowd.GetQuery()->GetNodePool().GetMaxNodes(), 512);
    // The queries for all kMaxJobs jobs exist from the set-up on: no agent has been added and no
    // update has run. Unlike the crowd's own query, with its 512 nodes, they carry no main pool.
    for (int job = 0; job < Crowd::kMaxJobs; ++job)
    {
        ASSERT_NE(m.crowd.GetJobQuery(job), nullptr);
        EXPECT_FALSE(m.crowd.GetJobQuery(job)->HasMainPool());
    }
}
}
