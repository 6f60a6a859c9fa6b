/*
 * Checks the immediate, delayed and batch ways of destroying objects, and the cases in which a
 * request is refused with a logged error. Requests are also made from inside destroy and
 * deactivate callbacks, where the teardown or state change is already under way. Instance IDs are
 * collected beforehand, because pointers to destroyed objects can no longer be used and an ID can
 * still be looked up.
 */
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
const char kTwice[] = "Destroying object multiple times.";
const char kActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

class DestructionTest : public SceneOpsFixture
{
protected:
    // Every instance ID of the game object and its components.
    static std::vector<int> IDsOf(GameObject& gameObject)
    {
        std::vector<int> ids{gameObject.GetInstanceID()};
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            ids.push_back(gameObject.GetComponentPtrAtIndex(i)->GetInstanceID());
        return ids;
    }
    static int CountExisting(const std::vector<int>& ids)
    {
        int count = 0;
        for (const int id : ids)
            count += Exists(id) ? 1 : 0;
        return count;
    }
};

TEST_F(DestructionTest, GameObjectGoesWithItsWholeSubtreeAndLeavesItsParent)
{
    Transform& root = TransformOf(MakeGameObject("Root"));
    Transform& top = MakeChild(root, "Top");
    std::vector<int> ids = IDsOf(*top.GetGameObject());
    for (const char* name : {"A", "B", "C"})
    {
        Transform& child = MakeChild(top, name);
        Add<TestBoxCollider>(*child.GetGameObject());
        for (const int id : IDsOf(*child.GetGameObject()))
            ids.push_back(id);
    }
    // Top has a game object and a transform, each child those two and a collider: 2 + 3 * 3 = 11
    // IDs. The check makes sure the list is complete before it is used to show that nothing
    // survived.
    ASSERT_EQ(ids.size(), 2U + 3 * 3);

    LogCapture capture;
    DestroyObjectWithChecks(top.GetGameObject());
    EXPECT_EQ(CountExisting(ids), 0);
    EXPECT_EQ(root.GetChildrenCount(), 0);
    // An ordinary subtree teardown must not log anything, such as a child being destroyed twice.
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
}

TEST_F(DestructionTest, DestroyRequestFromADestroyHandlerDuringTeardownIsRefused)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = *MakeChild(TransformOf(parent), "Child").GetGameObject();
    TestBoxCollider& collider = Add<TestBoxCollider>(child);
    int handlerRuns = 0;
    // Runs while the parent's teardown is in progress. Both the root of that teardown and the
    // collider itself are already being destroyed, so each request is refused with an error, and
    // the handler is not entered again.
    collider.onWillDestroy = [&] {
        ++handlerRuns;
        DestroyObjectWithChecks(&parent);
        DestroyObjectWithChecks(&collider);
    };
    const std::vector<int> ids = {parent.GetInstanceID(), child.GetInstanceID(), collider.GetInstanceID()};

    LogCapture capture;
    DestroyObjectWithChecks(&parent);
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(capture.Count(kTwice), 2) << capture.Text();
    EXPECT_EQ(CountExisting(ids), 0);
}

TEST_F(DestructionTest, GuardedComponentRemovals)
{
    GameObject& door = MakeGameObject("Door");
    TestRigidbody& body = Add<TestRigidbody>(door);
    Add<TestHingeJoint>(door);
    {
        LogCapture capture;
        // A transform cannot be removed on its own, and a component that another one on the same
        // object requires is protected as well. Both refusals leave the component list unchanged.
        DestroyObjectWithChecks(&TransformOf(door));
        EXPECT_TRUE(capture.Contains("Can't destroy Transform component of 'Door'."));
        DestroyObjectWithChecks(&body);
        EXPECT_TRUE(capture.Contains("Can't remove Rigidbody because HingeJoint depends on it"));
    }
    EXPECT_NE(door.GetTransform(), nullptr);
    EXPECT_EQ(door.GetComponentIndex(&body), 1);

    const int bodyID = body.GetInstanceID();
    // The second argument overrides the dependency check: the rigidbody goes although the hinge
    // joint is still there, leaving the transform and the joint.
    DestroyObjectWithChecks(&body, true);
    EXPECT_FALSE(Exists(bodyID));
    EXPECT_EQ(door.QueryComponentDerivedFrom(ClassID(Rigidbody)), nullptr);
    EXPECT_EQ(door.GetComponentCount(), 2);
}

TEST_F(DestructionTest, ComponentIsDeactivatedAndWarnedBeforeItLeaves)
{
    GameObject& gameObject = MakeGameObject("Shape");
    Add<TestBoxCollider>(gameObject);
    Component& filter = Add<TestMeshFilter>(gameObject);
    SceneEvents().clear();
    DestroyObjectWithChecks(&filter);
    ASSERT_EQ(SceneEvents().size(), 1U);
    EXPECT_EQ(SceneEvents()[0].what, "Deactivate");
    // 2 is the deactivation reason for a component destroyed on its own; destroying the whole game
    // object passes 3. It is the only event, and the collider keeps index 1.
    EXPECT_EQ(SceneEvents()[0].data, 2);
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(1), ClassID(BoxCollider));
}

TEST_F(DestructionTest, ImmediateDestroyInsideACallbackIsRefusedButTheDelayedFormRunsLater)
{
    GameObject& gameObject = MakeGameObject("Ball");
    TestBoxCollider& collider = Add<TestBoxCollider>(gameObject);
    const int colliderID = collider.GetInstanceID();
    const int gameObjectID = gameObject.GetInstanceID();

    // While the block is set, immediate requests are refused with an error, but delayed ones are
    // still accepted into the queue.
    SetImmediateDestroyBlocked(true);
    {
        LogCapture capture;
        DestroyObjectWithChecks(&collider);
        DestroyObjectWithChecks(&gameObject);
        EXPECT_TRUE(capture.Contains("Destroying components immediately is not permitted"));
        EXPECT_TRUE(capture.Contains("Destroying GameObjects immediately is not permitted"));
    }
    DestroyObjectDelayed(&collider, 0.0F);
    DestroyObjectDelayed(&gameObject, 0.5F);
    SetImmediateDestroyBlocked(false);
    // Even a delay of 0 does not destroy in place; the object lives until the delayed calls are
    // run.
    EXPECT_TRUE(Exists(colliderID));

    // At time 0.0 only the collider's call is due. The game object, queued for 0.5, follows when
    // the time reaches exactly that value.
    RunDelayedCalls(0.0);
    EXPECT_FALSE(Exists(colliderID));
    EXPECT_TRUE(Exists(gameObjectID));
    RunDelayedCalls(0.5);
    EXPECT_FALSE(Exists(gameObjectID));
}

TEST_F(DestructionTest, DelayedDestructionOfAnObjectAlreadyGoneDoesNothing)
{
    GameObject& gameObject = MakeGameObject("Gone");
    DestroyObjectDelayed(&gameObject, 1.0F);
    // A null object is accepted without an error and leaves no call behind.
    DestroyObjectDelayed(nullptr, 0.0F);
    DestroyObjectWithChecks(&gameObject);
    LogCapture capture;
    // The call queued for time 1 is due, but its game object has been destroyed in the meantime.
    // It must be dropped silently, and the queue must end up empty.
    RunDelayedCalls(2.0);
    EXPECT_TRUE(capture.Text().empty()) << capture.Text();
    EXPECT_EQ(m_Manager->GetCallCount(), 0U);
}

TEST_F(DestructionTest, AssetBundleIsKeptOtherAssetsAreDeleted)
{
    TestAssetBundle& bundle = MakeAsset<TestAssetBundle>("bundle");
    TestMaterial& material = MakeAsset<TestMaterial>("material");
    const int materialID = material.GetInstanceID();
    LogCapture capture;
    // Asset bundles have their own way of being unloaded, so the direct request is refused and the
    // bundle stays registered. Other assets are deleted by the same call.
    DestroyObjectWithChecks(&bundle);
    DestroyObjectWithChecks(&material);
    EXPECT_TRUE(capture.Contains(
        "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle."));
    EXPECT_TRUE(Exists(bundle.GetInstanceID()));
    EXPECT_FALSE(Exists(materialID));
}

TEST_F(DestructionTest, BatchDeletionByInstanceIDSkipsUnregisteredIDs)
{
    TestMaterial& a = MakeAsset<TestMaterial>("a");
    TestMaterial& b = MakeAsset<TestMaterial>("b");
    // An unregistered ID stands between the two valid ones and 0 comes last, so the second
    // material is deleted only if the batch goes on past an unknown ID.
    const int ids[] = {a.GetInstanceID(), -999998, b.GetInstanceID(), 0};
    DestroyObjectsByInstanceIDs(ids, 4);
    EXPECT_FALSE(Exists(ids[0]));
    EXPECT_FALSE(Exists(ids[2]));
}

// A component that destroys a sibling while its game object is being deactivated is refused:
// the sibling stays on the game object.
TEST_F(DestructionTest, ComponentOfAGameObjectBeingDeactivatedIsNotDestroyed)
{
    // The list order is transform 0, trigger 1, collider 2. An unchanged index 2 at the end shows
    // that the refused request did not touch the list.
    GameObject& gameObject = MakeGameObject("Lamp");
    TestMeshFilter& trigger = Add<TestMeshFilter>(gameObject);
    TestBoxCollider& collider = Add<TestBoxCollider>(gameObject);
    const int colliderID = collider.GetInstanceID();
    trigger.onDeactivate = [&] {
        trigger.onDeactivate = nullptr;
        DestroyObjectWithChecks(&collider);
    };

    LogCapture capture;
    gameObject.Deactivate();
    EXPECT_TRUE(capture.Contains("Cannot destroy Component while GameObject is being activated or deactivated."))
        << capture.Text();
    EXPECT_TRUE(Exists(colliderID));
    EXPECT_EQ(gameObject.GetComponentIndex(&collider), 2);
}

// A child deactivating destroys its parent: the child is being deactivated throughout the
// teardown, so it and its own subtree stay alive, as a root, and nothing points into what went.
TEST_F(DestructionTest, NodeBeingActivatedSurvivesTheTeardownOfItsAncestorWithItsSubtree)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& middle = *MakeChild(TransformOf(root), "Middle").GetGameObject();
    GameObject& leaf = *MakeChild(TransformOf(middle), "Leaf").GetGameObject();
    TestMeshFilter& trigger = Add<TestMeshFilter>(middle);
    // Covers the root's game object and transform only, since these are what must go; the middle
    // object and the leaf are checked separately.
    const std::vector<int> rootIDs = IDsOf(root);
    trigger.onDeactivate = [&] {
        trigger.onDeactivate = nullptr;
        DestroyObjectWithChecks(&root);
    };

    LogCapture capture;
    // The trigger fires during this call, so the root is torn down while the middle object is
    // still being deactivated. The middle object is refused for destruction and detached instead,
    // and the leaf stays below it.
    middle.Deactivate();
    EXPECT_EQ(CountExisting(rootIDs), 0);
    EXPECT_TRUE(capture.Contains(kActivating)) << capture.Text();
    EXPECT_EQ(TransformOf(middle).GetParent(), nullptr);
    ASSERT_EQ(TransformOf(middle).GetChildrenCount(), 1);
    EXPECT_EQ(TransformOf(middle).GetChild(0), &TransformOf(leaf));
    EXPECT_EQ(TransformOf(leaf).GetParent(), &TransformOf(middle));
    // Neither survivor may keep a destroying mark, or later calls would treat it as dying.
    EXPECT_FALSE(middle.IsDestroying());
    EXPECT_FALSE(leaf.IsDestroying());

    // The kept subtree must remain usable: the leaf's own flag was never cleared, so activating
    // its parent makes it active again.
    middle.Activate();
    EXPECT_TRUE(leaf.IsActive());
}
}
