/*
 * Steps a crowd over small written floors and checks how agents brake, avoid, push each other
 * apart and cross off-mesh links. A test adds agents, gives them targets and then runs updates of
 * 0.05 seconds unless it passes another step; references from GetAgent stay live, so values to
 * compare later are copied first. The job tests walk 400 agents for 200 updates under two
 * scheduler sizes and compare the results bit by bit. There the scheduler is created before the
 * crowd and destroyed after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "CrowdTestMesh.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Measures on the floor plane: p[1], the height, is left out.
float Distance2DTo(const float* p, float x, float z)
{
    return std::sqrt((p[0] - x) * (p[0] - x) + (p[2] - z) * (p[2] - z));
}

TEST(CrowdSteering, AutomaticBrakingArrivesOnTheTarget)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(4));
    int handle = m.Add(0.5f, 0.5f);
    m.Target(handle, 14.5f, 0.5f);
    const CrowdAgent& agent = m.crowd.GetAgent(handle);
    bool reachedFullSpeed = false;
    bool braked = false;
    // Ends when the agent has arrived and stands exactly still. The cap of 400 updates, 20
    // simulated seconds, keeps a failure from looping forever; the checks after the loop then
    // report it.
    for (int i = 0; i < 400 && !(agent.arriving != 0 && Speed2D(agent.velocity) == 0.0f); ++i)
    {
        const float distance = Distance2DTo(agent.position, 14.5f, 0.5f);
        const float speed = Speed2D(agent.velocity);
        if (std::fabs(speed - agent.params.speed) < 1e-4f)
            reachedFullSpeed = true;
        // Waits for full speed, since desiredSpeed has no meaningful value before the first
        // update. The 0.2 between this limit and the next one leaves the exact distance where
        // braking starts unasserted.
        if (distance > 2.0f * agent.params.radius + 0.2f && reachedFullSpeed)
        {
            EXPECT_FLOAT_EQ(agent.desiredSpeed, agent.params.speed) << "no braking before 2 × radius";
        }
        // Looks at the actual velocity, and asks for a drop of 0.1 so that rounding cannot count
        // as braking.
        if (distance < 2.0f * agent.params.radius && speed < agent.params.speed - 0.1f)
            braked = true;
        m.Run(1);
    }
    // Also proves that the desiredSpeed check inside the loop had its condition met at some point.
    EXPECT_TRUE(reachedFullSpeed);
    EXPECT_TRUE(braked) << "slows within twice the radius";
    EXPECT_EQ(agent.velocity[0], 0.0f);
    EXPECT_EQ(agent.velocity[2], 0.0f);
    EXPECT_NEAR(agent.position[0], 14.5f, 1e-4f);
    EXPECT_NEAR(agent.position[2], 0.5f, 1e-4f);
    EXPECT_EQ(agent.corridor.GetPathCount(), 1);
    // The path has shrunk to the polygon under the target: x = 14.5 lies in tile 3, which spans 12
    // to 16, in its cell 2.
    EXPECT_EQ(agent.corridor.GetFirstPoly(), m.mesh.Cell(3, 2, 0));
}

TEST(CrowdSteering, WithoutBrakingTheSpeedStaysUpToTheGoal)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(4));
    CrowdAgentParams params;
    // The flags name the other behaviours and leave out kCrowdAutoBraking.
    params.behaviourFlags = kCrowdAvoidObstacles | kCrowdTraverseOffMeshLinks;
    int handle = m.Add(0.5f, 0.5f, params);
    m.Target(handle, 10.5f, 0.5f);
    const CrowdAgent& agent = m.crowd.GetAgent(handle);
    // At speed 3.5 an update covers 0.175, so the agent cannot step across the circle of radius
    // 0.3 between two checks.
    for (int i = 0; i < 80 && Distance2DTo(agent.position, 10.5f, 0.5f) > 0.3f; ++i)
    {
        m.Run(1);
        EXPECT_FLOAT_EQ(agent.desiredSpeed, params.speed);
        EXPECT_EQ(agent.arriving, 0);
    }
    // The loop may also end on its count of 80, so reaching the goal is checked separately.
    EXPECT_LT(Distance2DTo(agent.position, 10.5f, 0.5f), 0.3f);
}

TEST(CrowdSteering, ALowerPriorityAgentIsNoNeighbourOfAHigherOne)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    CrowdAgentParams high;
    high.priority = 60;
    CrowdAgentParams low;
    low.priority = 40;
    const int a = m.Add(2.0f, 2.0f, high);
    const int b = m.Add(2.6f, 2.0f, low);
    m.Run(1);
    // The relation is one-sided: the agent with 60 ignores the one with 40, which in turn has to
    // take the first into account.
    EXPECT_EQ(m.crowd.GetAgent(a).neighbourCount, 0);
    ASSERT_EQ(m.crowd.GetAgent(b).neighbourCount, 1);
    // Index 0 is the first agent. At 0.6 apart the two already overlap, so the time to contact is
    // 0.
    EXPECT_EQ(m.crowd.GetAgent(b).neighbours[0].index, 0);
    EXPECT_EQ(m.crowd.GetAgent(b).neighbours[0].time, 0.0f) << "overlapping";
}

TEST(CrowdCollisions, AgentsOnTopOfEachOtherSeparatePerpendicularly)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    const int a = m.Add(2.5f, 2.5f);
    // With identical positions there is no offset between the agents to push along. The push takes
    // its direction from the desired velocity instead, at right angles to it.
    const int b = m.Add(2.5f, 2.5f);
    m.Target(a, 7.5f, 2.5f);
    m.Target(b, 7.5f, 2.5f);
    m.Run(1);
    const float* pa = m.crowd.GetAgent(a).position;
    const float* pb = m.crowd.GetAgent(b).position;
    // Equal targets give equal motion along x, so the push has no part in that direction.
    EXPECT_EQ(pa[0], pb[0]);
    EXPECT_GT(pb[2] - pa[2], 0.01f) << "desired velocity along +x: the lower slot goes to −z, the higher to +z";
    // Each agent takes the same share of the push, which keeps their midpoint at z = 2.5.
    EXPECT_FLOAT_EQ(pa[2] - 2.5f, 2.5f - pb[2]);
}

// The side an agent standing on an obstacle's centre is pushed to follows the agent's slot, not
// its place among the active agents: slot 2 is above the one active agent, so it goes to +z.
TEST(CrowdCollisions, AnAgentOnAnObstaclesCentreIsPushedByItsSlot)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    // Two far-off agents occupy slots 0 and 1 and are then removed. The third stays in slot 2
    // while being the single active agent, so its slot and its place in the active list differ.
    int first = m.Add(6.5f, 6.5f);
    int second = m.Add(6.5f, 5.5f);
    const int agent = m.Add(2.5f, 2.5f);
    ASSERT_EQ(agent, 2);
    m.crowd.RemoveAgent(first);
    m.crowd.RemoveAgent(second);
    int obstacle = -1;
    ASSERT_TRUE(m.crowd.AddObstacle(obstacle));
    // Exactly the agent's own position, so the offset between the two is zero.
    const float centre[3] = {2.5f, 0.0f, 2.5f};
    m.crowd.SetObstaclePosition(obstacle, centre);
    CrowdObstacleSize size;
    size.radius = 0.5f;
    size.height = 2.0f;
    m.crowd.SetObstacleSize(obstacle, size);
    m.Target(agent, 7.5f, 2.5f);
    m.Run(1);
    EXPECT_GT(m.crowd.GetAgent(agent).position[2], 2.51f) << "desired velocity along +x: a slot above the active count goes to +z";
}

TEST(CrowdCollisions, TheMeasuredVelocityIncludesThePush)
{
    CrowdMesh m(NavTileGridDef(), OpenFloor(2));
    const int a = m.Add(2.0f, 2.0f);
    const int b = m.Add(2.5f, 2.0f);
    m.Run(1, 0.1f);
    const CrowdAgent& agent = m.crowd.GetAgent(a);
    EXPECT_LT(agent.position[0], 2.0f);
    // The field holds a velocity here: the distance moved in the update divided by its 0.1
    // seconds. Neither agent has a target, so the movement comes from the push alone.
    EXPECT_FLOAT_EQ(agent.previousPosition[0], (agent.position[0] - 2.0f) / 0.1f);
    EXPECT_GT(m.crowd.GetAgent(b).previousPosition[0], 0.0f);
}

// A floor cut by a blocked column 2, crossed by one link from (1.5, 1.5) to (3.5, 1.5).
class CrowdLinkMesh : public ::testing::Test
{
protected:
    // Static because the constructor calls it in its initialiser list, before m exists.
    static NavTileDef LinkTile()
    {
        NavTileDef tile = DrawnTile(0, 0, {"..#.", "..#.", "..#.", "..#."});
        tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f));
        return tile;
    }

    CrowdLinkMesh() : m(NavTileGridDef(), {LinkTile()}) {}

    // Stops without a report when the frames run out, so a caller that depends on the state has to
    // check it afterwards.
    void RunUntil(int handle, uint8_t state, int frames = 200)
    {
        for (int i = 0; i < frames && m.crowd.GetAgent(handle).state != state; ++i)
            m.Run(1);
    }

    CrowdMesh m;
};

TEST_F(CrowdLinkMesh, AnAgentWithoutAutomaticTraversalStaysOnTheLink)
{
    CrowdAgentParams params;
    // Without kCrowdTraverseOffMeshLinks the agent enters the link and then stays there until
    // CompleteOffMeshLink is called.
    params.behaviourFlags = kCrowdAvoidObstacles | kCrowdAutoBraking;
    int handle = m.Add(0.5f, 1.5f, params);
    m.Target(handle, 3.5f, 3.5f);
    RunUntil(handle, kCrowdAgentOnOffMeshLink);
    const CrowdAgent& agent = m.crowd.GetAgent(handle);
    ASSERT_EQ(agent.state, kCrowdAgentOnOffMeshLink);
    const PolyRef link = m.mesh.Connection(0, 0);
    EXPECT_TRUE(m.crowd.IsOffMeshLinkOccupied(link));
    // A copy, because agent is a live reference and would otherwise be compared with itself.
    const float held[3] = {agent.position[0], agent.position[1], agent.position[2]};
    m.Run(30);
    EXPECT_EQ(agent.state, kCrowdAgentOnOffMeshLink);
    // A tolerance of 0: thirty updates may not move the agent at all.
    EXPECT_VEC3_NEAR(agent.position, held[0], held[1], held[2], 0.0f);
    EXPECT_EQ(m.crowd.GetRemainingDistance(handle), std::numeric_limits<float>::infinity());

    // Takes effect at once, with no update in between: the link is freed, the agent walks again
    // and stands at the far end, x = 3.5.
    m.crowd.CompleteOffMeshLink(handle);
    EXPECT_FALSE(m.crowd.IsOffMeshLinkOccupied(link));
    EXPECT_EQ(agent.state, kCrowdAgentWalking);
    EXPECT_NEAR(agent.position[0], 3.5f, 1e-4f);
}

TEST_F(CrowdLinkMesh, AnAgentWaitsWhileAnotherTraversesTheLink)
{
    CrowdAgentParams holder;
    holder.behaviourFlags = kCrowdAvoidObstacles | kCrowdAutoBraking;
    int first = m.Add(0.5f, 1.5f, holder);
    m.Target(first, 3.5f, 3.5f);
    RunUntil(first, kCrowdAgentOnOffMeshLink);
    ASSERT_EQ(m.crowd.GetAgent(first).state, kCrowdAgentOnOffMeshLink);
    // The pointer is used again after the second agent is added. Two agents fit in the 4 slots the
    // crowd starts with, so the pools do not grow in between.
    const float* held = m.crowd.GetAgent(first).position;
    const float heldAt[3] = {held[0], held[1], held[2]};

    // Uses the default parameters, so this agent crosses by itself once the link is free.
    int second = m.Add(0.5f, 3.5f);
    m.Target(second, 3.5f, 0.5f);
    RunUntil(second, kCrowdAgentWaitingAtOffMeshLink);
    const CrowdAgent& waiting = m.crowd.GetAgent(second);
    ASSERT_EQ(waiting.state, kCrowdAgentWaitingAtOffMeshLink);
    m.Run(10);
    EXPECT_EQ(waiting.state, kCrowdAgentWaitingAtOffMeshLink);
    EXPECT_EQ(waiting.desiredSpeed, 0.0f);

    EXPECT_VEC3_NEAR(held, heldAt[0], heldAt[1], heldAt[2], 0.0f) << "an agent on a link is not pushed";
    // Gives the check before it its meaning: the waiting agent is near enough for a push to have
    // been possible.
    EXPECT_LT(Distance2DTo(waiting.position, heldAt[0], heldAt[2]), 2.5f) << "although the other came close";

    m.crowd.CompleteOffMeshLink(first);
    RunUntil(second, kCrowdAgentOnOffMeshLink, 20);
    EXPECT_EQ(waiting.state, kCrowdAgentOnOffMeshLink);
    RunUntil(second, kCrowdAgentWalking);
    // The blocked column spans x from 2 to 3, so beyond 3 the agent is on the other side.
    EXPECT_GT(waiting.position[0], 3.0f) << "crossed";
    EXPECT_FALSE(m.crowd.IsOffMeshLinkOccupied(m.mesh.Connection(0, 0)));
}

TEST_F(CrowdLinkMesh, TraversalAdvancesTwiceTheSpeedPerSecond)
{
    int handle = m.Add(0.5f, 1.5f);
    m.Target(handle, 3.5f, 3.5f);
    RunUntil(handle, kCrowdAgentOnOffMeshLink);
    ASSERT_EQ(m.crowd.GetAgent(handle).state, kCrowdAgentOnOffMeshLink);
    // Another live reference: later reads see the values of the latest update.
    const CrowdLinkTraversal& animation = m.crowd.GetAgentAnimation(handle);
    EXPECT_NEAR(animation.length, 2.0f, 1e-4f);
    // The frame that entered the link advanced it once: progress 0.35 is past the approach
    // min(2.25 × 0.5, 0.15 × 2) = 0.3, so the agent is on the link itself.
    EXPECT_NEAR(animation.progress, 0.35f, 1e-6f);
    // The share of the link proper that is done: 0.05 of 1.7, about 0.03, which puts the agent
    // just past the start point.
    const float along = (0.35f - 0.3f) / (2.0f - 0.3f);
    const float* p = m.crowd.GetAgent(handle).position;
    EXPECT_NEAR(p[0], animation.startPoint[0] + (animation.endPoint[0] - animation.startPoint[0]) * along, 1e-5f);
    EXPECT_NEAR(p[2], animation.startPoint[2] + (animation.endPoint[2] - animation.startPoint[2]) * along, 1e-5f);
    // The reported velocity is the agent's own speed of 3.5, although progress grows by 7 per
    // second.
    EXPECT_NEAR(m.crowd.GetAgent(handle).velocity[0], 3.5f, 1e-5f);
    const float before = animation.progress;
    m.Run(1, 0.05f);
    // linkRef becomes 0 when a traversal ends, and progress could then not be compared. Here it
    // goes from 0.35 to 0.7 of a length of 2, so the link is still being crossed.
    if (animation.linkRef != 0)
    {
        EXPECT_NEAR(animation.progress - before, 2.0f * 3.5f * 0.05f, 1e-5f);
    }
    RunUntil(handle, kCrowdAgentWalking);
    EXPECT_EQ(animation.linkRef, 0u);
}

// 400 agents criss-crossing a 32 × 32 floor; positions and velocities after 200 updates.
std::vector<float> WalkFourHundred(int processorCount)
{
    // Comes before the crowd is built. The inner block destroys the crowd before
    // DestroyJobScheduler runs.
    CreateJobScheduler(processorCount);
    std::vector<float> state;
    {
        CrowdMesh m(NavTileGridDef(), OpenFloor(8));
        for (int i = 0; i < 400; ++i)
        {
            // A 20 × 20 grid spaced 1.5 apart, each agent heading for its mirrored place: agent 0
            // goes from (0.5, 0.5) to (31, 31), so the paths cross around the middle.
            const float x = 0.5f + static_cast<float>(i % 20) * 1.5f;
            const float z = 0.5f + static_cast<float>(i / 20) * 1.5f;
            const int handle = m.Add(x, z);
            m.Target(handle, 31.5f - x, 31.5f - z);
        }
        m.Run(200);
        for (int i = 0; i < 400; ++i)
        {
            // The loop index serves as the handle because a new crowd hands out slots in order
            // from 0.
            const CrowdAgent& agent = m.crowd.GetAgent(i);
            state.insert(state.end(), agent.position, agent.position + 3);
            state.insert(state.end(), agent.velocity, agent.velocity + 3);
        }
    }
    DestroyJobScheduler();
    return state;
}

// 400 agents crossing a 32 × 32 floor of tiles that are each cut by a wall with one off-mesh link
// over it, so that agents queue at the links, traverse them and free them: positions,
// velocities, states and link progress after 200 updates, and the agent updates that found an
// agent on a link.
struct LinkedWalk
{
    std::vector<float> state;
    int onLink = 0;
};

LinkedWalk WalkOverLinks(int processorCount)
{
    CreateJobScheduler(processorCount);
    LinkedWalk walk;
    {
        std::vector<NavTileDef> tiles;
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                NavTileDef tile = DrawnTile(x, y, {"..#.", "..#.", "..#.", "..#."});
                const float x0 = 4.0f * static_cast<float>(x);
                const float z0 = 4.0f * static_cast<float>(y);
                tile.offMeshLinks.push_back(OffMeshLink(x0 + 1.5f, z0 + 1.5f, x0 + 3.5f, z0 + 1.5f));
                tiles.push_back(tile);
            }
        }
        CrowdMesh m(NavTileGridDef(), tiles);
        // Offsets inside a tile that avoid its blocked column 2.
        const float walkable[3] = {0.5f, 1.5f, 3.5f};
        for (int i = 0; i < 400; ++i)
        {
            // Each run of 24 agents uses the 8 tile columns with the 3 offsets, and the next run
            // starts 2 further along z, so no two agents share a start. Agent 25 has column 1,
            // offset 0.5 and z = 2.5: it goes from (4.5, 2.5) to (24.5, 28.5), crossing several
            // walls.
            const int column = i % 8;
            const float offset = walkable[(i / 8) % 3];
            const float z = 0.5f + 2.0f * static_cast<float>(i / 24);
            const int handle = m.Add(4.0f * static_cast<float>(column) + offset, z);
            m.Target(handle, 4.0f * static_cast<float>(7 - column) + offset, 31.0f - z);
        }
        for (int frame = 0; frame < 200; ++frame)
        {
            // One update at a time, so that onLink adds up the agents on links after each of them.
            m.Run(1);
            for (int i = 0; i < 400; ++i)
                walk.onLink += m.crowd.GetAgent(i).state == kCrowdAgentOnOffMeshLink ? 1 : 0;
        }
        for (int i = 0; i < 400; ++i)
        {
            const CrowdAgent& agent = m.crowd.GetAgent(i);
            walk.state.insert(walk.state.end(), agent.position, agent.position + 3);
            walk.state.insert(walk.state.end(), agent.velocity, agent.velocity + 3);
            // The state is a small integer and exact as a float. With progress beside it, a
            // difference in the middle of a link shows even where positions agree.
            walk.state.push_back(static_cast<float>(agent.state));
            walk.state.push_back(m.crowd.GetAgentAnimation(i).progress);
        }
    }
    DestroyJobScheduler();
    return walk;
}

TEST(CrowdJobs, FourHundredAgentsEndBitIdenticalWithAndWithoutWorkers)
{
    const std::vector<float> serial = WalkFourHundred(1);
    const std::vector<float> threaded = WalkFourHundred(4);
    ASSERT_EQ(serial.size(), threaded.size());
    int differing = 0;
    // Compares bits rather than values: 0.0 and -0.0 count as different, and a NaN equals an
    // identical NaN. Counting gives one failure instead of thousands.
    for (size_t i = 0; i < serial.size(); ++i)
        differing += std::memcmp(&serial[i], &threaded[i], sizeof(float)) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(CrowdJobs, AgentsCrossingOffMeshLinksEndBitIdenticalWithAndWithoutWorkers)
{
    const LinkedWalk serial = WalkOverLinks(1);
    const LinkedWalk threaded = WalkOverLinks(4);
    // Without this, two runs in which nobody reached a link would also compare equal and prove
    // nothing about links.
    EXPECT_GT(serial.onLink, 0) << "the agents used the links";
    EXPECT_EQ(serial.onLink, threaded.onLink);
    ASSERT_EQ(serial.state.size(), threaded.state.size());
    int differing = 0;
    for (size_t i = 0; i < serial.state.size(); ++i)
        differing += std::memcmp(&serial.state[i], &threaded.state[i], sizeof(float)) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}
}
