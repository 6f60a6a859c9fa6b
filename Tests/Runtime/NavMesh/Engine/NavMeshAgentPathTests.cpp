/*
 * Tests of an agent's path operations: destinations, stopping, path objects, sampling, layer costs
 * and re-planning. Searches run inside the crowd's updates, so a test usually sets a destination,
 * steps the manager until the path is no longer pending, and then compares the agent's answers
 * with the crowd's own record. The re-planning tests instead alter the corridor inside the crowd
 * and call UpdateState, which decides whether a new search is requested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "LogCapture.h"
#include "NavMeshAgentFixture.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// The crowd keeps positions and velocities as three plain floats; this makes them comparable with
// the engine's vectors.
Vector3f ToVector3(const float* v)
{
    return Vector3f(v[0], v[1], v[2]);
}

class NavMeshAgentPathTest : public NavMeshAgentTest
{
protected:
    // Crowd updates of 0.1 s until the agent's path is found.
    static void UntilPathFound(const NavMeshAgent& agent)
    {
        // Ten updates, one simulated second, is the upper limit. The loop ends quietly when a path
        // is still pending then, and does nothing when none is pending at the start.
        for (int i = 0; i < 10 && agent.IsPathPending(); ++i)
            GetNavMeshManager()->UpdateCrowd(0.1f);
    }
};

// The whole message is built here, with the operation's name in quotes, so a message that names
// another operation does not count.
std::string PlacementError(const char* name)
{
    return std::string("\"") + name + "\" can only be called on an active agent that has been placed on a NavMesh.";
}

// Covers two groups of calls on an agent without a mesh: operations that log one placement error
// and leave their output alone, and queries that answer without logging and clear their output.
TEST_F(NavMeshAgentPathTest, AnUnplacedAgentLogsOncePerOperationAndAnswersTheNeutralValue)
{
    // The agent is made before any capture exists, so the warning about its failed placement is
    // not counted below.
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_FALSE(agent.IsPlaced());
    // Sevens stand in all fields so that a write by a failed operation would show.
    NavMeshHit hit = NavMeshHit{Vector3f(7, 7, 7), Vector3f(7, 7, 7), 7.0f, 7, 7};
    NavMeshPathData path;
    // The path claims four polygons and a complete status, so SetPath cannot refuse it merely for
    // being empty.
    path.polygonCount = 4;
    path.status = kPathComplete;
    struct Case
    {
        const char* name;
        // Runs the operation and tells whether its answer was neutral. Operations without a result
        // return true, so for them the log is the check. Stop reports whether position updates are
        // still on, since Stop(true) must not switch them off here.
        std::function<bool()> neutral;
    };
    // Layer 40 is out of range as well, yet one placement error is the sole message expected:
    // placement is checked before the index.
    const Case cases[] = {
        {"SetDestination", [&] { return !agent.SetDestination(Vector3f(1, 0, 1)); }},
        {"GetRemainingDistance", [&] { return agent.GetRemainingDistance() == kInfinity; }},
        {"CalculatePolygonPath", [&] { return agent.CalculatePolygonPath(Vector3f(1, 0, 1), path) == 0; }},
        {"SetPath", [&] { return !agent.SetPath(path); }},
        {"ResetPath", [&] { agent.ResetPath(); return true; }},
        {"DistanceToEdge", [&] { return !agent.DistanceToEdge(hit); }},
        {"Raycast", [&] { return !agent.Raycast(Vector3f(1, 0, 1), hit); }},
        {"SamplePathPosition", [&] { return !agent.SamplePathPosition(~0u, 5.0f, hit); }},
        {"Move", [&] { agent.Move(Vector3f(1, 0, 0)); return true; }},
        {"Stop", [&] { agent.Stop(true); return agent.GetUpdatePosition(); }},
        {"Resume", [&] { agent.Resume(); return true; }},
        {"CompleteOffMeshLink", [&] { agent.CompleteOffMeshLink(); return true; }},
        {"SetLayerCost", [&] { agent.SetLayerCost(40, 2.0f); return true; }},
        {"GetLayerCost", [&] { return agent.GetLayerCost(2) == 0.0f; }},
    };
    for (const Case& c : cases)
    {
        // A new capture for each operation keeps the counts apart. The second count, over messages
        // of all levels, rules out an extra message beside the expected one.
        LogCapture log;
        EXPECT_TRUE(c.neutral()) << c.name;
        EXPECT_EQ(log.Count(PlacementError(c.name)), 1) << log.Text();
        EXPECT_EQ(log.Levels().size(), 1u) << log.Text();
    }
    EXPECT_EQ(hit.distance, 7.0f) << "the hit is left untouched";
    EXPECT_EQ(path.polygonCount, 4);
    // Neither Move nor a refused destination has shifted the object.
    EXPECT_EQ(TransformOf(agent).GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));

    // From here on nothing may be logged.
    LogCapture silent;
    EXPECT_EQ(agent.GetDestination(), Vector3f(kInfinity, kInfinity, kInfinity));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_FALSE(agent.IsPathStale());
    EXPECT_EQ(agent.GetPathStatus(), kPathInvalid);
    EXPECT_EQ(agent.GetPathEndPosition(), Vector3f(1.0f, 2.0f, 3.0f)) << "the transform's position, as the steering target";
    // Unlike CalculatePolygonPath above, CopyPath does write on failure: the four polygons become
    // 0 and the status becomes invalid.
    EXPECT_EQ(agent.CopyPath(path), kPathInvalid);
    EXPECT_EQ(path.polygonCount, 0);
    EXPECT_EQ(path.status, kPathInvalid);
    EXPECT_FALSE(agent.IsOnOffMeshLink());
    // Filled with non-zero values so that the clearing by the failed query can be seen.
    OffMeshLinkData link = OffMeshLinkData{1, 1, 5, 3, Vector3f(1, 1, 1), Vector3f(2, 2, 2)};
    EXPECT_FALSE(agent.GetCurrentOffMeshLinkData(link));
    EXPECT_EQ(link.valid, 0);
    EXPECT_EQ(link.instanceID, 0);
    EXPECT_EQ(link.endPosition, Vector3f(0, 0, 0));
    // Set again, because the query before has already cleared it and the next one must do so
    // itself.
    link.valid = 1;
    EXPECT_FALSE(agent.GetNextOffMeshLinkData(link));
    EXPECT_EQ(link.valid, 0);
    agent.ActivateCurrentOffMeshLink(false);
    agent.UpdateState();
    EXPECT_TRUE(silent.Text().empty()) << silent.Text();
}

// Shows that a failed request still marks the agent as having asked for a destination, and that a
// target moved inside the last polygon does not start a new search.
TEST_F(NavMeshAgentPathTest, ADestinationIsRequestedEvenWhenItFailsAndTheSamePolygonOnlyShiftsTheTarget)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(agent.IsPlaced());
    // The floor covers x 0..8 and z 0..4, so this target is far off the mesh.
    EXPECT_FALSE(agent.SetDestination(Vector3f(40.0f, 0.0f, 40.0f)));
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kDestinationRequested, 0);

    ASSERT_TRUE(agent.SetDestination(Vector3f(6.5f, 0.0f, 2.5f)));
    EXPECT_TRUE(agent.IsPathPending());
    UntilPathFound(agent);
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.GetPathStatus(), kPathComplete);
    EXPECT_EQ(agent.GetDestination(), Vector3f(6.5f, 0.0f, 2.5f));
    EXPECT_EQ(agent.GetPathEndPosition(), Vector3f(6.5f, 0.0f, 2.5f));

    // Within the same cell polygon: the crowd only moves the end of the corridor.
    ASSERT_TRUE(agent.SetDestination(Vector3f(6.8f, 0.0f, 2.2f)));
    // The request is inspected before the next crowd update, while it still waits in the queue.
    ASSERT_EQ(TheCrowd().GetMoveRequestCount(), 1);
    EXPECT_EQ(TheCrowd().GetMoveRequest(0).state, kMoveRequestAdjustOnly);
    UntilPathFound(agent);
    EXPECT_EQ(agent.GetPathEndPosition(), Vector3f(6.8f, 0.0f, 2.2f));
}

// Follows the stop through two records: the agent's flags, which change at once, and the crowd's
// stopped value, which is read after an update.
TEST_F(NavMeshAgentPathTest, StoppingHoldsTheAgentAndANewDestinationMovesItAgain)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(7.5f, 0.0f, 0.5f)));
    // Half a second of movement, so that there is a velocity for Stop to take away.
    for (int i = 0; i < 5; ++i)
        GetNavMeshManager()->UpdateCrowd(0.1f);

    agent.Stop(true);
    EXPECT_FALSE(agent.GetUpdatePosition());
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kRotationHeld, 0);
    // The velocity is zero straight after Stop, before the crowd has been updated again.
    EXPECT_EQ(ToVector3(CrowdAgentOf(agent).velocity), Vector3f(0, 0, 0));
    const float heading = agent.GetHeading();
    const Vector3f held = TransformOf(agent).GetPosition();
    // The update runs with the path still there; position and heading must come out exactly equal,
    // not just close.
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_EQ(CrowdAgentOf(agent).stopped, 1);
    EXPECT_EQ(TransformOf(agent).GetPosition(), held);
    EXPECT_EQ(agent.GetHeading(), heading);

    // A new destination undoes the stop by itself, without Resume: it clears the stopped flag and
    // turns position updates on. The rotation hold lasts until the next crowd update.
    ASSERT_TRUE(agent.SetDestination(Vector3f(7.5f, 0.0f, 3.5f)));
    EXPECT_TRUE(agent.GetUpdatePosition());
    EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kStopped, 0);
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kRotationHeld, 0) << "released in the first frame not stopped";

    // Stop without stopping updates, then resume: updatePosition is on either way.
    agent.SetUpdatePosition(false);
    agent.Stop(false);
    EXPECT_FALSE(agent.GetUpdatePosition());
    agent.Resume();
    EXPECT_TRUE(agent.GetUpdatePosition());
    EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kStopped, 0);
}

// The same stopping distance is tried first without a path, where it must have no effect, and then
// with one.
TEST_F(NavMeshAgentPathTest, TheStoppingDistanceHoldsAnAgentWithAPathOnly)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 2.0f));
    agent.SetStoppingDistance(2.0f);
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_EQ(CrowdAgentOf(agent).stopped, 0) << "no path";
    EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kWithinStoppingDistance, 0);

    // The target is 1.5 units away, inside the stopping distance of 2, so the agent is held from
    // the start of its path.
    ASSERT_TRUE(agent.SetDestination(Vector3f(2.0f, 0.0f, 2.0f)));
    UntilPathFound(agent);
    // UntilPathFound may end right after the search, so one more update lets the crowd judge the
    // distance with the path in place.
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_LT(agent.GetRemainingDistance(), 2.0f);
    EXPECT_NE(agent.GetStateFlags() & NavMeshAgent::kWithinStoppingDistance, 0);
    EXPECT_EQ(CrowdAgentOf(agent).stopped, 1);
}

// A path computed by the mesh goes into the agent and comes back out by CopyPath, with its
// polygons, target and status.
TEST_F(NavMeshAgentPathTest, PathObjectsAreFollowedAndCopied)
{
    NavMesh& mesh = LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    // A path that was never computed is refused and leaves the agent without one.
    NavMeshPathData fresh;
    EXPECT_FALSE(agent.SetPath(fresh));
    EXPECT_FALSE(agent.HasPath());

    NavMeshPathData path;
    ASSERT_GT(mesh.CalculatePolygonPath(path, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(6.5f, 0.0f, 3.5f), QueryFilter()), 0);
    // The status is changed by hand, so the partial status seen below must come from this object
    // and not from a search of the agent's own.
    path.status = kPathPartial;
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_EQ(agent.GetPathStatus(), kPathPartial);
    EXPECT_EQ(agent.GetStateFlags() & NavMeshAgent::kDestinationRequested, 0) << "no re-planning for a path set this way";

    NavMeshPathData copy;
    // A marker value: CopyPath fills the other fields but must leave this one.
    copy.versionStamp = 77;
    EXPECT_EQ(agent.CopyPath(copy), kPathPartial);
    EXPECT_EQ(copy.versionStamp, 77) << "the stamp is not written";
    EXPECT_EQ(copy.polygonCount, path.polygonCount);
    EXPECT_EQ(copy.polygons[copy.polygonCount - 1], path.polygons[path.polygonCount - 1]);
    EXPECT_EQ(copy.targetPosition, path.targetPosition);
    EXPECT_EQ(copy.status, kPathPartial);

    // No crowd update has run, so the agent still stands at the start and a search of its own
    // gives as many polygons. It overwrites the partial status in the copy with the one it found,
    // complete.
    EXPECT_EQ(agent.CalculatePolygonPath(Vector3f(6.5f, 0.0f, 3.5f), copy), path.polygonCount);
    EXPECT_EQ(copy.status, kPathComplete);
}

// Samples the way ahead with different layer masks, then tries the limits of the layer index.
TEST_F(NavMeshAgentPathTest, SamplingAlongThePathAndLayerCosts)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    NavMeshHit hit;
    // Without a path the sample ends at the agent's own position with distance 0 and reports no
    // hit.
    EXPECT_FALSE(agent.SamplePathPosition(~0u, 0.0f, hit));
    EXPECT_EQ(hit.position, Vector3f(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.hit, 0);

    ASSERT_TRUE(agent.SetDestination(Vector3f(7.5f, 0.0f, 0.5f)));
    UntilPathFound(agent);
    // The corners ahead are filled in by a crowd update, and the samples below need them.
    GetNavMeshManager()->UpdateCrowd(0.1f);
    ASSERT_GT(CrowdAgentOf(agent).cornerCount, 0);
    // The mask ~1u leaves out layer 0, which the agent stands on, so it is blocked at distance 0.
    // The hit's mask names the blocking layer as a bit: 1 << 0 = 1.
    EXPECT_TRUE(agent.SamplePathPosition(~1u, 5.0f, hit)) << "the current polygon is of layer 0";
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.mask, 1);
    // With all layers allowed nothing blocks the way. The path is about 7 units long, so the
    // sample uses up its full 2 units.
    EXPECT_FALSE(agent.SamplePathPosition(~0u, 2.0f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);

    LogCapture log;
    // Index 31 is the last one accepted. The calls with 32 and -1 log one message each, which
    // makes the two counted below, and the read with -1 answers 0.
    agent.SetLayerCost(31, 4.0f);
    EXPECT_EQ(agent.GetLayerCost(31), 4.0f);
    agent.SetLayerCost(32, 4.0f);
    EXPECT_EQ(agent.GetLayerCost(-1), 0.0f);
    EXPECT_EQ(log.Count("Index out of bounds"), 2) << log.Text();
}

// The whole way from request to arrival, with no help from the test but time.
TEST_F(NavMeshAgentPathTest, AnAgentSentDownTheFloorArrives)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(7.0f, 0.0f, 3.0f)));
    // 100 frames of 0.05 s are 5 s. The way is about 6.96 units, some 2 s at the default speed of
    // 3.5, which leaves ample time to speed up and brake.
    for (int frame = 0; frame < 100; ++frame)
        GetNavMeshManager()->UpdateCrowd(0.05f);
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_LT(agent.GetRemainingDistance(), 0.05f);
    EXPECT_LT(Magnitude(TransformOf(agent).GetPosition() - Vector3f(7.0f, 0.0f, 3.0f)), 0.1f);
}

// GetVelocity reports what the crowd has measured, so a value just set reads as zero until an
// update has run.
TEST_F(NavMeshAgentPathTest, ASetVelocityShowsInTheMeasuredVelocityAfterTheNextCrowdUpdate)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 0.0f, 2.0f));
    agent.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(agent.GetVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_GT(agent.GetVelocity().x, 0.0f);
}
}

namespace
{
// UpdateState plans an invalid corridor again if automatic re-planning is on and a destination
// request still stands; the rows take away one condition at a time.
TEST_F(NavMeshAgentPathTest, AnInvalidCorridorIsPlannedAgainOnlyForARequestedDestination)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(6.5f, 0.0f, 2.5f)));
    UntilPathFound(agent);
    ASSERT_FALSE(agent.IsPathPending());

    struct Case
    {
        const char* name;
        bool autoRepath;
        bool reset;
        bool replans;
    };
    for (const Case& c : {Case{"requested", true, false, true}, Case{"automatic re-planning off", false, false, false},
                          Case{"no request after a reset", true, true, false}})
    {
        agent.SetAutoRepath(c.autoRepath);
        // ResetPath withdraws the request, so the third row has nothing to plan for although
        // re-planning is on.
        if (c.reset)
            agent.ResetPath();
        // The corridor is made invalid directly in the crowd, which spares the test a change of
        // the mesh.
        TheCrowd().GetAgent(agent.GetCrowdSlot()).corridor.SetValid(false);
        agent.UpdateState();
        EXPECT_EQ(agent.IsPathPending(), c.replans) << c.name;
        UntilPathFound(agent);
        // Restores a requested destination and a valid path for the next row.
        ASSERT_TRUE(agent.SetDestination(Vector3f(6.5f, 0.0f, 2.5f))) << c.name;
        UntilPathFound(agent);
    }
}

// The first row meets all conditions: partial, stale and close to the end. Each later row breaks
// at least one of them and must not plan again.
TEST_F(NavMeshAgentPathTest, APartialStalePathIsPlannedAgainOnlyWithinTheAgentsRadiusOfItsEnd)
{
    LoadFloor(2);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    // The near target lies 0.2 units from the start, so the radius has to be larger for the first
    // row to count as close.
    ASSERT_GT(agent.GetRadius(), 0.2f);
    struct Case
    {
        const char* name;
        Vector3f destination;
        bool partial;
        bool stale;
        bool replans;
    };
    const Vector3f near(0.7f, 0.0f, 0.5f);
    const Vector3f far(6.5f, 0.0f, 2.5f);
    for (const Case& c : {Case{"partial, stale, near its end", near, true, true, true},
                          Case{"complete", near, false, true, false}, Case{"fresh", near, true, false, false},
                          Case{"farther than the radius", far, true, true, false}})
    {
        ASSERT_TRUE(agent.SetDestination(c.destination)) << c.name;
        UntilPathFound(agent);
        ASSERT_FALSE(agent.IsPathPending()) << c.name;
        // Taken after the path was found, so that the search cannot overwrite the values set here.
        PathCorridor& corridor = TheCrowd().GetAgent(agent.GetCrowdSlot()).corridor;
        corridor.SetPartial(c.partial);
        // Stamp 0 differs from the mesh's present stamp, which makes the path stale; the check
        // below confirms it, and also that the row left alone is fresh.
        if (c.stale)
            corridor.SetVersionStamp(0);
        ASSERT_EQ(agent.IsPathStale(), c.stale) << c.name;
        agent.UpdateState();
        EXPECT_EQ(agent.IsPathPending(), c.replans) << c.name;
        UntilPathFound(agent);
    }
}

// Repeats the small shift of the target that otherwise adjusts the corridor's end, but with a mesh
// changed in between, which must lead to a full search.
TEST_F(NavMeshAgentPathTest, AStalePathIsSearchedAgainEvenOnTheSamePolygon)
{
    // 64 polygons per tile leave room above the 16 of the floor for the connection added below.
    LoadFloor(2, 0.0f, 64);
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(0.5f, 0.0f, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(6.5f, 0.0f, 2.5f)));
    UntilPathFound(agent);
    EXPECT_FALSE(agent.IsPathStale());

    // A connection placed at run time moves the mesh's change stamp.
    const float start[3] = {1.5f, 0.0f, 3.5f};
    const float end[3] = {2.5f, 0.0f, 3.5f};
    // A reference other than 0 means that the connection was added.
    ASSERT_NE(GetNavMeshSettings().GetTiledNavMesh()->AddOffMeshLink(start, end, 0, 1, 0), 0u);
    EXPECT_TRUE(agent.IsPathStale());
    ASSERT_TRUE(agent.SetDestination(Vector3f(6.8f, 0.0f, 2.2f)));
    ASSERT_EQ(TheCrowd().GetMoveRequestCount(), 1);
    EXPECT_NE(TheCrowd().GetMoveRequest(0).state, kMoveRequestAdjustOnly);
    UntilPathFound(agent);
    // The new search takes up the mesh's present stamp, so the path counts as fresh again.
    EXPECT_FALSE(agent.IsPathStale());
    EXPECT_EQ(agent.GetPathEndPosition(), Vector3f(6.8f, 0.0f, 2.2f));
}
}
