#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "Runtime/Scene/LoadedObjectsCheck.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "SceneFixture.h"

// Damaged files reach the scene as objects whose references disagree; the check before the awake
// mends each disagreement with an error naming the file, and brings stored values into range with
// a warning naming the field.
namespace
{
using Tamso::Component;
using Tamso::GameObject;

class LoadedObjectsCheck : public SceneFixture
{
protected:
    // Each object as read from the path ID 10 + its place in the list.
    void Check(std::initializer_list<Object*> objects)
    {
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        int32_t pathID = 10;
        for (Object* object : objects)
            queue.Add(*object, pathID++);
        CheckLoadedObjects(queue, "level9");
    }
};

TEST_F(LoadedObjectsCheck, ComponentListsAndOwnersAreMadeToAgree)
{
    GameObject& ball = MakeGameObject("Ball");
    GameObject& floor = MakeGameObject("Floor");
    TestMeshRenderer& renderer = AddComponent<TestMeshRenderer>(ball);
    TestMeshRenderer& foreign = AddComponent<TestMeshRenderer>(floor);
    TestMeshRenderer& unlisted = AddComponent<TestMeshRenderer>(floor);
    // The ball lists the floor's renderer and its own renderer twice, under a wrong class ID;
    // the floor has lost its second renderer's entry.
    ball.AppendComponent(&foreign);
    foreign.SetGameObjectInternal(&floor);
    ball.AppendComponent(&renderer);
    const_cast<GameObject::ComponentPair&>(ball.GetComponentContainer()[1]).classID = ClassID(Transform);
    floor.RemoveComponentAtIndex(2);
    unlisted.SetGameObjectInternal(&floor);
    const int unlistedID = unlisted.GetInstanceID();

    LogCapture capture;
    Check({&ball, &floor, &renderer, &foreign, &unlisted});
    ASSERT_EQ(ball.GetComponentCount(), 2);
    EXPECT_EQ(ball.GetComponentPtrAtIndex(1), &renderer);
    EXPECT_EQ(ball.GetComponentClassIDAtIndex(1), TestMeshRenderer::kClassID);
    EXPECT_EQ(foreign.GetGameObject(), &floor);
    EXPECT_EQ(Object::IDToPointer(unlistedID), nullptr);
    EXPECT_TRUE(capture.Contains("The game object 'Ball' in 'level9' lists its MeshRenderer as class 4")) << capture.Text();
    EXPECT_TRUE(capture.Contains("of the game object 'Ball' in 'level9' belongs to another game object")) << capture.Text();
    EXPECT_TRUE(capture.Contains("of the game object 'Ball' in 'level9' is listed twice")) << capture.Text();
    EXPECT_EQ(capture.Count("The MeshRenderer (path ID 14) in 'level9' names the game object 'Floor' as its owner, which "
                            "does not list it; it is destroyed before it is awoken."),
              1)
        << capture.Text();
}

// A component whose game object reference is lost (null, or naming what no longer loads) would
// be asked for its game object by every engine call made through it: it goes before anything
// awakes, with one error naming its path ID, and the rest of the queue stays.
TEST_F(LoadedObjectsCheck, AComponentWithoutAGameObjectIsDestroyedBeforeItAwakes)
{
    GameObject& kept = MakeGameObject("Kept");
    TestMeshRenderer& listed = AddComponent<TestMeshRenderer>(kept);
    Component* const orphan =
        static_cast<Component*>(Object::Produce(TestMeshRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const int orphanID = orphan->GetInstanceID();

    LogCapture capture;
    Check({&kept, &listed, orphan});
    EXPECT_EQ(Object::IDToPointer(orphanID), nullptr);
    EXPECT_EQ(listed.GetGameObject(), &kept);
    EXPECT_EQ(capture.Count("The MeshRenderer (path ID 12) in 'level9' has no game object; it is destroyed before it is "
                            "awoken."),
              1)
        << capture.Text();
    EXPECT_EQ(capture.Count("level9"), 1) << capture.Text();
}

// Stored transform values that are not numbers, or a rotation far from unit length, are
// replaced before anything reads them, one warning per field naming the file and the object.
TEST_F(LoadedObjectsCheck, TransformValuesThatAreNotNumbersOrUnitRotationsAreReplacedWithAWarningPerField)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    GameObject& ball = MakeGameObject("Ball");
    Transform& damaged = TransformOf(ball);
    damaged.SetLocalPosition(Vector3f(1.0f, notANumber, 2.0f));
    damaged.SetLocalScale(Vector3f(1.0f, 1.0f, infinite));
    damaged.SetRotationWithoutNotification(Quaternionf(0.0f, 0.0f, 0.0f, -3.984375f));
    GameObject& floor = MakeGameObject("Floor");
    Transform& sound = TransformOf(floor);
    sound.SetLocalPosition(Vector3f(4.0f, 0.0f, -6.0f));
    sound.SetRotationWithoutNotification(Quaternionf(0.6090823f, 0.0f, 0.0f, 0.7931071f));

    LogCapture capture;
    Check({&ball, &damaged, &floor, &sound});
    EXPECT_EQ(damaged.GetLocalPosition(), Vector3f(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(damaged.GetLocalScale(), Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(damaged.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.0f, -1.0f));
    EXPECT_EQ(sound.GetLocalPosition(), Vector3f(4.0f, 0.0f, -6.0f));
    EXPECT_EQ(sound.GetLocalRotation(), Quaternionf(0.6090823f, 0.0f, 0.0f, 0.7931071f));
    EXPECT_EQ(capture.Count("The Transform of 'Ball' in 'level9' stores (1, nan, 2) in the field m_LocalPosition; (1, 0, 2) is "
                            "used instead."),
              1)
        << capture.Text();
    EXPECT_EQ(capture.Count("in the field m_LocalScale; (1, 1, 0) is used instead."), 1) << capture.Text();
    EXPECT_EQ(capture.Count("stores (0, 0, 0, -3.98438) in the field m_LocalRotation; (0, 0, 0, -1) is used instead."), 1)
        << capture.Text();
    EXPECT_EQ(capture.Count("level9"), 3) << capture.Text();
}

TEST_F(LoadedObjectsCheck, AGameObjectWithoutATransformIsDestroyedBeforeItsComponentsAwake)
{
    GameObject& kept = MakeGameObject("Kept");
    GameObject* const bare = static_cast<GameObject*>(Object::Produce(ClassID(GameObject), 0, kMemBaseObject, kCreateObjectDefault));
    bare->SetName("Bare");
    Component* const renderer =
        static_cast<Component*>(Object::Produce(TestMeshRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bare->AppendComponent(renderer);
    const int bareID = bare->GetInstanceID();
    const int rendererID = renderer->GetInstanceID();

    LogCapture capture;
    Check({bare, renderer, &kept});
    EXPECT_EQ(Object::IDToPointer(bareID), nullptr);
    EXPECT_EQ(Object::IDToPointer(rendererID), nullptr);
    EXPECT_EQ(Object::IDToPointer(kept.GetInstanceID()), &kept);
    EXPECT_EQ(capture.Count("The game object 'Bare' in 'level9' has no transform; it is destroyed with its components"), 1)
        << capture.Text();
}

TEST_F(LoadedObjectsCheck, TheHierarchyLosesItsCirclesAndOneSidedLinks)
{
    Transform& root = TransformOf(MakeGameObject("Root"));
    Transform& middle = MakeChild(root, "Middle");
    Transform& leaf = MakeChild(middle, "Leaf");
    Transform& stray = TransformOf(MakeGameObject("Stray"));
    // The root's parent is the leaf, closing a circle; the leaf also lists the stray, which names
    // no parent.
    root.SetParentInternal(&leaf);
    leaf.GetChildrenInternal().push_back(TaggedPPtr<Transform>(&root));
    leaf.GetChildrenInternal().push_back(TaggedPPtr<Transform>(&stray));

    LogCapture capture;
    Check({&root, &middle, &leaf, &stray});
    // The walk up from the root meets itself at the root: the root's parent link is the one cut.
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(middle.GetParent(), &root);
    EXPECT_EQ(leaf.GetParent(), &middle);
    EXPECT_EQ(leaf.GetChildrenCount(), 0);
    EXPECT_EQ(stray.GetParent(), nullptr);
    EXPECT_EQ(&leaf.GetRoot(), &root);
    EXPECT_EQ(capture.Count("The transform of 'Root' in 'level9' is its own ancestor; it becomes a root."), 1) << capture.Text();
    EXPECT_TRUE(capture.Contains("The transform of 'Leaf' in 'level9' lists a child that names another parent")) << capture.Text();
}
}

// Transforms on no game object go in one check, and every transform that still lists one, by
// its address or by its instance ID alone, drops it without a word: none is left to read a
// destroyed transform, nor to read it from the file again.
TEST_F(LoadedObjectsCheck, TransformsItDestroysAreDroppedByEveryTransformThatListsThem)
{
    Transform& kept = TransformOf(MakeGameObject("Kept"));
    Transform* const first = static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    Transform* const second = static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    const int firstID = first->GetInstanceID();
    const int secondID = second->GetInstanceID();
    // The kept transform lists both though neither names it; the first lists the second, whose
    // parent it is.
    TaggedPPtr<Transform> secondByID;
    secondByID.SetTaggedInstanceID(secondID);
    kept.GetChildrenInternal().push_back(TaggedPPtr<Transform>(first));
    kept.GetChildrenInternal().push_back(secondByID);
    first->GetChildrenInternal().push_back(TaggedPPtr<Transform>(second));
    second->SetParentInternal(first);

    LogCapture capture;
    Check({&kept, first, second});
    EXPECT_EQ(Object::IDToPointer(firstID), nullptr);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr);
    EXPECT_EQ(kept.GetChildrenCount(), 0);
    EXPECT_EQ(capture.Count("has no game object; it is destroyed before it is awoken."), 2) << capture.Text();
    EXPECT_FALSE(capture.Contains("'Kept'")) << capture.Text();
}
