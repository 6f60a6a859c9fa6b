/*
 * Checks how transforms are linked, unlinked and searched. The parenting tests look at the pose,
 * the child lists and the messages after SetParent, and at the cases it refuses; listeners record
 * what they hear in SceneEvents(), which a test clears once its setup is done. The path tests
 * share one small tree and follow names through it, from a transform or from the whole scene.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Scene/EngineMessages.h"
#include "SceneFixture.h"
#include "Support/VectorAssertions.h"

namespace
{
using Tamso::GameObject;

class TransformParenting : public SceneFixture
{
};

// The child stands at (3, 4, 5) with scale 1. Under a parent scaled by 2 its local scale has to
// become 1 / 2 = 0.5 for the world pose to stay.
TEST_F(TransformParenting, KeepingTheWorldPoseUnderAScaledRotatedParent)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    parent.SetLocalTRS(Vector3f(1, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f), Vector3f(2, 2, 2));
    GameObject& childObject = MakeGameObject("Child");
    Transform& child = TransformOf(childObject);
    child.SetLocalPosition(Vector3f(3, 4, 5));
    AddComponent<TestMeshRenderer>(childObject);
    SceneEvents().clear();

    ASSERT_TRUE(child.SetParent(&parent));

    ExpectNear(Vector3f(3, 4, 5), child.GetPosition());
    // A quaternion and its negative are the same rotation, so no turn shows as w of 1 or -1.
    EXPECT_NEAR(1.0f, std::fabs(child.GetRotation().w), 1e-6f);
    ExpectNear(Vector3f(0.5f, 0.5f, 0.5f), child.GetLocalScale());
    // Keeping the pose sends four messages. The TransformNotification tests get the same 2, 1 and
    // 11 for a new local rotation, position and scale.
    EXPECT_EQ((std::vector<intptr_t>{2, 1, 11, 0x20}), SceneEventData("MeshRenderer.OnTransformChanged"));
    EXPECT_EQ(&child, parent.GetChild(0));
    EXPECT_EQ(1, child.GetDepth());
    EXPECT_EQ(&parent, &child.GetRoot());
    EXPECT_TRUE(child.IsChildOf(parent));
    EXPECT_TRUE(child.IsChildOf(child));
    EXPECT_FALSE(parent.IsChildOf(child));
}

TEST_F(TransformParenting, WithoutKeepingTheWorldPoseTheLocalValuesStay)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    GameObject& childObject = MakeGameObject("Child");
    AddComponent<TestMeshRenderer>(childObject);
    Transform& child = TransformOf(childObject);
    child.SetLocalPosition(Vector3f(1, 0, 0));
    SceneEvents().clear();

    ASSERT_TRUE(child.SetParent(&parent, 0));

    EXPECT_EQ(Vector3f(1, 0, 0), child.GetLocalPosition());
    ExpectNear(Vector3f(11, 0, 0), child.GetPosition());
    // A single message here: 0x2b is 0x20 + 11, the last two values of the pose-keeping case in
    // one.
    EXPECT_EQ((std::vector<intptr_t>{0x2b}), SceneEventData("MeshRenderer.OnTransformChanged"));
}

TEST_F(TransformParenting, ReparentingToTheSameParentMovesTheChildToTheEnd)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    Transform& first = MakeChild(parent, "First");
    Transform& second = MakeChild(parent, "Second");

    ASSERT_TRUE(first.SetParent(&parent));

    ASSERT_EQ(2, parent.GetChildrenCount());
    EXPECT_EQ(&second, parent.GetChild(0));
    EXPECT_EQ(&first, parent.GetChild(1));
}

// Both the transform itself and a descendant of it are refused as parent, and the links on both
// sides have to be unchanged.
TEST_F(TransformParenting, ACycleIsRefusedSilently)
{
    Transform& root = TransformOf(MakeGameObject("Root"));
    Transform& child = MakeChild(root, "Child");
    Transform& grandchild = MakeChild(child, "Grandchild");

    LogCapture capture;
    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_FALSE(root.SetParent(&root));

    EXPECT_TRUE(capture.Text().empty());
    EXPECT_EQ(nullptr, root.GetParent());
    EXPECT_EQ(0, grandchild.GetChildrenCount());
    EXPECT_EQ(1, root.GetChildrenCount());
}

TEST_F(TransformParenting, ParentingDuringActivationIsRefusedWithAnError)
{
    GameObject& parent = MakeGameObject("Parent");
    Transform& moving = TransformOf(MakeGameObject("Moving"));
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(parent);
    // Starts as true, so false afterwards proves that the callback ran and the call was refused.
    bool result = true;
    filter.onDeactivate = [&] { result = moving.SetParent(&TransformOf(parent)); };

    LogCapture capture;
    parent.Deactivate(kDeactivateNormal);

    EXPECT_FALSE(result);
    EXPECT_TRUE(capture.Contains("Cannot change GameObject hierarchy while activating or deactivating the parent."));
    EXPECT_EQ(nullptr, moving.GetParent());
}

TEST_F(TransformParenting, ParentingADestroyingGameObjectIsRefusedSilently)
{
    GameObject& parent = MakeGameObject("Parent");
    Transform& moving = TransformOf(MakeGameObject("Moving"));
    parent.WillDestroyGameObject();

    LogCapture capture;
    // Unlike the case during deactivation, this refusal leaves no log line.
    EXPECT_FALSE(moving.SetParent(&TransformOf(parent)));
    EXPECT_TRUE(capture.Text().empty());
}

TEST_F(TransformParenting, MovingUnderAnInactiveParentDeactivatesTheSubtree)
{
    GameObject& inactive = MakeGameObject("Inactive", false);
    Transform& moving = TransformOf(MakeGameObject("Moving"));
    Transform& below = MakeChild(moving, "Below");
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(*below.GetGameObject());
    SceneEvents().clear();

    moving.SetParent(&TransformOf(inactive));

    EXPECT_FALSE(below.GetGameObject()->IsActive());
    // The mesh filter on Below hears one Deactivate although only Moving changed its parent; back
    // at the scene root it is activated again, and that is the last event.
    EXPECT_EQ(std::vector<intptr_t>{0}, SceneEventData("Deactivate"));
    moving.SetParent(nullptr);
    EXPECT_TRUE(below.GetGameObject()->IsActive());
    EXPECT_EQ(filter.GetInstanceID(), SceneEvents().back().instanceID);
    EXPECT_EQ(kActivateAwakeFromLoad, SceneEvents().back().data);
}

TEST_F(TransformParenting, LeavingTheParentListKeepsTheOthersInOrder)
{
    Transform& parent = TransformOf(MakeGameObject("Parent"));
    Transform& first = MakeChild(parent, "First");
    Transform& second = MakeChild(parent, "Second");
    Transform& third = MakeChild(parent, "Third");

    second.RemoveFromParentList();
    third.RemoveFromParentList();

    ASSERT_EQ(1, parent.GetChildrenCount());
    EXPECT_EQ(&first, parent.GetChild(0));
    // RemoveFromParentList edits the parent's list alone; the child's own parent link stays.
    EXPECT_EQ(&parent, second.GetParent());
}

TEST_F(TransformParenting, MessagesReachTheWholeSubtreeDepthFirst)
{
    Transform& root = TransformOf(MakeGameObject("Root"));
    Transform& a = MakeChild(root, "A");
    Transform& a1 = MakeChild(a, "A1");
    Transform& b = MakeChild(root, "B");
    std::vector<int> expected;
    // Listed in the expected order: A1 comes before B, where a breadth-first walk would swap them.
    for (Transform* transform : {&root, &a, &a1, &b})
        expected.push_back(AddComponent<TestMeshRenderer>(*transform->GetGameObject()).GetInstanceID());
    SceneEvents().clear();

    MessageData none;
    SendMessageToHierarchy(root, kOnLayersChanged, none);

    std::vector<int> order;
    for (const SceneEvent& event : SceneEvents())
        order.push_back(event.instanceID);
    EXPECT_EQ(expected, order);
    EXPECT_EQ("A/A1", CalculateTransformPath(&a1, &root));
    // B is not above A1, so the path runs from the scene root and includes Root.
    EXPECT_EQ("Root/A/A1", CalculateTransformPath(&a1, &b));
    EXPECT_EQ("", CalculateTransformPath(&root, &root));
    EngineString path;
    AppendTransformPath(path, "A");
    AppendTransformPath(path, "A1");
    EXPECT_EQ("A/A1", path);
}

// The tree for path searches. The first a has x below it and the second has b, so a/b can be found
// only by going back to the second a. The child ..x tests that a name may start with two dots, and
// Ball is a second root.
class TransformPaths : public SceneFixture
{
protected:
    // T with children a (with child b), a (with child c), b; and an active non-root game object "Loose".
    void SetUp() override
    {
        SceneFixture::SetUp();
        t = &TransformOf(MakeGameObject("T"));
        firstA = &MakeChild(*t, "a");
        firstAChild = &MakeChild(*firstA, "x");
        secondA = &MakeChild(*t, "a");
        secondAChild = &MakeChild(*secondA, "b");
        b = &MakeChild(*t, "b");
        dots = &MakeChild(*t, "..x");
        loose = &MakeChild(*b, "Loose");
        MakeGameObject("Ball");
    }

    Transform* t = nullptr;
    Transform* firstA = nullptr;
    Transform* firstAChild = nullptr;
    Transform* secondA = nullptr;
    Transform* secondAChild = nullptr;
    Transform* b = nullptr;
    Transform* dots = nullptr;
    Transform* loose = nullptr;
};

TEST_F(TransformPaths, RelativePathsBacktrackOverChildrenOfTheSameName)
{
    EXPECT_EQ(t, t->FindRelativeByPath(""));
    EXPECT_EQ(firstA, t->FindRelativeByPath("a"));
    EXPECT_EQ(secondAChild, t->FindRelativeByPath("a/b"));
    // Up from the first a to T, then down to T's child b.
    EXPECT_EQ(b, t->FindRelativeByPath("a/../b"));
    EXPECT_EQ(t, firstA->FindRelativeByPath(".."));
    EXPECT_EQ(nullptr, t->FindRelativeByPath(".."));
    EXPECT_EQ(dots, t->FindRelativeByPath("..x"));
    EXPECT_EQ(nullptr, t->FindRelativeByPath("a/c"));
    EXPECT_EQ(nullptr, t->FindRelativeByPath("A"));
}

TEST_F(TransformPaths, SceneSearchesStartAtActiveGameObjects)
{
    EXPECT_EQ(t, FindActiveTransformByPath("/T"));
    EXPECT_EQ(b, FindActiveTransformByPath("/T/b"));
    EXPECT_EQ(loose, FindActiveTransformByPath("Loose"));
    // A leading slash demands a root; Loose lies under b and is found without the slash.
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/Loose"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Ball2"));
    EXPECT_NE(nullptr, FindActiveTransformByPath("Ball"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/"));
    EXPECT_EQ(t, b->FindRelativeByPath("/T"));
    // The rest after a/ starts with a slash, so the search begins again at the scene root and
    // reaches T, then b.
    EXPECT_EQ(b, t->FindRelativeByPath("a//T/b"));
    b->GetGameObject()->Deactivate(kDeactivateNormal);
    // T is still active, but the path ends at the deactivated b.
    EXPECT_EQ(nullptr, FindActiveTransformByPath("T/b"));
}

TEST_F(TransformPaths, AtMostTwoThousandNestedSegmentsAreFollowed)
{
    Transform* leaf = t;
    // One level more than the limit, so the failure of the longer path comes from the limit and
    // not from a missing transform.
    for (int i = 0; i < 2001; ++i)
        leaf = &MakeChild(*leaf, "n");
    std::string path = "n";
    for (int i = 1; i < 2000; ++i)
        path += "/n";

    Transform* const found = t->FindRelativeByPath(path.c_str());
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2000, found->GetDepth());
    EXPECT_EQ(nullptr, t->FindRelativeByPath((path + "/n").c_str()));
    EXPECT_EQ(leaf, leaf->FindRelativeByPath(""));
}
}
