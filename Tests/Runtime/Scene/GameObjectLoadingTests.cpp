/*
 * Checks how a game object is written, read back and repaired after loading. The serialization
 * tests compare exact bytes, tagged references and the type tree. Most consistency tests assemble
 * a byte stream by hand with Loaded, read it into a detached game object and call
 * CheckConsistency, then look at the log and the component list. Which repair takes place depends
 * on the back references, so a test sets them with SetGameObjectInternal wherever that link is
 * meant to be intact.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "SceneFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using Tamso::GameObject;

class GameObjectSerialization : public SceneFixture
{
};

TEST_F(GameObjectSerialization, TheComponentListLayerNameTagAndFlagAreWrittenInOrder)
{
    GameObject& gameObject = MakeGameObject("Ball1");
    gameObject.SetLayer(3);
    gameObject.SetTag(2);
    const int transformID = TransformOf(gameObject).GetInstanceID();

    const std::vector<uint8_t> bytes = WriteToBytes(gameObject);

    std::vector<uint8_t> expected;
    AppendInt(expected, 1);
    AppendInt(expected, ClassID(Transform));
    AppendInt(expected, transformID);
    AppendInt(expected, 0);
    AppendInt(expected, 3);
    AppendInt(expected, 5);
    // Five characters are padded with three zeros to a multiple of four, then come the tag 2 in
    // two little-endian bytes and the active flag 1.
    expected.insert(expected.end(), {'B', 'a', 'l', 'l', '1', 0, 0, 0, 2, 0, 1});
    EXPECT_EQ(expected, bytes);
    // Cloning leaves out the component list: 35 bytes less the 4-byte count and one 12-byte entry
    // make 19.
    EXPECT_EQ(19u, WriteToBytes(gameObject, kTransferCloning).size());
}

TEST_F(GameObjectSerialization, ReadingStoresTaggedComponentReferences)
{
    GameObject& source = MakeGameObject("Source");
    const int transformID = TransformOf(source).GetInstanceID();
    GameObject& copy = MakeDetached<GameObject>();

    ReadFromBytes(copy, WriteToBytes(source));

    ASSERT_EQ(1, copy.GetComponentCount());
    // The low bit marks a word that holds an instance ID instead of a pointer.
    EXPECT_EQ(static_cast<uintptr_t>(transformID) | 1, copy.GetComponentContainer()[0].component.GetWord());
    EXPECT_EQ(ClassID(Transform), copy.GetComponentClassIDAtIndex(0));
    EXPECT_STREQ("Source", copy.GetName());
    EXPECT_TRUE(copy.IsSelfActive());
    // The bytes carry the ID of the source's transform, so the copy resolves to that same object,
    // not to a duplicate.
    EXPECT_EQ(&TransformOf(source), copy.GetComponentPtrAtIndex(0));
}

TEST_F(GameObjectSerialization, TheTypeTreeDescribesTheComponentPairs)
{
    TypeTree tree;
    BuildObjectTypeTree(MakeGameObject("Typed"), tree);

    EXPECT_EQ("GameObject", tree.m_Type);
    EXPECT_EQ(4, tree.m_Version);
    const TypeTree* components = TypeTree::FindByPath(tree, "m_Component");
    ASSERT_NE(nullptr, components);
    EXPECT_EQ(0x10041u, components->m_MetaFlags);
    EXPECT_TRUE(HasTypes(tree, {{"m_Component.Array.data.second", "PPtr<Component>"},
                                {"m_Name", "string"},
                                {"m_Tag", "UInt16"},
                                {"m_IsActive", "bool"}}));
}

TEST_F(GameObjectSerialization, AComponentReadForCloningKeepsItsGameObject)
{
    GameObject& gameObject = MakeGameObject("Owner");
    TestMeshFilter& filter = AddComponent<TestMeshFilter>(gameObject);
    TestMeshFilter& other = MakeDetached<TestMeshFilter>();

    // A component writes nothing for cloning, so reading the empty data leaves the link to its
    // owner untouched. In the normal mode further down the link is written and does replace the
    // reader's.
    EXPECT_TRUE(WriteToBytes(other, kTransferCloning).empty());
    ReadFromBytes(filter, WriteToBytes(other, kTransferCloning), kTransferCloning);
    EXPECT_EQ(&gameObject, filter.GetGameObject());

    ReadFromBytes(other, WriteToBytes(filter));
    EXPECT_EQ(&gameObject, other.GetGameObject());
}

class GameObjectConsistency : public SceneFixture
{
protected:
    // A game object as read from a file: tagged references to the components with these
    // class IDs and instance IDs, not awoken.
    GameObject& Loaded(const std::vector<std::pair<int, int>>& components)
    {
        std::vector<uint8_t> bytes;
        AppendInt(bytes, static_cast<int32_t>(components.size()));
        for (const auto& [classID, instanceID] : components)
        {
            AppendInt(bytes, classID);
            AppendInt(bytes, instanceID);
            AppendInt(bytes, 0);
        }
        // Layer 0, then name length 0. An empty name has no characters to pad, so the tag's two
        // bytes and the active flag follow directly.
        AppendInt(bytes, 0);
        AppendInt(bytes, 0);
        bytes.insert(bytes.end(), {0, 0, 1});
        GameObject& gameObject = MakeDetached<GameObject>();
        ReadFromBytes(gameObject, bytes);
        return gameObject;
    }
    static std::pair<int, int> Entry(const Object& component) { return {component.GetClassID(), component.GetInstanceID()}; }
};

TEST_F(GameObjectConsistency, EntriesThatCannotBeLoadedOrBelongElsewhereAreRemoved)
{
    GameObject& owner = MakeGameObject("Owner");
    TestMeshFilter& foreign = AddComponent<TestMeshFilter>(owner);
    Transform& transform = MakeDetached<Transform>();
    Object* const gone = Object::Produce(ClassID(MeshFilter), 0, kMemBaseObject, kCreateObjectDefault);
    // Taken while the object still exists; afterwards the entry refers to an ID that no object
    // answers to.
    const std::pair<int, int> goneEntry = Entry(*gone);
    DeleteObject(gone);
    GameObject& gameObject = Loaded({Entry(transform), goneEntry, Entry(foreign)});
    transform.SetGameObjectInternal(&gameObject);

    LogCapture capture;
    gameObject.CheckConsistency();

    EXPECT_TRUE(capture.Contains("Component MeshFilter could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(capture.Contains("Failed to load component (MeshFilter)! Removing it!"));
    EXPECT_EQ(13, foreign.GetHideFlags());
    // Its entry is dropped here, but the component still belongs to its real owner.
    EXPECT_EQ(&owner, foreign.GetGameObject());
    ASSERT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(&transform, gameObject.GetComponentPtrAtIndex(0));
}

TEST_F(GameObjectConsistency, ABrokenBackReferenceIsFixed)
{
    Transform& transform = MakeDetached<Transform>();
    // The transform has no game object yet. Unlike a component owned by another object, it is kept
    // and its link is filled in.
    GameObject& gameObject = Loaded({Entry(transform)});

    LogCapture capture;
    gameObject.CheckConsistency();

    EXPECT_EQ(1, capture.Count("Component (Transform) has a broken GameObject reference. Fixing!"));
    EXPECT_EQ(&gameObject, transform.GetGameObject());
}

TEST_F(GameObjectConsistency, ASecondTransformMovesToAnOrphanGameObject)
{
    Transform& first = MakeDetached<Transform>();
    Transform& second = MakeDetached<Transform>();
    GameObject& gameObject = Loaded({Entry(first), Entry(second)});
    // Both links are intact, so the duplicate is the sole thing to repair. The first transform in
    // the list stays.
    first.SetGameObjectInternal(&gameObject);
    second.SetGameObjectInternal(&gameObject);

    LogCapture capture;
    gameObject.CheckConsistency();

    EXPECT_TRUE(capture.Contains(
        "Object has multiple transform components. Created dummy GameObject and added transform to it!"));
    ASSERT_EQ(1, gameObject.GetComponentCount());
    GameObject* const orphan = second.GetGameObject();
    ASSERT_NE(nullptr, orphan);
    // Created by the check and not by the fixture, so it has to be registered with Track.
    Track(*orphan);
    EXPECT_STREQ("!! ORPHAN TRANSFORM !!", orphan->GetName());
    EXPECT_EQ(&second, orphan->GetTransform());
}

TEST_F(GameObjectConsistency, AGameObjectWithoutTransformGetsOne)
{
    TestMeshFilter& filter = MakeDetached<TestMeshFilter>();
    GameObject& gameObject = Loaded({Entry(filter)});
    filter.SetGameObjectInternal(&gameObject);

    LogCapture capture;
    gameObject.CheckConsistency();

    EXPECT_TRUE(capture.Contains("Transform component could not be found on game object. Adding one!"));
    Transform* const transform = gameObject.GetTransform();
    ASSERT_NE(nullptr, transform);
    Track(*transform);
    EXPECT_EQ(Quaternionf::identity(), transform->GetLocalRotation());
    // The new transform is appended after the filter at index 0 instead of being put in front.
    EXPECT_EQ(1, gameObject.GetComponentIndex(transform));
}

TEST_F(GameObjectConsistency, AComponentItsGameObjectDoesNotListIsAppendedOnce)
{
    GameObject& gameObject = MakeGameObject("Forgetful");
    TestMeshFilter& filter = MakeDetached<TestMeshFilter>();
    filter.SetGameObjectInternal(&gameObject);

    LogCapture capture;
    // Repair from the component's side: the first call appends the filter after the transform, and
    // the second finds it listed, so the message is logged once.
    filter.CheckConsistency();
    filter.CheckConsistency();

    EXPECT_EQ(1, capture.Count("CheckConsistency: GameObject does not reference component MeshFilter. Fixing."));
    EXPECT_EQ(1, gameObject.GetComponentIndex(&filter));
}
}
