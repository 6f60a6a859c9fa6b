/*
 * Exercises the free functions that create game objects, add components by class name, broadcast
 * messages, search by tag or component type, and format objects for the log. Component lists are
 * compared as class IDs in list order, which shows both what was added and where. The fixture adds
 * to the shared scene setup a reset of the static renderer callback, which one test points at its
 * own local variables.
 */
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
class GameObjectUtilityTest : public SceneOpsFixture
{
protected:
    void TearDown() override
    {
        // The callback is static and outlives the test body, while the lambda stored in it refers
        // to locals that are gone by now. It is cleared before the base teardown, so that no
        // message sent there can run it.
        TestRenderer::onLayersChanged = nullptr;
        SceneOpsFixture::TearDown();
    }

    static std::vector<int> ClassIDs(const GameObject& gameObject)
    {
        std::vector<int> ids;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return ids;
    }
};

TEST_F(GameObjectUtilityTest, CreatedGameObjectIsActiveWithRequiredComponentsFirst)
{
    // The component names end with a nullptr. A transform is put in front although only Light is
    // asked for.
    GameObject& light = CreateGameObject("Light", "Light", nullptr);
    EXPECT_STREQ(light.GetName(), "Light");
    EXPECT_TRUE(light.IsActive());
    EXPECT_EQ(ClassIDs(light), (std::vector<int>{ClassID(Transform), ClassID(Light)}));

    // Here the list names the transform itself, and the flags given for the game object must reach
    // that component too.
    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, kHideFlagHideInHierarchy, "Transform", nullptr);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetHideFlags(), 1);
    EXPECT_EQ(hidden.GetTransform()->GetHideFlags(), 1);

    // A null name is accepted and replaced by the default name.
    GameObject& fromScript = CreateGameObjectFromScript(nullptr);
    EXPECT_STREQ(fromScript.GetName(), "New Game Object");
    EXPECT_EQ(ClassIDs(fromScript), (std::vector<int>{ClassID(Transform)}));
}

TEST_F(GameObjectUtilityTest, MisspelledComponentIsLoggedAndTheRestAdded)
{
    LogCapture capture;
    // An unknown class name costs one error and is passed over; the names after it are still
    // added. The transform is present because every created game object gets one, not because of
    // the misspelled entry.
    GameObject& crate = CreateGameObject("Crate", "Transfrom", "BoxCollider", nullptr);
    EXPECT_TRUE(capture.Contains("Can't add component because class 'Transfrom' doesn't exist!"));
    EXPECT_EQ(ClassIDs(crate), (std::vector<int>{ClassID(Transform), ClassID(BoxCollider)}));

    // Clearing the capture lets the level count below cover the second call alone: one failed
    // addition logs exactly one entry.
    capture.Clear();
    EXPECT_EQ(AddComponentFromScript(crate, "Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains("Can't add component because class 'Nothing' doesn't exist!"));
    ASSERT_EQ(capture.Levels().size(), 1U);
}

TEST_F(GameObjectUtilityTest, BroadcastSkipsGameObjectsThatAReceiverDestroys)
{
    GameObject& first = MakeGameObject("First");
    GameObject& second = MakeGameObject("Second");
    GameObject& inactive = MakeGameObject("Inactive");
    for (GameObject* gameObject : {&first, &second, &inactive})
        Add<TestMeshRenderer>(*gameObject);
    inactive.Deactivate();
    TestRenderer::onLayersChanged = [&](TestRenderer& receiver) {
        // Each receiver destroys the other one, so the result is the same whichever is reached
        // first: the broadcast must notice that its next target is gone and deliver one message
        // only. The inactive object has a renderer as well and would add a second event if it were
        // visited.
        GameObject* const other = receiver.GetGameObject() == &first ? &second : &first;
        DestroyObjectWithChecks(other);
    };
    SceneEvents().clear();
    MessageData none;
    SendMessageToAllActiveGameObjects(kOnLayersChanged, none);
    EXPECT_EQ(SceneEventNames(), (std::vector<std::string>{"Renderer.OnLayersChanged"}));
}

TEST_F(GameObjectUtilityTest, TagSearchesWalkOnlyTheActiveTaggedList)
{
    MakeGameObject("Untagged");
    GameObject& first = MakeGameObject("FirstCamera");
    TestCamera& firstCamera = Add<TestCamera>(first);
    first.SetTag(5);
    GameObject& second = MakeGameObject("SecondCamera");
    TestCamera& secondCamera = Add<TestCamera>(second);
    second.SetTag(5);

    // Tag 0 means untagged, and such an object exists, but the search looks through the tagged
    // list only and finds nothing.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(5, found);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(FindGameObjectWithTag(5), found[0]);

    // The order of the tagged list is not assumed here: the expected camera is chosen by comparing
    // the first result. Disabling that camera makes the search go on to the next tagged object.
    EXPECT_EQ(FindMainCamera(), found[0] == &first ? &firstCamera : &secondCamera);
    static_cast<TestCamera*>(found[0]->QueryComponentDerivedFrom(ClassID(Camera)))->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), found[1] == &first ? &firstCamera : &secondCamera);
    // This camera is still enabled. It drops out because its game object leaves the active list,
    // so no candidate remains.
    found[1]->Deactivate();
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(GameObjectUtilityTest, ComponentSearchesInChildrenAndParents)
{
    GameObject& root = MakeGameObject("Root");
    Component& rootCollider = Add<TestBoxCollider>(root);
    Transform& awake = MakeChild(TransformOf(root), "Awake");
    Component& childCollider = Add<TestBoxCollider>(*awake.GetGameObject());
    Transform& asleep = MakeChild(TransformOf(root), "Asleep");
    Component& hiddenCollider = Add<TestBoxCollider>(*asleep.GetGameObject());
    Transform& below = MakeChild(asleep, "Below");
    // This also makes Below inactive through its parent, so the first search has to leave out the
    // whole branch.
    asleep.GetGameObject()->Deactivate();

    dynamic_array<Component*> active(kMemTempAlloc);
    GetComponentsInChildren(root, false, ClassID(Collider), active);
    EXPECT_EQ(std::vector<Component*>(active.begin(), active.end()),
              (std::vector<Component*>{&rootCollider, &childCollider}));
    dynamic_array<Component*> all(kMemTempAlloc);
    GetComponentsInChildren(root, true, ClassID(Component), all);
    // Root, Awake and Asleep hold a transform and a collider each, and Below a transform: 2 + 2 +
    // 2 + 1 = 7. Parents come before their children and siblings keep their order, so Asleep's
    // transform is entry 4 and its collider entry 5.
    EXPECT_EQ(all.size(), 7U);
    EXPECT_EQ(all[5], &hiddenCollider);

    // The upward search passes through inactive objects. It compares exact classes, so asking for
    // the base class Collider finds nothing even where a box collider exists.
    EXPECT_EQ(FindComponentInParentsExactType(*below.GetGameObject(), ClassID(BoxCollider)), &hiddenCollider);
    EXPECT_EQ(FindComponentInParentsExactType(*awake.GetGameObject(), ClassID(Collider)), nullptr);
    EXPECT_EQ(QueryComponentByTypeOrScript(root, ClassID(Collider), nullptr), &rootCollider);
    // With no script class given, a search for MonoBehaviour gives null and not an arbitrary
    // script.
    EXPECT_EQ(QueryComponentByTypeOrScript(root, ClassID(MonoBehaviour), nullptr), nullptr);
}

TEST_F(GameObjectUtilityTest, DebugStringsAndConsoleFile)
{
    TestMesh& rock = MakeAsset<TestMesh>("Rock");
    EXPECT_EQ(std::string(ObjectToDebugString(&rock).c_str()), "Rock (TamsoEngine.Mesh)");
    EXPECT_EQ(std::string(ObjectToDebugString(nullptr).c_str()), "null");
    LogCapture capture;
    OpenConsoleFile();
    EXPECT_TRUE(capture.Contains("Opening Console File is not supported on this platform."));
}

TEST_F(GameObjectUtilityTest, ResetAndAwakeRunsResetThenAwakeWithModeZero)
{
    TestMaterial& material = MakeAsset<TestMaterial>("Mat");
    // The material stores the mode of its last awake, which makes the call visible from outside.
    ResetAndAwakeObject(material);
    EXPECT_EQ(material.lastAwakeMode, kDefaultAwakeFromLoad);
}
}
