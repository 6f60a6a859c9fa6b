/*
 * Checks the raycast collider, whose shape is a very thin swept capsule running down from its
 * centre. The tests set a length and a transform, then read the resulting shape's height, radius
 * and world bounds. They also show that a trigger gets a thicker shape, that the collider adds
 * nothing to its body's mass distribution, and that its own fields come last when stored.
 */
#include <gtest/gtest.h>

#include "DynamicsFixture.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"

TEST_F(DynamicsFixture, ARaycastCollidersHeightFollowsTheYScaleAndNeverVanishes)
{
    const struct
    {
        Vector3f scale;
        float length;
        // Length times the absolute Y scale, at least 1e-5: 1.5 * 2 = 3, while X and Z scales of 5
        // leave a length of 2 unchanged.
        float height;
    } cases[] = {{{1, 1, 1}, 1.0f, 1.0f}, {{1, 2, 1}, 1.5f, 3.0f}, {{5, 1, 5}, 2.0f, 2.0f}, {{1, -2, 1}, 1.0f, 2.0f},
                 {{1, 0, 1}, 1.0f, 1e-5f}};
    for (const auto& c : cases)
    {
        Tamso::GameObject& wheel = MakeGameObject("Wheel");
        TransformOf(wheel).SetLocalScale(c.scale);
        RaycastCollider& ray = AddComponent<RaycastCollider>(wheel);
        ray.SetLength(c.length);
        ASSERT_NE(ray.GetShape(), nullptr);
        EXPECT_FLOAT_EQ(ray.GetShape()->GetHeight(), c.height) << c.scale.y;
        // The radius stays at 1e-5 in every row, so no scale reaches it, not even the row with 5
        // on X and Z.
        EXPECT_FLOAT_EQ(ray.GetShape()->GetRadius(), 1e-5f);
        EXPECT_EQ(ray.GetShape()->GetCapsuleFlags(), PhysicsKit::kCapsuleSweptShape);
    }
}

TEST_F(DynamicsFixture, ARaycastColliderReachesItsLengthDownFromItsCenter)
{
    Tamso::GameObject& wheel = MakeGameObject("Wheel", Vector3f(3, 4, 5));
    RaycastCollider& ray = AddComponent<RaycastCollider>(wheel);
    ray.SetCenter(Vector3f(0, 1, 0));
    ray.SetLength(2.0f);
    const PhysicsKit::Bounds bounds = ray.GetShape()->GetWorldBounds();
    // The top is at the object's y of 4 plus the centre's 1, and the bottom lies 2 lower, at 3.
    // The tiny radius disappears within the tolerance.
    EXPECT_NEAR(bounds.max.y, 5.0f, 1e-3f);
    EXPECT_NEAR(bounds.min.y, 3.0f, 1e-3f);
    EXPECT_NEAR(bounds.min.x, 3.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.z, 5.0f, 1e-3f);

    // A larger Y scale stretches the segment, keeping its top where the centre lies.
    TransformOf(wheel).SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_FLOAT_EQ(ray.GetShape()->GetHeight(), 4.0f);
    const PhysicsKit::Bounds scaled = ray.GetShape()->GetWorldBounds();
    // The centre offset scales too: the top is 4 + 1 * 2 = 6 and the bottom 6 - 2 * 2 = 2.
    EXPECT_NEAR(scaled.max.y, 6.0f, 1e-3f);
    EXPECT_NEAR(scaled.min.y, 2.0f, 1e-3f);
}

TEST_F(DynamicsFixture, ARaycastTriggerIsRebuiltThicker)
{
    RaycastCollider& ray = AddComponent<RaycastCollider>(MakeGameObject("Sensor"));
    EXPECT_FLOAT_EQ(ray.GetShape()->GetRadius(), 1e-5f);
    ray.SetIsTrigger(true);
    // The thicker radius is read only after this explicit rebuild, so the test does not say what
    // SetIsTrigger does to the shape by itself.
    ray.RecreateShape();
    ASSERT_NE(ray.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(ray.GetShape()->GetRadius(), 0.05f);
    EXPECT_TRUE(ray.GetShape()->IsTrigger());
}

TEST_F(DynamicsFixture, ARaycastColliderLeavesTheBodysMassAlone)
{
    Tamso::GameObject& car = MakeGameObject("Car");
    BoxCollider& box = AddComponent<BoxCollider>(car);
    box.SetSize(Vector3f(2, 1, 4));
    box.SetCenter(Vector3f(0, 0.5f, 0));
    Rigidbody& body = AddComponent<Rigidbody>(car);
    const Vector3f centre = body.GetCenterOfMass();
    const Vector3f inertia = body.GetInertiaTensor();

    Tamso::GameObject& wheel = MakeChild(car, "Wheel", Vector3f(1, -1, 2));
    RaycastCollider& ray = AddComponent<RaycastCollider>(wheel);
    ray.SetLength(0.5f);
    // Without this the checks below would prove nothing, since a wheel not attached to the body
    // could not affect its mass anyway.
    ASSERT_EQ(ray.GetAttachedRigidbody(), &body);
    EXPECT_TRUE(CompareApproximately(body.GetCenterOfMass(), centre, 1e-6f));
    EXPECT_TRUE(CompareApproximately(body.GetInertiaTensor(), inertia, 1e-6f));
    // Moving an attached collider is a second chance to disturb the centre of mass, apart from
    // adding it.
    TransformOf(wheel).SetLocalPosition(Vector3f(-1, -1, -2));
    EXPECT_TRUE(CompareApproximately(body.GetCenterOfMass(), centre, 1e-6f));
}

TEST_F(DynamicsFixture, RaycastColliderFieldsFollowTheColliderBase)
{
    const std::vector<std::string> fields = FieldNames(AddComponent<RaycastCollider>(MakeGameObject("Wheel")));
    // Guards the end() - 2 below. Here m_Center comes before the class's own m_Length, whereas the
    // other primitives store it last.
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 2, fields.end()), (std::vector<std::string>{"m_Center", "m_Length"}));
}
