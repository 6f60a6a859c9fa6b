/*
 * Checks that the joint components build, update and drop their Box2D joints correctly. A
 * component sits on the object of its own body and connects to a second body, or to the ground
 * body when none is set. Some setters change the live b2Joint and others replace it, so a joint
 * pointer must be fetched again after the latter. Several tests step the world to see the joint
 * act on moving bodies, while others compare the values the component stores with those Box2D was
 * given, which may be clamped, sorted or converted to radians.
 */
#include "Physics2DFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "LogCapture.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class Joint2DTest : public Physics2DFixture
{
protected:
    // The small circle keeps bodies that start two or more units apart from touching each other.
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position)
    {
        Tamso::GameObject& object = MakeGameObject(name, position);
        Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
        AddComponent<CircleCollider2D>(object).SetRadius(0.1f);
        return rigidbody;
    }
    // Measures between the body origins, which is the joint's length only while both anchors are
    // at zero.
    static float Separation(const Rigidbody2D& a, const Rigidbody2D& b)
    {
        return b2Distance(a.GetBody()->GetPosition(), b.GetBody()->GetPosition());
    }
};

TEST_F(Joint2DTest, AJointConnectedToItsOwnBodyIsLoggedAndNotBuilt)
{
    Rigidbody2D& rigidbody = MakeBody("Self", Vector3f(0.0f, 0.0f, 0.0f));
    // Capturing starts before the joint exists, so a message logged at any point of its set-up is
    // caught.
    LogCapture capture;
    DistanceJoint2D& joint = AddComponent<DistanceJoint2D>(*rigidbody.GetGameObject());
    joint.SetConnectedBody(&rigidbody);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    EXPECT_NE(capture.Text().find("Cannot create 2D joint on 'Self' as it connects to itself.\n"), std::string::npos);
}

TEST_F(Joint2DTest, ADistanceJointLetsTheBodiesCloserButNotFarther)
{
    Rigidbody2D& anchor = MakeBody("Anchor", Vector3f(0.0f, 0.0f, 0.0f));
    // A kinematic body is not moved by the joint, so any change in separation comes from the ball.
    anchor.SetIsKinematic(true);
    Rigidbody2D& ball = MakeBody("Ball", Vector3f(2.0f, 0.0f, 0.0f));
    ball.SetGravityScale(0.0f);
    DistanceJoint2D& joint = AddComponent<DistanceJoint2D>(*ball.GetGameObject());
    joint.SetConnectedBody(&anchor);
    // For this joint the distance is an upper limit. The ball starts at 2, so the joint is slack
    // and lets it move inwards freely.
    joint.SetDistance(3.0f);
    ASSERT_TRUE(joint.GetJoint() != nullptr);
    ball.SetVelocity(Vector2f(-10.0f, 0.0f));
    FixedSteps(10);
    EXPECT_LT(Separation(anchor, ball), 1.5f);
    ball.SetVelocity(Vector2f(20.0f, 0.0f));
    FixedSteps(30);
    // The ball was sent outwards fast enough to pass 3 if nothing held it; the 0.01 leaves room
    // for the solver's error.
    EXPECT_LE(Separation(anchor, ball), 3.0f + 0.01f);
}

TEST_F(Joint2DTest, ASpringJointPullsTheBodiesBackToItsDistance)
{
    Rigidbody2D& anchor = MakeBody("Anchor", Vector3f(0.0f, 0.0f, 0.0f));
    anchor.SetIsKinematic(true);
    Rigidbody2D& ball = MakeBody("Ball", Vector3f(4.0f, 0.0f, 0.0f));
    ball.SetGravityScale(0.0f);
    SpringJoint2D& spring = AddComponent<SpringJoint2D>(*ball.GetGameObject());
    spring.SetConnectedBody(&anchor);
    spring.SetDistance(2.0f);
    // A damping ratio of 1 is critical damping, so the ball settles at 2 without swinging about
    // it, and 150 steps are enough to get there from 4.
    spring.SetDampingRatio(1.0f);
    spring.SetFrequency(2.0f);
    FixedSteps(150);
    EXPECT_NEAR(Separation(anchor, ball), 2.0f, 0.05f);
}

TEST_F(Joint2DTest, LiveSettersKeepTheJointWhileAnchorsBodiesAndCollisionRebuildIt)
{
    Rigidbody2D& anchor = MakeBody("Anchor", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& ball = MakeBody("Ball", Vector3f(2.0f, 0.0f, 0.0f));
    SpringJoint2D& spring = AddComponent<SpringJoint2D>(*ball.GetGameObject());
    spring.SetConnectedBody(&anchor);
    const b2Joint* joint = spring.GetJoint();
    ASSERT_TRUE(joint != nullptr);
    spring.SetDistance(0.0f);
    // A length of 0 is raised to the minimum of 0.005.
    EXPECT_FLOAT_EQ(spring.GetDistance(), 0.005f);
    spring.SetDampingRatio(2.0f);
    // The damping ratio is capped at 1.
    EXPECT_FLOAT_EQ(spring.GetDampingRatio(), 1.0f);
    spring.SetFrequency(3.0f);
    EXPECT_EQ(spring.GetJoint(), joint);
    spring.SetFrequency(0.0f);
    // Frequency 0 makes the spring a rigid rod: no stiffness, and equal minimum and maximum
    // lengths. The joint is fetched anew because this change need not keep the old one.
    const b2DistanceJoint& rod = *static_cast<const b2DistanceJoint*>(spring.GetJoint());
    EXPECT_EQ(rod.GetStiffness(), 0.0f);
    EXPECT_EQ(rod.GetMinLength(), rod.GetMaxLength());

    DistanceJoint2D& rope = AddComponent<DistanceJoint2D>(*ball.GetGameObject());
    rope.SetConnectedBody(&anchor);
    const b2Joint* ropeJoint = rope.GetJoint();
    rope.SetDistance(4.0f);
    EXPECT_EQ(rope.GetJoint(), ropeJoint);
    EXPECT_FLOAT_EQ(static_cast<const b2DistanceJoint*>(ropeJoint)->GetMaxLength(), 4.0f);

    // A rebuilt joint may reuse the freed memory: count the world's joints instead.
    const int joints = GetPhysics2DWorld()->GetJointCount();
    // This call and the two after it each replace the joint. An unchanged count at the end shows
    // that the old one was destroyed every time.
    rope.SetAnchor(Vector2f(0.5f, 0.0f));
    rope.SetCollideConnected(true);
    EXPECT_TRUE(rope.GetJoint()->GetCollideConnected());
    // An empty reference connects the joint to the ground body, which takes the place of body B.
    rope.SetConnectedBody(PPtr<Rigidbody2D>());
    EXPECT_EQ(rope.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), joints);
}

TEST_F(Joint2DTest, AnchorsAreScaledAndAGroundAnchorIsInWorldUnits)
{
    Tamso::GameObject& object = MakeGameObject("Scaled", Vector3f(0.0f, 0.0f, 0.0f));
    TransformOf(object).SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    AddComponent<Rigidbody2D>(object);
    DistanceJoint2D& joint = AddComponent<DistanceJoint2D>(object);
    joint.SetAnchor(Vector2f(1.0f, 1.0f));
    joint.SetConnectedAnchor(Vector2f(5.0f, 6.0f));
    const b2DistanceJoint& box2d = *static_cast<const b2DistanceJoint*>(joint.GetJoint());
    // Box2D bodies know nothing of scale, so the anchor is multiplied first: (1, 1) times (2, 3)
    // gives (2, 3). The ground side has no scale to apply and keeps (5, 6).
    EXPECT_EQ(box2d.GetLocalAnchorA(), b2Vec2(2.0f, 3.0f));
    EXPECT_EQ(box2d.GetLocalAnchorB(), b2Vec2(5.0f, 6.0f));
}

TEST_F(Joint2DTest, InactiveOrDisabledJointsHaveNoBox2DJointAndRemovingTheBodyDestroysIt)
{
    Rigidbody2D& rigidbody = MakeBody("Body", Vector3f(0.0f, 0.0f, 0.0f));
    DistanceJoint2D& joint = AddComponent<DistanceJoint2D>(*rigidbody.GetGameObject());
    ASSERT_TRUE(joint.GetJoint() != nullptr);
    joint.SetEnabled(false);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    // Enabled again first, so that the next check shows the effect of deactivating the object and
    // not of the earlier switch.
    joint.SetEnabled(true);
    rigidbody.GetGameObject()->Deactivate();
    EXPECT_EQ(joint.GetJoint(), nullptr);
    rigidbody.GetGameObject()->Activate();
    ASSERT_TRUE(joint.GetJoint() != nullptr);
    // Only the body component goes; the joint component lives on. Box2D frees a body's joints
    // together with the body, so the component must have let go of its pointer by then.
    Destroy(rigidbody);
    EXPECT_EQ(joint.GetJoint(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
}

TEST_F(Joint2DTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    SpringJoint2D& spring = MakeObject<SpringJoint2D>();
    ByteWriter bytes;
    bytes.Int(0).Int(0).Byte(1).Align().Bool(true).Align().Int(0).Int(0);
    // In order: anchor, connected anchor, distance, damping ratio and frequency. The bool before
    // them is the collide-connected flag.
    bytes.Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f).Float(2.5f).Float(0.5f).Float(4.0f);
    ReadObject(spring, bytes.Bytes());
    EXPECT_TRUE(spring.GetCollideConnected());
    EXPECT_EQ(spring.GetAnchor(), Vector2f(1.0f, 2.0f));
    EXPECT_EQ(spring.GetConnectedAnchor(), Vector2f(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(spring.GetDistance(), 2.5f);
    EXPECT_FLOAT_EQ(spring.GetDampingRatio(), 0.5f);
    EXPECT_FLOAT_EQ(spring.GetFrequency(), 4.0f);
    EXPECT_EQ(WriteObject(spring), bytes.Bytes());
}

TEST_F(Joint2DTest, HingeLimitsReachBox2DInOrderAndKeepTheScriptsOrder)
{
    Rigidbody2D& rigidbody = MakeBody("Door", Vector3f(0.0f, 0.0f, 0.0f));
    HingeJoint2D& hinge = AddComponent<HingeJoint2D>(*rigidbody.GetGameObject());
    JointAngleLimits2D limits;
    // The limits are given in reverse on purpose. The component hands them back as they were set,
    // while Box2D, which requires lower <= upper, gets them sorted and in radians: 30 *
    // 0.017453292 is about 0.5236.
    limits.lowerAngle = 30.0f;
    limits.upperAngle = -30.0f;
    hinge.SetLimits(limits);
    // Setting limits also switches their use on; SetMotor below does the same for the motor.
    EXPECT_TRUE(hinge.GetUseLimits());
    EXPECT_FLOAT_EQ(hinge.GetLimits().lowerAngle, 30.0f);
    const b2RevoluteJoint* joint = static_cast<const b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_NEAR(joint->GetLowerLimit(), -30.0f * 0.017453292f, 1e-6f);
    EXPECT_NEAR(joint->GetUpperLimit(), 30.0f * 0.017453292f, 1e-6f);
    // Building the joint takes another path than the live setter, so the sorting has to hold there
    // as well. The old pointer is not valid after this.
    hinge.Recreate();
    joint = static_cast<const b2RevoluteJoint*>(hinge.GetJoint());
    EXPECT_NEAR(joint->GetLowerLimit(), -30.0f * 0.017453292f, 1e-6f);

    limits.lowerAngle = -400.0f;
    limits.upperAngle = 400.0f;
    hinge.SetLimits(limits);
    // Each angle is clamped to just under a full turn, on either side.
    EXPECT_FLOAT_EQ(hinge.GetLimits().lowerAngle, -359.9999f);
    EXPECT_FLOAT_EQ(hinge.GetLimits().upperAngle, 359.9999f);
    JointMotor2D motor;
    motor.motorSpeed = 90.0f;
    hinge.SetMotor(motor);
    EXPECT_TRUE(hinge.GetUseMotor());
    EXPECT_FLOAT_EQ(static_cast<const b2RevoluteJoint*>(hinge.GetJoint())->GetMotorSpeed(), 90.0f * 0.017453292f);
}

TEST_F(Joint2DTest, AHingeKeepsItsAngleWhenItsAnchorMovesWhileTurned)
{
    Rigidbody2D& rigidbody = MakeBody("Door", Vector3f(0.0f, 0.0f, 0.0f));
    rigidbody.SetGravityScale(0.0f);
    HingeJoint2D& hinge = AddComponent<HingeJoint2D>(*rigidbody.GetGameObject());
    rigidbody.SetAngularVelocity(90.0f);
    FixedSteps(10);
    const float angle = static_cast<const b2RevoluteJoint*>(hinge.GetJoint())->GetJointAngle();
    // Guards against an empty test: had the door not turned, the comparison below would only
    // compare zero with zero. The sign depends on which body is A, hence the absolute value.
    ASSERT_GT(std::abs(angle), 0.1f);
    // A revolute joint measures its angle from a reference fixed when it is created. If setting
    // the anchor took the current pose as the new zero, the angle would read 0; the second call
    // shows that repeating it adds no error either.
    hinge.SetAnchor(Vector2f(0.0f, 0.0f));
    hinge.SetAnchor(Vector2f(0.0f, 0.0f));
    EXPECT_NEAR(static_cast<const b2RevoluteJoint*>(hinge.GetJoint())->GetJointAngle(), angle, 1e-5f);
}

TEST_F(Joint2DTest, ASliderAtNinetyDegreesMovesItsBodyAlongWorldX)
{
    Rigidbody2D& rigidbody = MakeBody("Slide", Vector3f(0.0f, 0.0f, 0.0f));
    SliderJoint2D& slider = AddComponent<SliderJoint2D>(*rigidbody.GetGameObject());
    slider.SetAngle(90.0f);
    rigidbody.SetVelocity(Vector2f(2.0f, 3.0f));
    FixedSteps(20);
    const b2Vec2 position = rigidbody.GetBody()->GetPosition();
    // At 90 degrees the free axis is world x, so the joint cancels both the y part of the velocity
    // and gravity, while the x part carries on.
    EXPECT_NEAR(position.y, 0.0f, 1e-3f);
    EXPECT_GT(std::abs(position.x), 0.1f);

    // Angles are clamped to the range 0 to 359.9999 and not wrapped: 360 does not become 0, and
    // -10 becomes 0, not 350.
    slider.SetAngle(360.0f);
    EXPECT_FLOAT_EQ(slider.GetAngle(), 359.9999f);
    slider.SetAngle(-10.0f);
    EXPECT_FLOAT_EQ(slider.GetAngle(), 0.0f);
    JointTranslationLimits2D limits;
    limits.lowerTranslation = -2e6f;
    limits.upperTranslation = 5.0f;
    slider.SetLimits(limits);
    // Translations are limited to a million units, so -2e6 is cut while the 5 is kept.
    EXPECT_FLOAT_EQ(slider.GetLimits().lowerTranslation, -1000000.0f);
    limits.lowerTranslation = 5.0f;
    limits.upperTranslation = -5.0f;
    slider.SetLimits(limits);
    const b2PrismaticJoint* joint = static_cast<const b2PrismaticJoint*>(slider.GetJoint());
    // As with the hinge, Box2D gets the reversed pair sorted, -5 to 5, while the component still
    // reports 5 as the lower value.
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), -5.0f);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), 5.0f);
    EXPECT_FLOAT_EQ(slider.GetLimits().lowerTranslation, 5.0f);
}
}
