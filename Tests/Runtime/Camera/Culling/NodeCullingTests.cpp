/*
 * Feeds hand-built nodes and bounds straight to the culling functions, with no camera or scene in
 * between. SetUp builds one orthographic view and its planes; a test adds nodes, adjusts the
 * parameters and compares the visible indices of a queue. The later tests place an OcclusionQuery
 * in a block of memory and cull through it, and there the query has to be destroyed before its
 * data and its block go.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQuery.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/SceneNodeCulling.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Camera/TestRenderer.h"

namespace
{
AABB BoxAt(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f));
}

// Dynamic nodes in front of an orthographic view along +z (x, y in [-10, 10], depth 0..100).
class NodeCullingTest : public testing::Test
{
protected:
    // Clip x is 0.1 * x, so x = 10 lands on 1, and y works alike. Clip z is 0.02 * z - 1, which
    // takes z = 0 to -1 and z = 100 to 1. The planes are a copy taken from this matrix, so a later
    // change to the matrix does not move them.
    void SetUp() override
    {
        Matrix4x4f& m = parameters.worldToClipMatrix;
        m.SetIdentity();
        m.Get(0, 0) = 0.1f;
        m.Get(1, 1) = 0.1f;
        m.Get(2, 2) = 0.02f;
        m.Get(2, 3) = -1.0f;
        ExtractProjectionPlanes(m, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        parameters.cullingMask = 0xFFFFFFFFu;
        // Makes entries for groups 0 to 2, all without a visible level. Nodes in group 0 show all
        // the same.
        parameters.lodMasks.resize_initialized(3, 0);
    }
    // Nodes and bounds grow together, because index i in one belongs to index i in the other. The
    // returned reference holds until the next Add, which may move the vector's storage.
    SceneNode& Add(const AABB& box, uint32_t layer = 0)
    {
        SceneNode node;
        node.renderer = &renderer;
        node.layer = layer;
        nodes.push_back(node);
        bounds.push_back(box);
        return nodes.back();
    }
    std::vector<int> Cull()
    {
        // Set anew for each cull, since adding nodes may have moved both arrays.
        parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), nodes.size()};
        CullResults results;
        CullSceneNodesByPlanes(parameters, results);
        return std::vector<int>(results.visibleIndices[kDynamicRenderers].begin(), results.visibleIndices[kDynamicRenderers].end());
    }

    TestRenderer renderer;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    SceneCullingParameters parameters;
};

TEST_F(NodeCullingTest, PlanesLayersRenderersAndPendingRemovalsDecide)
{
    nodes.reserve(6);
    Add(BoxAt(0, 0, 10));
    Add(BoxAt(0, 0, -10));      // behind
    Add(BoxAt(0, 0, 10), 5);    // layer outside the mask
    Add(BoxAt(0, 0, 10)).renderer = nullptr;
    Add(BoxAt(0, 0, 10)).disable = true;
    // Spans x 9.9 to 10.9 with the side plane at 10, so a strip of 0.1 is inside and index 5
    // stays.
    Add(BoxAt(10.4f, 0, 50));   // crossing the side plane
    parameters.cullingMask = ~(1u << 5);
    // Nodes 1 to 4 fail for one reason each: position, layer, null renderer and the disable flag.
    EXPECT_EQ(Cull(), (std::vector<int>{0, 5}));
}

TEST_F(NodeCullingTest, ALODMemberShowsOnlyWhileItsGroupHasItsLevel)
{
    Add(BoxAt(0, 0, 10)).lodGroup = 2;
    nodes.back().lodIndexMask = 2;
    for (const uint8_t groupMask : {0, 1, 2, 3, 6})
    {
        parameters.lodMasks[2] = groupMask;
        // The member's mask is 2, so group masks 2, 3 and 6 share a bit with it, while 0 and 1 do
        // not.
        EXPECT_EQ(Cull().size(), (groupMask & 2) != 0 ? 1u : 0u) << int(groupMask);
    }
}

TEST_F(NodeCullingTest, SphericalLayerDistancesCullByTheDistanceToTheCamera)
{
    Add(BoxAt(0, 0, 25), 3);
    Add(BoxAt(0, 0, 15), 3);
    parameters.layerCull = kLayerCullSpherical;
    parameters.layerFarCullDistances[3] = 20.0f;
    EXPECT_EQ(Cull(), std::vector<int>{1});
    // A distance of 0 sets no limit, so the box at 25 comes back.
    parameters.layerFarCullDistances[3] = 0.0f;
    EXPECT_EQ(Cull(), (std::vector<int>{0, 1}));
}

TEST_F(NodeCullingTest, WhenTheKitRefusesThePlanesCullAndOcclusionIsSwitchedOff)
{
    OcclusionDataDesc desc;
    desc.objectUserIDs.push_back(0);
    desc.objectBoxes.push_back({Vector3f(-1, -1, 9), Vector3f(1, 1, 11)});
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    OcclusionDataPtr data = OcclusionData::Load(bytes.data(), bytes.size());
    const OwnedBlock<uint8_t> block = TAMSO_MALLOC_OWNED(uint8_t, kMemPVS, OcclusionQuery::kBlockSize, 16);
    OcclusionQuery* const query = OcclusionQuery::Create(block.get(), OcclusionQuery::kBlockSize, *data);
    ASSERT_NE(query, nullptr);

    // The data describes one object, so the static queue holds one node, and object 0 of the data
    // stands for static node 0.
    SceneNode staticNode;
    staticNode.renderer = &renderer;
    const AABB staticBox = BoxAt(0, 0, 10);
    parameters.renderers[kStaticRenderers] = {&staticBox, &staticNode, 1};
    Add(BoxAt(0, 0, 10));
    Add(BoxAt(0, 0, -10));
    parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), nodes.size()};
    parameters.occlusionData = data.get();
    parameters.occlusionQuery = query;
    parameters.useOcclusionCulling = parameters.useShadowCasterCulling = parameters.useLightOcclusionCulling = true;

    // Answered: the static object from the kit, the dynamic boxes against its view.
    CullResults answered;
    CullSceneWithOcclusion(parameters, answered);
    EXPECT_EQ(answered.visibleIndices[kStaticRenderers].size(), 1u);
    EXPECT_EQ(answered.visibleIndices[kDynamicRenderers].size(), 1u);
    EXPECT_EQ(query->GetVisibleObjectCount(), 1);
    EXPECT_TRUE(parameters.useOcclusionCulling);

    // Refused (a view the kit cannot answer): planes, and occlusion off for this camera.
    parameters.worldToClipMatrix.Get(0, 0) = std::numeric_limits<float>::quiet_NaN();
    CullResults refused;
    // The NaN is in the matrix alone. The planes from SetUp are still good, so the fallback can
    // cull with them.
    CullSceneWithOcclusion(parameters, refused);
    // The switches are written back into the caller's parameters, so later steps for this camera
    // see them off too.
    EXPECT_FALSE(parameters.useOcclusionCulling);
    EXPECT_FALSE(parameters.useShadowCasterCulling);
    EXPECT_EQ(refused.visibleIndices[kStaticRenderers].size(), 1u);
    ASSERT_EQ(refused.visibleIndices[kDynamicRenderers].size(), 1u);
    // Index 0 is the box at z 10; the planes reject the one at -10.
    EXPECT_EQ(refused.visibleIndices[kDynamicRenderers][0], 0);

    // The query lives inside the block and was created from the data, so it goes first; the block
    // frees its memory at the end of the scope.
    OcclusionQuery::Destroy(query);
    data.reset();
}

TEST_F(NodeCullingTest, ShadowCastersGoBackToTheirOwnQueues)
{
    OcclusionDataDesc desc;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    OcclusionDataPtr data = OcclusionData::Load(bytes.data(), bytes.size());
    const OwnedBlock<uint8_t> block = TAMSO_MALLOC_OWNED(uint8_t, kMemPVS, OcclusionQuery::kBlockSize, 16);
    OcclusionQuery* const query = OcclusionQuery::Create(block.get(), OcclusionQuery::kBlockSize, *data);
    Add(BoxAt(0, 0, 10));
    Add(BoxAt(0, 0, 20));
    std::vector<SceneNode> terrain(1, nodes[0]);
    std::vector<AABB> terrainBounds(1, BoxAt(0, 0, 30));
    parameters.renderers[kDynamicRenderers] = {bounds.data(), nodes.data(), nodes.size()};
    parameters.renderers[kTerrainRenderers] = {terrainBounds.data(), terrain.data(), 1};
    parameters.occlusionData = data.get();
    parameters.occlusionQuery = query;
    CullResults results;
    // Left as if by an earlier pass. Simply appending both casters to it would give 3 entries, but
    // 2 are expected.
    results.visibleIndices[kDynamicRenderers].push_back(0);
    CullShadowCastersWithOcclusion(parameters, results);
    EXPECT_EQ(results.visibleIndices[kDynamicRenderers].size(), 2u);
    EXPECT_EQ(results.visibleIndices[kSceneIntermediateRenderers].size(), 0u);
    ASSERT_EQ(results.visibleIndices[kTerrainRenderers].size(), 1u);
    // Counts from the start of the terrain's own array. Numbered on from the two dynamic nodes it
    // would be 2.
    EXPECT_EQ(results.visibleIndices[kTerrainRenderers][0], 0);
    OcclusionQuery::Destroy(query);
    data.reset();
}
}
