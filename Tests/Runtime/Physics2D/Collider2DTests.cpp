/*
 * Checks which Box2D body a collider's fixtures hang on, what makes them be built again and what
 * surface values they get. The tests make a game object, add a collider and then look at the raw
 * b2Fixture behind it. An unchanged fixture pointer is taken as the sign that nothing was rebuilt,
 * while the circle's centre shows in which space the shape was placed. Settings such as the
 * default material are read when fixtures are made, so a test that changes them calls Create
 * before it looks again.
 */
#include "Physics2DFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
class Collider2DTest : public Physics2DFixture
{
protected:
    // Gives null for a collider without fixtures, so pointer comparisons still work when nothing
    // was built.
    static const b2Fixture* FirstFixture(const Collider2D& collider)
    {
        return collider.GetFixtures().empty() ? nullptr : collider.GetFixtures()[0];
    }
    // Reads the centre in the space of the owning body, not of the collider's object. The cast is
    // unchecked and the fixture is not tested for null, so it may only be used on a circle
    // collider that has a fixture.
    static b2Vec2 CircleCentre(const Collider2D& collider)
    {
        return static_cast<const b2CircleShape*>(FirstFixture(collider)->GetShape())->m_p;
    }
};

TEST_F(Collider2DTest, AColliderWithoutARigidBodySitsOnTheGroundBodyInWorldSpaceAndFollowsMoves)
{
    Tamso::GameObject& object = MakeGameObject("Wall", Vector3f(3.0f, 1.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    ASSERT_EQ(circle.GetShapeCount(), 1);
    EXPECT_TRUE(circle.IsAttachedToGroundBody());
    EXPECT_EQ(FirstFixture(circle)->GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(circle.GetAttachedRigidbody(), nullptr);
    // The shape centre equals the object's world position, (3, 1), because no body lies between
    // them to carry the offset.
    EXPECT_EQ(CircleCentre(circle), b2Vec2(3.0f, 1.0f));

    const b2Fixture* before = FirstFixture(circle);
    // With no rigid body to move, the new position has to end up in the shape itself.
    TransformOf(object).SetPosition(Vector3f(-1.0f, 2.0f, 0.0f));
    EXPECT_EQ(CircleCentre(circle), b2Vec2(-1.0f, 2.0f));
    // A rebuilt fixture may get the address of the freed one, so a different pointer is not
    // demanded: the right centre is enough.
    EXPECT_TRUE(FirstFixture(circle) != before || CircleCentre(circle) == b2Vec2(-1.0f, 2.0f));
}

TEST_F(Collider2DTest, AColliderOnTheBodysObjectIsNotRebuiltWhenItsTransformMoves)
{
    Tamso::GameObject& object = MakeGameObject("Ball");
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(object);
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    const b2Fixture* fixture = FirstFixture(circle);
    ASSERT_EQ(fixture->GetBody(), rigidbody.GetBody());
    TransformOf(object).SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    // The move goes to the body, which ends at (4, 0), and the shape keeps its place relative to
    // it. A rebuild here would throw away the fixture's contacts on each move.
    EXPECT_EQ(FirstFixture(circle), fixture);
    EXPECT_EQ(rigidbody.GetBody()->GetPosition(), b2Vec2(4.0f, 0.0f));
}

TEST_F(Collider2DTest, AColliderBelowItsBodyIsRebuiltOnlyWhenItsOwnLocalPoseChanges)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Rigidbody2D& rigidbody = AddComponent<Rigidbody2D>(root);
    Tamso::GameObject& middle = MakeChild(root, "Middle", Vector3f(1.0f, 0.0f, 0.0f));
    Tamso::GameObject& leaf = MakeChild(middle, "Leaf", Vector3f(0.0f, 1.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(leaf);
    ASSERT_EQ(circle.GetAttachedRigidbody(), &rigidbody);
    // The offsets are summed up to the object that has the body: Middle (1, 0) plus Leaf (0, 1)
    // gives (1, 1), although Middle has no physics component of its own.
    EXPECT_EQ(CircleCentre(circle), b2Vec2(1.0f, 1.0f));

    // Moving the body's own transform carries the fixture along unchanged.
    TransformOf(root).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(CircleCentre(circle), b2Vec2(1.0f, 1.0f));

    // Only now does the pose relative to the body change: (1, 0) plus (0, 2) gives (1, 2).
    TransformOf(leaf).SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(CircleCentre(circle), b2Vec2(1.0f, 2.0f));
}

TEST_F(Collider2DTest, ReparentingUnderAnotherBodyMovesTheFixturesThere)
{
    Rigidbody2D& first = AddComponent<Rigidbody2D>(MakeGameObject("First"));
    Rigidbody2D& second = AddComponent<Rigidbody2D>(MakeGameObject("Second", Vector3f(10.0f, 0.0f, 0.0f)));
    Tamso::GameObject& child = MakeChild(*first.GetGameObject(), "Child", Vector3f(1.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(child);
    ASSERT_EQ(circle.GetAttachedRigidbody(), &first);
    TransformOf(child).SetParent(&TransformOf(*second.GetGameObject()));
    EXPECT_EQ(circle.GetAttachedRigidbody(), &second);
    EXPECT_EQ(FirstFixture(circle)->GetBody(), second.GetBody());
    // An empty list on the first body shows that the old fixture was destroyed there and not just
    // joined by a new one on the second.
    EXPECT_EQ(first.GetBody()->GetFixtureList(), nullptr);
}

TEST_F(Collider2DTest, ADisabledColliderHasNoFixturesEvenWhenRecreated)
{
    Tamso::GameObject& object = MakeGameObject("Box");
    BoxCollider2D& box = AddComponent<BoxCollider2D>(object);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShapeCount(), 0);
    // Both calls would normally build fixtures. While the collider is disabled neither may do so,
    // and only enabling it brings the shape back.
    box.Create(nullptr);
    box.SetSize(Vector2f(3.0f, 3.0f));
    EXPECT_EQ(box.GetShapeCount(), 0);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShapeCount(), 1);
}

TEST_F(Collider2DTest, TheSameTriggerValueDoesNotRebuildAndAnotherMakesSensors)
{
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(MakeGameObject("Circle"));
    const b2Fixture* fixture = FirstFixture(circle);
    // False is already the value, so the setter has to return without touching the fixture.
    circle.SetIsTrigger(false);
    EXPECT_EQ(FirstFixture(circle), fixture);
    EXPECT_FALSE(fixture->IsSensor());
    circle.SetIsTrigger(true);
    // The fixture is fetched again because the change rebuilds it, which leaves the earlier
    // pointer unusable.
    EXPECT_TRUE(FirstFixture(circle)->IsSensor());
}

TEST_F(Collider2DTest, SurfacesComeFromTheMaterialElseTheDefaultMaterialElseBuiltInValues)
{
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(MakeGameObject("Circle"));
    // With neither an own material nor a default one, friction falls back to 0.4 and restitution
    // to 0.
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetRestitution(), 0.0f);

    PhysicsMaterial2D& fallback = MakeObject<PhysicsMaterial2D>();
    fallback.SetFriction(0.9f);
    fallback.SetBounciness(0.2f);
    Settings().SetDefaultMaterial(&fallback);
    // The surface is chosen while fixtures are made, so the collider is made again to pick up the
    // new default.
    circle.Create(nullptr);
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetRestitution(), 0.2f);

    PhysicsMaterial2D& own = MakeObject<PhysicsMaterial2D>();
    own.SetFriction(0.1f);
    own.SetBounciness(0.7f);
    circle.SetMaterial(&own);
    // A new material leaves existing fixtures alone until the collider is made again.
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetFriction(), 0.9f);
    circle.Create(nullptr);
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetFriction(), 0.1f);
    EXPECT_FLOAT_EQ(FirstFixture(circle)->GetRestitution(), 0.7f);
}

TEST_F(Collider2DTest, OverlapPointTestsTheFixturesOfAnActiveCollider)
{
    Tamso::GameObject& object = MakeGameObject("Circle", Vector3f(2.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = AddComponent<CircleCollider2D>(object);
    // The point lies about 0.22 from the centre at (2, 0), inside the default radius of 0.5; the
    // origin is 2 away and misses.
    EXPECT_TRUE(circle.OverlapPoint(Vector2f(2.2f, 0.1f)));
    EXPECT_FALSE(circle.OverlapPoint(Vector2f(0.0f, 0.0f)));
    object.Deactivate();
    // The same point that hit before now misses, so the result depends on the object being active
    // and not on the stored radius and centre.
    EXPECT_FALSE(circle.OverlapPoint(Vector2f(2.2f, 0.1f)));
}
}
