/*
 * Tests of the agent component itself: its serialized form, the limits on its settings, its
 * placement on a mesh, and the exchange of position and heading with its transform. An agent is
 * registered in the manager's list while enabled, and has a slot in the crowd as well while it is
 * placed; the two slots are checked separately. Several tests set a velocity directly in the crowd
 * and then run one update, so the result can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NavMeshAgentFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
constexpr float kPI = 3.1415927f;

// Compares the written bytes with a hand-built sequence, so a change in the order or width of a
// field fails here even if reading and writing still agree with each other.
TEST_F(NavMeshAgentTest, TheDefaultsRoundTripInTheirSerializedOrder)
{
    NavMeshAgent& fresh = *Make<NavMeshAgent>();
    EXPECT_EQ(fresh.GetRadius(), 0.5f);
    EXPECT_EQ(fresh.GetHeight(), 2.0f);
    EXPECT_EQ(fresh.GetBaseOffset(), 0.0f);
    EXPECT_EQ(fresh.GetSpeed(), 3.5f);
    EXPECT_EQ(fresh.GetAngularSpeed(), 120.0f);
    EXPECT_EQ(fresh.GetAcceleration(), 8.0f);
    EXPECT_EQ(fresh.GetStoppingDistance(), 0.0f);
    EXPECT_EQ(fresh.GetWalkableMask(), 0xffffffffu);
    EXPECT_EQ(fresh.GetObstacleAvoidanceType(), 4);
    EXPECT_EQ(fresh.GetAvoidancePriority(), 50);
    EXPECT_TRUE(fresh.GetAutoTraverseOffMeshLink());
    EXPECT_TRUE(fresh.GetAutoBraking());
    EXPECT_TRUE(fresh.GetAutoRepath());
    EXPECT_EQ(fresh.GetStateFlags(), NavMeshAgent::kUpdatePosition | NavMeshAgent::kUpdateRotation);
    EXPECT_FALSE(fresh.IsPlaced());

    // The agent's fields after the behaviour part: radius, speed, acceleration, priority,
    // angular speed, stopping distance, three booleans, padding, height, base offset, mask, type.
    ByteWriter fields;
    // The mask 0xffffffff is written below as the integer -1, which has the same four bytes.
    fields.Float(0.5f).Float(3.5f).Float(8.0f).Int(50).Float(120.0f).Float(0.0f).Byte(1).Byte(1).Byte(1).Align();
    fields.Float(2.0f).Float(0.0f).Int(-1).Int(4);
    const std::vector<uint8_t> written = WriteObject(fresh);
    ASSERT_GE(written.size(), fields.Bytes().size());
    // The bytes before the agent's own fields belong to the behaviour part, so the comparison
    // covers the end of the data alone.
    const std::vector<uint8_t> tail(written.end() - static_cast<long>(fields.Bytes().size()), written.end());
    EXPECT_EQ(tail, fields.Bytes());

    // Other values read back exactly.
    std::vector<uint8_t> changed(written.begin(), written.end() - static_cast<long>(fields.Bytes().size()));
    ByteWriter other;
    // The three booleans are 0, 1, 0, so a shift by one place would show in the getters.
    other.Float(0.75f).Float(6.0f).Float(2.5f).Int(10).Float(90.0f).Float(1.5f).Byte(0).Byte(1).Byte(0).Align();
    other.Float(1.25f).Float(0.3f).Int(5).Int(2);
    changed.insert(changed.end(), other.Bytes().begin(), other.Bytes().end());
    NavMeshAgent& copy = *Make<NavMeshAgent>();
    // The returned count must equal the size: reading has to use up the data exactly.
    EXPECT_EQ(ReadObject(copy, changed), changed.size());
    EXPECT_EQ(copy.GetRadius(), 0.75f);
    EXPECT_EQ(copy.GetSpeed(), 6.0f);
    EXPECT_EQ(copy.GetAvoidancePriority(), 10);
    EXPECT_EQ(copy.GetStoppingDistance(), 1.5f);
    EXPECT_FALSE(copy.GetAutoTraverseOffMeshLink());
    EXPECT_TRUE(copy.GetAutoBraking());
    EXPECT_FALSE(copy.GetAutoRepath());
    EXPECT_EQ(copy.GetBaseOffset(), 0.3f);
    EXPECT_EQ(copy.GetWalkableMask(), 5u);
    EXPECT_EQ(copy.GetObstacleAvoidanceType(), 2);
    // Writing the copy again also covers fields without a check of their own above, such as
    // acceleration and height.
    EXPECT_EQ(WriteObject(copy), changed);
}

// The type tree must describe the same order as the bytes in the round-trip test.
TEST_F(NavMeshAgentTest, TheTypeTreeListsTheFieldsInOrderWithTheAlignmentAfterAutoRepath)
{
    NavMeshAgent& agent = *Make<NavMeshAgent>();
    TypeTree tree;
    BuildObjectTypeTree(agent, tree);
    std::vector<std::string> names = ChildNames(tree);
    const std::vector<std::string> own = {"m_Radius",       "m_Speed",       "m_Acceleration",        "avoidancePriority",
                                          "m_AngularSpeed", "m_StoppingDistance", "m_AutoTraverseOffMeshLink",
                                          "m_AutoBraking",  "m_AutoRepath",  "m_Height",              "m_BaseOffset",
                                          "m_WalkableMask", "m_ObstacleAvoidanceType"};
    ASSERT_GE(names.size(), own.size());
    // Names from the behaviour part come first, so the agent's names are compared from the end.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(own.size()), names.end()), own);
    EXPECT_TRUE(HasTypes(tree, {{"m_Radius", "float"},
                                {"avoidancePriority", "int"},
                                {"m_AutoRepath", "bool"},
                                {"m_WalkableMask", "unsigned int"},
                                {"m_ObstacleAvoidanceType", "int"}}));
    const TypeTree* repath = TypeTree::FindByPath(tree, "m_AutoRepath");
    const TypeTree* braking = TypeTree::FindByPath(tree, "m_AutoBraking");
    ASSERT_NE(repath, nullptr);
    ASSERT_NE(braking, nullptr);
    // Alignment belongs after the last of the three booleans. On an earlier one it would put
    // padding between them and no longer match the written bytes.
    EXPECT_NE(repath->m_MetaFlags & kMetaFlagAlignBytes, 0u);
    EXPECT_EQ(braking->m_MetaFlags & kMetaFlagAlignBytes, 0u);
}

// Sets values at and beyond the limits and reads them twice: from the component, and from the
// parameters that the crowd has received.
TEST_F(NavMeshAgentTest, SettingsAreClampedBeforeTheyReachTheCrowd)
{
    LoadFloor();
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(agent.IsPlaced());
    struct Case
    {
        int priority;
        int stored;
        int crowd;
    };
    // The stored priority is limited to 0..99 and the crowd gets it reversed, as 99 minus the
    // stored value: 150 becomes 99 and then 0, -5 becomes 0 and then 99, and 50 becomes 49.
    for (const Case& c : {Case{150, 99, 0}, Case{-5, 0, 99}, Case{50, 50, 49}})
    {
        agent.SetAvoidancePriority(c.priority);
        EXPECT_EQ(agent.GetAvoidancePriority(), c.stored) << c.priority;
        EXPECT_EQ(CrowdAgentOf(agent).params.priority, c.crowd) << c.priority;
    }

    agent.SetRadius(0.0f);
    EXPECT_EQ(agent.GetRadius(), 1e-5f);
    // NaN fails ordinary comparisons, so it needs a check of its own; the radius stays at the
    // lower limit of 1e-5.
    agent.SetRadius(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(agent.GetRadius(), 1e-5f);
    agent.SetSpeed(-1.0f);
    EXPECT_EQ(agent.GetSpeed(), 0.0f);
    agent.SetSpeed(1e20f);
    EXPECT_EQ(agent.GetSpeed(), 1e15f);
    EXPECT_EQ(CrowdAgentOf(agent).params.speed, 1e15f);

    agent.SetRadius(0.5f);
    // The crowd's radius is 0.5 × 3 = 1.5, from the larger of the x and z scales. The height stays
    // at 2 with a y scale of 1.
    TransformOf(agent).SetLocalScale(Vector3f(2.0f, 1.0f, 3.0f));
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).params.radius, 1.5f) << "the scale change reached the crowd";
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).params.height, 2.0f);

    // The three behaviour bits are all set by default. Switching off avoidance and braking takes
    // away 1 and 4 and leaves 2.
    EXPECT_EQ(CrowdAgentOf(agent).params.behaviourFlags, 1 + 2 + 4);
    agent.SetObstacleAvoidanceType(kNoObstacleAvoidance);
    agent.SetAutoBraking(false);
    EXPECT_EQ(CrowdAgentOf(agent).params.behaviourFlags, 2);
    EXPECT_EQ(CrowdAgentOf(agent).params.obstacleAvoidanceType, 0);
    agent.SetWalkableMask(0x5u);
    EXPECT_EQ(CrowdAgentOf(agent).params.walkableMask, 0x5u);
}

// There are two reasons for a failed placement, each with its own message. The log contexts tell
// whether a message names the agent.
TEST_F(NavMeshAgentTest, PlacementWarnsWithoutAMeshAndFarFromIt)
{
    LogCapture log;
    LogContexts contexts;
    // The list is shared between tests, so it starts empty here.
    LogContexts::Entries().clear();
    NavMeshAgent& early = MakeAgent("Early", Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(early.IsPlaced());
    EXPECT_EQ(log.Count("Failed to create agent because there is no valid NavMesh"), 1) << log.Text();
    ASSERT_EQ(LogContexts::Entries().size(), 1u);
    EXPECT_EQ(LogContexts::Entries()[0].second, 0) << "no context object";

    // Installing a mesh places the registered agent.
    LoadFloor();
    EXPECT_TRUE(early.IsPlaced());

    log.Clear();
    LogContexts::Entries().clear();
    // The floor ends at x 8 and z 4, so this agent is more than 40 units away from it.
    NavMeshAgent& far = MakeAgent("Far", Vector3f(50.0f, 0.0f, 50.0f));
    EXPECT_FALSE(far.IsPlaced());
    EXPECT_EQ(log.Count("Failed to create agent because it is not close enough to the NavMesh"), 1) << log.Text();
    ASSERT_EQ(LogContexts::Entries().size(), 1u);
    // Now that a mesh exists the fault lies with this agent's position, and the warning names the
    // agent.
    EXPECT_EQ(LogContexts::Entries()[0].second, far.GetInstanceID());
    EXPECT_EQ(far.ManagerSlot(), 1) << "an unplaced agent stays registered";
}

// Follows one agent through placement, disabling, enabling and warping, with the crowd slot and
// the manager slot checked along the way.
TEST_F(NavMeshAgentTest, APlacedAgentTakesTheLayerCostsAndLeavesTheCrowdWhenDisabled)
{
    NavMeshLayers& layers = *Make<NavMeshLayers>();
    SetManagerPtrInContext(kNavMeshLayersSlot, &layers);
    // Set before the agent is placed, since placement is when its filter takes the costs. Layers 2
    // and 31 are not touched here and show the values 2 and 1 that a new layers object holds.
    layers.SetLayerCost(5, 7.5f);
    LoadFloor();
    // The agent starts 0.3 above the floor, close enough to be placed, and its foot is put down on
    // the surface.
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 0.3f, 1.0f));
    ASSERT_TRUE(agent.IsPlaced());
    const QueryFilter& filter = TheCrowd().GetAgentFilter(agent.GetCrowdSlot());
    EXPECT_EQ(filter.areaCost[2], 2.0f);
    EXPECT_EQ(filter.areaCost[5], 7.5f);
    EXPECT_EQ(filter.areaCost[31], 1.0f);
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[1], 0.0f) << "the foot went onto the mesh";
    // No crowd update has run yet, so the count of active agents is still 0 although the agent has
    // a slot.
    EXPECT_EQ(TheCrowd().GetActiveAgentCount(), 0);

    // Remembered now, because the agent gives the slot up when it is disabled.
    const int slot = agent.GetCrowdSlot();
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsPlaced());
    EXPECT_EQ(agent.ManagerSlot(), -1);
    EXPECT_EQ(TheCrowd().GetFreeSlotHead(), slot) << "the crowd slot is free again at once";
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsPlaced());

    EXPECT_TRUE(agent.Warp(Vector3f(6.0f, 0.0f, 2.0f)));
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[0], 6.0f);
    // A warp to a point off the mesh does not leave the agent where it was: it returns false and
    // the agent is no longer placed.
    EXPECT_FALSE(agent.Warp(Vector3f(60.0f, 0.0f, 2.0f)));
    EXPECT_FALSE(agent.IsPlaced());
}

// Removal fills the gap with the last entry, so the list goes from A, B, C to C, B and then to B.
// The agent that moved must learn its new index, or its own removal later would hit the wrong
// entry.
TEST_F(NavMeshAgentTest, TheManagerListKeepsIndicesWhenComponentsLeave)
{
    LoadFloor();
    NavMeshAgent& a = MakeAgent("A", Vector3f(1.0f, 0.0f, 1.0f));
    NavMeshAgent& b = MakeAgent("B", Vector3f(2.0f, 0.0f, 1.0f));
    NavMeshAgent& c = MakeAgent("C", Vector3f(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(a.ManagerSlot(), 0);
    EXPECT_EQ(b.ManagerSlot(), 1);
    EXPECT_EQ(c.ManagerSlot(), 2);
    a.SetEnabled(false);
    EXPECT_EQ(a.ManagerSlot(), -1);
    EXPECT_EQ(c.ManagerSlot(), 0) << "the last entry moved into the gap";
    EXPECT_EQ(b.ManagerSlot(), 1);
    ASSERT_EQ(GetNavMeshManager()->GetAgents().size(), 2u);
    EXPECT_EQ(GetNavMeshManager()->GetAgents()[0], &c);
    c.SetEnabled(false);
    EXPECT_EQ(b.ManagerSlot(), 0);
    b.SetEnabled(false);
    EXPECT_TRUE(GetNavMeshManager()->GetAgents().empty());
}

// Changes the mesh twice under two registered agents: first to none, then to a smaller one that
// reaches just one of them.
TEST_F(NavMeshAgentTest, MeshChangesKeepTheAgentsRegisteredAndPlaceThemAgain)
{
    // Four tiles reach to x 16, so the agent at x 14 stands on this floor.
    LoadFloor(4);
    NavMeshAgent& near = MakeAgent("Near", Vector3f(1.0f, 0.0f, 1.0f));
    NavMeshAgent& east = MakeAgent("East", Vector3f(14.0f, 0.0f, 1.0f));
    ASSERT_TRUE(near.IsPlaced());
    ASSERT_TRUE(east.IsPlaced());

    // A level without a mesh: no crowd, both stay registered.
    NavMeshSettings* const empty = Make<NavMeshSettings>();
    // Waking settings that have no mesh takes the old one down, and the crowd goes with it.
    empty->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_FALSE(near.IsPlaced());
    EXPECT_FALSE(east.IsPlaced());
    EXPECT_EQ(GetNavMeshManager()->GetAgents().size(), 2u);

    // A second mesh, one tile wide and raised: the agent over it is placed on its surface, the
    // other is too far.
    LogCapture log;
    // The new floor covers x 0..4 at height 0.5.
    LoadFloor(1, 0.5f);
    EXPECT_TRUE(near.IsPlaced());
    EXPECT_FLOAT_EQ(CrowdAgentOf(near).position[1], 0.5f);
    EXPECT_FALSE(east.IsPlaced()) << "10 units beyond the new mesh's edge, outside the crowd's search box";
    // Failing to be placed does not cost the agent its entry in the manager's list.
    EXPECT_EQ(east.ManagerSlot(), 1);
}

// The heading of an agent at the origin after one transform update of dt with the crowd
// agent's velocity v, from an initial heading h0 read from the transform.
struct HeadingCase
{
    const char* name;
    // Radians about the y axis, with 0 facing +z, as is the expected heading.
    float initial;
    Vector3f velocity;
    // Degrees per second, unlike the headings.
    float angularSpeed;
    float dt;
    float heading;
};

// Checks one turning step at a time: the target is atan2(x, z) of the velocity, approached by the
// shorter way and limited by the angular speed times dt.
TEST_F(NavMeshAgentTest, TheHeadingTurnsTowardTheVelocityWithinTheAngularSpeed)
{
    LoadFloor();
    // A step is the smaller of the limit and the difference × (speed + 1) × dt, and never passes
    // the target. Fifth row: from 0.5 toward -π/2, the limit is 1 rad/s × 0.5 s, so the heading
    // ends at 0. Last row: 0.785 × 2.414 × 0.1 is about 0.19, below the limit of 0.63.
    const HeadingCase cases[] = {
        {"zero velocity keeps the heading", 0.3f, Vector3f(0.0f, 0.0f, 0.0f), 120.0f, 1.0f, 0.3f},
        {"angular speed 0 never turns", 0.0f, Vector3f(1.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0.0f},
        {"exactly pi turns positively", 0.0f, Vector3f(0.0f, 0.0f, -1.0f), 90.0f, 1.0f, kPI * 0.5f},
        {"a small difference closes without overshoot", 0.0f, Vector3f(0.01f, 0.0f, 1.0f), 120.0f, 1.0f,
         std::atan2(0.01f, 1.0f)},
        {"the shorter way round", 0.5f, Vector3f(-1.0f, 0.0f, 0.0f), 57.29578f, 0.5f, 0.0f},
        {"the rate follows the speed near the target", 0.0f, Vector3f(1.0f, 0.0f, 1.0f), 360.0f, 0.1f,
         0.1f * (kPI * 0.25f) * (std::sqrt(2.0f) + 1.0f)},
    };
    float x = 0.5f;
    for (const HeadingCase& c : cases)
    {
        // x grows before it is used, so the six agents stand at x 1.5 to 6.5, all on the floor
        // that ends at x 8.
        NavMeshAgent& agent = MakeAgent(c.name, Vector3f(x += 1.0f, 0.0f, 2.0f));
        ASSERT_TRUE(agent.IsPlaced()) << c.name;
        agent.SetAngularSpeed(c.angularSpeed);
        // A turn by h about the y axis is the quaternion (0, sin(h/2), 0, cos(h/2)). Writing it to
        // the transform makes the agent read its heading anew from there.
        TransformOf(agent).SetRotation(Quaternionf(0.0f, std::sin(c.initial * 0.5f), 0.0f, std::cos(c.initial * 0.5f)));
        int slot = agent.GetCrowdSlot();
        TheCrowd().SetAgentVelocity(slot, c.velocity.GetPtr());
        // Updates this one agent without a step of the crowd, which could change the velocity just
        // set.
        agent.UpdateTransform(c.dt);
        EXPECT_NEAR(agent.GetHeading(), c.heading, 1e-5f) << c.name;
        const Quaternionf rotation = TransformOf(agent).GetRotation();
        // The rotation written to the transform must match the heading that the agent keeps.
        EXPECT_NEAR(rotation.y, std::sin(agent.GetHeading() * 0.5f), 1e-5f) << c.name;
        EXPECT_NEAR(rotation.w, std::cos(agent.GetHeading() * 0.5f), 1e-5f) << c.name;
    }
}

// Position goes both ways between transform and crowd. The agent has to ignore the change messages
// caused by its own writes, or it would feed its results back as if someone had moved it.
TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheCrowdAgentButTheAgentsOwnWriteIsNotHeard)
{
    LoadFloor();
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 0.0f, 1.0f));
    agent.SetBaseOffset(0.5f);
    ASSERT_TRUE(agent.IsPlaced());
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().y, 0.5f) << "the transform stands base offset above the foot";

    // The base offset is taken off on the way to the crowd: 0.5 on the transform is 0 at the foot.
    TransformOf(agent).SetPosition(Vector3f(3.0f, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[0], 3.0f);
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[1], 0.0f);
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[2], 2.0f);

    // A rotation heard by the agent would make it re-read its heading (+inf); its own write
    // keeps the heading it computed.
    const float v[3] = {1.0f, 0.0f, 0.0f};
    int slot = agent.GetCrowdSlot();
    TheCrowd().SetAgentVelocity(slot, v);
    agent.UpdateTransform(0.1f);
    EXPECT_TRUE(std::isfinite(agent.GetHeading()));
    TransformOf(agent).SetRotation(Quaternionf::identity());
    // Infinity marks a heading that has to be read from the transform again.
    EXPECT_FALSE(std::isfinite(agent.GetHeading())) << "the handler is switched on again";
    // The next position includes the base offset, which is why it equals the transform's position
    // and not the foot's.
    EXPECT_EQ(agent.GetNextPosition(), TransformOf(agent).GetPosition());

    // Updates off: the transform keeps its place; on again, the crowd agent continues from it.
    agent.SetUpdatePosition(false);
    // Switching updates off stops writes from the agent to the transform, but a transform moved by
    // hand still carries the crowd agent along.
    TransformOf(agent).SetPosition(Vector3f(5.0f, 0.5f, 2.0f));
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[0], 5.0f);
    // Now the two sides part: the crowd agent goes to x 6 while the transform stays at x 5.
    agent.SetNextPosition(Vector3f(6.0f, 0.5f, 3.0f));
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[0], 6.0f);
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().x, 5.0f);
    agent.UpdateTransform(0.1f);
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().x, 5.0f);
    // Switching updates on takes the transform's place as the valid one, so the crowd agent
    // returns from x 6 to x 5.
    agent.SetUpdatePosition(true);
    EXPECT_FLOAT_EQ(CrowdAgentOf(agent).position[0], 5.0f);
}

// Goes through the manager's whole update, where the heading test calls the agent directly.
TEST_F(NavMeshAgentTest, AFrameWithoutTimeMovesNoAgentAndAFrameWithTimeWritesTheTransforms)
{
    LoadFloor();
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 0.0f, 2.0f));
    ASSERT_TRUE(agent.IsPlaced());
    int slot = agent.GetCrowdSlot();
    const float v[3] = {1.0f, 0.0f, 0.0f};
    TheCrowd().SetAgentVelocity(slot, v);
    // With a time step of 0 the position must stay exactly the same, even though the crowd agent
    // has a velocity.
    GetNavMeshManager()->UpdateCrowd(0.0f);
    EXPECT_EQ(TransformOf(agent).GetPosition().x, 1.0f);
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_GT(TransformOf(agent).GetPosition().x, 1.0f);
    // After the step both sides agree, so the transform has received the crowd's result in the
    // same update.
    EXPECT_FLOAT_EQ(TransformOf(agent).GetPosition().x, CrowdAgentOf(agent).position[0]);
}

// Without a mesh, positions come from the transform and velocities are zero.
TEST_F(NavMeshAgentTest, UnplacedAgentsAnswerFromTheirTransform)
{
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_FALSE(agent.IsPlaced());
    EXPECT_EQ(agent.GetNextPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(agent.GetSteeringTarget(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(agent.GetVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(agent.GetDesiredVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    // These calls need a crowd slot to have an effect; without one they must leave the transform
    // where it is.
    agent.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    agent.SetNextPosition(Vector3f(0.0f, 0.0f, 0.0f));
    agent.UpdateTransform(0.1f);
    EXPECT_EQ(TransformOf(agent).GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

// The object has nothing but the agent to take a size from.
TEST_F(NavMeshAgentTest, ResetFromContextWithoutBoundsTakesTheDefaults)
{
    NavMeshAgent& agent = MakeAgent("Agent", Vector3f(1.0f, 2.0f, 3.0f));
    // Three values that differ from the defaults, so that the reset can be seen in each of them.
    agent.SetRadius(3.0f);
    agent.SetHeight(5.0f);
    agent.SetBaseOffset(1.0f);
    agent.ResetFromContext();
    EXPECT_EQ(agent.GetRadius(), 0.5f);
    EXPECT_EQ(agent.GetHeight(), 2.0f);
    EXPECT_EQ(agent.GetBaseOffset(), 0.0f);
}
}
