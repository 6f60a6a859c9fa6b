#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "MeshTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/SerializedStateCopy.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"

namespace
{
// A mesh in its stored form, written field by field as the file format lays it out.
struct StoredMesh
{
    std::string name = "Tri";
    struct SubMeshRecord
    {
        uint32_t firstByte, indexCount;
        int32_t topology;
        uint32_t firstVertex, vertexCount;
        float bounds[6];
    };
    std::vector<SubMeshRecord> subMeshes = {{0, 3, 0, 0, 3, {0.5f, 0.5f, 0, 0.5f, 0.5f, 0}}};
    uint32_t shapeVertexIndex = 1;
    uint32_t shapeVertexCount = 1;
    int32_t channelFrameCount = 1;
    uint32_t fullWeightCount = 1;
    std::vector<uint16_t> indices = {0, 1, 2};
    int32_t boneIndex = 1;
    uint32_t vertexCount = 3;
    uint32_t dataSize = 36;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        const auto u32 = [&out](uint32_t value) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(value >> (8 * i)));
        };
        const auto f32 = [&u32](float value) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            u32(bits);
        };
        const auto align = [&out] {
            while (out.size() % 4 != 0)
                out.push_back(0);
        };
        const auto string = [&](const std::string& text) {
            u32(uint32_t(text.size()));
            out.insert(out.end(), text.begin(), text.end());
            align();
        };
        string(name);
        u32(uint32_t(subMeshes.size()));
        for (const SubMeshRecord& subMesh : subMeshes)
        {
            u32(subMesh.firstByte);
            u32(subMesh.indexCount);
            u32(uint32_t(subMesh.topology));
            u32(subMesh.firstVertex);
            u32(subMesh.vertexCount);
            for (float bound : subMesh.bounds)
                f32(bound);
        }
        // Blend shapes: one vertex moved by (0, 2, 0), one shape, one channel, one full weight.
        u32(1);
        for (float value : {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
            f32(value);
        u32(shapeVertexIndex);
        u32(1);
        u32(0);
        u32(shapeVertexCount);
        out.insert(out.end(), {1, 0, 0, 0});
        u32(1);
        string("Smile");
        u32(5);
        u32(0);
        u32(uint32_t(channelFrameCount));
        u32(fullWeightCount);
        for (uint32_t i = 0; i < fullWeightCount; ++i)
            f32(100.0f);
        // One bind pose, row by row: identity with a translation of (7, 8, 9).
        u32(1);
        for (float value : {1.0f, 0.0f, 0.0f, 7.0f, 0.0f, 1.0f, 0.0f, 8.0f, 0.0f, 0.0f, 1.0f, 9.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            f32(value);
        u32(1);
        u32(0xABCD);
        u32(0x1234);
        out.insert(out.end(), {0, 0, 1, 0, 1});
        align();
        u32(uint32_t(indices.size() * 2));
        for (uint16_t index : indices)
            out.insert(out.end(), {uint8_t(index), uint8_t(index >> 8)});
        align();
        u32(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            for (float weight : {0.75f, 0.25f, 0.0f, 0.0f})
                f32(weight);
            for (int32_t bone : {0, boneIndex, 0, 0})
                u32(uint32_t(bone));
        }
        // Vertex data: positions in one stream.
        u32(1);
        u32(vertexCount);
        u32(6);
        out.insert(out.end(), {0, 0, 0, 3});
        for (int c = 1; c < 6; ++c)
            u32(0);
        u32(4);
        u32(1);
        u32(0);
        out.insert(out.end(), {12, 0, 0, 0});
        for (int s = 1; s < 4; ++s)
        {
            u32(0);
            u32(0);
            u32(0);
        }
        u32(dataSize);
        for (uint32_t i = 0; i < dataSize / 4; ++i)
            f32(float(i % 9) * 0.5f);
        align();
        // An empty compressed mesh: five float vectors, then six integer vectors.
        for (int i = 0; i < 5; ++i)
            for (int field = 0; field < 5; ++field)
                u32(0);
        for (int i = 0; i < 6; ++i)
            for (int field = 0; field < 3; ++field)
                u32(0);
        for (float value : {0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f})
            f32(value);
        u32(6);
        return out;
    }
};

class MeshSerializationTest : public MeshTest
{
};

TEST_F(MeshSerializationTest, ANewMeshHasOneEmptySubmesh)
{
    Mesh& mesh = NewMesh();
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);
    EXPECT_TRUE(mesh.GetIsReadable());
    EXPECT_TRUE(mesh.AreVerticesDirty());
    EXPECT_EQ(mesh.GetMeshID(), 0);
    EXPECT_EQ(mesh.GetBounds(), AABB::zero);
}

TEST_F(MeshSerializationTest, AHandMadeStoredMeshReadsAndWritesBackTheSameBytes)
{
    const std::vector<uint8_t> bytes = StoredMesh().Bytes();
    Mesh& mesh = NewMesh();
    LogCapture capture;
    ReadMesh(mesh, bytes);
    EXPECT_EQ(capture.Text(), "");

    EXPECT_STREQ(mesh.GetName(), "Tri");
    ASSERT_EQ(mesh.GetVertexCount(), 3u);
    EXPECT_EQ(mesh.GetVertexBegin()[1], Vector3f(1.5f, 2.0f, 2.5f));
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, 3u);
    EXPECT_EQ(mesh.GetIndexBufferData()[2], 2);
    ASSERT_EQ(mesh.GetBindposes().size(), 1u);
    EXPECT_EQ(mesh.GetBindposes()[0].GetPosition(), Vector3f(7, 8, 9));
    EXPECT_EQ(mesh.GetBoneNameHashes()[0], 0xABCDu);
    EXPECT_EQ(mesh.GetRootBoneNameHash(), 0x1234u);
    EXPECT_TRUE(mesh.GetIsReadable());
    EXPECT_FALSE(mesh.GetKeepVertices());
    EXPECT_TRUE(mesh.GetKeepIndices());
    EXPECT_EQ(mesh.GetBoneWeights()[2].boneIndex[1], 1);
    ASSERT_EQ(mesh.GetBlendShapeData().channels.size(), 1u);
    EXPECT_STREQ(mesh.GetBlendShapeData().channels[0].name.c_str(), "Smile");
    EXPECT_EQ(mesh.GetBlendShapeData().vertices[0].vertex, Vector3f(0, 2, 0));
    EXPECT_TRUE(mesh.GetBlendShapeData().shapes[0].hasNormals);
    EXPECT_EQ(mesh.GetBounds().GetCenter(), Vector3f(0.5f, 1.0f, 0.0f));
    EXPECT_EQ(mesh.GetMeshUsageFlags(), 6);

    EXPECT_EQ(WriteMesh(mesh), bytes);
}

TEST_F(MeshSerializationTest, TheTypeTreeListsTheStoredFieldsWithTheirVersionsAndSizes)
{
    Mesh& mesh = NewMesh();
    mesh.SetMeshCompression(2);
    TypeTree tree;
    BuildObjectTypeTree(mesh, tree);
    EXPECT_EQ(tree.m_Type, "Mesh");
    EXPECT_EQ(tree.m_Version, 8);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes",
                                               "m_RootBoneNameHash", "m_MeshCompression", "m_StreamCompression",
                                               "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer",
                                               "m_Skin", "m_VertexData", "m_CompressedMesh", "m_LocalAABB",
                                               "m_MeshUsageFlags"}));

    const TypeTree* subMesh = TypeTree::FindByPath(tree, "m_SubMeshes.Array.data");
    ASSERT_NE(subMesh, nullptr);
    EXPECT_EQ(subMesh->m_Type, "SubMesh");
    EXPECT_EQ(subMesh->m_Version, 2);
    EXPECT_EQ(subMesh->m_ByteSize, 44);
    const TypeTree* shapeVertex = TypeTree::FindByPath(tree, "m_Shapes.vertices.Array.data");
    ASSERT_NE(shapeVertex, nullptr);
    EXPECT_EQ(shapeVertex->m_ByteSize, 40);
    const TypeTree* influence = TypeTree::FindByPath(tree, "m_Skin.Array.data");
    ASSERT_NE(influence, nullptr);
    EXPECT_EQ(influence->m_Type, "BoneInfluence");
    EXPECT_EQ(influence->m_ByteSize, 32);
    const TypeTree* pose = TypeTree::FindByPath(tree, "m_BindPose.Array.data");
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->m_Children.begin()->m_Name, "e00");
    EXPECT_EQ(std::next(pose->m_Children.begin())->m_Name, "e01");
    EXPECT_NE(TypeTree::FindByPath(tree, "m_VertexData.m_DataSize"), nullptr);
    EXPECT_NE(TypeTree::FindByPath(tree, "m_CompressedMesh.m_Triangles.m_BitSize"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CompressedMesh.m_Weights.m_Range"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Shapes.channels.Array.data.name")->m_Type, "string");
}

TEST_F(MeshSerializationTest, ACompressedMeshComesBackThroughItsCompressedFormAndACopyKeepsTheExactData)
{
    Mesh& mesh = NewQuad("Packed");
    const Vector3f odd[4] = {{0.1f, 0.2f, 0.3f}, {1.7f, 0, 0}, {1, 1.3f, 0}, {0, 1, -0.7f}};
    mesh.SetVertices(odd, 4);
    mesh.SetMeshCompression(3);
    const std::vector<uint8_t> bytes = WriteMesh(mesh);

    Mesh& read = NewMesh();
    ReadMesh(read, bytes);
    ASSERT_EQ(read.GetVertexCount(), 4u);
    EXPECT_EQ(read.GetTotalIndexCount(), 6u);
    EXPECT_EQ(read.GetIndexBufferData()[5], 3);
    bool anyDifferent = false;
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR(read.GetVertexBegin()[v].x, odd[v].x, 2.0f / 1023);
        anyDifferent = anyDifferent || read.GetVertexBegin()[v] != odd[v];
    }
    EXPECT_TRUE(anyDifferent) << "the positions were not quantised";
    EXPECT_EQ(read.GetMeshCompression(), 3);
    mesh.SetMeshCompression(0);
    EXPECT_GT(WriteMesh(mesh).size(), bytes.size());
    mesh.SetMeshCompression(3);

    Mesh& copy = NewMesh();
    CopySerializedState(mesh, copy);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(copy.GetVertexBegin()[v], odd[v]);
    EXPECT_EQ(copy.GetMeshCompression(), 3);
}

TEST_F(MeshSerializationTest, ACompressedMeshAskingForHalfStreamsComesBackAsFloats)
{
    Mesh& mesh = NewQuad("Packed");
    const Vector3f normals[4] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    mesh.SetNormals(normals, 4);
    mesh.SetMeshCompression(1);
    mesh.SetStreamCompression(1);
    const std::vector<uint8_t> bytes = WriteMesh(mesh);

    GetGraphicsCaps().hasCompressedVertexFormats = true;
    Mesh& read = NewMesh();
    LogCapture capture;
    ReadMesh(read, bytes);
    read.AwakeAfterLoad(kDidLoadFromDisk);
    GetGraphicsCaps().hasCompressedVertexFormats = false;

    EXPECT_EQ(capture.Text(), "");
    const ChannelInfo& normal = read.GetVertexData().GetChannel(kShaderChannelNormal);
    EXPECT_EQ(normal.format, kChannelFormatFloat);
    EXPECT_EQ(normal.dimension, 3);
    for (int v = 0; v < 4; ++v)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(read.GetNormalBegin()[v][c], normals[v][c], 0.01f) << v << " " << c;
        EXPECT_NEAR(read.GetVertexBegin()[v].x, mesh.GetVertexBegin()[v].x, 1e-4f) << v;
    }
}

struct LoadFault
{
    const char* name;
    void (*damage)(StoredMesh&);
    const char* message;
    bool keepsVertices;
    bool keepsIndices;
    bool keepsShapes;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const LoadFault& value, std::ostream* out)
{
    *out << value.name;
}

class MeshLoadFault : public MeshTest, public testing::WithParamInterface<LoadFault>
{
};

TEST_P(MeshLoadFault, DropsTheInconsistentPartWithAnErrorNamingTheMesh)
{
    StoredMesh stored;
    stored.name = "Broken";
    GetParam().damage(stored);
    Mesh& mesh = NewMesh();
    LogCapture capture;
    ReadMesh(mesh, stored.Bytes());
    EXPECT_TRUE(capture.Contains("The mesh \"Broken\" is loaded without")) << capture.Text();
    EXPECT_TRUE(capture.Contains(GetParam().message)) << capture.Text();
    EXPECT_EQ(mesh.GetVertexCount() != 0, GetParam().keepsVertices);
    EXPECT_EQ(mesh.GetTotalIndexCount() != 0, GetParam().keepsIndices);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount != 0, GetParam().keepsIndices);
    EXPECT_EQ(mesh.GetBlendShapeData().IsEmpty(), !GetParam().keepsShapes);
    // What is left is consistent: the triangles and bounds can be computed.
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    mesh.RecalculateBounds();
}

INSTANTIATE_TEST_SUITE_P(
    MeshSerialization, MeshLoadFault,
    testing::Values(
        LoadFault{"ShortVertexData", [](StoredMesh& m) { m.dataSize = 32; }, "fewer bytes than its vertex layout needs",
                  false, false, false},
        LoadFault{"IndexBeyondTheVertices", [](StoredMesh& m) { m.indices[1] = 3; },
                  "indices refer to vertices it does not have", true, false, true},
        LoadFault{"SubmeshBeyondTheIndexBuffer", [](StoredMesh& m) { m.subMeshes[0].indexCount = 6; },
                  "submeshes lie outside its index buffer", true, false, true},
        LoadFault{"OddFirstByte", [](StoredMesh& m) { m.subMeshes[0].firstByte = 1; m.indices.push_back(0); },
                  "submeshes lie outside its index buffer", true, false, true},
        LoadFault{"OverlappingSubmeshes",
                  [](StoredMesh& m) { m.subMeshes.push_back(m.subMeshes[0]); },
                  "submeshes lie outside its index buffer", true, false, true},
        LoadFault{"SubmeshVertexRangeBeyondTheVertices", [](StoredMesh& m) { m.subMeshes[0].vertexCount = 4; },
                  "submeshes use vertices it does not have", true, false, true},
        LoadFault{"BlendShapeVertexBeyondTheVertices", [](StoredMesh& m) { m.shapeVertexIndex = 3; },
                  "blend-shape vertex names a vertex beyond", true, true, false},
        LoadFault{"BlendShapeRangeBeyondItsVertices", [](StoredMesh& m) { m.shapeVertexCount = 2; },
                  "vertex range lies outside", true, true, false},
        LoadFault{"ChannelFramesBeyondTheShapes", [](StoredMesh& m) { m.channelFrameCount = 2; },
                  "frames lie outside the blend shapes", true, true, false},
        LoadFault{"NegativeChannelFrames", [](StoredMesh& m) { m.channelFrameCount = -1; },
                  "frames lie outside the blend shapes", true, true, false},
        LoadFault{"MissingFullWeights", [](StoredMesh& m) { m.fullWeightCount = 0; },
                  "full weights do not match", true, true, false}),
    [](const testing::TestParamInfo<LoadFault>& info) { return std::string(info.param.name); });

TEST_F(MeshSerializationTest, ANegativeBoneIndexMatchesNoBindPose)
{
    StoredMesh stored;
    stored.boneIndex = -1;
    Mesh& mesh = NewMesh();
    ReadMesh(mesh, stored.Bytes());
    ASSERT_EQ(mesh.GetBoneWeights().size(), 3u);
    EXPECT_EQ(mesh.GetMaxBoneIndex(), INT_MAX);
    // Bone 0 still gets its bounds; the negative index is skipped.
    const dynamic_array<MinMaxAABB>& bounds = mesh.GetCachedBonesBounds();
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_TRUE(bounds[0].IsValid());
}
}
