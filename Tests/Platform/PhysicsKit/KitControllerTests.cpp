/*
 * Drives character controllers through small scenes of boxes and checks what Move does with them.
 * The fixture builds a floor and a controller manager on top of the shared SDK and scene, and Make
 * hands out capsules that report into one shared recorder. A test calls Move with a displacement,
 * a mask of shape groups, a minimum distance and a last argument held at 1, then compares the
 * returned flags, the position and the recorded hits. The manager has its own counting allocator,
 * so teardown can tell whether its blocks came back.
 */
#include "KitFixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/PhysicsKit/ControllerManager.h"

using namespace PhysicsKit;

namespace
{
class HeapAllocator : public ControllerAllocator
{
public:
    void* Allocate(size_t size) override
    {
        ++live;
        return std::malloc(size);
    }
    void* AllocateDebug(size_t size, const char*, int) override { return Allocate(size); }
    void* Reallocate(void* memory, size_t size) override
    {
        // Reallocating null acts as a fresh allocation and adds a live block; any other call only
        // replaces a block, so the count stays.
        if (memory == nullptr)
            ++live;
        return std::realloc(memory, size);
    }
    void Free(void* memory) override
    {
        // Freeing null gives nothing back, so it must not lower the count.
        if (memory != nullptr)
            --live;
        std::free(memory);
    }
    int live = 0;
};

// Stores shape hits in full but only counts meetings with other controllers. The lists run on
// across moves and controllers, so a test that counts the hits of one move has to clear them
// first.
class RecordingHits : public ControllerHitReport
{
public:
    ControllerAction OnShapeHit(const ControllerShapeHit& hit) override
    {
        shapes.push_back(hit);
        return ControllerAction::kNone;
    }
    ControllerAction OnControllerHit(const ControllersHit&) override
    {
        ++controllers;
        return ControllerAction::kNone;
    }
    std::vector<ControllerShapeHit> shapes;
    int controllers = 0;
};

// A floor whose top is y = 0 and a controller of radius 0.5 and cylinder height 1 (full height 2)
// with skin 0.08, step 0.3 and slope limit 45 degrees.
class KitController : public KitFixture
{
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        m_Manager = CreateControllerManager(m_Heap);
        m_Floor = &MakeStaticBox(Vector3f(0.0f, -1.0f, 0.0f), Vector3f(50.0f, 1.0f, 50.0f));
    }
    void TearDown() override
    {
        // The manager goes while the SDK and scene still exist, since the base teardown releases
        // those. The block count means something only after this release.
        ReleaseControllerManager(*m_Manager);
        EXPECT_EQ(m_Heap.live, 0);
        KitFixture::TearDown();
    }

    // Places the capsule's centre at height y above the origin. At rest that centre is 1.08 up:
    // half the cylinder (0.5), the radius (0.5) and the skin (0.08). The default slope limit is
    // the cosine of 45 degrees, not an angle.
    Controller* Make(double y, float slopeCos = 0.70710677f)
    {
        CapsuleControllerDesc desc;
        desc.position = {0.0, y, 0.0};
        desc.radius = 0.5f;
        desc.height = 1.0f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = slopeCos;
        desc.callback = &m_Hits;
        return m_Manager->CreateController(*m_Scene, desc);
    }

    // The capsule's lowest point at rest on the floor, skin included.
    static constexpr double kRestY = 1.0 + 0.08;

    HeapAllocator m_Heap;
    RecordingHits m_Hits;
    ControllerManager* m_Manager = nullptr;
    Actor* m_Floor = nullptr;
};
}

TEST_F(KitController, FallsOntoTheFloorKeepingTheSkinAndReportsBelow)
{
    Controller& controller = *Make(3.0);
    // Of the 5 units asked for, only 3 - 1.08 = 1.92 are free. The mask ~0u admits all 32 groups,
    // and the exact comparison also rules out side or up bits.
    EXPECT_EQ(controller.Move(Vector3f(0.0f, -5.0f, 0.0f), ~0u, 0.0f, 1.0f), kControllerCollisionDown);
    EXPECT_NEAR(controller.GetPosition().y, kRestY, 0.01);
    ASSERT_EQ(m_Hits.shapes.size(), 1u);
    EXPECT_EQ(m_Hits.shapes[0].shape, m_Floor->GetShapes()[0]);
    EXPECT_NEAR(m_Hits.shapes[0].worldNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(m_Hits.shapes[0].direction.y, -1.0f, 1e-6f);
    // The hit carries the length of the requested move, 5, not the 1.92 travelled.
    EXPECT_FLOAT_EQ(m_Hits.shapes[0].length, 5.0f);
    EXPECT_NEAR(m_Hits.shapes[0].worldPosition.y, 0.0, 1e-3);
}

TEST_F(KitController, ANullMoveTouchesNothingAndAShortMoveIsDropped)
{
    Controller& controller = *Make(kRestY + 0.001);
    EXPECT_EQ(controller.Move(Vector3f(0.0f, 0.0f, 0.0f), ~0u, 0.0f, 1.0f), 0u);
    // The step of 0.05 is shorter than the minimum distance of 0.1, so it is dropped whole: no
    // motion, no flags and no hit.
    EXPECT_EQ(controller.Move(Vector3f(0.05f, 0.0f, 0.0f), ~0u, 0.1f, 1.0f), 0u);
    EXPECT_DOUBLE_EQ(controller.GetPosition().x, 0.0);
    EXPECT_TRUE(m_Hits.shapes.empty());
}

TEST_F(KitController, WalksAlongTheFloorAtItsHeightAndSlidesAlongAWall)
{
    Controller& controller = *Make(3.0);
    controller.Move(Vector3f(0.0f, -5.0f, 0.0f), ~0u, 0.0f, 1.0f);
    // The measured rest height replaces kRestY here because the later check allows 1e-3, tighter
    // than the 0.01 granted to the landing itself.
    const double rest = controller.GetPosition().y;
    // The small downward part keeps the capsule pressed on the floor, which is what yields the
    // down flag while walking.
    EXPECT_EQ(controller.Move(Vector3f(1.0f, -0.01f, 0.0f), ~0u, 0.0f, 1.0f), kControllerCollisionDown);
    EXPECT_NEAR(controller.GetPosition().x, 1.0, 1e-4);
    EXPECT_NEAR(controller.GetPosition().y, rest, 1e-3);

    // A wall whose face is x = 3: walking at it diagonally keeps the z part of the motion.
    MakeStaticBox(Vector3f(4.0f, 2.0f, 0.0f), Vector3f(1.0f, 3.0f, 10.0f));
    m_Hits.shapes.clear();
    // From x = 1 this asks for x = 4, but the wall stops the centre at 3 - 0.5 - 0.08 = 2.42. The
    // two hits expected are the wall and the floor.
    const uint32_t flags = controller.Move(Vector3f(3.0f, -0.01f, 1.0f), ~0u, 0.0f, 1.0f);
    EXPECT_EQ(flags, kControllerCollisionSides | kControllerCollisionDown);
    EXPECT_NEAR(controller.GetPosition().x, 3.0 - 0.5 - 0.08, 0.01);
    EXPECT_NEAR(controller.GetPosition().z, 1.0, 1e-3);
    EXPECT_EQ(m_Hits.shapes.size(), 2u);
}

TEST_F(KitController, ClimbsAStepUpToTheOffsetAndNotAbove)
{
    struct Case
    {
        float stepHeight;
        bool climbs;
    };
    // The two heights lie on either side of the 0.3 step offset.
    for (const Case& c : {Case{0.25f, true}, Case{0.5f, false}})
    {
        SCOPED_TRACE(c.stepHeight);
        // Centre and half extent are both half the step height, so the box stands on y = 0 with
        // its top at stepHeight. It spans x = 2 to 4.
        Actor& step = MakeStaticBox(Vector3f(3.0f, c.stepHeight * 0.5f, 0.0f), Vector3f(1.0f, c.stepHeight * 0.5f, 5.0f));
        Controller& controller = *Make(kRestY + 0.01);
        // Twenty moves of 0.2 ask for 4 units in all, enough to pass x = 3 on top of the step. A
        // blocked capsule stops at 2 - 0.58 = 1.42.
        for (int i = 0; i < 20; ++i)
            controller.Move(Vector3f(0.2f, -0.05f, 0.0f), ~0u, 0.0f, 1.0f);
        if (c.climbs)
        {
            EXPECT_GT(controller.GetPosition().x, 3.0);
            EXPECT_NEAR(controller.GetPosition().y, kRestY + c.stepHeight, 0.01);
        }
        else
        {
            EXPECT_NEAR(controller.GetPosition().x, 2.0 - 0.58, 0.01);
            EXPECT_NEAR(controller.GetPosition().y, kRestY, 0.01);
        }
        // Both go before the next case, which would otherwise start with a second capsule at the
        // origin and the old step in its way.
        m_Manager->ReleaseController(controller);
        m_Scene->ReleaseActor(step);
    }
}

TEST_F(KitController, WalksUpGentleSlopesAndNotUpSteepOnes)
{
    struct Case
    {
        float degrees;
        float slopeCos;
        bool climbs;
    };
    // The limit is compared as a cosine: cos 30 = 0.87 is above 0.707 and climbs, cos 60 = 0.5 is
    // below it and does not. With a limit of 0 the same 60 degree ramp is climbed.
    for (const Case& c : {Case{30.0f, 0.70710677f, true}, Case{60.0f, 0.70710677f, false}, Case{60.0f, 0.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << c.degrees << " " << c.slopeCos);
        const float angle = c.degrees / 180.0f * 3.14159265f;
        BoxShapeDesc ramp;
        ramp.dimensions = Vector3f(5.0f, 0.5f, 5.0f);
        ActorDesc desc;
        // Puts the lower edge of the ramp's top face at (3, 0): from there the centre lies 5 units
        // up the slope and 0.5 units into the box, against the face normal (-sin, cos).
        desc.globalPose.position = Vector3f(3.0f + 5.0f * std::cos(angle) + 0.5f * std::sin(angle),
                                            5.0f * std::sin(angle) - 0.5f * std::cos(angle), 0.0f);
        // A rotation about z; a quaternion takes half the angle.
        desc.globalPose.rotation = Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
        desc.shapes.push_back(&ramp);
        Actor& slope = *m_Scene->CreateActor(desc);
        Controller& controller = *Make(kRestY + 0.01, c.slopeCos);
        for (int i = 0; i < 40; ++i)
            controller.Move(Vector3f(0.1f, -0.05f, 0.0f), ~0u, 0.0f, 1.0f);
        // The bound for a refused ramp is just above the 0.3 step offset, so a lift of one step
        // still passes, while a climb has to gain more than 0.5.
        if (c.climbs)
            EXPECT_GT(controller.GetPosition().y, kRestY + 0.5);
        else
            EXPECT_LT(controller.GetPosition().y, kRestY + 0.35);
        m_Manager->ReleaseController(controller);
        m_Scene->ReleaseActor(slope);
    }
}

TEST_F(KitController, ReportsAboveUnderACeilingAndTestsOnlyTheActiveGroups)
{
    MakeStaticBox(Vector3f(0.0f, 4.0f, 0.0f), Vector3f(5.0f, 1.0f, 5.0f));
    Actor& wall = MakeStaticBox(Vector3f(4.0f, 2.0f, 0.0f), Vector3f(1.0f, 3.0f, 10.0f));
    wall.GetShapes()[0]->SetGroup(3);
    Controller& controller = *Make(kRestY + 0.01);
    // The ceiling's underside is at 4 - 1 = 3, so the centre stops at 1.92 instead of reaching
    // 3.09.
    EXPECT_EQ(controller.Move(Vector3f(0.0f, 2.0f, 0.0f), ~0u, 0.0f, 1.0f), kControllerCollisionUp);
    EXPECT_NEAR(controller.GetPosition().y, 3.0 - 1.0 - 0.08, 0.01);
    controller.Move(Vector3f(0.0f, -2.0f, 0.0f), ~0u, 0.0f, 1.0f);
    // Clearing bit 3 leaves out the wall's group, so the capsule crosses the wall at x = 3 to 5
    // and covers the full 6 units.
    EXPECT_EQ(controller.Move(Vector3f(6.0f, -0.01f, 0.0f), ~(1u << 3), 0.0f, 1.0f), kControllerCollisionDown);
    EXPECT_NEAR(controller.GetPosition().x, 6.0, 1e-4);
}

TEST_F(KitController, MeetsOtherControllersWithoutShapeHitsAndPassesThroughOnesWithoutCollision)
{
    Controller& first = *Make(kRestY + 0.001);
    Controller& second = *Make(kRestY + 0.001);
    // Make puts both capsules at the origin, so the second has to be moved away before the first
    // one walks.
    second.SetPosition({3.0, kRestY + 0.001, 0.0});
    EXPECT_EQ(first.Move(Vector3f(5.0f, 0.0f, 0.0f), ~0u, 0.0f, 1.0f) & kControllerCollisionSides, kControllerCollisionSides);
    // Two radii and one skin separate the centres: 3 - 1 - 0.08 = 1.92. The next move starts there
    // and, with the second capsule's collision off, ends at 1.92 + 5 = 6.92.
    EXPECT_NEAR(first.GetPosition().x, 3.0 - 1.0 - 0.08, 0.01);
    EXPECT_EQ(m_Hits.controllers, 1);
    EXPECT_TRUE(m_Hits.shapes.empty());
    second.SetCollision(false);
    first.Move(Vector3f(5.0f, 0.0f, 0.0f), ~0u, 0.0f, 1.0f);
    EXPECT_NEAR(first.GetPosition().x, 6.92, 0.01);
}

TEST_F(KitController, RefusesNegativeStepOffsetsAndSkinWidths)
{
    // The member pointer spoils one field per round and leaves the other at its default, so each
    // refusal has a single cause.
    for (float CapsuleControllerDesc::*field : {&CapsuleControllerDesc::stepOffset, &CapsuleControllerDesc::skinWidth})
    {
        CapsuleControllerDesc desc;
        desc.radius = 0.5f;
        desc.height = 1.0f;
        desc.*field = -0.1f;
        m_Output.errors.clear();
        EXPECT_EQ(m_Manager->CreateController(*m_Scene, desc), nullptr);
        EXPECT_EQ(m_Output.errors.size(), 1u);
    }
    EXPECT_EQ(m_Manager->GetControllerCount(), 0u);
    // The floor is the one actor left: a refused controller leaves no capsule actor in the scene.
    EXPECT_EQ(m_Scene->GetActorCount(), 1u);
}

TEST_F(KitController, BodiesCollideWithTheKinematicCapsule)
{
    Controller& controller = *Make(kRestY + 0.001);
    EXPECT_TRUE(controller.GetActor().ReadBodyFlag(kBodyFlagKinematic));
    Actor& ball = MakeBall(Vector3f(0.0f, 4.0f, 0.0f), 0.25f);
    Step(0.02f, 100);
    // Resting on top of the capsule, the ball's centre is near 2.3; on the floor it would be 0.25.
    EXPECT_GT(ball.GetGlobalPosition().y, 2.0f);
    controller.SetCollision(false);
    // The ball may have fallen asleep on the capsule during the first two seconds, and a sleeping
    // body would not notice that its support is gone.
    ball.WakeUp();
    Step(0.02f, 100);
    EXPECT_LT(ball.GetGlobalPosition().y, 0.5f);
}
