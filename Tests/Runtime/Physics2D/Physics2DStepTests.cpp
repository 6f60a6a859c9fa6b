/*
 * Runs the 2D physics manager through fixed steps and frame updates and compares what it leaves in
 * the Box2D bodies, the transforms and the interpolation records. A fixed step simulates the world
 * and writes the poses back to the transforms; DynamicUpdate then interpolates or extrapolates
 * between steps, and ResetInterpolations restores the simulated pose. The tests tell a write by
 * the manager from a move by a script through poseSetExternally, which the body's transform
 * handler sets and the next step clears.
 */
#include "Physics2DFixture.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr float kQuarterTurn = 1.5707964f;

class Physics2DStepTest : public Physics2DFixture
{
protected:
    // The body goes on before the circle, so that the circle's fixture belongs to it and not to
    // the ground body.
    Rigidbody2D& MakeBall(const char* name, const Vector3f& position)
    {
        Tamso::GameObject& ball = MakeGameObject(name, position);
        Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(ball);
        AddComponent<CircleCollider2D>(ball);
        return rigidbody;
    }
    static Vector3f PositionOf(const Rigidbody2D& rigidbody)
    {
        return rigidbody.GetGameObject()->GetTransform()->GetPosition();
    }
    // One frame of 0.1 s after the fixed steps: five fixed steps' worth of elapsed time.
    void AdvanceFrameWithoutFixedSteps()
    {
        // The capture framerate sets the frame's length to 1/10 s whatever the clock says, so the
        // distances expected of extrapolation are exact.
        Time().SetCaptureFramerate(10);
        Time().Update();
    }
};

TEST_F(Physics2DStepTest, StartUpFillsTheTwoDimensionalHooks)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_TRUE(hooks.physics2DInterpolate != nullptr);
    EXPECT_TRUE(hooks.physics2DFixedUpdate != nullptr);
    EXPECT_TRUE(hooks.physics2DResetInterpolations != nullptr);
    // An assertion that ends the test, since the next lines dereference the pointer.
    ASSERT_TRUE(GetPhysics2DGroundBody() != nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetType(), b2_staticBody);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(Manager().GetColliderClassIDs().size(), 4u);
}

TEST_F(Physics2DStepTest, EachFixedStepIsOneWorldStepWithTheSettingsIterations)
{
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 0.0f));
    ball.SetVelocity(Vector2f(1.0f, 0.0f));
    ball.SetAngularVelocity(45.0f);

    // The same body in a world of its own, stepped as the manager should step.
    b2World reference(b2Vec2(0.0f, -9.81f));
    // Everything set here has to equal what the ball gets by default, because the results are
    // compared for exact equality. A change of the default angular drag, radius or gravity has to
    // be repeated here.
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(0.0f, 3.0f);
    definition.angularDamping = 0.05f;
    b2Body* body = reference.CreateBody(&definition);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    body->CreateFixture(&shape, 1.0f);
    // The rigid body's mass is 1, not the one that follows from the fixture's density, and the
    // inertia scales along with it. The circle of radius 0.5 and density 1 has mass 0.785 and
    // inertia 0.098; dividing by the mass gives 0.125 for mass 1.
    b2MassData mass;
    body->GetMassData(&mass);
    mass.I *= 1.0f / mass.mass;
    mass.mass = 1.0f;
    body->SetMassData(&mass);
    body->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    // Box2D takes radians: 45 degrees per second is 0.785.
    body->SetAngularVelocity(45.0f * 0.017453292f);
    // The two numbers are Box2D's velocity and position iterations. Other counts could end in
    // slightly different floats and break the exact comparison.
    for (int i = 0; i < 5; ++i)
        reference.Step(kFixedDelta, 8, 3);

    FixedSteps(5);
    // The same operations in the same order give the same bits, so no tolerance is needed for the
    // bodies. The transform went through a conversion and is compared with one.
    EXPECT_EQ(ball.GetBody()->GetPosition(), body->GetPosition());
    EXPECT_EQ(ball.GetBody()->GetAngle(), body->GetAngle());
    EXPECT_FLOAT_EQ(PositionOf(ball).x, body->GetPosition().x);
    EXPECT_FLOAT_EQ(PositionOf(ball).y, body->GetPosition().y);
}

TEST_F(Physics2DStepTest, TheWriteBackKeepsTheTransformsTurnsAboutXAndY)
{
    // Box2D knows neither the depth of 2 nor the turns about X and Y, so the write-back has to
    // take them from the transform and replace just x, y and the turn about Z.
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 2.0f));
    Transform& transform = TransformOf(*ball.GetGameObject());
    transform.SetRotation(EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.0f)));
    ball.SetAngularVelocity(90.0f);
    FixedSteps(3);
    const Vector3f euler = QuaternionToEuler(transform.GetRotation());
    EXPECT_NEAR(euler.x, 0.3f, 1e-4f);
    EXPECT_NEAR(euler.y, 0.2f, 1e-4f);
    // Compared with the body's own angle and not with 90 degrees times 0.06 s, since angular drag
    // takes a little off.
    EXPECT_NEAR(euler.z, ball.GetBody()->GetAngle(), 1e-4f);
    EXPECT_FLOAT_EQ(transform.GetPosition().z, 2.0f);
}

TEST_F(Physics2DStepTest, KinematicBodiesAreWrittenBackAndSleepingOnesAreNot)
{
    Rigidbody2D& lift = MakeBall("Lift", Vector3f(0.0f, 0.0f, 0.0f));
    // Kinematic comes before the velocity, because making a body kinematic stops it.
    lift.SetIsKinematic(true);
    lift.SetVelocity(Vector2f(0.0f, 1.0f));
    Rigidbody2D& sleeper = MakeBall("Sleeper", Vector3f(5.0f, 0.0f, 0.0f));
    sleeper.Sleep();
    // A transform moved silently away from its body shows whether the step writes it.
    TransformOf(*sleeper.GetGameObject()).SetPositionWithoutNotification(Vector3f(9.0f, 9.0f, 0.0f));
    FixedSteps(5);
    // Five steps of 0.02 s at 1 unit per second raise the lift by 0.1.
    EXPECT_NEAR(PositionOf(lift).y, 0.1f, 1e-5f);
    EXPECT_EQ(PositionOf(sleeper), Vector3f(9.0f, 9.0f, 0.0f));
}

TEST_F(Physics2DStepTest, WithNothingListeningToTransformsTheWriteBackStillMarksTheBodyAndItsChildrenChanged)
{
    // Here no class but the 2D ones takes "OnTransformChanged", and those are off while the
    // manager writes the poses back.
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 3.0f, 0.0f));
    Transform& transform = TransformOf(*ball.GetGameObject());
    Tamso::GameObject& child = MakeChild(*ball.GetGameObject(), "Child", Vector3f(1.0f, 0.0f, 0.0f));
    Transform& childTransform = TransformOf(child);
    Matrix4x4f before;
    // Asking for the matrix makes the child cache it; otherwise the later check for a dropped
    // cache would prove nothing.
    childTransform.GetLocalToWorldMatrix(before);
    // Creating and parenting the objects may have set these marks, so both are cleared right
    // before the step.
    transform.SetHasChanged(false);
    childTransform.SetHasChanged(false);
    FixedSteps(1);
    EXPECT_TRUE(transform.GetHasChanged());
    EXPECT_TRUE(childTransform.GetHasChanged());
    // Has to come before the matrix is read again below, which fills the cache anew.
    EXPECT_FALSE(childTransform.HasCachedWorldMatrix());
    EXPECT_LT(transform.GetPosition().y, 3.0f);
    Matrix4x4f after;
    childTransform.GetLocalToWorldMatrix(after);
    EXPECT_FLOAT_EQ(after.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(after.GetPosition().y, transform.GetPosition().y);
    EXPECT_LT(after.GetPosition().y, before.GetPosition().y);
}

TEST_F(Physics2DStepTest, AfterALongFrameInterpolationHoldsAndExtrapolationMovesOn)
{
    Rigidbody2D& interpolated = MakeBall("Interpolated", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& extrapolated = MakeBall("Extrapolated", Vector3f(5.0f, 0.0f, 0.0f));
    for (Rigidbody2D* rigidbody : {&interpolated, &extrapolated})
    {
        // Without gravity the velocity stays at 2 along x, so the expected positions are plain
        // products.
        rigidbody->SetGravityScale(0.0f);
        rigidbody->SetVelocity(Vector2f(2.0f, 0.0f));
    }
    interpolated.SetInterpolation(kRigidbody2DInterpolate);
    extrapolated.SetInterpolation(kRigidbody2DExtrapolate);
    FixedSteps(2);
    const Vector3f interpolatedAtStep = PositionOf(interpolated);
    const Vector3f extrapolatedAtStep = PositionOf(extrapolated);

    AdvanceFrameWithoutFixedSteps();
    Manager().DynamicUpdate();
    // The frame's 0.1 s is longer than a step of 0.02 s, so interpolation has reached the newest
    // simulated pose and has nothing further to move towards.
    EXPECT_EQ(PositionOf(interpolated), interpolatedAtStep);
    // Extrapolation goes on along the velocity: 2 units per second for 0.1 s is 0.2.
    EXPECT_NEAR(PositionOf(extrapolated).x, extrapolatedAtStep.x + 2.0f * 0.1f, 1e-4f);
}

TEST_F(Physics2DStepTest, ASleepingBodyIsNotInterpolated)
{
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetInterpolation(kRigidbody2DExtrapolate);
    ball.SetVelocity(Vector2f(3.0f, 0.0f));
    FixedSteps(1);
    // Awake, the ball would be extrapolated by 3 * 0.1 = 0.3 in the frame that follows.
    ball.Sleep();
    const Vector3f before = PositionOf(ball);
    AdvanceFrameWithoutFixedSteps();
    Manager().DynamicUpdate();
    EXPECT_EQ(PositionOf(ball), before);
}

TEST_F(Physics2DStepTest, AScriptsMoveTeleportsTheBodyAndHoldsUntilTheNextStep)
{
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetGravityScale(0.0f);
    ball.SetInterpolation(kRigidbody2DExtrapolate);
    ball.SetVelocity(Vector2f(1.0f, 0.0f));
    FixedSteps(1);
    // Put to sleep first, so that the check of IsAwake shows that the move itself wakes the body.
    ball.Sleep();
    TransformOf(*ball.GetGameObject()).SetPosition(Vector3f(7.0f, 1.0f, 0.0f));
    EXPECT_EQ(ball.GetBody()->GetPosition(), b2Vec2(7.0f, 1.0f));
    EXPECT_TRUE(ball.IsAwake());
    EXPECT_EQ(ball.GetInterpolationRecord()->poseSetExternally, 1);
    // Sleeping cleared the velocity. With it back, extrapolation would carry the ball to x = 7.1
    // if the mark of an outside move did not hold it.
    ball.SetVelocity(Vector2f(1.0f, 0.0f));
    AdvanceFrameWithoutFixedSteps();
    Manager().DynamicUpdate();
    EXPECT_EQ(PositionOf(ball), Vector3f(7.0f, 1.0f, 0.0f));
    // The step takes the moved pose as its start and clears the mark, after which interpolation
    // applies again.
    FixedSteps(1);
    EXPECT_EQ(ball.GetInterpolationRecord()->poseSetExternally, 0);
}

TEST_F(Physics2DStepTest, ResetInterpolationsPutsTheSimulatedPoseBackSilently)
{
    Rigidbody2D& ball = MakeBall("Ball", Vector3f(0.0f, 0.0f, 0.0f));
    ball.SetInterpolation(kRigidbody2DInterpolate);
    // A step clears the mark that the set-up's own moves left.
    Manager().FixedUpdate();
    ASSERT_EQ(ball.GetInterpolationRecord()->poseSetExternally, 0);
    // Moves the Box2D body directly, so the transform still has the old pose until
    // ResetInterpolations copies the new one.
    ball.GetBody()->SetTransform(b2Vec2(2.0f, 3.0f), kQuarterTurn);
    Manager().ResetInterpolations();
    EXPECT_EQ(PositionOf(ball), Vector3f(2.0f, 3.0f, 0.0f));
    EXPECT_NEAR(QuaternionToEuler(TransformOf(*ball.GetGameObject()).GetRotation()).z, kQuarterTurn, 1e-5f);
    // No "OnTransformChanged" went out: the body's own handler would have marked its pose as
    // set from outside.
    EXPECT_EQ(ball.GetInterpolationRecord()->poseSetExternally, 0);
    // The opposite case: a move that does notify sets the mark, so the 0 above was not due to a
    // handler that never runs.
    TransformOf(*ball.GetGameObject()).SetPosition(Vector3f(2.0f, 4.0f, 0.0f));
    EXPECT_EQ(ball.GetInterpolationRecord()->poseSetExternally, 1);
}

TEST_F(Physics2DStepTest, ATransformSetFromACollisionHandlerReachesTheColliders)
{
    Tamso::GameObject& floor = MakeGameObject("Floor");
    AddComponentOfClass(floor, RecorderClassID());
    BoxCollider2D& box = AddComponent<BoxCollider2D>(floor);
    // Size 40 by 1 with its centre at -0.5 puts the floor's top at y = 0. The ball of radius 0.5
    // at height 0.5 touches it in the first step.
    box.SetSize(Vector2f(40.0f, 1.0f));
    box.SetCenter(Vector2f(0.0f, -0.5f));
    MakeBall("Ball", Vector3f(0.0f, 0.5f, 0.0f));
    // Runs while the collision message is being delivered, that is, within the fixed step below.
    OnNextMessage([&floor] { floor.GetTransform()->SetPosition(Vector3f(0.0f, -10.0f, 0.0f)); });
    FixedSteps(1);
    // Without a message the floor was never moved, and the check of its shape would say nothing
    // about moves from a handler.
    ASSERT_FALSE(ReceivedMessages().empty());
    // The floor has no rigid body, so its fixture sits on the ground body at the origin and the
    // shape holds world coordinates: -10 from the transform and -0.5 from the box's centre give
    // -10.5.
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    EXPECT_NEAR(shape.m_centroid.y, -10.5f, 1e-5f);
}
}
