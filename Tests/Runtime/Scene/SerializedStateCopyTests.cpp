/*
 * Checks copying the serialized fields of one live object onto another of the same class, with
 * what the destination keeps and what is refused. The write and read halves are also called
 * directly, once to compare two objects byte for byte and once to feed the reader too few bytes.
 * The last test collects the IDs of a hierarchy.
 */
#include "LogCapture.h"
#include "Runtime/Scene/SerializedStateCopy.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "SceneOpsFixture.h"

using Tamso::GameObject;

namespace
{
class SerializedStateCopyTest : public SceneOpsFixture
{
};

TEST_F(SerializedStateCopyTest, CopyOntoAnObjectOfTheSameClassGivesEqualFieldsAndAwakesIt)
{
    TestMesh& source = MakeAsset<TestMesh>("Rock");
    for (const float value : {1.0F, -2.5F, 3.0F})
        source.m_Vertices.push_back(value);
    TestMesh& destination = MakeAsset<TestMesh>("Empty");
    // A marker that the awake call overwrites, so the check below proves that the copy itself
    // awoke the destination.
    destination.lastAwakeMode = -1;

    CopySerializedState(source, destination);
    EXPECT_STREQ(destination.GetName(), "Rock");
    ASSERT_EQ(destination.m_Vertices.size(), 3U);
    EXPECT_EQ(destination.m_Vertices[1], -2.5F);
    EXPECT_EQ(destination.lastAwakeMode, kInstantiateOrCreateFromCodeAwakeFromLoad);

    dynamic_array<uint8_t> a(kMemTempAlloc);
    dynamic_array<uint8_t> b(kMemTempAlloc);
    WriteObjectToBuffer(source, a, kTransferCloning);
    WriteObjectToBuffer(destination, b, kTransferCloning);
    // memcmp reads a.size() bytes from both buffers, so unequal sizes have to stop the test first.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0);
}

TEST_F(SerializedStateCopyTest, DifferentClassesAreRefusedAndTheDestinationKept)
{
    TestMesh& mesh = MakeAsset<TestMesh>("Rock");
    TestMaterial& material = MakeAsset<TestMaterial>("Stone");
    LogCapture capture;
    CopySerializedState(mesh, material);
    EXPECT_TRUE(capture.Contains("Source and Destination Types do not match"));
    EXPECT_STREQ(material.GetName(), "Stone");
}

TEST_F(SerializedStateCopyTest, GameObjectCopyKeepsTheDestinationsComponents)
{
    GameObject& source = MakeGameObject("Source");
    Add<TestBoxCollider>(source);
    source.SetLayer(9);
    GameObject& destination = MakeGameObject("Destination");
    Transform* const transform = destination.GetTransform();

    CopySerializedState(source, destination);
    EXPECT_STREQ(destination.GetName(), "Source");
    EXPECT_EQ(destination.GetLayer(), 9U);
    // The source has a transform and a collider, yet the destination still has one component, its
    // own transform, which still points back to it.
    ASSERT_EQ(destination.GetComponentCount(), 1);
    EXPECT_EQ(destination.GetTransform(), transform);
    EXPECT_EQ(transform->GetGameObject(), &destination);
}

TEST_F(SerializedStateCopyTest, TruncatedBytesAreReported)
{
    TestMesh& source = MakeAsset<TestMesh>("Rock");
    source.m_Vertices.push_back(1.0F);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBuffer(source, bytes, kTransferCloning);
    // Six bytes cannot hold the object: the four letters of Rock and one four-byte float already
    // take 8.
    bytes.resize_uninitialized(6);
    TestMesh& destination = MakeAsset<TestMesh>("Empty");
    LogCapture capture;
    ReadObjectFromBuffer(destination, bytes, kTransferCloning);
    EXPECT_TRUE(capture.Contains("Error while reading serialized data.")) << capture.Text();
}

TEST_F(SerializedStateCopyTest, HierarchyCollectionFollowsChildrenButNotTheParent)
{
    GameObject& root = MakeGameObject("Root");
    Transform& child = MakeChild(TransformOf(root), "Child");
    GameObject& childObject = *child.GetGameObject();
    Tamso::Component& collider = Add<TestBoxCollider>(childObject);
    Transform& grandchild = MakeChild(child, "Grandchild");

    HierarchyIDSet ids;
    CollectHierarchyObjects(child, ids);
    // Two transforms, their two game objects and the collider; Root and its transform lie above
    // the start and stay out.
    const HierarchyIDSet expected = {child.GetInstanceID(), childObject.GetInstanceID(), collider.GetInstanceID(),
                                    grandchild.GetInstanceID(), grandchild.GetGameObject()->GetInstanceID()};
    EXPECT_EQ(ids, expected);
}
}
