/*
 * Checks the rigid body component against the Box2D body it owns: limits on its values, unit
 * conversion, sleeping and waking, forces, and the attachment of colliders. Most tests set a value
 * through the component and read it back from both sides. The body exists only while the game
 * object is active, so one test covers the setters without it, and the last ones read hand-made
 * bytes.
 */
#include "Physics2DFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class Rigidbody2DTest : public Physics2DFixture
{
protected:
    // Adds no collider, so the Box2D body has no fixtures and its inertia cannot come from a
    // shape.
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        return AddComponent<Rigidbody2D>(MakeGameObject(name, position));
    }
};

TEST_F(Rigidbody2DTest, MassIsClampedAndAFixturelessBodyHasTenTimesItsMassAsInertia)
{
    Rigidbody2D& rigidbody = MakeBody("Body");
    // Mass is kept within 0.0001 and 1000000: 0 and -3 go to the lower limit, 5000000 to the upper
    // one, and 2.5 passes unchanged.
    for (const auto& [given, stored] : {std::pair(0.0f, 0.0001f), std::pair(-3.0f, 0.0001f),
                                        std::pair(5000000.0f, 1000000.0f), std::pair(2.5f, 2.5f)})
    {
        rigidbody.SetMass(given);
        EXPECT_FLOAT_EQ(rigidbody.GetMass(), stored) << given;
        EXPECT_FLOAT_EQ(rigidbody.GetBody()->GetMass(), stored) << given;
        // With no shape to compute it from, inertia is ten times the mass, so 2.5 gives 25.
        EXPECT_FLOAT_EQ(rigidbody.GetBody()->GetInertia(), 10.0f * stored) << given;
    }
}

TEST_F(Rigidbody2DTest, TheInertiaOfABodyWithFixturesScalesWithTheChosenMass)
{
    Tamso::GameObject& object = MakeGameObject("Box");
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    AddComponent<BoxCollider2D>(object).SetSize(Vector2f(2.0f, 1.0f));
    rigidbody.SetMass(4.0f);
    // A 2 x 1 box of mass 4 about its centre: m (w² + h²) / 12.
    EXPECT_FLOAT_EQ(rigidbody.GetBody()->GetMass(), 4.0f);
    // 2² + 1² = 5, so the result is 4 * 5 / 12 = 1.667; the rule for bodies without fixtures would
    // give 40.
    EXPECT_NEAR(rigidbody.GetBody()->GetInertia(), 4.0f * 5.0f / 12.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, SleepingModesDecideTheStartAndWhetherTheBodySleeps)
{
    Rigidbody2D& asleep = AddComponent<Rigidbody2D>(MakeGameObject("Asleep"));
    ASSERT_TRUE(asleep.GetBody() != nullptr);
    // The sleep mode decides the starting state only when the body is made, so the body is
    // destroyed, the mode set and the body made again.
    asleep.Cleanup();
    asleep.SetSleepMode(kRigidbody2DStartAsleep);
    asleep.Create();
    EXPECT_TRUE(asleep.IsSleeping());

    Rigidbody2D& restless = MakeBody("Restless");
    // This mode acts on the existing body at once, without making it anew.
    restless.SetSleepMode(kRigidbody2DNeverSleep);
    EXPECT_FALSE(restless.GetBody()->IsSleepingAllowed());
    EXPECT_TRUE(restless.IsAwake());
}

TEST_F(Rigidbody2DTest, AZeroVelocityLeavesASleepingBodyAsleep)
{
    Rigidbody2D& rigidbody = MakeBody("Body");
    rigidbody.Sleep();
    // A velocity of zero gives a sleeping body nothing to do and must not wake it; the 0.5 below
    // does.
    rigidbody.SetVelocity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(rigidbody.IsSleeping());
    rigidbody.SetVelocity(Vector2f(0.0f, 0.5f));
    EXPECT_FALSE(rigidbody.IsSleeping());
    EXPECT_EQ(rigidbody.GetVelocity(), Vector2f(0.0f, 0.5f));
}

TEST_F(Rigidbody2DTest, AngularVelocityRoundTripsInDegreesPerSecond)
{
    Rigidbody2D& rigidbody = MakeBody("Spinner");
    rigidbody.SetAngularVelocity(90.0f);
    EXPECT_NEAR(rigidbody.GetAngularVelocity(), 90.0f, 1e-4f);
    // The component works in degrees and Box2D in radians: 90 degrees is 1.5708.
    EXPECT_NEAR(rigidbody.GetBody()->GetAngularVelocity(), 1.5707964f, 1e-6f);
}

TEST_F(Rigidbody2DTest, WithoutABodyTheSettersOnlyStoreAndTheGettersReadZero)
{
    Tamso::GameObject& object = MakeGameObject("Inactive");
    // Deactivated before the component is added, so no Box2D body is made for it.
    object.Deactivate();
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    EXPECT_EQ(rigidbody.GetBody(), nullptr);
    rigidbody.SetVelocity(Vector2f(3.0f, 1.0f));
    // The limits apply without a body too: drag -1 becomes 0 and gravity scale -5000000 becomes
    // -1000000.
    rigidbody.SetDrag(-1.0f);
    rigidbody.SetGravityScale(-5e6f);
    // Velocity is read from the Box2D body, so without one the 3, 1 given above does not come
    // back.
    EXPECT_EQ(rigidbody.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_FALSE(rigidbody.IsSleeping());
    EXPECT_FLOAT_EQ(rigidbody.GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(rigidbody.GetGravityScale(), -1000000.0f);
}

TEST_F(Rigidbody2DTest, MakingAMovingBodyKinematicStopsIt)
{
    Rigidbody2D& rigidbody = MakeBody("Mover");
    rigidbody.SetVelocity(Vector2f(2.0f, 0.0f));
    rigidbody.SetAngularVelocity(30.0f);
    rigidbody.SetIsKinematic(true);
    EXPECT_EQ(rigidbody.GetBody()->GetType(), b2_kinematicBody);
    EXPECT_EQ(rigidbody.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rigidbody.GetAngularVelocity(), 0.0f);
    // Box2D applies forces to dynamic bodies only, so the force must leave this kinematic one
    // asleep.
    rigidbody.Sleep();
    rigidbody.AddForce(Vector2f(10.0f, 0.0f));
    EXPECT_TRUE(rigidbody.IsSleeping());
}

TEST_F(Rigidbody2DTest, GravityScaleWakesOnlyWhenItIsNotZero)
{
    Rigidbody2D& rigidbody = MakeBody("Body");
    rigidbody.Sleep();
    // Zero is tried first, while the body still sleeps; after the scale of 2 it is awake and the
    // check would no longer tell anything.
    rigidbody.SetGravityScale(0.0f);
    EXPECT_TRUE(rigidbody.IsSleeping());
    rigidbody.SetGravityScale(2.0f);
    EXPECT_TRUE(rigidbody.IsAwake());
    EXPECT_FLOAT_EQ(rigidbody.GetBody()->GetGravityScale(), 2.0f);
}

TEST_F(Rigidbody2DTest, SleepStopsTheBodyAndWakeUpWakesIt)
{
    Rigidbody2D& rigidbody = MakeBody("Body");
    rigidbody.SetVelocity(Vector2f(1.0f, 2.0f));
    rigidbody.Sleep();
    EXPECT_TRUE(rigidbody.IsSleeping());
    // Box2D clears the velocities of a body put to sleep, so code that wants the body to go on has
    // to set them again after waking it.
    EXPECT_EQ(rigidbody.GetVelocity(), Vector2f(0.0f, 0.0f));
    rigidbody.WakeUp();
    EXPECT_TRUE(rigidbody.IsAwake());
}

TEST_F(Rigidbody2DTest, AForceAtTheCentreOfMassAddsNoTorque)
{
    Tamso::GameObject& object = MakeGameObject("Body", Vector3f(2.0f, 1.0f, 0.0f));
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    AddComponent<CircleCollider2D>(object);
    // Without gravity, any velocity comes from the forces applied here.
    rigidbody.SetGravityScale(0.0f);
    // Read after the collider is added, because fixtures decide where the centre of mass lies.
    const b2Vec2 centre = rigidbody.GetBody()->GetWorldCenter();
    rigidbody.AddForceAtPosition(Vector2f(5.0f, 3.0f), Vector2f(centre.x, centre.y));
    FixedSteps(1);
    EXPECT_FLOAT_EQ(rigidbody.GetAngularVelocity(), 0.0f);
    EXPECT_GT(rigidbody.GetVelocity().x, 0.0f);
    // An upward force of 5 one unit to the right of the centre gives a torque of about 1 * 5,
    // counter-clockwise and so positive. The centre is the one from before the first step, but the
    // body has hardly moved since.
    rigidbody.AddForceAtPosition(Vector2f(0.0f, 5.0f), Vector2f(centre.x + 1.0f, centre.y));
    FixedSteps(1);
    EXPECT_GT(rigidbody.GetAngularVelocity(), 0.0f);
}

TEST_F(Rigidbody2DTest, RemovingTheRigidBodyDestroysItsCollidersFixtures)
{
    Tamso::GameObject& object = MakeGameObject("Body");
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    // The child has no rigid body of its own, so its box attaches to the parent's and has to be
    // cleaned up along with it.
    Tamso::GameObject& child = MakeChild(object, "Child", Vector3f(1.0f, 0.0f, 0.0f));
    BoxCollider2D& box = AddComponent<BoxCollider2D>(child);
    ASSERT_EQ(circle.GetAttachedRigidbody(), &rigidbody);
    ASSERT_EQ(box.GetAttachedRigidbody(), &rigidbody);
    const int bodies = BodyCount();
    Destroy(rigidbody);
    EXPECT_EQ(BodyCount(), bodies - 1);
    // The fixtures vanish together with their body and are not made again on the ground body.
    EXPECT_EQ(circle.GetShapeCount(), 0);
    EXPECT_EQ(box.GetShapeCount(), 0);
}

TEST_F(Rigidbody2DTest, ARigidBodyAddedFromCodeTakesOverTheCollidersMadeBeforeIt)
{
    Tamso::GameObject& object = MakeGameObject("Body", Vector3f(2.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    // With no rigid body present yet, the circle first sits on the ground body; without this start
    // the take-over below would not be tested.
    ASSERT_TRUE(circle.IsAttachedToGroundBody());
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    // Takes the step that follows creation from code, in which the new body claims the colliders
    // already there.
    rigidbody.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(circle.GetAttachedRigidbody(), &rigidbody);
    EXPECT_EQ(circle.GetFixtures()[0]->GetBody(), rigidbody.GetBody());
}

TEST_F(Rigidbody2DTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    Rigidbody2D& rigidbody = MakeObject<Rigidbody2D>();
    ByteWriter bytes;
    // After the two leading integers come mass, drag, angular drag and gravity scale, then the
    // fixed-angle and kinematic flags, then one byte each for interpolation, sleep mode and
    // collision detection. The order is the serialized layout, so moving a field breaks data
    // already written.
    bytes.Int(0).Int(0).Float(2.0f).Float(0.5f).Float(0.1f).Float(-1.0f).Bool(true).Bool(false).Byte(1).Byte(2).Byte(1).Align();
    ReadObject(rigidbody, bytes.Bytes());
    EXPECT_FLOAT_EQ(rigidbody.GetMass(), 2.0f);
    EXPECT_FLOAT_EQ(rigidbody.GetDrag(), 0.5f);
    EXPECT_FLOAT_EQ(rigidbody.GetAngularDrag(), 0.1f);
    EXPECT_FLOAT_EQ(rigidbody.GetGravityScale(), -1.0f);
    EXPECT_TRUE(rigidbody.GetFixedAngle());
    EXPECT_FALSE(rigidbody.GetIsKinematic());
    EXPECT_EQ(rigidbody.GetInterpolation(), 1);
    EXPECT_EQ(rigidbody.GetSleepMode(), 2);
    EXPECT_EQ(rigidbody.GetCollisionDetectionMode(), 1);
    EXPECT_EQ(WriteObject(rigidbody), bytes.Bytes());
}

TEST_F(Rigidbody2DTest, ConsistencyTurnsUnknownModesIntoTheirDefaults)
{
    Rigidbody2D& rigidbody = MakeObject<Rigidbody2D>();
    ByteWriter bytes;
    // Each number lies outside its limits, and the mode bytes 3, 3 and 2 name no known mode.
    bytes.Int(0).Int(0).Float(0.0f).Float(-2.0f).Float(2e6f).Float(2e6f).Bool(false).Bool(false).Byte(3).Byte(3).Byte(2).Align();
    ReadObject(rigidbody, bytes.Bytes());
    rigidbody.CheckConsistency();
    EXPECT_FLOAT_EQ(rigidbody.GetMass(), 0.0001f);
    EXPECT_FLOAT_EQ(rigidbody.GetDrag(), 0.0f);
    EXPECT_FLOAT_EQ(rigidbody.GetAngularDrag(), 1000000.0f);
    EXPECT_FLOAT_EQ(rigidbody.GetGravityScale(), 1000000.0f);
    EXPECT_EQ(rigidbody.GetInterpolation(), 0);
    // Sleep mode falls back to 1, unlike the other two modes, whose default is 0.
    EXPECT_EQ(rigidbody.GetSleepMode(), 1);
    EXPECT_EQ(rigidbody.GetCollisionDetectionMode(), 0);
}
}
