/*
 * Checks the wheel collider on three levels: the values it passes to the physics kit's wheel, its
 * behaviour under a simulated car, and its stored form. The fixture supplies a floor, and helpers
 * build either a car with four sprung wheels or a single wheel on a body high above the floor.
 * Components get their values first and are then woken with AwakeAfterLoad, bodies before the
 * wheels that need them. Several tests put a body to sleep before a change, so that its waking can
 * be put down to that change.
 */
#include "DynamicsFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Platform/PhysicsKit/WheelShape.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"

using Tamso::GameObject;

namespace
{
// Matched against the captured log, so it has to agree with the message the component writes.
const char kNoBody[] = "WheelCollider requires an attached Rigidbody to function.";

// A floor whose top is y = 0.
class WheelColliderTest : public DynamicsFixture
{
protected:
    // The base set-up runs first because the floor is made with the fixture's own helpers.
    void SetUp() override
    {
        DynamicsFixture::SetUp();
        GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -1.0f, 0.0f));
        BoxCollider& box = AddComponent<BoxCollider>(floor);
        box.SetSize(Vector3f(100.0f, 2.0f, 100.0f));
        box.AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Kept so that a ground hit can be compared with the collider it should name; the pointer
        // doesn't own the box.
        m_Floor = &box;
    }

    // A body of mass 100 with a box, and four wheels of radius 0.4 and travel 0.3 on children,
    // whose springs carry it.
    Rigidbody& MakeCar(float height, std::vector<WheelCollider*>& wheels)
    {
        GameObject& car = MakeGameObject("Car", Vector3f(0.0f, height, 0.0f));
        BoxCollider& box = AddComponent<BoxCollider>(car);
        box.SetSize(Vector3f(2.0f, 0.5f, 4.0f));
        Rigidbody& body = AddComponent<Rigidbody>(car);
        // The body is given its mass and woken before the box and the wheels, as a wheel that
        // finds no body gets no shape.
        body.SetMass(100.0f);
        body.AwakeAfterLoad(kDefaultAwakeFromLoad);
        box.AwakeAfterLoad(kDefaultAwakeFromLoad);
        // The wheels sit at the height of the box's underside, 0.25 below its centre, with one
        // pair ahead and one behind along z, the driving direction.
        const Vector3f corners[4] = {{-1.0f, -0.25f, 1.5f}, {1.0f, -0.25f, 1.5f}, {-1.0f, -0.25f, -1.5f}, {1.0f, -0.25f, -1.5f}};
        for (const Vector3f& corner : corners)
        {
            WheelCollider& wheel = AddComponent<WheelCollider>(MakeChild(car, "Wheel", corner));
            wheel.SetRadius(0.4f);
            wheel.SetSuspensionDistance(0.3f);
            // A quarter of the weight, 100 x 9.81 / 4 = 245.25, is divided by 0.15, half the
            // travel. The spring of 1635 thus carries its share when displaced by half the
            // suspension distance.
            wheel.SetSuspensionSpring({100.0f * 9.81f / 4.0f / 0.15f, 300.0f, 1.0f});
            wheel.SetMass(20.0f);
            wheel.AwakeAfterLoad(kDefaultAwakeFromLoad);
            wheels.push_back(&wheel);
        }
        return body;
    }

    // The body and the wheel share one object, five units up and clear of the floor. The body is
    // handed back only if the caller passes a pointer for it.
    WheelCollider& MakeLoneWheel(Rigidbody** body = nullptr)
    {
        GameObject& object = MakeGameObject("Wheel", Vector3f(0.0f, 5.0f, 0.0f));
        Rigidbody& rigidbody = AddComponent<Rigidbody>(object);
        rigidbody.AwakeAfterLoad(kDefaultAwakeFromLoad);
        WheelCollider& wheel = AddComponent<WheelCollider>(object);
        wheel.AwakeAfterLoad(kDefaultAwakeFromLoad);
        if (body != nullptr)
            *body = &rigidbody;
        return wheel;
    }

    BoxCollider* m_Floor = nullptr;
};
}

TEST_F(WheelColliderTest, WithoutARigidbodyThereIsNoShapeAndTheKitValuesReadZero)
{
    // At this height a wheel of the default radius 1 would reach into the floor, so the missing
    // shape is the reason it isn't grounded.
    GameObject& object = MakeGameObject("Loose", Vector3f(0.0f, 0.3f, 0.0f));
    WheelCollider& wheel = AddComponent<WheelCollider>(object);
    // Capturing starts before the wheel wakes, because that is when the message is logged.
    LogCapture log;
    wheel.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Contains(kNoBody));
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_EQ(wheel.GetRpm(), 0.0f);
    EXPECT_FALSE(wheel.IsGrounded());
    // Steering and torque are held by the kit's wheel. Without one the setters have nowhere to put
    // the values, and the getters still read 0.
    wheel.SetSteerAngle(30.0f);
    wheel.SetMotorTorque(10.0f);
    EXPECT_EQ(wheel.GetSteerAngle(), 0.0f);
    EXPECT_EQ(wheel.GetMotorTorque(), 0.0f);
    WheelHit hit;
    // A marker value: when there is no ground hit the caller's struct must be left as it was.
    hit.force = 7.0f;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_EQ(hit.force, 7.0f);
}

TEST_F(WheelColliderTest, TheKitWheelTakesTheComponentsValues)
{
    Rigidbody* body = nullptr;
    WheelCollider& wheel = MakeLoneWheel(&body);
    ASSERT_NE(wheel.GetKitWheel(), nullptr);
    // The reference is used until the end of the test, so the setters below must change the
    // existing kit wheel and not replace it.
    const PhysicsKit::Wheel& kit = *wheel.GetKitWheel();
    EXPECT_EQ(wheel.GetShape()->GetType(), PhysicsKit::ShapeType::kWheel);
    EXPECT_EQ(wheel.GetShape()->GetMaterial(), 2);
    EXPECT_EQ(&wheel.GetShape()->GetActor(), body->GetActor());
    EXPECT_EQ(kit.GetWheelFlags(), 6u);
    EXPECT_FLOAT_EQ(kit.GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(kit.GetSuspensionTravel(), 0.1f);
    EXPECT_FLOAT_EQ(kit.GetSuspension().spring, 1.0f);
    EXPECT_FLOAT_EQ(kit.GetLongitudalTireForceFunction().extremumValue, 20000.0f);
    EXPECT_FLOAT_EQ(kit.GetLateralTireForceFunction().asymptoteValue, 10000.0f);

    wheel.SetSteerAngle(30.0f);
    EXPECT_NEAR(wheel.GetSteerAngle(), 30.0f, 1e-4f);
    // The component works in degrees and the kit in radians: 30 degrees is pi / 6, about
    // 0.5235988.
    EXPECT_NEAR(kit.GetSteerAngle(), 0.5235988f, 1e-6f);
    // Zero and negative masses are raised to 1e-5. The kit stores the inverse, which stays finite
    // this way: 1 / 1e-5 = 100000.
    wheel.SetMass(0.0f);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 1e-5f);
    EXPECT_FLOAT_EQ(kit.GetInverseWheelMass(), 100000.0f);
    wheel.SetMass(-3.0f);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 1e-5f);

    // The same curve again still reaches the kit and wakes the body.
    WheelFrictionCurve curve = wheel.GetForwardFriction();
    // Overwrites the curve in the kit alone, so the component still holds the old one. A setter
    // that returned early on an equal value would leave the kit with this default curve.
    wheel.GetKitWheel()->SetLongitudalTireForceFunction(PhysicsKit::TireFunctionDesc());
    body->Sleep();
    // Without this the later check that the body is awake would prove nothing.
    ASSERT_TRUE(body->IsSleeping());
    wheel.SetForwardFriction(curve);
    EXPECT_FLOAT_EQ(kit.GetLongitudalTireForceFunction().extremumValue, 20000.0f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_TRUE(wheel.GetForwardFriction() == curve);
}

TEST_F(WheelColliderTest, OnlyTheYScaleSizesTheWheel)
{
    GameObject& object = MakeGameObject("Squashed", Vector3f(0.0f, 5.0f, 0.0f));
    TransformOf(object).SetLocalScale(Vector3f(2.0f, 0.5f, 2.0f));
    AddComponent<Rigidbody>(object).AwakeAfterLoad(kDefaultAwakeFromLoad);
    WheelCollider& wheel = AddComponent<WheelCollider>(object);
    wheel.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The default radius of 1 and travel of 0.1 are multiplied by the y scale of 0.5. Using x or z
    // would give 2 and 0.2.
    EXPECT_FLOAT_EQ(wheel.GetKitWheel()->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(wheel.GetKitWheel()->GetSuspensionTravel(), 0.05f);
    // Changing the scale after the wheel has its shape must reach the kit with no further call on
    // the wheel.
    TransformOf(object).SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(wheel.GetKitWheel()->GetRadius(), 3.0f);
}

TEST_F(WheelColliderTest, ResetFitsRadiusAndTravelToTheLocalBounds)
{
    // Three points are enough to span the bounds. The half height of 0.35 differs from the half
    // width and half depth of 0.4, so the expected radius shows which axis is used.
    const std::vector<Vector3f> corners = {{-0.4f, -0.35f, -0.4f}, {0.4f, 0.35f, 0.4f}, {0.4f, -0.35f, 0.4f}};
    const std::vector<uint16_t> triangle = {0, 1, 2};
    Mesh& mesh = MakeObject<Mesh>();
    mesh.SetVertices(corners.data(), corners.size());
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles, kIndices16Bit);
    GameObject& object = MakeGameObject("Tyre");
    AddComponent<MeshFilter>(object).SetSharedMeshObject(&mesh);
    WheelCollider& wheel = AddComponent<WheelCollider>(object);
    // Set away from the defaults so that the reset can be seen to restore them.
    wheel.SetForwardFriction({5.0f, 5.0f, 6.0f, 5.0f, 5.0f});
    wheel.ResetFromContext();
    EXPECT_FLOAT_EQ(wheel.GetRadius(), 0.35f);
    // A tenth of the radius: 0.35 x 0.1 = 0.035.
    EXPECT_FLOAT_EQ(wheel.GetSuspensionDistance(), 0.035f);
    EXPECT_EQ(wheel.GetCenter(), Vector3f(0.0f, 0.0f, 0.0f));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_TRUE((wheel.GetForwardFriction() == WheelFrictionCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f}));
}

TEST_F(WheelColliderTest, AGroundedWheelWithMotorTorqueDrivesTheBody)
{
    std::vector<WheelCollider*> wheels;
    // The wheels' centres start at 0.9 - 0.25 = 0.65 above the floor, within reach of the radius
    // of 0.4 and the travel of 0.3.
    Rigidbody& car = MakeCar(0.9f, wheels);
    WheelHit hit;
    hit.force = -1.0f;
    // No step has run yet, so there is no contact to report, and the marker in force must survive
    // the call.
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, -1.0f);
    // Fifty steps of 0.02 give the car one second to settle on its springs.
    Step(0.02f, 50);
    for (WheelCollider* wheel : wheels)
        EXPECT_TRUE(wheel->IsGrounded());
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, m_Floor);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The car isn't turned, so rolling is along z and sideways along x.
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-4f);
    EXPECT_GT(hit.force, 0.0f);
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(100.0f);
    EXPECT_EQ(wheels[0]->GetMotorTorque(), 100.0f);
    // Another second under torque; speed along +z and positive rpm together show that the sign of
    // the torque carries through to the motion.
    Step(0.02f, 50);
    EXPECT_GT(car.GetVelocity().z, 0.5f);
    EXPECT_GT(wheels[0]->GetRpm(), 0.0f);
}

TEST_F(WheelColliderTest, ItsFieldsAreStoredAfterTheComponentPartWithTheEnabledFlagLast)
{
    WheelCollider& wheel = AddComponent<WheelCollider>(MakeGameObject("Stored"));
    // The comparison is of an ordered list, so a field that changes places fails it just as a
    // missing one does.
    EXPECT_EQ(FieldNames(wheel), (std::vector<std::string>{"m_GameObject", "m_Center", "m_Radius", "m_SuspensionDistance",
                                                           "m_SuspensionSpring", "m_Mass", "m_ForwardFriction",
                                                           "m_SidewaysFriction", "m_Enabled"}));
}

// The stored form as readers of the type tree see it: the types, the version and the flags of
// every field, the spring and both friction curves down to their floats.
TEST_F(WheelColliderTest, TheTypeTreeNamesEveryFieldWithItsTypeAndFlags)
{
    WheelCollider& wheel = AddComponent<WheelCollider>(MakeGameObject("Typed"));
    // Dotted names give the path to a nested value. The order here need not be the stored one:
    // m_Enabled comes before the two curves although it is stored after them.
    std::vector<StoredNode> nodes = {
        {"m_Center", "Vector3f", 0x200000}, {"m_Center.x", "float", StoredNode::kInheritedFlags}, {"m_Center.y", "float", StoredNode::kInheritedFlags},
        {"m_Center.z", "float", StoredNode::kInheritedFlags}, {"m_Radius", "float", 0x800}, {"m_SuspensionDistance", "float", 0x800},
        {"m_SuspensionSpring", "JointSpring", 0x800}, {"m_SuspensionSpring.spring", "float", 0x800},
        {"m_SuspensionSpring.damper", "float", 0x800}, {"m_SuspensionSpring.targetPosition", "float", 0x800},
        {"m_Mass", "float", 0x800}, {"m_Enabled", "bool", 0x101}};
    // Both curves have the same layout, so their nodes are built in a loop: one for the curve and
    // one for each of its five floats. That brings the list to 12 + 2 x 6 = 24 nodes.
    for (const char* curve : {"m_ForwardFriction", "m_SidewaysFriction"})
    {
        nodes.push_back({curve, "WheelFrictionCurve", 0});
        for (const char* value : {"extremumSlip", "extremumValue", "asymptoteSlip", "asymptoteValue", "stiffnessFactor"})
            nodes.push_back({std::string(curve) + "." + value, "float", 0x800});
    }
    ExpectStoredNodes(wheel, 1, nodes);
}

// A wheel on a child of the body sits at its centre placed through the child's transform,
// relative to the body: a new centre and a moved child both move the shape, and wake the body.
TEST_F(WheelColliderTest, TheCentreIsPlacedThroughTheChildsTransformRelativeToTheBody)
{
    GameObject& car = MakeGameObject("Car", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& body = AddComponent<Rigidbody>(car);
    body.AwakeAfterLoad(kDefaultAwakeFromLoad);
    GameObject& child = MakeChild(car, "Wheel", Vector3f(1.0f, 0.0f, 2.0f));
    WheelCollider& wheel = AddComponent<WheelCollider>(child);
    wheel.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(wheel.GetShape(), nullptr);
    // The body is at y = 5, yet the pose has y = 0, which shows that it is relative to the body
    // and not to the world.
    EXPECT_TRUE(CompareApproximately(wheel.GetShape()->GetLocalPose().position, Vector3f(1.0f, 0.0f, 2.0f), 1e-5f));

    // Put to sleep before each of the two changes, so that each must wake the body by itself.
    body.Sleep();
    wheel.SetCenter(Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(wheel.GetCenter(), Vector3f(0.0f, 0.5f, 0.0f));
    // The child's offset and the new centre add up: (1, 0, 2) + (0, 0.5, 0).
    EXPECT_TRUE(CompareApproximately(wheel.GetShape()->GetLocalPose().position, Vector3f(1.0f, 0.5f, 2.0f), 1e-5f));
    EXPECT_FALSE(body.IsSleeping());

    body.Sleep();
    TransformOf(child).SetLocalPosition(Vector3f(-1.0f, 0.0f, -2.0f));
    // The centre's 0.5 is kept while the child's new position replaces the old one.
    EXPECT_TRUE(CompareApproximately(wheel.GetShape()->GetLocalPose().position, Vector3f(-1.0f, 0.5f, -2.0f), 1e-5f));
    EXPECT_FALSE(body.IsSleeping());
    // The shape must still belong to the same body after both moves.
    EXPECT_EQ(&wheel.GetShape()->GetActor(), body.GetActor());
}
