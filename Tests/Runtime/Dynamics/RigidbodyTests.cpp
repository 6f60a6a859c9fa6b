/*
 * Checks the rigidbody component against the physics actor behind it. Most tests create a body,
 * change one setting or its transform, and read the result either at once or after a single step
 * of 0.02 s. They cover stored data, constraints and sleeping, forces, mass distribution,
 * activation, and the ways the body answers a moved transform. Others follow effects on attached
 * colliders, whose shapes are rebuilt when the collision detection mode changes. Several tests
 * capture the log, as a refused value must be reported while ignored forces must stay silent.
 */
#include "DynamicsFixture.h"

#include <cstring>

#include "LogCapture.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

namespace
{
class RigidbodyTest : public DynamicsFixture
{
protected:
    // A body of mass 2 without gravity, at the origin.
    Rigidbody& MakeFreeBody(const char* name = "Body")
    {
        Rigidbody& body = AddComponent<Rigidbody>(MakeGameObject(name));
        body.SetMass(2.0f);
        // Gravity would otherwise add to the velocities that the force tests compare, and the
        // waking test needs a body that starts with it off.
        body.SetUseGravity(false);
        return body;
    }
};

// Expected X velocities for one force mode. Force gives 2 / 2 * 0.02 = 0.02 and acceleration skips
// the mass, 2 * 0.02 = 0.04. Impulses divide by the mass, 2 / 2 = 1, and velocity changes apply
// the 2 directly; neither depends on the step's length.
struct ForceModeCase
{
    PhysicsKit::ForceMode mode;
    // Velocity straight after AddForce. It is nonzero only for the plain impulse and velocity
    // change; the smooth variants wait for the step.
    float atOnce;
    float afterStep;
};

// Mass 2 without gravity, vector (2, 0, 0), step 0.02 s.
const ForceModeCase kForceModes[] = {
    {PhysicsKit::kForceModeForce, 0.0f, 0.02f},          {PhysicsKit::kForceModeImpulse, 1.0f, 1.0f},
    {PhysicsKit::kForceModeVelocityChange, 2.0f, 2.0f}, {PhysicsKit::kForceModeSmoothImpulse, 0.0f, 1.0f},
    {PhysicsKit::kForceModeSmoothVelocityChange, 0.0f, 2.0f}, {PhysicsKit::kForceModeAcceleration, 0.0f, 0.04f},
};
}

TEST_F(RigidbodyTest, ALoadedMassAtOrBelowTheSmallestBecomesTheSmallest)
{
    ByteWriter bytes;
    bytes.Int(0).Int(0);  // the game object reference
    bytes.Float(0.0f).Float(0.0f).Float(0.05f).Byte(1).Byte(0).Byte(0).Align().Int(0).Int(0);
    Rigidbody& body = MakeObject<Rigidbody>();
    ReadObject(body, bytes.Bytes());
    // Reading is followed by an explicit consistency check, which raises the zero mass to 1e-7.
    // The other fields must come back unchanged, as the full byte comparison shows.
    body.CheckConsistency();
    ByteWriter expected;
    expected.Int(0).Int(0).Float(1e-7f).Float(0.0f).Float(0.05f).Byte(1).Byte(0).Byte(0).Align().Int(0).Int(0);
    EXPECT_EQ(WriteObject(body), expected.Bytes());
    uint32_t bits;
    const float smallest = 1e-7f;
    // Copying the bytes is the well-defined way to see a float's bits. This pins the exact
    // encoding of the smallest mass, which a decimal comparison would not show.
    std::memcpy(&bits, &smallest, 4);
    EXPECT_EQ(bits, 0x33D6BF95u);
    EXPECT_EQ(FieldNames(body), (std::vector<std::string>{"m_GameObject", "m_Mass", "m_Drag", "m_AngularDrag", "m_UseGravity",
                                                          "m_IsKinematic", "m_Interpolate", "m_Constraints",
                                                          "m_CollisionDetection"}));
}

TEST_F(RigidbodyTest, TheTypeTreeIsVersionTwoWithTheFieldsTypesAndFlags)
{
    ExpectStoredNodes(MakeObject<Rigidbody>(), 2,
                      {{"m_Mass", "float", 0x800},
                       {"m_Drag", "float", 0x800},
                       {"m_AngularDrag", "float", 0x800},
                       {"m_UseGravity", "bool", 0x800},
                       {"m_IsKinematic", "bool", 0},
                       {"m_Interpolate", "UInt8", 0},
                       {"m_Constraints", "int", 0x400001},
                       {"m_CollisionDetection", "int", 0}});
}

TEST_F(RigidbodyTest, ConstraintsKeepOnlyTheFreezeBits)
{
    Rigidbody& body = MakeFreeBody();
    body.SetConstraints(static_cast<RigidbodyConstraints>(127));
    // 127 has the seven lowest bits set; bit 0 is dropped and the six freeze bits remain, 127 - 1
    // = 126.
    EXPECT_EQ(body.GetConstraints(), 126);
    EXPECT_TRUE(body.GetFreezeRotation());
    // SetConstraints replaces the whole mask, so the rotation bits go, whereas SetFreezeRotation
    // below adds to it and keeps the position bit.
    body.SetConstraints(kFreezePositionX);
    EXPECT_FALSE(body.GetFreezeRotation());
    EXPECT_EQ(body.GetConstraints(), kFreezePositionX);
    body.SetFreezeRotation(true);
    EXPECT_EQ(body.GetConstraints(), kFreezePositionX | kFreezeRotation);
}

TEST_F(RigidbodyTest, LiftingAConstraintOrTurningGravityOnWakesTheBody)
{
    Rigidbody& body = MakeFreeBody();
    body.Sleep();
    body.SetConstraints(kFreezePositionY);
    // Adding a constraint leaves a sleeping body asleep; only removing one can set it free to
    // move, so only that wakes it.
    EXPECT_TRUE(body.IsSleeping());
    body.SetConstraints(kNoConstraints);
    EXPECT_FALSE(body.IsSleeping());

    body.Sleep();
    // Gravity is already off here, so this checks that setting it to false does not wake the body.
    body.SetUseGravity(false);
    EXPECT_TRUE(body.IsSleeping());
    body.SetUseGravity(true);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, AnInertiaTensorWithAComponentAtZeroIsRefused)
{
    Rigidbody& body = MakeFreeBody();
    body.SetInertiaTensor(Vector3f(2.0f, 3.0f, 4.0f));
    LogCapture capture;
    body.SetInertiaTensor(Vector3f(0.0f, 1.0f, 1.0f));
    // The message is matched as literal text, so its spelling must stay the same in the runtime.
    EXPECT_TRUE(capture.Contains("Inertia tensor must be larger then zero in all coordinates."));
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(2.0f, 3.0f, 4.0f));
    // The accepted tensor switched automatic distribution off, and the refused one must not turn
    // it back on.
    EXPECT_FALSE(body.IsAutomaticMassDistribution());
}

TEST_F(RigidbodyTest, ForceModesActAtOnceOrThroughTheNextStep)
{
    for (const ForceModeCase& c : kForceModes)
    {
        SCOPED_TRACE(c.mode);
        Rigidbody& body = MakeFreeBody();
        body.AddForce(Vector3f(2.0f, 0.0f, 0.0f), c.mode);
        EXPECT_NEAR(body.GetVelocity().x, c.atOnce, 1e-5f);
        Step(0.02f);
        EXPECT_NEAR(body.GetVelocity().x, c.afterStep, 1e-5f);
        // A kinematic body is not carried along by its velocity, so finished bodies stay put while
        // the later rows step the same scene.
        body.SetIsKinematic(true);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyIgnoresForcesSilently)
{
    Rigidbody& body = MakeFreeBody();
    body.SetIsKinematic(true);
    LogCapture capture;
    for (const ForceModeCase& c : kForceModes)
    {
        body.AddForce(Vector3f(2.0f, 0.0f, 0.0f), c.mode);
        body.AddTorque(Vector3f(2.0f, 0.0f, 0.0f), c.mode);
        // Applied one unit above the origin, this force would also turn a free body, so it tests
        // both velocities below.
        body.AddForceAtPosition(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), c.mode);
    }
    Step(0.02f);
    EXPECT_EQ(body.GetVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(RigidbodyTest, AnExplosionCentredInsideTheBodyPushesStraightUpAtFullForce)
{
    Tamso::GameObject& crate = MakeGameObject("Crate", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& body = AddComponent<Rigidbody>(crate);
    body.SetUseGravity(false);
    AddComponent<BoxCollider>(crate);
    body.AddExplosionForce(10.0f, Vector3f(0.0f, 5.0f, 0.0f), 3.0f, 0.0f, PhysicsKit::kForceModeVelocityChange);
    // The blast centre coincides with the body, so there is no direction to push along and up is
    // used. At distance 0 nothing is lost to falloff, and a velocity change ignores mass, giving
    // the full 10 without a step.
    EXPECT_TRUE(CompareApproximately(body.GetVelocity(), Vector3f(0.0f, 10.0f, 0.0f), 1e-8f));
}

TEST_F(RigidbodyTest, ABodyWithOnlyTriggersKeepsItsMassAtItsOrigin)
{
    Tamso::GameObject& zone = MakeGameObject("Zone");
    Rigidbody& body = AddComponent<Rigidbody>(zone);
    body.SetMass(3.0f);
    Tamso::GameObject& part = MakeChild(zone, "Part", Vector3f(2.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(part);
    box.SetIsTrigger(true);
    body.UpdateMassDistribution();
    EXPECT_EQ(body.GetMass(), 3.0f);
    EXPECT_EQ(body.GetCenterOfMass(), Vector3f(0.0f, 0.0f, 0.0f));
    // With no solid shape to derive it from, the tensor is plain ones and does not depend on the
    // mass of 3.
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(1.0f, 1.0f, 1.0f));

    // A solid collider joining recomputes the inertia and keeps the total mass.
    box.SetIsTrigger(false);
    EXPECT_FLOAT_EQ(body.GetMass(), 3.0f);
    EXPECT_TRUE(CompareApproximately(body.GetCenterOfMass(), Vector3f(2.0f, 0.0f, 0.0f), 1e-10f));
    // For a unit cube of mass 3 the inertia is 3 / 12 * (1 + 1) = 0.5. No call to
    // UpdateMassDistribution is needed this time, as the change of the trigger flag brings it
    // about.
    EXPECT_FLOAT_EQ(body.GetInertiaTensor().x, 0.5f);
}

TEST_F(RigidbodyTest, DeactivationKeepsTheActorWithItsStateInTheInactiveScene)
{
    Tamso::GameObject& ball = MakeGameObject("Ball");
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    AddComponent<SphereCollider>(ball);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(body.IsInMainScene());
    ball.Deactivate();
    EXPECT_FALSE(body.IsInMainScene());
    ASSERT_NE(body.GetActor(), nullptr);
    // Scenes are compared by address. The actor lives on in another scene without shapes, which is
    // how the velocity survives until activation.
    EXPECT_EQ(&body.GetActor()->GetScene(), &GetInactiveBodyScene());
    EXPECT_EQ(body.GetVelocity(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.GetActor()->GetShapeCount(), 0u);

    ball.Activate();
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(&body.GetActor()->GetScene(), &GetPhysicsScene());
    EXPECT_EQ(body.GetVelocity(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.GetActor()->GetShapeCount(), 1u);
}

TEST_F(RigidbodyTest, AMovedTransformTeleportsTheBodyAndSkipsItsInterpolation)
{
    Tamso::GameObject& ball = MakeGameObject("Ball");
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    TransformOf(ball).SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(body.GetPosition(), Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(body.GetInterpolationNode(), nullptr);

    body.SetInterpolation(kInterpolate);
    ASSERT_NE(body.GetInterpolationNode(), nullptr);
    // Cleared by hand so that the 1 seen below can only come from the transform change.
    body.GetInterpolationNode()->skipThisStep = 0;
    TransformOf(ball).SetPosition(Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(body.GetInterpolationNode()->skipThisStep, 1);
    EXPECT_EQ(body.GetPosition(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(body.GetPoseFromTransform(), 0);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformTakesItAsTarget)
{
    Tamso::GameObject& paddle = MakeGameObject("Paddle");
    Rigidbody& body = AddComponent<Rigidbody>(paddle);
    body.SetIsKinematic(true);
    TransformOf(paddle).SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    // Set only for kinematic bodies moved through their transform; the dynamic ball above stays at
    // 0.
    EXPECT_EQ(body.GetPoseFromTransform(), 1);
    EXPECT_EQ(body.GetPosition(), Vector3f(0.0f, 2.0f, 0.0f));
    body.MovePosition(Vector3f(1.0f, 2.0f, 0.0f));
    // An explicit move replaces the target taken from the transform. The new position is read only
    // after the step.
    EXPECT_EQ(body.GetPoseFromTransform(), 0);
    Step(0.02f);
    EXPECT_FLOAT_EQ(body.GetPosition().x, 1.0f);
}

TEST_F(RigidbodyTest, ChangingTheCollisionDetectionModeRebuildsTheShapesWithSkeletons)
{
    Tamso::GameObject& ball = MakeGameObject("Ball");
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    SphereCollider& sphere = AddComponent<SphereCollider>(ball);
    const PhysicsKit::Shape* before = sphere.GetShape();
    EXPECT_EQ(before->GetCCDSkeleton(), nullptr);
    body.SetCollisionDetectionMode(kCollisionDetectionDiscrete);
    // Setting the mode it already has keeps the same shape object. The pointer is not used past
    // this point, since the next mode change replaces the shape.
    EXPECT_EQ(sphere.GetShape(), before);
    body.SetCollisionDetectionMode(kCollisionDetectionContinuousDynamic);
    ASSERT_NE(sphere.GetShape()->GetCCDSkeleton(), nullptr);
    EXPECT_TRUE(sphere.GetShape()->GetFlag(PhysicsKit::kShapeFlagDynamicContinuous));
    const uint32_t skeletons = GetPhysicsSDK()->GetCCDSkeletonCount();
    body.SetCollisionDetectionMode(kCollisionDetectionDiscrete);
    EXPECT_EQ(sphere.GetShape()->GetCCDSkeleton(), nullptr);
    // Leaving continuous mode must also release the skeleton in the SDK, not just detach it from
    // the shape.
    EXPECT_EQ(GetPhysicsSDK()->GetCCDSkeletonCount(), skeletons - 1);
}

TEST_F(RigidbodyTest, TheActorsContactGroupFollowsTheGameObjectsMessages)
{
    Rigidbody& body = MakeFreeBody();
    body.MessageMaskChanged(0x2);
    EXPECT_EQ(body.GetActor()->GetGroup(), 1);
    body.MessageMaskChanged(0x3);
    EXPECT_EQ(body.GetActor()->GetGroup(), 2);
    // An empty mask brings the group from 2 back to 0, so the group is worked out anew from each
    // mask and not merely raised.
    body.MessageMaskChanged(0);
    EXPECT_EQ(body.GetActor()->GetGroup(), 0);
}
