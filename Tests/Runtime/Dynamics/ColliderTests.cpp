/*
 * Checks how a collider's shape in the physics kit follows the scene: which actor it belongs to,
 * and its pose, flags, group and material. The tests build small hierarchies of game objects,
 * change one thing, and read the result from the shape or from the collider's own getters, mostly
 * without running a step, since the changes have to arrive at once. Many changes replace the
 * shape, so each check asks the collider for it again and keeps no pointer. A collider may have no
 * shape at all, when it is disabled or its values are not finite.
 */
#include "DynamicsFixture.h"

#include <algorithm>
#include <cmath>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/WheelCollider.h"

namespace
{
void ExpectBounds(const AABB& bounds, const Vector3f& centre, const Vector3f& extent)
{
    EXPECT_TRUE(CompareApproximately(bounds.GetCenter(), centre, 1e-10f)) << bounds.GetCenter().x << " " << bounds.GetCenter().y;
    EXPECT_TRUE(CompareApproximately(bounds.GetExtent(), extent, 1e-10f)) << bounds.GetExtent().x << " " << bounds.GetExtent().y;
}

class ColliderTest : public DynamicsFixture
{
protected:
    // Finds the body from the kit's side, through the shape's actor, so that it can be held
    // against what GetAttachedRigidbody says. Gives null for a collider without a shape.
    static Rigidbody* BodyOfShape(const Collider& collider)
    {
        return collider.GetShape() != nullptr ? static_cast<Rigidbody*>(collider.GetShape()->GetActor().userData) : nullptr;
    }
};

// The manager's bytes with m_RaycastsHitTriggers switched off.
std::vector<uint8_t> WithoutTriggerRays(PhysicsManager& manager)
{
    // The flag is found by its offset, 12 + 8 + 20 + 4 = 44, so a field added before it moves it.
    // The test that reads these bytes back first asserts that the flag is off.
    std::vector<uint8_t> bytes = WriteObject(manager);
    // Gravity 12, material 8, five floats 20, iterations 4: the flag follows.
    bytes[44] = 0;
    return bytes;
}
}

TEST_F(ColliderTest, AColliderBelowAnActiveBodyJoinsItsActor)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Rigidbody& body = AddComponent<Rigidbody>(root);
    Tamso::GameObject& child = MakeChild(root, "Child", Vector3f(0.0f, 2.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(child);
    // Asked from both sides: the kit's actor must point to the same body the collider reports.
    EXPECT_EQ(BodyOfShape(box), &body);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    EXPECT_TRUE(CompareApproximately(box.GetShape()->GetLocalPose().position, Vector3f(0.0f, 2.0f, 0.0f), 1e-10f));
}

TEST_F(ColliderTest, AnInactiveBodyPassesItsCollidersUpTheHierarchyOrToAStaticActor)
{
    Tamso::GameObject& top = MakeGameObject("Top");
    Rigidbody& topBody = AddComponent<Rigidbody>(top);
    Tamso::GameObject& middle = MakeChild(top, "Middle", Vector3f(0.0f, 1.0f, 0.0f));
    Rigidbody& middleBody = AddComponent<Rigidbody>(middle);
    Tamso::GameObject& leaf = MakeChild(middle, "Leaf", Vector3f(0.0f, 1.0f, 0.0f));
    SphereCollider& sphere = AddComponent<SphereCollider>(leaf);
    // Two bodies lie above the leaf, and the nearer one takes it.
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &middleBody);

    EXPECT_EQ(sphere.FindAttachedRigidbody(&middleBody), &topBody);
    // Building the shape while one body is left out is how that body can hand its colliders on
    // before it goes. The search then passes it by and ends at the next one up.
    sphere.CreateIgnoring(&middleBody);
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &topBody);
    // Leaving out the top body changes nothing for the leaf, since the middle one is found first
    // again.
    sphere.CreateIgnoring(&topBody);
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &middleBody);


    // Without an active body above, the collider holds a static actor of its own.
    Tamso::GameObject& lone = MakeGameObject("Lone");
    Rigidbody& loneBody = AddComponent<Rigidbody>(lone);
    Tamso::GameObject& piece = MakeChild(lone, "Piece", Vector3f(0.0f, 3.0f, 0.0f));
    SphereCollider& pieceSphere = AddComponent<SphereCollider>(piece);
    pieceSphere.CreateIgnoring(&loneBody);
    ASSERT_NE(pieceSphere.GetShape(), nullptr);
    EXPECT_EQ(pieceSphere.GetAttachedRigidbody(), nullptr);
    EXPECT_FALSE(pieceSphere.GetShape()->GetActor().IsDynamic());
    // With no body to be relative to, the pose is checked in world space.
    EXPECT_TRUE(CompareApproximately(pieceSphere.GetShape()->GetGlobalPose().position, Vector3f(0.0f, 3.0f, 0.0f), 1e-10f));
}

TEST_F(ColliderTest, ReparentingUnderAnotherBodyMovesTheShapeThere)
{
    Tamso::GameObject& first = MakeGameObject("First");
    Rigidbody& firstBody = AddComponent<Rigidbody>(first);
    Tamso::GameObject& second = MakeGameObject("Second", Vector3f(10.0f, 0.0f, 0.0f));
    Rigidbody& secondBody = AddComponent<Rigidbody>(second);
    Tamso::GameObject& part = MakeChild(first, "Part", Vector3f(1.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(part);
    EXPECT_EQ(box.GetAttachedRigidbody(), &firstBody);
    // The part keeps its world position of x = 1. Its new parent stands at x = 10, so its place
    // there is 1 - 10 = -9.
    TransformOf(part).SetParent(&TransformOf(second));
    EXPECT_EQ(box.GetAttachedRigidbody(), &secondBody);
    // The old actor must have let go of the shape, or both bodies would collide with it.
    EXPECT_EQ(firstBody.GetActor()->GetShapeCount(), 0u);
    EXPECT_TRUE(CompareApproximately(box.GetShape()->GetLocalPose().position, Vector3f(-9.0f, 0.0f, 0.0f), 1e-8f));
}

TEST_F(ColliderTest, TriggersSkipRaysWhileRaycastsDoNotHitTriggers)
{
    // The setting is switched off by writing the manager out, changing one byte and reading it
    // back in.
    ReadObject(Manager(), WithoutTriggerRays(Manager()));
    ASSERT_FALSE(Manager().GetRaycastsHitTriggers());
    Tamso::GameObject& zone = MakeGameObject("Zone");
    BoxCollider& box = AddComponent<BoxCollider>(zone);
    EXPECT_FALSE(box.GetShape()->GetFlag(PhysicsKit::kShapeFlagRaycastSkip));
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetShape()->IsTrigger());
    EXPECT_TRUE(box.GetShape()->GetFlag(PhysicsKit::kShapeFlagRaycastSkip));
    // A new shape starts without the old one's flags, so both have to be set again from the
    // collider's state.
    box.RecreateShape();
    EXPECT_EQ(box.GetShape()->GetFlags() & (PhysicsKit::kShapeFlagTrigger | PhysicsKit::kShapeFlagRaycastSkip),
              PhysicsKit::kShapeFlagTrigger | PhysicsKit::kShapeFlagRaycastSkip);
    box.SetIsTrigger(false);
    EXPECT_FALSE(box.GetShape()->GetFlag(PhysicsKit::kShapeFlagRaycastSkip));
}

TEST_F(ColliderTest, ADisabledColliderHasNoShapeAndBoundsOnItsPosition)
{
    Tamso::GameObject& wall = MakeGameObject("Wall", Vector3f(1.0f, 2.0f, 3.0f));
    BoxCollider& box = AddComponent<BoxCollider>(wall);
    RaycastHit hit;
    EXPECT_TRUE(box.Raycast(Ray(Vector3f(1.0f, 2.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), INFINITY, hit));
    // The ray starts at z = -10 and meets the near face at 3 - 0.5 = 2.5, which makes 12.5.
    EXPECT_NEAR(hit.distance, 12.5f, 1e-2f);
    EXPECT_EQ(hit.collider, &box);
    ExpectBounds(box.GetBounds(), Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.5f, 0.5f));

    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    // Without a shape the bounds shrink to a point on the transform's position; they do not fall
    // back to the origin.
    ExpectBounds(box.GetBounds(), Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(box.Raycast(Ray(Vector3f(1.0f, 2.0f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), INFINITY, hit));
    Vector3f closest;
    float distance;
    box.ClosestPointOnBounds(Vector3f(1.0f, 2.0f, 0.0f), closest, distance);
    EXPECT_EQ(closest, Vector3f(1.0f, 2.0f, 3.0f));
    // The distance is given squared: from z = 0 to z = 3 is 3, and 9 is returned.
    EXPECT_EQ(distance, 9.0f);
}

TEST_F(ColliderTest, ALayerChangeMovesTheShapeToItsGroupAtOnce)
{
    Tamso::GameObject& wall = MakeGameObject("Wall");
    BoxCollider& box = AddComponent<BoxCollider>(wall);
    EXPECT_EQ(box.GetShape()->GetGroup(), 0);
    // The shape's group is the layer's number, and it changes with no step and no new shape asked
    // for.
    wall.SetLayer(9);
    EXPECT_EQ(box.GetShape()->GetGroup(), 9);
}

TEST_F(ColliderTest, AStaticBoxFollowsItsTransformAtOnce)
{
    Tamso::GameObject& piece = MakeGameObject("Piece");
    BoxCollider& box = AddComponent<BoxCollider>(piece);
    box.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    Tamso::GameObject& maze = MakeGameObject("Maze", Vector3f(5.0f, 0.0f, 0.0f));
    TransformOf(piece).SetParent(&TransformOf(maze), 0);
    TransformOf(piece).SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // The parent's x of 5 and the local 1 make 6, and the box's centre adds 1 in y.
    ExpectBounds(box.GetBounds(), Vector3f(6.0f, 1.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    // Only the parent moves here, so the collider must hear of changes above it as well as of its
    // own.
    TransformOf(maze).SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    ExpectBounds(box.GetBounds(), Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
}

TEST_F(ColliderTest, ANonFinitePoseOrSizeIsReportedAndLeavesNoShape)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Rigidbody& body = AddComponent<Rigidbody>(root);
    Tamso::GameObject& child = MakeChild(root, "Child", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider& box = AddComponent<BoxCollider>(child);
    // The count belongs to the whole SDK, so the test compares with the number found at the start
    // instead of with 0.
    const uint32_t skeletons = GetPhysicsSDK()->GetCCDSkeletonCount();
    body.SetCollisionDetectionMode(kCollisionDetectionContinuous);
    EXPECT_EQ(GetPhysicsSDK()->GetCCDSkeletonCount(), skeletons + 1);
    LogCapture capture;
    TransformOf(child).SetLocalPosition(Vector3f(NAN, 0.0f, 0.0f));
    box.RecreateShape();
    EXPECT_TRUE(capture.Contains("Invalid parameter because it was infinity or nan."));
    EXPECT_EQ(box.GetShape(), nullptr);
    // The skeleton made for the shape goes with it.
    EXPECT_EQ(GetPhysicsSDK()->GetCCDSkeletonCount(), skeletons);

    // The pose is made finite again first, so that the size alone is to blame in the second half.
    TransformOf(child).SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    box.SetSize(Vector3f(INFINITY, 1.0f, 1.0f));
    // Cleared after SetSize, so the message looked for must come from Create.
    capture.Clear();
    box.Create(nullptr);
    EXPECT_TRUE(capture.Contains(
        "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it."));
    EXPECT_EQ(box.GetShape(), nullptr);
}

TEST_F(ColliderTest, AClassWithoutMaterialsSaysSoAndStillStoresIt)
{
    PhysicMaterial& ice = MakeObject<PhysicMaterial>();
    ice.Reset();
    Tamso::GameObject& wheel = MakeGameObject("Wheel");
    WheelCollider& collider = AddComponent<WheelCollider>(wheel);
    LogCapture capture;
    collider.SetMaterial(PPtr<PhysicMaterial>(&ice));
    EXPECT_TRUE(capture.Contains("Setting the Material property is not supported for Colliders of type WheelCollider."));
    // The warning does not stop the value from being kept, but m_Material is not among the wheel's
    // stored fields, so it is not saved with it.
    EXPECT_EQ(collider.GetMaterial().GetInstanceID(), ice.GetInstanceID());
    const std::vector<std::string> fields = FieldNames(collider);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "m_Material"), 0);
}

TEST_F(ColliderTest, AMaterialGivesTheShapeItsSceneIndex)
{
    PhysicMaterial& ice = MakeObject<PhysicMaterial>();
    ice.Reset();
    // The material is woken before the box uses it, so that it has its index in the scene.
    ice.AwakeAfterLoad(kDefaultAwakeFromLoad);
    Tamso::GameObject& floor = MakeGameObject("Floor");
    BoxCollider& box = AddComponent<BoxCollider>(floor);
    EXPECT_EQ(box.GetShape()->GetMaterial(), 0);
    box.SetMaterial(PPtr<PhysicMaterial>(&ice));
    EXPECT_EQ(box.GetShape()->GetMaterial(), ice.GetMaterialIndex());
    EXPECT_EQ(box.GetMaterialIndex(), ice.GetMaterialIndex());
    // The index has to be given to a newly made shape too, not only when the material is set.
    box.RecreateShape();
    EXPECT_EQ(box.GetShape()->GetMaterial(), ice.GetMaterialIndex());
    // An empty reference puts the shape back on material 0, the one it had before any was set.
    box.SetMaterial(PPtr<PhysicMaterial>());
    EXPECT_EQ(box.GetShape()->GetMaterial(), 0);
}

TEST_F(ColliderTest, AStaticCollidersActorReportsAsItsMessagesAsk)
{
    Tamso::GameObject& wall = MakeGameObject("Wall");
    BoxCollider& box = AddComponent<BoxCollider>(wall);
    // The group looked at here is the actor's, which decides its contact reports. It is separate
    // from the shape's group, which follows the layer.
    box.MessageMaskChanged(0x1);
    EXPECT_EQ(box.GetShape()->GetActor().GetGroup(), 2);
    box.MessageMaskChanged(0x2);
    EXPECT_EQ(box.GetShape()->GetActor().GetGroup(), 1);
}
