/*
 * Checks six-degree, hinge and distance joints by creating them on balls, stepping the scene and
 * comparing poses, speeds and angles with hand-worked values. Descriptions start from a hinge or a
 * full weld to the world, and a test then loosens or drives single axes. Breaking is observed
 * through a recorder installed on the scene, whose return value decides whether a broken joint is
 * released. That recorder is local to its test, so it has to be taken off the scene before the
 * test returns.
 */
#include "KitFixture.h"

#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PhysicsJoint.h"

using namespace PhysicsKit;

namespace
{
constexpr float kStep = 0.02f;
constexpr float kPi = 3.1415927f;

class BreakRecorder : public UserNotify
{
public:
    bool OnJointBreak(float impulse, Joint& joint) override
    {
        // The userData is copied here because a true return lets the scene release the joint,
        // after which the stored pointer must not be followed.
        breaks.push_back({impulse, &joint, joint.userData});
        return release;
    }
    struct Break
    {
        float impulse;
        Joint* joint;
        void* userData;
    };
    std::vector<Break> breaks;
    bool release = true;
};

class KitJoint : public KitFixture
{
protected:
    // A ball of mass 1 and radius 0.5 without gravity.
    Actor& MakeFloatingBall(const Vector3f& position)
    {
        Actor& ball = MakeBall(position, 0.5f, 1.0f);
        ball.RaiseBodyFlag(kBodyFlagDisableGravity);
        // Without damping, any change in spin comes from the joint under test.
        ball.SetAngularDamping(0.0f);
        return ball;
    }
    // A hinge of the actor about world z through its centre, to the world.
    RevoluteJointDesc HingeToWorld(Actor& actor)
    {
        // Only actor[0] is set, so side 1 is the world and its axis, normal and anchor are in
        // world coordinates. They match the actor's own axes as long as the actor is not rotated.
        RevoluteJointDesc desc;
        desc.actor[0] = &actor;
        desc.localAxis[0] = desc.localAxis[1] = Vector3f(0.0f, 0.0f, 1.0f);
        desc.localNormal[0] = desc.localNormal[1] = Vector3f(1.0f, 0.0f, 0.0f);
        desc.localAnchor[1] = actor.GetGlobalPosition();
        return desc;
    }
    // Locks all six axes at the actor's present position, with side 1 left as the world. Tests
    // that add a second actor must replace localAnchor[1], which then counts in that actor's
    // frame.
    static D6JointDesc Welded(Actor& actor)
    {
        D6JointDesc desc;
        desc.actor[0] = &actor;
        desc.localAxis[0] = desc.localAxis[1] = Vector3f(1.0f, 0.0f, 0.0f);
        desc.localNormal[0] = desc.localNormal[1] = Vector3f(0.0f, 1.0f, 0.0f);
        desc.localAnchor[1] = actor.GetGlobalPosition();
        desc.xMotion = desc.yMotion = desc.zMotion = kMotionLocked;
        desc.twistMotion = desc.swing1Motion = desc.swing2Motion = kMotionLocked;
        return desc;
    }
};
}

TEST_F(KitJoint, ALockedSixDegreeJointHoldsABodyAgainstGravity)
{
    Actor& ball = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    Joint* joint = m_Scene->CreateJoint(Welded(ball));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetType(), JointType::kD6);
    EXPECT_EQ(joint->GetState(), kJointSimulating);
    EXPECT_EQ(m_Scene->GetJointCount(), 1u);
    Step(kStep, 100);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 5.0f, 0.01f);
    EXPECT_NEAR(ball.GetGlobalPosition().x, 0.0f, 0.01f);
    m_Scene->ReleaseJoint(*joint);
    EXPECT_EQ(m_Scene->GetJointCount(), 0u);
    // In 0.4 seconds a released ball falls about 0.5 * 9.81 * 0.16 = 0.78, to roughly 4.2.
    Step(kStep, 20);
    EXPECT_LT(ball.GetGlobalPosition().y, 4.5f);
}

TEST_F(KitJoint, AFreeSixDegreeJointConstrainsNothing)
{
    Actor& ball = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    // The motions are left at their defaults, which is what this test relies on to be free.
    D6JointDesc desc;
    desc.actor[0] = &ball;
    desc.localAnchor[1] = ball.GetGlobalPosition();
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    Step(kStep, 50);
    // Free fall for one second: about 4.9 units.
    EXPECT_NEAR(ball.GetGlobalPosition().y, 5.0f - 4.9f, 0.15f);
}

TEST_F(KitJoint, AHingeMotorTurnsTheBodyAtItsTargetAboutTheAxis)
{
    Actor& wheel = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
    RevoluteJointDesc desc = HingeToWorld(wheel);
    desc.motor.velTarget = kPi / 2.0f;
    desc.motor.maxForce = 100.0f;
    desc.flags = kRevoluteMotorEnabled;
    // CreateJoint returns the base type; the cast relies on the kind of description choosing the
    // kind of joint.
    RevoluteJoint& hinge = static_cast<RevoluteJoint&>(*m_Scene->CreateJoint(desc));
    Step(kStep, 25);
    EXPECT_NEAR(hinge.GetVelocity(), kPi / 2.0f, 0.01f);
    EXPECT_NEAR(wheel.GetAngularVelocity().z, kPi / 2.0f, 0.01f);
    EXPECT_NEAR(wheel.GetAngularVelocity().x, 0.0f, 1e-3f);
    // Half a second at pi / 2 radians per second gives about 0.79 radians, less a little for the
    // start.
    EXPECT_GT(hinge.GetAngle(), 0.5f);
    EXPECT_NEAR(wheel.GetGlobalPosition().y, 1.0f, 1e-3f);
}

TEST_F(KitJoint, AHingeStopsAtItsLimits)
{
    Actor& door = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
    RevoluteJointDesc desc = HingeToWorld(door);
    desc.motor.velTarget = 3.0f;
    desc.motor.maxForce = 10.0f;
    desc.limit.low.value = -0.5f;
    desc.limit.high.value = 0.5f;
    desc.flags = kRevoluteMotorEnabled | kRevoluteLimitEnabled;
    RevoluteJoint& hinge = static_cast<RevoluteJoint&>(*m_Scene->CreateJoint(desc));
    // One second at 3 radians per second would reach about 3 radians, so an angle of 0.5 shows
    // that the limit is holding.
    Step(kStep, 50);
    EXPECT_NEAR(hinge.GetAngle(), 0.5f, 0.03f);
    // Without the limit bit the motor turns it on.
    hinge.SetFlags(kRevoluteMotorEnabled);
    // Another half second adds up to 1.5 radians to the 0.5 already reached.
    Step(kStep, 25);
    EXPECT_GT(hinge.GetAngle(), 1.5f);
}

TEST_F(KitJoint, AFreeSpinningMotorNeverBrakes)
{
    for (const bool freeSpin : {false, true})
    {
        SCOPED_TRACE(freeSpin);
        Actor& wheel = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
        // Raises the cap on spin so that it cannot clip the starting speed of 10.
        wheel.SetMaxAngularVelocity(100.0f);
        wheel.SetAngularVelocity(Vector3f(0.0f, 0.0f, 10.0f));
        RevoluteJointDesc desc = HingeToWorld(wheel);
        desc.motor.velTarget = 1.0f;
        desc.motor.maxForce = 100.0f;
        desc.motor.freeSpin = freeSpin;
        desc.flags = kRevoluteMotorEnabled;
        RevoluteJoint& hinge = static_cast<RevoluteJoint&>(*m_Scene->CreateJoint(desc));
        Step(kStep, 10);
        // The wheel starts faster than the motor's target of 1. An ordinary motor slows it to 1,
        // while a free-spinning one leaves it at 10.
        if (freeSpin)
            EXPECT_NEAR(hinge.GetVelocity(), 10.0f, 0.05f);
        else
            EXPECT_NEAR(hinge.GetVelocity(), 1.0f, 0.05f);
        // The joint goes first, since releasing its actor would break it and leave it in the scene
        // for the next round.
        m_Scene->ReleaseJoint(hinge);
        m_Scene->ReleaseActor(wheel);
    }
}

TEST_F(KitJoint, AHingeSpringPullsTowardsItsTargetAngle)
{
    Actor& door = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
    door.SetAngularDamping(0.0f);
    RevoluteJointDesc desc = HingeToWorld(door);
    desc.spring.spring = 20.0f;
    desc.spring.damper = 5.0f;
    desc.spring.targetValue = 1.0f;
    desc.flags = kRevoluteSpringEnabled;
    RevoluteJoint& hinge = static_cast<RevoluteJoint&>(*m_Scene->CreateJoint(desc));
    // With a damper of 5 against a spring of 20 the angle closes in with a time constant of
    // roughly 5 / 20 = 0.25 seconds, so five seconds are ample to settle.
    Step(kStep, 250);
    EXPECT_NEAR(hinge.GetAngle(), 1.0f, 0.05f);
}

TEST_F(KitJoint, ADistanceJointKeepsItsRange)
{
    // A ball hung from a world point 1 unit above it, with a range of 0 to 1.5.
    Actor& ball = MakeBall(Vector3f(0.0f, 4.0f, 0.0f), 0.25f);
    DistanceJointDesc desc;
    desc.actor[0] = &ball;
    desc.localAnchor[1] = Vector3f(0.0f, 5.0f, 0.0f);
    desc.maxDistance = 1.5f;
    desc.flags = kDistanceMaxEnabled | kDistanceMinEnabled;
    DistanceJoint& rope = static_cast<DistanceJoint&>(*m_Scene->CreateJoint(desc));
    Step(kStep, 100);
    // The ball starts 1 unit below the anchor, falls until the range is used up at 1.5 and hangs
    // at 5 - 1.5 = 3.5.
    EXPECT_NEAR(rope.GetDistance(), 1.5f, 0.02f);
    EXPECT_NEAR(ball.GetGlobalPosition().y, 3.5f, 0.02f);

    // A minimum above the distance pushes it out.
    desc.minDistance = desc.maxDistance = 2.0f;
    // Changes the live joint in place. With both ends of the range at 2 it acts as a rod, so the
    // hanging ball is pushed down from 1.5 to 2.
    rope.LoadFromDesc(desc);
    Step(kStep, 50);
    EXPECT_NEAR(rope.GetDistance(), 2.0f, 0.02f);
}

TEST_F(KitJoint, ADistanceSpringLetsTheRangeGiveWayAndPullsBack)
{
    Actor& ball = MakeFloatingBall(Vector3f(0.0f, 0.0f, 0.0f));
    // The ball starts on the world anchor and flies outward. Without damping its energy, 0.5 * 9 =
    // 4.5, would stretch a spring of 20 by about 0.67 past the 0.5 limit, to some 1.17; damping
    // shortens that.
    ball.SetLinearVelocity(Vector3f(3.0f, 0.0f, 0.0f));
    DistanceJointDesc desc;
    desc.actor[0] = &ball;
    desc.maxDistance = 0.5f;
    desc.spring.spring = 20.0f;
    desc.spring.damper = 2.0f;
    desc.flags = kDistanceMaxEnabled | kDistanceMinEnabled | kDistanceSpringEnabled;
    DistanceJoint& spring = static_cast<DistanceJoint&>(*m_Scene->CreateJoint(desc));
    float farthest = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        // Steps singly because the greatest distance occurs midway and would be missed at the end.
        Step(kStep);
        farthest = std::max(farthest, spring.GetDistance());
    }
    EXPECT_GT(farthest, 0.6f);
    EXPECT_LT(farthest, 2.0f);
    EXPECT_LT(spring.GetDistance(), 0.55f);
}

TEST_F(KitJoint, AJointPastItsBreakForceIsReportedAndReleased)
{
    BreakRecorder recorder;
    m_Scene->SetUserNotify(&recorder);
    Actor& ball = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    D6JointDesc desc = Welded(ball);
    int tag = 0;
    desc.userData = &tag;
    // Twice the ball's weight of about 9.81, so the joint holds until SetBreakable lowers the
    // limit to 5.
    desc.maxForce = 20.0f;
    Joint* joint = m_Scene->CreateJoint(desc);
    Step(kStep, 10);
    EXPECT_TRUE(recorder.breaks.empty());

    joint->SetBreakable(5.0f, FLT_MAX);
    Step(kStep);
    // The recorded value is a force, despite the parameter's name: the impulse over one step of
    // 0.02 would be only about 0.2.
    ASSERT_EQ(recorder.breaks.size(), 1u);
    // Gravity on a body of mass 1.
    EXPECT_NEAR(recorder.breaks[0].impulse, 9.81f, 0.5f);
    EXPECT_EQ(recorder.breaks[0].userData, &tag);
    EXPECT_EQ(m_Scene->GetJointCount(), 0u);
    Step(kStep, 20);
    EXPECT_LT(ball.GetGlobalPosition().y, 4.5f);
    m_Scene->SetUserNotify(nullptr);
}

TEST_F(KitJoint, ATorqueBeyondTheMaximumBreaksTheJointAndABrokenJointStays)
{
    BreakRecorder recorder;
    // A false return keeps the broken joint in the scene, so the joint pointer stays usable for
    // the checks below.
    recorder.release = false;
    m_Scene->SetUserNotify(&recorder);
    // Held one unit beside its centre: gravity pulls with a torque of about 9.81 about the anchor.
    Actor& ball = MakeBall(Vector3f(1.0f, 5.0f, 0.0f), 0.5f);
    D6JointDesc desc = Welded(ball);
    // One unit to the left of the ball's centre, which is the world point (0, 5, 0) given as the
    // other anchor, so the joint starts without error.
    desc.localAnchor[0] = Vector3f(-1.0f, 0.0f, 0.0f);
    desc.localAnchor[1] = Vector3f(0.0f, 5.0f, 0.0f);
    desc.maxTorque = 5.0f;
    Joint* joint = m_Scene->CreateJoint(desc);
    Step(kStep, 2);
    ASSERT_EQ(recorder.breaks.size(), 1u);
    // The torque that passed the maximum, on its way to about 9.81.
    EXPECT_GT(recorder.breaks[0].impulse, 5.0f);
    EXPECT_LT(recorder.breaks[0].impulse, 11.0f);
    EXPECT_EQ(m_Scene->GetJointCount(), 1u);
    EXPECT_EQ(joint->GetState(), kJointBroken);
    // Loading a description into a broken joint leaves it broken.
    static_cast<D6Joint&>(*joint).LoadFromDesc(Welded(ball));
    EXPECT_EQ(joint->GetState(), kJointBroken);
    m_Scene->ReleaseJoint(*joint);
    m_Scene->SetUserNotify(nullptr);
}

TEST_F(KitJoint, ReleasingAnActorBreaksItsJointsWithoutAReport)
{
    BreakRecorder recorder;
    m_Scene->SetUserNotify(&recorder);
    Actor& a = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    Actor& b = MakeBall(Vector3f(2.0f, 5.0f, 0.0f), 0.5f);
    D6JointDesc desc = Welded(a);
    desc.actor[1] = &b;
    // In b's frame this is the point 2 units to its left, exactly a's centre, so both anchors
    // coincide.
    desc.localAnchor[1] = Vector3f(-2.0f, 0.0f, 0.0f);
    Joint* joint = m_Scene->CreateJoint(desc);
    m_Scene->ReleaseActor(b);
    EXPECT_EQ(joint->GetState(), kJointBroken);
    Actor* actors[2];
    // The joint outlives the released actor but forgets it: that side reads as null and the other
    // still names a.
    joint->GetActors(&actors[0], &actors[1]);
    EXPECT_EQ(actors[0], &a);
    EXPECT_EQ(actors[1], nullptr);
    Step(kStep, 5);
    EXPECT_TRUE(recorder.breaks.empty());
    m_Scene->SetUserNotify(nullptr);
}

TEST_F(KitJoint, TwoBodiesWeldedTogetherFallAsOne)
{
    Actor& a = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    Actor& b = MakeBall(Vector3f(2.0f, 5.0f, 0.0f), 0.5f);
    D6JointDesc desc = Welded(a);
    desc.actor[1] = &b;
    desc.localAnchor[1] = Vector3f(-2.0f, 0.0f, 0.0f);
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    // Half a second of free fall is about 1.2 units, which brings both balls to roughly 3.8 while
    // their offset stays (2, 0).
    Step(kStep, 25);
    EXPECT_NEAR(b.GetGlobalPosition().x - a.GetGlobalPosition().x, 2.0f, 0.01f);
    EXPECT_NEAR(b.GetGlobalPosition().y - a.GetGlobalPosition().y, 0.0f, 0.01f);
    EXPECT_LT(a.GetGlobalPosition().y, 4.0f);
}

TEST_F(KitJoint, SixDegreeLimitsAndDrivesActOnTheirAxes)
{
    // The linear limit on x only, y and z locked: a push along x stops at the limit.
    Actor& slider = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
    D6JointDesc desc = Welded(slider);
    desc.xMotion = kMotionLimited;
    desc.linearLimit.value = 0.25f;
    D6Joint& joint = static_cast<D6Joint&>(*m_Scene->CreateJoint(desc));
    // The push also has a y part, which the locked axis must absorb. Along x, half a second at 2
    // would cover 1 unit without the limit at 0.25.
    slider.SetLinearVelocity(Vector3f(2.0f, 1.0f, 0.0f));
    Step(kStep, 25);
    EXPECT_NEAR(slider.GetGlobalPosition().x, 0.25f, 0.02f);
    EXPECT_NEAR(slider.GetGlobalPosition().y, 1.0f, 0.01f);

    // A twist drive by position turns the body to the target orientation about x.
    desc.xMotion = kMotionLocked;
    desc.twistMotion = kMotionFree;
    desc.twistDrive.driveType = kDrivePosition;
    desc.twistDrive.spring = 50.0f;
    desc.twistDrive.damping = 10.0f;
    joint.LoadFromDesc(desc);
    // Half angles of 0.25 give a target of 0.5 radians about x. The check undoes this with 2 *
    // atan2(x, w).
    joint.SetDriveOrientation(Quaternionf(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f)));
    Step(kStep, 200);
    const Quaternionf q = slider.GetGlobalOrientation();
    EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), 0.5f, 0.05f);
}

TEST_F(KitJoint, TwistLimitsAndLinearVelocityDrivesKeepTheirSides)
{
    // Twist from -0.2 to 0.7 radians, driven towards +1.5: it stops at 0.7.
    Actor& arm = MakeFloatingBall(Vector3f(0.0f, 1.0f, 0.0f));
    D6JointDesc desc = Welded(arm);
    desc.twistMotion = kMotionLimited;
    desc.twistLimit.low.value = -0.2f;
    desc.twistLimit.high.value = 0.7f;
    desc.twistDrive.driveType = kDriveVelocity;
    desc.twistDrive.forceLimit = 5.0f;
    desc.driveAngularVelocity = Vector3f(1.5f, 0.0f, 0.0f);
    D6Joint& joint = static_cast<D6Joint&>(*m_Scene->CreateJoint(desc));
    // In 1.2 seconds a drive at 1.5 could turn 1.8 radians, well past the upper limit of 0.7. The
    // way back to -0.2 is 0.9 radians, so the second run has time to reach the other limit too.
    Step(kStep, 60);
    Quaternionf q = arm.GetGlobalOrientation();
    EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), 0.7f, 0.05f);
    joint.SetDriveAngularVelocity(Vector3f(-1.5f, 0.0f, 0.0f));
    Step(kStep, 60);
    q = arm.GetGlobalOrientation();
    EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), -0.2f, 0.05f);

    // A free x with a velocity drive slides along +x at the target.
    desc.twistMotion = kMotionLocked;
    // Type 0 switches the twist drive off, so only the drive along x is left.
    desc.twistDrive.driveType = 0;
    desc.xMotion = kMotionFree;
    desc.xDrive.driveType = kDriveVelocity;
    desc.xDrive.forceLimit = 100.0f;
    desc.driveLinearVelocity = Vector3f(0.5f, 0.0f, 0.0f);
    joint.LoadFromDesc(desc);
    Step(kStep, 20);
    EXPECT_NEAR(arm.GetLinearVelocity().x, 0.5f, 0.01f);
}

TEST_F(KitJoint, InvalidDescriptionsAreRefused)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.5f);
    D6JointDesc noBody;
    // A static actor joined to the world gives the joint no body to move. The other two refusals
    // are an actor joined to itself and an axis of zero length.
    noBody.actor[0] = &floor;
    EXPECT_EQ(m_Scene->CreateJoint(noBody), nullptr);
    D6JointDesc same = Welded(ball);
    same.actor[1] = &ball;
    EXPECT_EQ(m_Scene->CreateJoint(same), nullptr);
    D6JointDesc noAxis = Welded(ball);
    noAxis.localAxis[0] = Vector3f(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_Scene->CreateJoint(noAxis), nullptr);
    // One message per refusal; the count also catches a refusal that reports twice.
    EXPECT_EQ(m_Output.errors.size(), 3u);
    EXPECT_EQ(m_Scene->GetJointCount(), 0u);
}
