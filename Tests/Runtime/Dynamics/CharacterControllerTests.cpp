/*
 * Checks how the character controller component keeps its kit controller, its Transform and its
 * vertical speed in step. Settings flow from the component to the kit controller, moves flow back
 * to the Transform, and a Transform change made from outside repositions the capsule. The tests
 * share a fixed frame time, installed through the manager context, and a static floor. Most of
 * them set values first and then call AwakeAfterLoad, after which they read the kit controller.
 */
#include "DynamicsFixture.h"

#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "Platform/PhysicsKit/ControllerManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsKitServices.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Settings/TimeManager.h"

using Tamso::GameObject;

namespace
{
constexpr float kDelta = 0.02f;
const char kIllegal[] = "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";

// A floor whose top is y = 0 and frames of 0.02 s.
class CharacterControllerTest : public DynamicsFixture
{
protected:
    void SetUp() override
    {
        DynamicsFixture::SetUp();
        // The time manager goes into the context before any controller is made, because moves turn
        // speeds into distances with its delta time.
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
        // A capture rate of 50 gives every frame 1 / 50 = 0.02 s, equal to kDelta, so the expected
        // distances don't depend on how fast the test runs.
        m_Time->SetCaptureFramerate(50);
        m_Time->Update();
        m_Time->Update();
        GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -1.0f, 0.0f));
        BoxCollider& box = AddComponent<BoxCollider>(floor);
        // The box is centred at y = -1 and is 2 tall, so it spans -2 to 0. Its width of 40 puts
        // the edges at x = -20 and 20, which the ledge test relies on.
        box.SetSize(Vector3f(40.0f, 2.0f, 40.0f));
        box.AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Floor = &box;
    }
    void TearDown() override
    {
        // The slot is cleared before the manager is deleted, so the context never holds a dangling
        // pointer while the base fixture tears down.
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        DynamicsFixture::TearDown();
    }

    // A controller of radius 0.5 and height 2 whose capsule's lowest point is at the height.
    CharacterController& MakeController(const char* name, float bottom, float x = 0.0f)
    {
        // The origin lies half the height, 1, plus the skin width, 0.08, above bottom. A bottom of
        // 0.001 gives y = 1.081, leaving the skin just clear of the floor.
        GameObject& object = MakeGameObject(name, Vector3f(x, bottom + 1.0f + 0.08f, 0.0f));
        CharacterController& controller = AddComponent<CharacterController>(object);
        controller.SetRadius(0.5f);
        controller.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return controller;
    }

    TimeManager* m_Time = nullptr;
    BoxCollider* m_Floor = nullptr;
};
}

TEST_F(CharacterControllerTest, TheKitTakesTheSlopeCosineRaisedToZero)
{
    CharacterController& controller = MakeController("Walker", 0.001f);
    ASSERT_NE(controller.GetKitController(), nullptr);
    // The kit holds the cosine of the limit, not the angle: the 45 degree limit becomes 0.7071.
    EXPECT_NEAR(controller.GetKitController()->GetSlopeLimit(), 0.70710677f, 1e-6f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetSkinWidth(), 0.08f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetStepOffset(), 0.3f);
    EXPECT_EQ(controller.GetShape(), controller.GetKitController()->GetActor().GetShapes()[0]);
    // The shape's user data leads back to the component, so a kit shape can be mapped to its
    // collider.
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    for (float degrees : {90.0f, 100.0f, 120.0f})
    {
        // The cosine of 100 degrees is about -0.17 and that of 120 is -0.5. Both must arrive as
        // exactly 0, as must 90, whose float cosine may miss zero by rounding.
        controller.SetSlopeLimit(degrees);
        EXPECT_EQ(controller.GetKitController()->GetSlopeLimit(), 0.0f) << degrees;
    }
}

TEST_F(CharacterControllerTest, ACharacterControllerIsNeverATrigger)
{
    CharacterController& controller = MakeController("Walker", 0.001f);
    LogCapture log;
    // The request is refused with a message, and both the component's flag and the kit shape's
    // flag must stay false.
    controller.SetIsTrigger(true);
    EXPECT_TRUE(log.Contains("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(controller.GetIsTrigger());
    EXPECT_FALSE(controller.GetShape()->IsTrigger());
}

TEST_F(CharacterControllerTest, ANullMoveOfAFreeStandingControllerTouchesNothing)
{
    CharacterController& controller = MakeController("Floating", 3.0f);
    // With the capsule 3 units up, nothing is in reach, so a zero move must report no collision
    // flags and leave the velocity at zero.
    EXPECT_EQ(controller.Move(Vector3f(0.0f, 0.0f, 0.0f)), 0);
    EXPECT_EQ(controller.GetVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(controller.IsGrounded());
}

TEST_F(CharacterControllerTest, SimpleMoveWalksAtTheSpeedAndStaysGrounded)
{
    CharacterController& controller = MakeController("Walker", 0.001f);
    ASSERT_FLOAT_EQ(m_Time->GetDeltaTime(), kDelta);
    // The upward 5 in the speed must have no effect. One step of gravity covers about 9.81 * 0.02
    // * 0.02 = 0.004, more than the 0.001 gap, so the first call can already land.
    EXPECT_TRUE(controller.SimpleMove(Vector3f(1.0f, 5.0f, 0.0f)));
    Transform& transform = TransformOf(*controller.GetGameObject());
    for (int i = 0; i < 10; ++i)
    {
        const Vector3f before = transform.GetPosition();
        EXPECT_TRUE(controller.SimpleMove(Vector3f(1.0f, 5.0f, 0.0f)));
        EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
        // A speed of 1 over 0.02 s is 0.02 units a step.
        EXPECT_NEAR(transform.GetPosition().x - before.x, kDelta, 1e-4f);
        EXPECT_NEAR(controller.GetVelocity().x, 1.0f, 0.005f);
        EXPECT_NEAR(controller.GetVelocity().y, 0.0f, 0.05f);
    }
    // Equality, not a bit test: the last move may touch the floor below and nothing at the sides
    // or above.
    EXPECT_EQ(controller.GetCollisionFlags(), CharacterController::kCollisionBelow);
}

TEST_F(CharacterControllerTest, OffALedgeTheGroundedSpeedIsKeptAndGravityAddsUpUntilLanding)
{
    CharacterController& controller = MakeController("Jumper", 0.001f, 19.5f);
    // Grounded at the floor's edge (x = 20), walking off at 2 units per second.
    Transform& transform = TransformOf(*controller.GetGameObject());
    // Each step covers 2 * 0.02 = 0.04, so the 1.1 units from 19.5 take about 28 steps; the cap of
    // 100 ends the loop if the controller gets stuck. At 20.6 the capsule of radius 0.5 is wholly
    // past the edge at 20.
    for (int steps = 0; steps < 100 && (controller.IsGrounded() || transform.GetPosition().x < 20.6f); ++steps)
        controller.SimpleMove(Vector3f(2.0f, 0.0f, 0.0f));
    ASSERT_FALSE(controller.IsGrounded());
    ASSERT_GT(transform.GetPosition().x, 20.6f);
    for (int i = 0; i < 5; ++i)
    {
        const float speed = controller.GetVerticalSpeed();
        const float x = transform.GetPosition().x;
        // In the air the requested speed is ignored: x still advances by 0.04 and z stays 0. Each
        // step adds -9.81 * 0.02 = -0.1962 to the vertical speed.
        controller.SimpleMove(Vector3f(-7.0f, 0.0f, 3.0f));
        EXPECT_NEAR(controller.GetVerticalSpeed() - speed, -9.81f * kDelta, 1e-4f);
        EXPECT_NEAR(transform.GetPosition().x - x, 2.0f * kDelta, 1e-4f);
        EXPECT_NEAR(transform.GetPosition().z, 0.0f, 1e-5f);
    }
    // Moving the Transform resets the speed and puts the capsule there.
    transform.SetPosition(Vector3f(0.0f, 1.2f, 0.0f));
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    EXPECT_NEAR(controller.GetKitController()->GetPosition().y, 1.2, 1e-6);
    // Landing with a downward speed resets it too.
    controller.SimpleMove(Vector3f(0.0f, 0.0f, 0.0f));
    // From y = 1.2 the skin is 0.12 above the floor. Two falling steps cover only about 0.01, so
    // the controller is still airborne with a downward speed to reset.
    controller.SimpleMove(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_LT(controller.GetVerticalSpeed(), 0.0f);
    // A drop of 1 exceeds the remaining gap, so this move is sure to hit the floor.
    controller.Move(Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
}

TEST_F(CharacterControllerTest, VelocityIsTheDisplacementOverTheDeltaAndOneWithoutADelta)
{
    CharacterController& controller = MakeController("Walker", 0.5f);
    controller.Move(Vector3f(0.3f, 0.0f, 0.0f));
    // 0.3 units in 0.02 s is a velocity of 15.
    EXPECT_NEAR(controller.GetVelocity().x, 0.3f / kDelta, 1e-3f);
    // A time scale of zero brings the delta down to almost nothing. The displacement then counts
    // as the velocity, 0.3, which avoids a division by zero.
    m_Time->SetTimeScale(0.0f);
    m_Time->Update();
    ASSERT_LE(m_Time->GetDeltaTime(), 1e-5f);
    controller.Move(Vector3f(0.3f, 0.0f, 0.0f));
    EXPECT_NEAR(controller.GetVelocity().x, 0.3f, 1e-5f);
}

TEST_F(CharacterControllerTest, CenterAndSlopeChangesRebuildAtTheTransformAndSizeChangesResize)
{
    CharacterController& controller = MakeController("Walker", 0.5f);
    Transform& transform = TransformOf(*controller.GetGameObject());
    controller.Move(Vector3f(1.0f, 0.0f, 0.0f));
    controller.SetCenter(Vector3f(0.0f, 0.25f, 0.0f));
    // The kit controller is fetched anew after each change, since a rebuild can replace it and
    // leave an older pointer stale.
    EXPECT_NEAR(controller.GetKitController()->GetPosition().x, transform.GetPosition().x, 1e-6);
    EXPECT_NEAR(controller.GetKitController()->GetPosition().y, transform.GetPosition().y + 0.25f, 1e-6);
    controller.SetSlopeLimit(60.0f);
    // The cosine of 60 degrees is 0.5. The centre offset of 0.25 must survive this second rebuild.
    EXPECT_NEAR(controller.GetKitController()->GetSlopeLimit(), 0.5f, 1e-6f);
    EXPECT_NEAR(controller.GetKitController()->GetPosition().y, transform.GetPosition().y + 0.25f, 1e-6);

    // The kit's sizes are the scaled ones, set again even when the value stays.
    controller.GetKitController()->SetRadius(3.0f);
    controller.GetKitController()->SetHeight(3.0f);
    // The kit's sizes were altered behind the component's back, so setting the unchanged radius
    // must still write both radius and height.
    controller.SetRadius(0.5f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetRadius(), 0.5f);
    // The kit's height excludes the two round caps: 2 - 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetHeight(), 1.0f);
    transform.SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    // The radius takes the larger of the x and z scales, 0.5 * 2 = 1. The height takes the y scale
    // and then loses the caps, 2 * 3 - 2 * 1 = 4.
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetHeight(), 4.0f);
    controller.SetStepOffset(0.1f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->GetStepOffset(), 0.1f);
    controller.SetDetectCollisions(false);
    EXPECT_FALSE(controller.GetKitController()->GetCollision());
}

TEST_F(CharacterControllerTest, ARefusedDescriptionLeavesNoControllerAndNoShape)
{
    GameObject& object = MakeGameObject("Broken", Vector3f(0.0f, 3.0f, 0.0f));
    CharacterController& controller = AddComponent<CharacterController>(object);
    LogCapture log;
    // The negative step offset is set before the awake call, so the description is already invalid
    // when the kit is asked for a controller.
    controller.SetStepOffset(-0.5f);
    controller.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains(kIllegal));
    EXPECT_EQ(controller.GetKitController(), nullptr);
    EXPECT_EQ(controller.GetShape(), nullptr);
    // Without a kit controller, Move reports no flags and leaves the Transform where it was.
    EXPECT_EQ(controller.Move(Vector3f(0.0f, -5.0f, 0.0f)), 0);
    EXPECT_EQ(TransformOf(object).GetPosition(), Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(GetControllerManager()->GetControllerCount(), 0u);
}

TEST_F(CharacterControllerTest, ResetFitsTheRadiusAndHeightToTheLocalBounds)
{
    // These three points are enough to span a box 1 wide and 1 deep, and half that width is the
    // expected radius of 0.5.
    const std::vector<Vector3f> corners = {{-0.5f, 0.0f, -0.5f}, {0.5f, 2.0f, 0.5f}, {0.5f, 0.0f, 0.5f}};
    const std::vector<uint16_t> triangle = {0, 1, 2};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    GameObject& object = MakeGameObject("Fitted", Vector3f(0.0f, 5.0f, 0.0f));
    AddComponent<MeshFilter>(object).SetSharedMeshObject(&mesh);
    CharacterController& controller = AddComponent<CharacterController>(object);
    controller.SetCenter(Vector3f(0.0f, 0.7f, 0.0f));
    controller.ResetFromContext();
    EXPECT_FLOAT_EQ(controller.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(controller.GetHeight(), 4.0f);
    // The centre keeps the 0.7 set above; it is not moved to the middle of the box at y = 1.
    EXPECT_EQ(controller.GetCenter(), Vector3f(0.0f, 0.7f, 0.0f));

    CharacterController& bare = AddComponent<CharacterController>(MakeGameObject("Bare"));
    // With no mesh to measure, the radius and height come out as 0.5 and 2.
    bare.ResetFromContext();
    EXPECT_FLOAT_EQ(bare.GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(bare.GetHeight(), 2.0f);
}

TEST_F(CharacterControllerTest, ItsFieldsAreStoredAfterTheComponentPart)
{
    CharacterController& controller = AddComponent<CharacterController>(MakeGameObject("Stored"));
    // The vectors are compared whole, so an added, missing or reordered field fails the test.
    EXPECT_EQ(FieldNames(controller), (std::vector<std::string>{"m_GameObject", "m_Height", "m_Radius", "m_SlopeLimit", "m_StepOffset",
                                                                "m_SkinWidth", "m_MinMoveDistance", "m_Center"}));
}
