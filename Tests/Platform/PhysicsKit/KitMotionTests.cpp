/*
 * Checks how bodies move under forces, timing rules, kinematic targets, damping, frozen axes and
 * sleep, and how mass data is set, derived and saved. Most tests start from a body without shapes
 * or gravity, so the expected speeds and positions follow from simple arithmetic; those about
 * contact add a floor or a second box. Calls on an actor either change it at once or are held
 * until the next step, and several tests read the state both before and after stepping to tell the
 * two apart. Refused calls are counted through the errors the fixture's output collects.
 */
#include "KitFixture.h"

#include <cmath>

using namespace PhysicsKit;

namespace
{
class KitMotion : public KitFixture
{
protected:
    // A body of mass 2 without gravity, no shapes.
    Actor& MakeFreeBody()
    {
        BodyDesc body;
        body.mass = 2.0f;
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        body.flags = kBodyFlagDisableGravity;
        // Without damping, an angular speed stays as set across a step, which the speed limit test
        // relies on.
        body.angularDamping = 0.0f;
        ActorDesc desc;
        desc.body = &body;
        return *m_Scene->CreateActor(desc);
    }
};

// The speeds along x expected right after AddForce and after the following step. Force gives 2 / 2
// x 0.02 = 0.02 and acceleration 2 x 0.02 = 0.04, while an impulse gives 2 / 2 = 1 and a velocity
// change 2, whatever the step length. The smooth modes reach the same speeds as their plain forms,
// but only once the scene steps.
struct ForceModeCase
{
    ForceMode mode;
    float atOnce;
    float afterStep;
};

// Mass 2, vector (2, 0, 0), step 0.02 s.
const ForceModeCase kForceModes[] = {
    {kForceModeForce, 0.0f, 0.02f},
    {kForceModeImpulse, 1.0f, 1.0f},
    {kForceModeVelocityChange, 2.0f, 2.0f},
    {kForceModeSmoothImpulse, 0.0f, 1.0f},
    {kForceModeSmoothVelocityChange, 0.0f, 2.0f},
    {kForceModeAcceleration, 0.0f, 0.04f},
};
}

TEST_F(KitMotion, ForceModesActAtOnceOrThroughTheNextStep)
{
    for (const ForceModeCase& c : kForceModes)
    {
        SCOPED_TRACE(c.mode);
        Actor& body = MakeFreeBody();
        body.AddForce(Vector3f(2.0f, 0.0f, 0.0f), c.mode);
        EXPECT_NEAR(body.GetLinearVelocity().x, c.atOnce, 1e-5f);
        Step(0.02f);
        EXPECT_NEAR(body.GetLinearVelocity().x, c.afterStep, 1e-5f);
        // A second step must add nothing: what was stored for the first one is used up by it.
        Step(0.02f);
        EXPECT_NEAR(body.GetLinearVelocity().x, c.afterStep, 1e-5f);
        m_Scene->ReleaseActor(body);
    }
}

TEST_F(KitMotion, VariableTimingTakesExactlyTheGivenTime)
{
    Actor& body = MakeFreeBody();
    body.SetLinearVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_FLOAT_EQ(body.GetGlobalPosition().x, 0.02f);
    // A step longer than the last is taken whole: 0.02 + 0.035 = 0.055 at speed 1.
    Step(0.035f);
    EXPECT_FLOAT_EQ(body.GetGlobalPosition().x, 0.055f);
}

TEST_F(KitMotion, FixedTimingStepsByTheMaximumTimestepAndCarriesTheRest)
{
    m_Scene->SetTiming(1.0f / 60.0f, 8, kTimeStepFixed);
    Actor& body = MakeFreeBody();
    body.SetLinearVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // 0.01 is less than 1/60, so no step runs and the time is carried over. The next call brings
    // it to 0.02, enough for one step of about 0.0167, and the rest of about 0.0033 waits.
    Step(0.01f);
    EXPECT_EQ(body.GetGlobalPosition().x, 0.0f);
    Step(0.01f);
    EXPECT_FLOAT_EQ(body.GetGlobalPosition().x, 1.0f / 60.0f);
}

TEST_F(KitMotion, KinematicActorsIgnoreForcesAndReachTheirTargetPushing)
{
    BoxShapeDesc box;
    box.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
    BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    body.flags = kBodyFlagKinematic | kBodyFlagDisableGravity;
    ActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&box);
    Actor& pusher = *m_Scene->CreateActor(desc);

    // The actor description still points to this body description, so clearing the kinematic flag
    // here makes the second box an ordinary body.
    body.flags = kBodyFlagDisableGravity;
    // Two half extents of 0.5 reach 1.0, so at 0.99 the boxes already overlap slightly and the
    // push acts within the first step.
    desc.globalPose.position = Vector3f(0.99f, 0.0f, 0.0f);
    Actor& pushed = *m_Scene->CreateActor(desc);

    pusher.AddForce(Vector3f(100.0f, 0.0f, 0.0f), kForceModeImpulse);
    EXPECT_EQ(m_Output.errors.size(), 1u);
    EXPECT_EQ(pusher.GetLinearVelocity(), Vector3f(0.0f, 0.0f, 0.0f));

    Pose target;
    target.position = Vector3f(0.5f, 0.0f, 0.0f);
    // The call only stores the target; the pose changes in the next step.
    pusher.MoveGlobalPose(target);
    EXPECT_EQ(pusher.GetGlobalPosition().x, 0.0f);
    Step(0.02f);
    EXPECT_FLOAT_EQ(pusher.GetGlobalPosition().x, 0.5f);
    // The pusher covers 0.5 in 0.02 s, a speed of 25, and passes some of it on through the
    // contact.
    EXPECT_GT(pushed.GetLinearVelocity().x, 1.0f);
    // The target is used up once reached. Without a new one the actor stands still and its speed
    // returns to zero.
    Step(0.02f);
    EXPECT_FLOAT_EQ(pusher.GetGlobalPosition().x, 0.5f);
    EXPECT_EQ(pusher.GetLinearVelocity(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(KitMotion, ABallDroppedOnABoxComesToRestOnItAndSleeps)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    // The skin of 0.01 is below the 0.02 allowed for the resting height, while the default of
    // 0.025 is above it.
    m_SDK->SetParameter(kParameterSkinWidth, 0.01f);
    Actor& ball = MakeBall(Vector3f(0.0f, 3.0f, 0.0f), 0.5f);
    int steps = 0;
    // The cap of 500 steps, or 10 s, makes a ball that never falls asleep fail the test instead of
    // hanging it.
    while (!ball.IsSleeping() && steps < 500)
    {
        Step(0.02f);
        ++steps;
    }
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_NEAR(ball.GetGlobalPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(ball.GetLinearVelocity(), Vector3f(0.0f, 0.0f, 0.0f));

    ball.WakeUp(0.4f);
    EXPECT_FALSE(ball.IsSleeping());
    // At rest it sleeps again once its counter has run out.
    Step(0.02f, 10);
    // A counter of 0.4 lasts 20 steps of 0.02. After 10 the ball is still awake, and after 25 it
    // has run out.
    EXPECT_FALSE(ball.IsSleeping());
    Step(0.02f, 15);
    EXPECT_TRUE(ball.IsSleeping());
}

TEST_F(KitMotion, ABodySavedToADescriptionKeepsItsStateInAnotherScene)
{
    Actor& body = MakeFreeBody();
    body.SetLinearVelocity(Vector3f(0.0f, 3.0f, 0.0f));
    body.SetCMassOffsetLocalPosition(Vector3f(0.0f, 0.25f, 0.0f));
    body.RaiseBodyFlag(kBodyFlagFrozenRotationX);
    BodyDesc saved;
    ASSERT_TRUE(body.SaveBodyToDesc(saved));
    Scene& other = *m_SDK->CreateScene(SceneDesc());
    ActorDesc desc;
    desc.body = &saved;
    Actor& moved = *other.CreateActor(desc);
    EXPECT_EQ(moved.GetLinearVelocity(), Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(moved.GetMass(), 2.0f);
    EXPECT_EQ(moved.GetCMassLocalPosition(), Vector3f(0.0f, 0.25f, 0.0f));
    EXPECT_TRUE(moved.ReadBodyFlag(kBodyFlagFrozenRotationX | kBodyFlagDisableGravity));
    // The pose belongs to the actor description, not to the saved body, so the new actor stands at
    // the default origin. The centre of mass offset does not shift it.
    EXPECT_EQ(moved.GetGlobalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // Actor 1 is the static box, created after the body. It has no body state to save.
    EXPECT_FALSE(m_Scene->GetActors()[1]->SaveBodyToDesc(saved));
}

TEST_F(KitMotion, MovingTheCentreOfMassKeepsTheActorsPose)
{
    Actor& body = MakeFreeBody();
    Pose pose;
    pose.position = Vector3f(1.0f, 2.0f, 3.0f);
    pose.rotation = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f);
    body.SetGlobalPose(pose);
    // The pose is set first, so the new offset has to move the mass point and leave the actor in
    // place. A quarter turn about y takes local +x to -z, hence z = 3 - 1 = 2.
    body.SetCMassOffsetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(CompareApproximately(body.GetGlobalPosition(), pose.position, 1e-10f));
    // The centre of mass lies one unit along the actor's turned x axis.
    EXPECT_TRUE(CompareApproximately(body.GetCMassGlobalPosition(), Vector3f(1.0f, 2.0f, 2.0f), 1e-10f));
}

TEST_F(KitMotion, MassFromShapesUsesTheSolidShapesOnly)
{
    BoxShapeDesc left;
    left.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
    left.localPose.position = Vector3f(-1.0f, 0.0f, 0.0f);
    BoxShapeDesc right = left;
    right.localPose.position = Vector3f(1.0f, 0.0f, 0.0f);
    BoxShapeDesc trigger = left;
    // If the trigger counted, the centre of mass would move to (-1 + 1 + 5) / 3, about 1.67,
    // instead of staying at 0.
    trigger.localPose.position = Vector3f(5.0f, 0.0f, 0.0f);
    trigger.flags = kShapeFlagTrigger;
    BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    ActorDesc desc;
    desc.body = &body;
    desc.shapes = {&left, &right, &trigger};
    Actor& actor = *m_Scene->CreateActor(desc);

    // A density of zero means the second argument is the total mass, shared out by volume: 2 for
    // each cube.
    ASSERT_TRUE(actor.UpdateMassFromShapes(0.0f, 4.0f));
    EXPECT_FLOAT_EQ(actor.GetMass(), 4.0f);
    EXPECT_TRUE(CompareApproximately(actor.GetCMassLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f), 1e-10f));
    // Two unit cubes of mass 2 one unit either side: 2 x (2/6 + 2) across x, 2 x 2/6 along it.
    Vector3f inertia = actor.GetMassSpaceInertiaTensor();
    const Vector3f axis = RotateVectorByQuat(actor.GetCMassLocalOrientation(), Vector3f(1.0f, 0.0f, 0.0f));
    const float along = std::fabs(axis.x) > 0.99f ? inertia.x : (std::fabs(axis.y) > 0.99f ? inertia.y : inertia.z);
    EXPECT_NEAR(along, 4.0f / 6.0f, 1e-4f);
    // The sum does not depend on the order of the principal axes: 0.667 + 2 x 4.667 = 10.
    EXPECT_NEAR(inertia.x + inertia.y + inertia.z, 4.0f / 6.0f + 2.0f * (4.0f / 6.0f + 4.0f), 1e-3f);

    // Here the density decides: two solid cubes of volume 1 at density 2 weigh 4. Counting the
    // trigger would give 6.
    ASSERT_TRUE(actor.UpdateMassFromShapes(2.0f, 0.0f));
    EXPECT_FLOAT_EQ(actor.GetMass(), 4.0f);
}

TEST_F(KitMotion, FrozenAxesKeepTheirPositionAndRotation)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 2.0f, 0.0f), 0.5f);
    ball.RaiseBodyFlag(kBodyFlagFrozenPositionY | kBodyFlagFrozenRotationZ);
    ball.AddForce(Vector3f(1.0f, 5.0f, 0.0f), kForceModeVelocityChange);
    ball.AddTorque(Vector3f(0.0f, 0.0f, 3.0f), kForceModeVelocityChange);
    Step(0.02f, 10);
    EXPECT_FLOAT_EQ(ball.GetGlobalPosition().y, 2.0f);
    // The x axis stays free: speed 1 over 10 steps moves the ball about 0.2. Along y neither
    // gravity nor the added speed of 5 has any effect.
    EXPECT_GT(ball.GetGlobalPosition().x, 0.1f);
    EXPECT_EQ(ball.GetAngularVelocity().z, 0.0f);
}

TEST_F(KitMotion, AngularSpeedIsLimited)
{
    Actor& body = MakeFreeBody();
    body.AddTorque(Vector3f(0.0f, 100.0f, 0.0f), kForceModeVelocityChange);
    // The change of 100 is cut to the default limit of 7 at once, before any step.
    EXPECT_FLOAT_EQ(body.GetAngularVelocity().y, 7.0f);
    body.SetMaxAngularVelocity(50.0f);
    // 7 + 100 exceeds the new limit as well, so the speed ends at exactly 50.
    body.AddTorque(Vector3f(0.0f, 100.0f, 0.0f), kForceModeVelocityChange);
    Step(0.02f);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity().y, 50.0f);
}

TEST_F(KitMotion, DampingSlowsByItsRatePerSecond)
{
    Actor& body = MakeFreeBody();
    body.SetLinearDamping(10.0f);
    body.SetLinearVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    Step(0.02f);
    // A step scales the speed by 1 - damping x time, here 1 - 10 x 0.02 = 0.8. At damping 100 the
    // factor would be -1; it stops at zero, so damping never reverses the motion.
    EXPECT_FLOAT_EQ(body.GetLinearVelocity().x, 0.8f);
    body.SetLinearDamping(100.0f);
    Step(0.02f);
    EXPECT_EQ(body.GetLinearVelocity().x, 0.0f);
}

TEST_F(KitMotion, StaticActorsRefuseBodyOperations)
{
    Actor& box = MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    box.SetMass(3.0f);
    box.AddForce(Vector3f(1.0f, 0.0f, 0.0f), kForceModeForce);
    EXPECT_FALSE(box.IsSleeping());
    // Setting the mass, adding a force and asking for sleep report one error each. IsDynamic may
    // be asked of any actor.
    EXPECT_EQ(m_Output.errors.size(), 3u);
    EXPECT_FALSE(box.IsDynamic());
}
