/*
 * Checks how a mesh filter shares its mesh with the renderer on the same game object. A mesh set
 * on the filter is pushed to the renderer, and a renderer added later picks it up, so the two
 * agree in either order. The remaining tests cover the filter's private mesh copy, its serialized
 * layout with the older field name, and a component that stores nothing beyond the common
 * reference.
 */
#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using MeshFilterTest = MeshDrawingTest;

TEST_F(MeshFilterTest, TheFilterHandsItsMeshToTheRendererAndToOneAddedLater)
{
    Mesh& first = NewMesh(MeshShape{});
    Mesh& second = NewMesh(MeshShape{});
    MeshRenderer& renderer = NewRenderer(&first);
    EXPECT_EQ(renderer.GetCachedMesh(), &first);
    FilterOf(renderer).SetSharedMeshObject(&second);
    EXPECT_EQ(renderer.GetCachedMesh(), &second);
    FilterOf(renderer).SetSharedMeshObject(nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);

    // There is no renderer yet, so the first mesh can reach one only when AddComponentsByName
    // attaches it.
    Tamso::GameObject& late = NewGameObject("MeshFilter", nullptr);
    MeshFilter& filter = *static_cast<MeshFilter*>(late.QueryComponentExactType(ClassID(MeshFilter)));
    filter.SetSharedMeshObject(&first);
    AddComponentsByName(late, "MeshRenderer", nullptr);
    const MeshRenderer* const added = static_cast<MeshRenderer*>(late.QueryComponentExactType(ClassID(MeshRenderer)));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetCachedMesh(), &first);
}

TEST_F(MeshFilterTest, AFilterToldItsRendererHandsItTheMeshAndOnlyIt)
{
    Mesh& first = NewMesh(MeshShape{});
    Mesh& second = NewMesh(MeshShape{});
    MeshRenderer& renderer = NewRenderer(&first);
    MeshFilter& filter = FilterOf(renderer);
    // With a renderer passed in, the filter's reference and the renderer's reference and cached
    // pointer all change in the one call.
    filter.SetSharedMeshObject(&second, &renderer);
    EXPECT_EQ(filter.GetSharedMesh().GetInstanceID(), second.GetInstanceID());
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), second.GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), &second);
    // Told of no renderer, the filter changes its own mesh alone.
    filter.SetSharedMeshObject(&first, nullptr);
    EXPECT_EQ(filter.GetSharedMesh().GetInstanceID(), first.GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), &second);
}

TEST_F(MeshFilterTest, TheInstantiatedMeshIsAPrivateCopyShownFromThenOn)
{
    Mesh& shared = NewMesh(MeshShape{}, "Shared");
    MeshRenderer& renderer = NewRenderer(&shared);
    MeshFilter& filter = FilterOf(renderer);
    Mesh* const copy = filter.GetInstantiatedMesh();
    // The filter made this mesh, not the fixture, so it is listed here for TearDown to destroy.
    m_Objects.push_back(copy);
    ASSERT_NE(copy, &shared);
    EXPECT_STREQ(copy->GetName(), "Shared Instance");
    // The second call finds the copy already in place; copying again would give a different
    // pointer.
    EXPECT_EQ(filter.GetInstantiatedMesh(), copy);
    EXPECT_EQ(renderer.GetCachedMesh(), copy);
}

TEST_F(MeshFilterTest, TheFilterStoresOneMeshReferenceAndReadsTheOldLodMeshNames)
{
    MeshRenderer& renderer = NewRenderer(nullptr);
    MeshFilter& filter = FilterOf(renderer);
    // Two references of two four-byte words come to 2 * 2 * 4 = 16 bytes.
    const std::vector<uint8_t> bytes = WriteObject(filter);
    // The game object reference, then m_Mesh: two words each.
    EXPECT_EQ(bytes.size(), 16u);
    TypeTree tree;
    BuildObjectTypeTree(filter, tree);
    EXPECT_TRUE(HasTypes(tree, {{"m_Mesh", "PPtr<Mesh>"}}));
    // The mask leaves the field's other flags out of the comparison.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Mesh")->m_MetaFlags & 0x800u, 0x800u);
    EXPECT_TRUE(IsFieldRenaming("MeshFilter", "m_LodMesh", "m_Mesh"));
    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>"));
}

TEST_F(MeshFilterTest, APipelineLoadsAndKeepsOnlyTheComponentFields)
{
    Tamso::GameObject& gameObject = NewGameObject("Pipeline", nullptr);
    Object* const pipeline = gameObject.QueryComponentExactType(ClassID(Pipeline));
    ASSERT_NE(pipeline, nullptr);
    const std::vector<uint8_t> bytes = WriteObject(*pipeline);
    // Eight bytes are one reference, the game object's, so the class adds no field of its own.
    EXPECT_EQ(bytes.size(), 8u);
    EXPECT_EQ(ReadObject(*pipeline, bytes), bytes.size());
    EXPECT_EQ(WriteObject(*pipeline), bytes);
}
}
