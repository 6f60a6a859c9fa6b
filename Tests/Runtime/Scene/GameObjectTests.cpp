/*
 * Checks how a game object keeps its component list, name, hide flags, message mask, layer, tag
 * and active state in step with its components. Each test builds objects through the scene
 * fixture, performs an action and reads the state back. Several also read the event log that the
 * test components write to, and clear it after the setup so that only the events of the tested
 * action are compared. The transform that comes with a new game object takes index 0, so added
 * components count from 1.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Scene/EngineMessages.h"
#include "SceneFixture.h"

namespace
{
using Tamso::GameObject;

class GameObjectComponents : public SceneFixture
{
};

TEST_F(GameObjectComponents, QueriesCompareTheStoredClassIDs)
{
    // The order of adding fixes the indices used below: transform 0, first renderer 1, filter 2,
    // second renderer 3.
    GameObject& gameObject = MakeGameObject("Queried");
    TestMeshRenderer& firstRenderer = AddComponent<TestMeshRenderer>(gameObject);
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(gameObject);
    TestMeshRenderer& secondRenderer = AddComponent<TestMeshRenderer>(gameObject);

    EXPECT_EQ(&TransformOf(gameObject), gameObject.QueryComponentExactType(ClassID(Transform)));
    // An exact query compares for equality, so the base class Renderer finds nothing although two
    // mesh renderers are present. The derived query accepts them and returns the first in list
    // order.
    EXPECT_EQ(nullptr, gameObject.QueryComponentExactType(ClassID(Renderer)));
    EXPECT_EQ(&firstRenderer, gameObject.QueryComponentDerivedFrom(ClassID(Renderer)));
    EXPECT_EQ(&filter, gameObject.QueryComponentExactType(ClassID(MeshFilter)));
    EXPECT_EQ(2, gameObject.CountDerivedComponents(ClassID(Renderer)));
    // Component is the base of all four entries, the transform included, while Renderer matches
    // only two of them.
    EXPECT_EQ(4, gameObject.CountDerivedComponents(ClassID(Component)));
    EXPECT_EQ(3, gameObject.GetComponentIndex(&secondRenderer));
    // A component that is not on the game object gives -1, not an error.
    EXPECT_EQ(-1, gameObject.GetComponentIndex(&MakeDetached<TestMeshFilter>()));
}

TEST_F(GameObjectComponents, AddingAwakesAndAnnouncesTheComponent)
{
    GameObject& active = MakeGameObject("Active");
    GameObject& inactive = MakeGameObject("Inactive", false);
    // Only the active game object gets a renderer. It is the listener that records the
    // announcement, so the addition to the inactive object leaves no such event.
    AddComponent<TestMeshRenderer>(active);
    TestMeshFilter& onActive = MakeDetached<TestMeshFilter>();
    TestMeshFilter& onInactive = MakeDetached<TestMeshFilter>();
    SceneEvents().clear();

    active.AddComponentInternal(&onActive);
    inactive.AddComponentInternal(&onInactive);

    EXPECT_EQ(&active, onActive.GetGameObject());
    // The awake mode depends on the state of the receiving object: the component on the active one
    // awakes with the activation mode, the one on the inactive object with the default mode.
    EXPECT_EQ((std::vector<intptr_t>{kActivateAwakeFromLoad, kDefaultAwakeFromLoad}), SceneEventData("Awake"));
    EXPECT_EQ(std::vector<intptr_t>{onActive.GetInstanceID()}, SceneEventData("Renderer.OnDidAddComponent"));
}

TEST_F(GameObjectComponents, RemovingKeepsTheOrderAndUnlinksTheComponent)
{
    GameObject& gameObject = MakeGameObject("Removing");
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(gameObject);
    TestMeshRenderer& renderer = AddComponent<TestMeshRenderer>(gameObject);

    // Index 1 is the filter. The entries behind it move down by one, so the renderer goes from 2
    // to 1. Removal only unlinks the filter; the object itself stays alive and can still be
    // queried.
    gameObject.RemoveComponentAtIndex(1);

    EXPECT_EQ(nullptr, filter.GetGameObject());
    ASSERT_EQ(2, gameObject.GetComponentCount());
    EXPECT_EQ(&renderer, gameObject.GetComponentPtrAtIndex(1));
    // A component has no name of its own. Without a game object it answers with its class name and
    // ignores SetName; on a game object both calls go through to the owner's name.
    EXPECT_STREQ("MeshFilter", filter.GetName());
    filter.SetName("Ignored");
    EXPECT_STREQ("MeshFilter", filter.GetName());
    EXPECT_STREQ("Removing", renderer.GetName());
    renderer.SetName("Renamed");
    EXPECT_STREQ("Renamed", gameObject.GetName());
}

TEST_F(GameObjectComponents, HideFlagsReachEveryComponent)
{
    GameObject& gameObject = MakeGameObject("Hidden");
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(gameObject);

    // 0x1D is 29, binary 11101. The value read back is 13, binary 01101, so the bit worth 16 is
    // not kept.
    gameObject.SetHideFlags(static_cast<HideFlags>(0x1D));

    EXPECT_EQ(13, gameObject.GetHideFlags());
    EXPECT_EQ(13, filter.GetHideFlags());
    // A component added later takes over the flags the game object already has.
    TestMeshFilter& late = MakeDetached<TestMeshFilter>();
    gameObject.AddComponentInternal(&late);
    EXPECT_EQ(13, late.GetHideFlags());
}

TEST_F(GameObjectComponents, TheMessageMaskFollowsTheListenersAndFreezesWhileDestroying)
{
    GameObject& gameObject = MakeGameObject("Masked");
    EXPECT_EQ(0u, gameObject.GetSupportedMessages());
    // The transform alone contributes nothing to the mask; adding the renderer is enough to bring
    // it up to date, with no explicit update call.
    AddComponent<TestMeshRenderer>(gameObject);
    EXPECT_EQ(8u, gameObject.GetSupportedMessages());

    // The renderer is still attached, so an ordinary recalculation would give 8 again. Once
    // destruction has begun, UpdateMessageMask must leave the mask at 0, so that no message is
    // taken as supported during the teardown.
    gameObject.WillDestroyGameObject();
    gameObject.UpdateMessageMask();
    EXPECT_EQ(0u, gameObject.GetSupportedMessages());
    EXPECT_TRUE(gameObject.IsDestroying());
}

class GameObjectLayers : public SceneFixture
{
};

TEST_F(GameObjectLayers, LayersOutsideTheRangeAreRefused)
{
    GameObject& gameObject = MakeGameObject("Layered");
    AddComponent<TestMeshRenderer>(gameObject);
    // A valid layer other than the default, so that a refused call can be told apart from one that
    // resets the layer.
    gameObject.SetLayer(4);
    SceneEvents().clear();

    LogCapture capture;
    // 32 is the first value past the upper bound. The refusal must leave the old layer in place
    // and send no message, while 31, the last valid value, is stored and announced once.
    gameObject.SetLayer(32);
    EXPECT_TRUE(capture.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(4u, gameObject.GetLayer());
    EXPECT_TRUE(SceneEvents().empty());

    gameObject.SetLayer(31);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_EQ(1u, SceneEventData("Renderer.OnLayersChanged").size());
}

TEST_F(GameObjectLayers, ATagMovesTheGameObjectToTheFrontOfTheTaggedList)
{
    // Tagged first, so that the list already has an entry and the position of the newcomer can be
    // seen.
    GameObject& earlier = MakeGameObject("Earlier");
    earlier.SetTag(5);
    GameObject& gameObject = MakeGameObject("Tagged");
    AddComponent<TestMeshRenderer>(gameObject);
    // A new game object starts at the front of the untagged list, which makes the later absence
    // from it a real move.
    ASSERT_EQ(&gameObject, GameObject::GetActiveUntaggedList().Front()->GetOwner());
    SceneEvents().clear();

    gameObject.SetTag(5);

    EXPECT_EQ(&gameObject, GameObject::GetActiveTaggedList().Front()->GetOwner());
    EXPECT_EQ(&earlier, GameObject::GetActiveTaggedList().Front()->GetNext()->GetOwner());
    // The whole list is walked, since checking the front alone would miss a node left further
    // back. End is a marker, not an entry, and its owner is not read.
    for (const auto* node = GameObject::GetActiveUntaggedList().Begin(); node != GameObject::GetActiveUntaggedList().End();
         node = node->GetNext())
        EXPECT_NE(&gameObject, node->GetOwner());
    // A tag change is announced with the same message as a layer change, once per change.
    EXPECT_EQ(1u, SceneEventData("Renderer.OnLayersChanged").size());
}

class GameObjectActivity : public SceneFixture
{
};

TEST_F(GameObjectActivity, AnActiveChildOfAnInactiveParentIsInactiveUntilTheParentActivates)
{
    // The child keeps its own active flag, but its effective state also needs every ancestor to be
    // active. It therefore stays out of the active list until the parent is activated.
    GameObject& parent = MakeGameObject("Parent", false);
    Transform& child = MakeChild(TransformOf(parent), "Child");
    GameObject& childObject = *child.GetGameObject();
    TestMeshFilter& parentFilter = AddComponent<TestMeshFilter>(parent);
    TestMeshFilter& childFilter = AddComponent<TestMeshFilter>(childObject);
    EXPECT_TRUE(childObject.IsSelfActive());
    EXPECT_FALSE(childObject.IsActive());
    EXPECT_FALSE(childObject.IsInActiveList());
    SceneEvents().clear();

    parent.Activate();

    EXPECT_TRUE(childObject.IsActive());
    EXPECT_TRUE(childObject.IsInActiveList());
    std::vector<std::pair<int, intptr_t>> awakened;
    for (const SceneEvent& event : SceneEvents())
        awakened.push_back({event.instanceID, event.data});
    // Both awoken after the walk, in the order the awake queue gives (ascending instance IDs do not matter here).
    EXPECT_EQ(2u, awakened.size());
    for (const auto& [instanceID, mode] : awakened)
    {
        EXPECT_TRUE(instanceID == parentFilter.GetInstanceID() || instanceID == childFilter.GetInstanceID());
        EXPECT_EQ(kActivateAwakeFromLoad, mode);
    }
}

TEST_F(GameObjectActivity, DeactivationReachesTheChildsComponentsFirst)
{
    GameObject& parent = MakeGameObject("Parent");
    TestMeshFilter& parentFirst = AddComponent<TestMeshFilter>(parent);
    TestMeshFilter& parentSecond = AddComponent<TestMeshFilter>(parent);
    GameObject& child = *MakeChild(TransformOf(parent), "Child").GetGameObject();
    TestMeshFilter& childFilter = AddComponent<TestMeshFilter>(child);
    SceneEvents().clear();

    // The walk goes down before it handles the object itself: first the child's filter, then the
    // parent's two filters in list order. The reason passed in reaches every component as the
    // event's data, here 3.
    parent.Deactivate(kDeactivateForDestroyGameObject);

    std::vector<int> order;
    for (const SceneEvent& event : SceneEvents())
    {
        EXPECT_EQ("Deactivate", event.what);
        EXPECT_EQ(3, event.data);
        order.push_back(event.instanceID);
    }
    EXPECT_EQ((std::vector<int>{childFilter.GetInstanceID(), parentFirst.GetInstanceID(), parentSecond.GetInstanceID()}),
              order);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(parent.IsInActiveList());
}

TEST_F(GameObjectActivity, DeactivatingAnInactiveGameObjectOnlyClearsItsFlag)
{
    // The child's own flag is set, but the inactive parent already keeps it inactive. Its
    // components have nothing to be told, so clearing the flag sends no event.
    GameObject& parent = MakeGameObject("Parent", false);
    GameObject& child = *MakeChild(TransformOf(parent), "Child").GetGameObject();
    AddComponent<TestMeshFilter>(child);
    SceneEvents().clear();

    child.Deactivate(kDeactivateNormal);

    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_TRUE(SceneEvents().empty());
}

TEST_F(GameObjectActivity, ActivatingAGameObjectFromItsOwnDeactivationIsRefused)
{
    GameObject& gameObject = MakeGameObject("Reentrant");
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(gameObject);
    // The callback runs in the middle of the deactivation, when the game object is marked as busy.
    // The nested Activate is logged and dropped, and the mark must be gone once the outer call
    // returns.
    filter.onDeactivate = [&] { gameObject.Activate(); };

    LogCapture capture;
    gameObject.Deactivate(kDeactivateNormal);

    EXPECT_TRUE(capture.Contains("GameObject is already being activated or deactivated."));
    EXPECT_FALSE(gameObject.IsActivating());
}

TEST_F(GameObjectActivity, SetActiveRecursivelySetsEveryOwnFlag)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = *MakeChild(TransformOf(parent), "Child").GetGameObject();
    // The child's own flag starts cleared, so finding it set at the end shows that the recursive
    // call wrote it and did not just activate the parent.
    child.SetActive(false);

    parent.SetActiveRecursively(false);
    EXPECT_FALSE(parent.IsActive());
    parent.SetActiveRecursively(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_TRUE(child.IsActive());
}
}
