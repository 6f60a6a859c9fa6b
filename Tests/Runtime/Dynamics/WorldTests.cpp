/*
 * Drives small rigid body scenes through fixed 0.02 second steps and checks where the bodies end
 * up. Each test builds its objects with the fixture's helpers, steps the world, then reads
 * position, velocity and sleep state back from the bodies. The scenes without a floor switch
 * gravity off first, so that a body's motion comes from its set velocity or from contact.
 */
#include "DynamicsFixture.h"

#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

namespace
{
constexpr float kStep = 0.02f;

class WorldTest : public DynamicsFixture
{
protected:
    // A static box floor whose top is at y = 0, turned by the angle about z.
    BoxCollider& MakeFloor(float degrees = 0.0f)
    {
        Tamso::GameObject& floor = MakeGameObject("Floor");
        const float radians = degrees * 3.14159265f / 180.0f;
        TransformOf(floor).SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), radians));
        BoxCollider& box = AddComponent<BoxCollider>(floor);
        box.SetSize(Vector3f(40.0f, 1.0f, 40.0f));
        // Lowering the centre by half the box's height of 1 puts the top face through the object's
        // origin. The rotation turns about that same point, so the surface passes through the
        // world origin at every angle.
        box.SetCenter(Vector3f(0.0f, -0.5f, 0.0f));
        return box;
    }
    Rigidbody& MakeBall(const Vector3f& position)
    {
        Tamso::GameObject& ball = MakeGameObject("Ball", position);
        Rigidbody& body = AddComponent<Rigidbody>(ball);
        AddComponent<SphereCollider>(ball);
        return body;
    }
};
}

TEST_F(WorldTest, ABallDroppedOntoABoxComesToRestOnItAndFallsAsleep)
{
    MakeFloor();
    Rigidbody& ball = MakeBall(Vector3f(0.0f, 3.0f, 0.0f));
    int steps = 0;
    // The cap of 300 steps, 6 simulated seconds, ends the loop even if the ball never falls
    // asleep; the check after it then fails.
    while (!ball.IsSleeping() && steps < 300)
    {
        Step(kStep);
        ++steps;
    }
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.GetPosition().x, 0.0f, 1e-3f);
}

TEST_F(WorldTest, OnATenDegreeSlopeABallRollsDownhill)
{
    MakeFloor(10.0f);
    // Just above the slope at x = 0, where its top passes through the origin.
    Rigidbody& ball = MakeBall(Vector3f(0.0f, 0.51f / std::cos(10.0f * 3.14159265f / 180.0f), 0.0f));
    Step(kStep, 100);
    // The slope falls towards -x; a rolling ball turns about +z.
    EXPECT_LT(ball.GetPosition().x, -1.0f);
    EXPECT_GT(ball.GetAngularVelocity().z, 1.0f);
    EXPECT_FALSE(ball.IsSleeping());
}

TEST_F(WorldTest, ContinuousDetectionKeepsAFastBallFromPassingAThinWall)
{
    Manager().SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& wall = MakeGameObject("Wall", Vector3f(2.0f, 0.0f, 0.0f));
    AddComponent<BoxCollider>(wall).SetSize(Vector3f(0.1f, 10.0f, 10.0f));
    Rigidbody& swept = MakeBall(Vector3f(0.0f, 0.0f, 0.0f));
    swept.SetCollisionDetectionMode(kCollisionDetectionContinuous);
    Rigidbody& plain = MakeBall(Vector3f(0.0f, 0.0f, 3.0f));
    // At 200 units a second a ball covers 4 units a step, so its step positions jump from x = 0 to
    // x = 4 across a wall 0.1 thick at x = 2. Both balls face the wall, which reaches from z = -5
    // to 5.
    swept.SetVelocity(Vector3f(200.0f, 0.0f, 0.0f));
    plain.SetVelocity(Vector3f(200.0f, 0.0f, 0.0f));
    Step(kStep, 2);
    EXPECT_LT(swept.GetPosition().x, 2.0f);
    EXPECT_GT(plain.GetPosition().x, 2.0f);
}

TEST_F(WorldTest, AKinematicBodyPushesTheBodiesInItsWay)
{
    Manager().SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& paddle = MakeGameObject("Paddle");
    Rigidbody& paddleBody = AddComponent<Rigidbody>(paddle);
    paddleBody.SetIsKinematic(true);
    AddComponent<BoxCollider>(paddle);
    Rigidbody& ball = MakeBall(Vector3f(0.99f, 0.0f, 0.0f));
    // Covering 0.5 units in one 0.02 second step amounts to 25 units a second, well above the
    // speed of 5 expected of the ball.
    paddleBody.MovePosition(Vector3f(0.5f, 0.0f, 0.0f));
    Step(kStep);
    EXPECT_FLOAT_EQ(paddleBody.GetPosition().x, 0.5f);
    EXPECT_GT(ball.GetVelocity().x, 5.0f);
}
