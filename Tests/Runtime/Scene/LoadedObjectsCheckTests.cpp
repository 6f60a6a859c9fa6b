#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Scene/LoadedObjectsCheck.h"
#include "Runtime/Serialize/AwakeAfterLoadQueue.h"
#include "SceneFixture.h"

// Damaged files reach the scene as objects whose references disagree; the check before the awake
// mends each disagreement with an error naming the file.
namespace
{
using Tamso::Component;
using Tamso::GameObject;

class LoadedObjectsCheck : public SceneFixture
{
protected:
    void Check(std::initializer_list<Object*> objects)
    {
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        for (Object* object : objects)
            queue.Add(*object);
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

    LogCapture capture;
    Check({&ball, &floor, &renderer, &foreign, &unlisted});
    ASSERT_EQ(ball.GetComponentCount(), 2);
    EXPECT_EQ(ball.GetComponentPtrAtIndex(1), &renderer);
    EXPECT_EQ(ball.GetComponentClassIDAtIndex(1), TestMeshRenderer::kClassID);
    EXPECT_EQ(foreign.GetGameObject(), &floor);
    EXPECT_EQ(unlisted.GetGameObject(), nullptr);
    EXPECT_TRUE(capture.Contains("The game object 'Ball' in 'level9' lists its MeshRenderer as class 4")) << capture.Text();
    EXPECT_TRUE(capture.Contains("of the game object 'Ball' in 'level9' belongs to another game object")) << capture.Text();
    EXPECT_TRUE(capture.Contains("of the game object 'Ball' in 'level9' is listed twice")) << capture.Text();
    EXPECT_TRUE(capture.Contains("The MeshRenderer in 'level9' names the game object 'Floor' as its owner, which does not "
                                 "list it; it is detached."))
        << capture.Text();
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
