#include <gtest/gtest.h>

#include "MeshDrawingFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/BatchingCaps.h"
#include "Runtime/Scene/TransformTypes.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
constexpr uint32_t kPositionNormalUv = 1u | 2u | 8u;
constexpr uint32_t kFourChannels = kPositionNormalUv | 4u;

// Runs of batch instances drawn through the mesh renderer's batch routine, under a solid pass
// whose source channels the test chooses.
class MeshBatchingTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        Tamso::Material& material = NewMaterial(NewSolidShader("Test/Solid", "(1,1,1,1)"));
        const VertexChannelBindings* const pass = material.SetPass(0, material.GetShader()->GetActiveSubShaderIndex());
        ASSERT_NE(pass, nullptr);
        channels = *pass;
        Object* const settings = Object::Produce(ClassID(BuildSettings), 0, kMemManager, kCreateObjectDefault);
        SetManagerPtrInContext(kBuildSettingsSlot, settings);
        m_Objects.push_back(settings);
    }
    void TearDown() override
    {
        GetBatchingCaps() = BatchingCaps();
        SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
        MeshDrawingTest::TearDown();
    }

    // A mesh of the size with normals and uv, one triangle whose submesh spans every vertex.
    Mesh& SmallMesh(int vertices, GfxPrimitiveType topology = kPrimitiveTriangles, bool tangents = false)
    {
        MeshShape shape;
        shape.vertexCount = vertices;
        shape.normals = true;
        shape.uv = true;
        shape.tangents = tangents;
        shape.topology = topology;
        shape.subMeshes = {{0, 1, uint32_t(vertices - 1)}};
        return NewMesh(shape);
    }
    BatchInstance InstanceOf(MeshRenderer& renderer, int subset = 0)
    {
        const TransformInfo& info = renderer.GetTransformInfo();
        return BatchInstance{info.worldMatrix, &renderer, subset, info.transformType};
    }
    void Draw(const std::vector<BatchInstance>& instances, uint32_t mask)
    {
        channels.sourceMask = mask;
        ResetStats();
        MeshRenderer::RenderMultiple(instances.data(), instances.size(), channels);
    }
    // Batches, the draws they merged, and every device draw.
    std::vector<int> Counts() const { return {Stats().batches, Stats().batchedDrawCalls, Stats().drawCalls}; }

    VertexChannelBindings channels;
};

TEST_F(MeshBatchingTest, SmallMeshesJoinADynamicBatchWithinTheVertexAndAttributeLimits)
{
    struct Case
    {
        const char* name;
        int firstVertices;
        int secondVertices;
        uint32_t mask;
        std::vector<int> counts;
    };
    const Case cases[] = {{"two of 300 with three channels", 300, 300, kPositionNormalUv, {1, 2, 1}},
                          {"301 vertices", 301, 300, kPositionNormalUv, {0, 0, 2}},
                          {"300 vertices with four channels", 300, 300, kFourChannels, {0, 0, 2}}};
    for (const Case& test : cases)
    {
        MeshRenderer& first = NewRenderer(&SmallMesh(test.firstVertices));
        MeshRenderer& second = NewRenderer(&SmallMesh(test.secondVertices));
        Draw({InstanceOf(first), InstanceOf(second)}, test.mask);
        EXPECT_EQ(Counts(), test.counts) << test.name;
    }
}

TEST_F(MeshBatchingTest, ARunEndsBeforeTheVertexCountWouldReach65536)
{
    MeshRenderer& renderer = NewRenderer(&SmallMesh(300));
    // 218 meshes make 65400 vertices; the 219th would make 65700.
    const std::vector<BatchInstance> instances(219, InstanceOf(renderer));
    Draw(instances, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 218, 2}));
}

TEST_F(MeshBatchingTest, DrawsThatMayNotBatchAreDrawnOneByOne)
{
    MeshRenderer& plain = NewRenderer(&SmallMesh(4));
    MeshRenderer& scaled = NewRenderer(&SmallMesh(4), Vector3f(2, 2, 2));
    MeshRenderer& lines = NewRenderer(&SmallMesh(4, kPrimitiveLineStrip));
    Draw({InstanceOf(plain), InstanceOf(scaled)}, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2})) << "different transform types";
    Draw({InstanceOf(lines), InstanceOf(lines)}, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2})) << "line strips";

    GetBuildSettings().enableDynamicBatching = false;
    Draw({InstanceOf(plain), InstanceOf(plain)}, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2})) << "dynamic batching off";
    GetBuildSettings().enableDynamicBatching = true;

    MeshRenderer& tangents = NewRenderer(&SmallMesh(4, kPrimitiveTriangles, true));
    GetBatchingCaps().forbidsDynamicBatchingTangents = true;
    Draw({InstanceOf(tangents), InstanceOf(tangents)}, kPositionNormalUv | 0x20u);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2})) << "tangents forbidden";
    Draw({InstanceOf(tangents), InstanceOf(tangents)}, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1})) << "tangents not read";
}

TEST_F(MeshBatchingTest, ABatchOfUniformlyScaledMeshesDrawsAsNonUniform)
{
    MeshRenderer& scaled = NewRenderer(&SmallMesh(4), Vector3f(2, 2, 2));
    ASSERT_EQ(InstanceOf(scaled).transformType, int(TransformTypeUniformScale));
    Draw({InstanceOf(scaled), InstanceOf(scaled)}, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(device->GetNormalizationMode(), int(TransformTypeNonUniformScale));
}

TEST_F(MeshBatchingTest, StaticRunsDrawSubmeshesOfOneMeshWithinTheIndexBudget)
{
    // Four submeshes of 15999 indices each: three fit the 49152-index budget, the fourth does not.
    MeshShape shape;
    shape.vertexCount = 3;
    std::vector<uint32_t> many;
    for (int i = 0; i < 15999; ++i)
        many.push_back(uint32_t(i % 3));
    shape.subMeshes.assign(4, many);
    Mesh& combined = NewMesh(shape, "Combined");
    std::vector<BatchInstance> instances;
    for (int s = 0; s < 4; ++s)
    {
        MeshRenderer& renderer = NewRenderer(&combined);
        renderer.SetSubsetIndex(0, s);
        instances.push_back(InstanceOf(renderer, s));
    }
    Draw(instances, kPositionNormalUv);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 3, 2}));
}
}

namespace
{
TEST_F(MeshBatchingTest, StripsCountTheirJoinsInTheIndexTotal)
{
    MeshShape strip;
    strip.vertexCount = 10;
    strip.normals = true;
    strip.uv = true;
    strip.topology = kPrimitiveTriangleStrip;
    strip.subMeshes = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    MeshRenderer& strips = NewRenderer(&NewMesh(strip));
    {
        // 11 + 13 = 24 indices: a smaller count would not leave room for the joins.
        const LogCapture log;
        Draw({InstanceOf(strips), InstanceOf(strips)}, kPositionNormalUv);
        EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
        EXPECT_EQ(log.Text(), "");
    }
}

TEST_F(MeshBatchingTest, ARunStaysWithin32000Indices)
{
    for (const auto& [indices, counts] :
         {std::pair{15999, std::vector<int>{1, 2, 1}}, {16002, std::vector<int>{0, 0, 2}}})
    {
        MeshShape many;
        many.vertexCount = 300;
        many.normals = true;
        many.uv = true;
        many.subMeshes = {{}};
        for (int i = 0; i < indices; ++i)
            many.subMeshes[0].push_back(uint32_t(i % 300));
        MeshRenderer& renderer = NewRenderer(&NewMesh(many));
        Draw({InstanceOf(renderer), InstanceOf(renderer)}, kPositionNormalUv);
        EXPECT_EQ(Counts(), counts) << indices;
    }
}
}
