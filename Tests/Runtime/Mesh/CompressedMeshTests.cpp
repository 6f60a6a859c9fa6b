/*
 * Packs small meshes with CompressMesh and checks the packed vectors, and for the round trips also
 * what DecompressMesh makes of them in a fresh mesh. The fixture supplies meshes that start with
 * positions, and each test adds the channels it is about. A parameterised suite pins the integers
 * stored for bone weights; other tests cover bit sizes, empty and half-float input, and lossy
 * round trips. The last test damages copies of a good CompressedMesh and expects the affected data
 * to be left out with a logged error while decompression goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "LogCapture.h"
#include "MeshTestSupport.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class CompressedMeshTest : public MeshTest
{
protected:
    // A mesh of n vertices with position and the given extra channels.
    Mesh& NewMeshWithVertices(size_t n)
    {
        // Only positions are set here, so a caller that wants UVs, normals or weights adds them to
        // the returned mesh.
        Mesh& mesh = NewMesh("Packed");
        const std::vector<Vector3f> positions = Positions(n);
        mesh.SetVertices(positions.data(), n);
        return mesh;
    }

    static std::vector<uint32_t> Ints(const PackedIntVector& vector)
    {
        // UnpackInts writes through a bare pointer, so the vector gets its full length first.
        std::vector<uint32_t> values(vector.GetNumItems());
        vector.UnpackInts(values.data());
        return values;
    }
};

// One vertex's influence, the integers it must pack to, and the influence that must come back.
// Weights are stored in 31sts, and a vertex's list ends once its sum reaches 31 or three weights
// are stored.
struct WeightCase
{
    const char* name;
    BoneInfluence influence;
    std::vector<uint32_t> weights;
    // Holds one index per stored weight, plus a fourth when three weights leave a remainder, since
    // the implied last weight still needs its bone.
    std::vector<uint32_t> bones;
    // Differs from influence by the rounding to 31sts; bones after the end of the stored list come
    // back as 0.
    BoneInfluence unpacked;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const WeightCase& value, std::ostream* out)
{
    *out << value.name;
}

class CompressedBoneWeights : public CompressedMeshTest, public testing::WithParamInterface<WeightCase>
{
};

// Checks the packed integers first and the unpacked floats second, so a failure shows which
// direction went wrong.
TEST_P(CompressedBoneWeights, StoreThirtyFirstsAndTheImpliedLastWeight)
{
    const WeightCase& weightCase = GetParam();
    Mesh& mesh = NewMeshWithVertices(1);
    ASSERT_TRUE(mesh.SetBoneWeights(&weightCase.influence, 1));
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 2);
    EXPECT_EQ(Ints(compressed.m_Weights), weightCase.weights);
    EXPECT_EQ(Ints(compressed.m_BoneIndices), weightCase.bones);

    Mesh& read = NewMesh();
    DecompressMesh(compressed, read);
    // Fatal on a mismatch, because the next line takes the first element.
    ASSERT_EQ(read.GetBoneWeights().size(), 1u);
    const BoneInfluence& out = read.GetBoneWeights()[0];
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ(out.weight[j], weightCase.unpacked.weight[j]) << j;
        EXPECT_EQ(out.boneIndex[j], weightCase.unpacked.boneIndex[j]) << j;
    }
}

// TwoHalves stores 15 and 16: they add up to 31, so the vertex ends there with two bones.
// FourQuarters stores 7 three times (0.25 * 31 = 7.75, cut to 7); the fourth weight is not stored
// but read as 31 - 21 = 10. Without any weight, as in AllZero, the first bone takes the full 31,
// so the weights read back still add up to 1. A NaN is stored as 0 and the 1 after it as 31.
INSTANTIATE_TEST_SUITE_P(
    CompressedMesh, CompressedBoneWeights,
    testing::Values(WeightCase{"TwoHalves", {{0.5f, 0.5f, 0, 0}, {3, 4, 0, 0}}, {15, 16}, {3, 4},
                               {{15 / 31.0f, 16 / 31.0f, 0, 0}, {3, 4, 0, 0}}},
                    WeightCase{"FourQuarters", {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}}, {7, 7, 7}, {1, 2, 3, 4},
                               {{7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}, {1, 2, 3, 4}}},
                    WeightCase{"AllZero", {{0, 0, 0, 0}, {6, 7, 8, 9}}, {31}, {6}, {{1, 0, 0, 0}, {6, 0, 0, 0}}},
                    WeightCase{"OneFullBone", {{1, 0, 0, 0}, {2, 0, 0, 0}}, {31}, {2}, {{1, 0, 0, 0}, {2, 0, 0, 0}}},
                    WeightCase{"NotANumberCountsAsZero", {{std::numeric_limits<float>::quiet_NaN(), 1, 0, 0}, {5, 6, 0, 0}},
                               {0, 31}, {5, 6}, {{0, 1, 0, 0}, {5, 6, 0, 0}}}),
    [](const testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

// One CompressedMesh is packed into three times; each CompressMesh replaces what it held before.
TEST_F(CompressedMeshTest, UvBitsFollowTheLevelAndTheRange)
{
    Mesh& mesh = NewMeshWithVertices(2);
    // The largest UV value is 4 here and 0.5 in narrow: at the same level, eight times the range
    // costs three more bits, 12 instead of 9.
    const Vector2f wide[2] = {{0, 0}, {4, 1}};
    mesh.SetUv(0, wide, 2);
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 2);
    EXPECT_EQ(compressed.m_UV.GetBitSize(), 12);
    // Two vertices with two components each; the second UV channel added below doubles this to 8.
    EXPECT_EQ(compressed.m_UV.GetNumItems(), 4u);
    EXPECT_EQ(compressed.m_Vertices.GetBitSize(), 16);

    const Vector2f narrow[2] = {{0, 0}, {0.5f, 0.25f}};
    mesh.SetUv(0, narrow, 2);
    mesh.SetUv(1, narrow, 2);
    CompressMesh(compressed, mesh, 2);
    EXPECT_EQ(compressed.m_UV.GetBitSize(), 9);
    EXPECT_EQ(compressed.m_UV.GetNumItems(), 8u);

    // A higher level means fewer bits: from level 2 to 3, UVs go from 9 to 7 and positions from 16
    // to 10.
    CompressMesh(compressed, mesh, 3);
    EXPECT_EQ(compressed.m_UV.GetBitSize(), 7);
    EXPECT_EQ(compressed.m_Vertices.GetBitSize(), 10);
}

// A mesh cleared keeping its layout (or read so) has a UV channel without vertices: it compresses
// to empty vectors, reading nothing (the UV copy has no first element to address).
TEST_F(CompressedMeshTest, AUvChannelWithoutVerticesCompressesToNothing)
{
    Mesh& mesh = NewMeshWithVertices(2);
    const Vector2f uv[2] = {{0, 0}, {1, 1}};
    mesh.SetUv(0, uv, 2);
    mesh.SetUv(1, uv, 2);
    // Drops the vertices but keeps the channel layout; the two ASSERTs confirm that state before
    // anything is packed.
    mesh.Clear(true);
    ASSERT_EQ(mesh.GetVertexCount(), 0u);
    ASSERT_TRUE(mesh.GetVertexData().HasChannel(kShaderChannelTexCoord0));
    LogCapture capture;
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 2);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(compressed.m_UV.GetNumItems(), 0u);
    EXPECT_TRUE(compressed.m_UV.GetData().empty());
    EXPECT_EQ(compressed.m_Vertices.GetNumItems(), 0u);
}

TEST_F(CompressedMeshTest, ASecondUvWithoutAFirstIsDroppedWithAWarning)
{
    Mesh& mesh = NewMeshWithVertices(2);
    const Vector2f uv[2] = {{0, 0}, {1, 1}};
    mesh.SetUv(1, uv, 2);
    LogCapture capture;
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 1);
    EXPECT_TRUE(capture.Contains("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 "
                                 "channel. UVs will be dropped."));
    EXPECT_EQ(compressed.m_UV.GetNumItems(), 0u);
    // The positions are still packed, two vertices of three components, so only the UVs are lost.
    EXPECT_EQ(compressed.m_Vertices.GetNumItems(), 6u);
}

TEST_F(CompressedMeshTest, EveryChannelComesBackWithinItsQuantisation)
{
    const size_t n = 40;
    Mesh& mesh = NewMeshWithVertices(n);
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uv;
    std::vector<ColorRGBA32> colors;
    for (size_t i = 0; i < n; ++i)
    {
        const float a = float(i) * 0.37f;
        const float b = float(i) * 0.11f - 2.0f;
        // Two angles give a vector of unit length, which matters because a normal is packed as two
        // components and the third has to be worked out from them.
        normals.push_back(Vector3f(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)));
        // Also of unit length; w alternates between -1 and 1 so that a lost or constant sign shows
        // up.
        tangents.push_back(Vector4f(std::sin(b), 0.0f, -std::cos(b), i % 2 ? 1.0f : -1.0f));
        uv.push_back(Vector2f(float(i) / n, 1.0f - float(i) / n));
        colors.push_back(ColorRGBA32(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 200));
    }
    mesh.SetNormals(normals.data(), n);
    mesh.SetTangents(tangents.data(), n);
    mesh.SetUv(0, uv.data(), n);
    mesh.SetColors32(colors.data(), n);
    std::vector<uint32_t> triangles;
    // Overlapping triangles over neighbouring vertices: 38 of them for 40 vertices, which makes
    // 114 indices.
    for (uint32_t i = 0; i + 2 < n; ++i)
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
    ASSERT_TRUE(mesh.SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles));

    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 1);
    // No bones were set, so nothing may be packed for bind poses.
    EXPECT_EQ(compressed.m_BindPoses.GetNumItems(), 0u);
    Mesh& read = NewMesh();
    DecompressMesh(compressed, read);
    ASSERT_EQ(read.GetVertexCount(), n);
    EXPECT_EQ(read.GetAvailableChannels(), mesh.GetAvailableChannels());
    for (size_t i = 0; i < n; ++i)
    {
        // Taken as the span of the position values: 3 * 39 = 117, so the allowed error is 117 /
        // 2^20 * 2, about 0.0002.
        const float range = 3.0f * (n - 1);
        EXPECT_NEAR(read.GetVertexBegin()[i].z, mesh.GetVertexBegin()[i].z, range / (1 << 20) * 2) << i;
        EXPECT_NEAR(read.GetNormalBegin()[i].x, normals[i].x, 0.02f) << i;
        // z gets ten times the tolerance of x: rebuilt from the other two components, it magnifies
        // their rounding errors as it nears 0. For the same reason its sign is compared only above
        // 0.3.
        EXPECT_NEAR(read.GetNormalBegin()[i].z, normals[i].z, 0.2f) << i;
        if (std::fabs(normals[i].z) > 0.3f)
        {
            EXPECT_EQ(read.GetNormalBegin()[i].z > 0, normals[i].z > 0) << i;
        }
        // The tangent's w and the colours have to come back exactly, unlike the quantised values
        // around them.
        EXPECT_EQ(read.GetTangentBegin()[i].w, tangents[i].w) << i;
        EXPECT_NEAR(read.GetUvBegin()[i].x, uv[i].x, 1e-4f) << i;
        EXPECT_EQ(read.GetColorBegin()[i], colors[i]) << i;
    }
    // The index buffer is counted in bytes, two per index: 114 indices take 228.
    EXPECT_EQ(read.GetIndexBuffer().size(), triangles.size() * 2);
    EXPECT_EQ(read.GetIndexBufferData()[5], triangles[5]);
}

TEST_F(CompressedMeshTest, UvStoredAsBinary16IsCompressedFromItsValues)
{
    Mesh& mesh = NewMeshWithVertices(2);
    mesh.SetStreamCompression(1);
    // The capability is switched on just for ResizeVertices, which then picks the half-float
    // layout. It is global state, so it goes back at once; the layout already made stays, as the
    // ASSERT on the format checks.
    GetGraphicsCaps().hasCompressedVertexFormats = true;
    mesh.ResizeVertices(2, ChannelBit(kShaderChannelVertex) | ChannelBit(kShaderChannelTexCoord0));
    GetGraphicsCaps().hasCompressedVertexFormats = false;
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& uv = data.GetChannel(kShaderChannelTexCoord0);
    ASSERT_EQ(uv.format, kChannelFormatFloat16);
    // (0.5, 1) and (1, 0.5) as binary16 components.
    const uint16_t halves[2][2] = {{0x3800, 0x3C00}, {0x3C00, 0x3800}};
    const StreamInfo& stream = data.GetStream(uv.stream);
    // Writes the halves straight into the vertex bytes, at the stream's start plus the channel's
    // offset plus v strides.
    for (int v = 0; v < 2; ++v)
        std::memcpy(data.GetDataPtr() + stream.offset + uv.offset + v * stream.stride, halves[v], sizeof(halves[v]));

    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 1);
    Mesh& read = NewMesh();
    DecompressMesh(compressed, read);
    ASSERT_TRUE(read.GetVertexData().HasChannel(kShaderChannelTexCoord0));
    EXPECT_NEAR(read.GetUvBegin()[0].x, 0.5f, 1e-4f);
    EXPECT_NEAR(read.GetUvBegin()[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(read.GetUvBegin()[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(read.GetUvBegin()[1].y, 0.5f, 1e-4f);
}

TEST_F(CompressedMeshTest, DamagedPackedVectorsAreLeftOutWithAnError)
{
    Mesh& mesh = NewMeshWithVertices(4);
    const Vector3f normals[4] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    mesh.SetNormals(normals, 4);
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 2);

    // A vertex vector whose bit size is beyond 32 leaves no vertices; the normals then do not fit.
    {
        // Each block damages its own copy, so the cases do not affect one another.
        CompressedMesh damaged = compressed;
        std::vector<uint8_t> vertices = WriteToBytes(damaged.m_Vertices);
        // The bit size sits four bytes from the end of the serialized vector.
        vertices[vertices.size() - 4] = 40;
        ReadFromBytes(damaged.m_Vertices, vertices);
        Mesh& read = NewMesh("Damaged");
        LogCapture capture;
        DecompressMesh(damaged, read);
        EXPECT_TRUE(capture.Contains("The compressed mesh \"Damaged\" has damaged vertices")) << capture.Text();
        EXPECT_TRUE(capture.Contains("has damaged normals")) << capture.Text();
        EXPECT_EQ(read.GetVertexCount(), 0u);
    }
    {
        // Normals for three vertices on a mesh of four.
        CompressedMesh damaged = compressed;
        const float three[6] = {0, 0, 0, 1, 1, 0};
        // Two floats per vertex for three vertices. The channel is expected to be dropped whole,
        // not filled for the first three vertices.
        damaged.m_Normals.PackFloats(three, 2, 2 * sizeof(float), 3, 8, false);
        Mesh& read = NewMesh("Short");
        LogCapture capture;
        DecompressMesh(damaged, read);
        EXPECT_TRUE(capture.Contains("The compressed mesh \"Short\" has damaged normals")) << capture.Text();
        EXPECT_EQ(read.GetVertexCount(), 4u);
        EXPECT_EQ(read.GetAvailableChannels(), ChannelBit(kShaderChannelVertex));
    }
    {
        // Zero-bit items take no bytes: a claim of more than any mesh needs is not believed.
        CompressedMesh damaged = compressed;
        // 262145 zeros, one more than four bones for each of 65536 vertices. Their largest value
        // is 0, so they pack with zero bits, and the size of the data says nothing about the
        // count.
        const std::vector<uint32_t> zeros(4 * 65536 + 1, 0);
        damaged.m_BoneIndices.PackInts(zeros.data(), zeros.size());
        // One full weight per vertex, so the weights are in order and the error has to come from
        // the bone indices.
        const uint32_t weights[4] = {31, 31, 31, 31};
        damaged.m_Weights.PackInts(weights, 4);
        std::vector<uint8_t> poses = WriteToBytes(damaged.m_BindPoses);
        const uint32_t claimed = 0xFFFFFFF0u;
        // The item count comes first in the serialized vector, so overwriting four bytes makes an
        // empty vector claim almost 2^32 items.
        std::memcpy(poses.data(), &claimed, sizeof(claimed));
        ReadFromBytes(damaged.m_BindPoses, poses);
        ASSERT_EQ(damaged.m_BoneIndices.GetBitSize(), 0);
        ASSERT_EQ(damaged.m_BindPoses.GetBitSize(), 0);
        Mesh& read = NewMesh("Claims");
        LogCapture capture;
        DecompressMesh(damaged, read);
        EXPECT_TRUE(capture.Contains("The compressed mesh \"Claims\" has damaged bind poses")) << capture.Text();
        EXPECT_TRUE(capture.Contains("has damaged bone indices")) << capture.Text();
        EXPECT_TRUE(read.GetBindposes().empty());
        EXPECT_TRUE(read.GetBoneWeights().empty());
        EXPECT_EQ(read.GetVertexCount(), 4u);
    }
    {
        // Weights that run out before the last vertex.
        CompressedMesh damaged = compressed;
        // Each 31 completes a vertex by itself, so three weights serve vertices 0 to 2 and leave
        // none for the fourth.
        const uint32_t weights[3] = {31, 31, 31};
        const uint32_t bones[3] = {0, 1, 2};
        damaged.m_Weights.PackInts(weights, 3);
        damaged.m_BoneIndices.PackInts(bones, 3);
        Mesh& read = NewMesh("Weights");
        LogCapture capture;
        DecompressMesh(damaged, read);
        EXPECT_TRUE(capture.Contains("has damaged bone weights")) << capture.Text();
        EXPECT_TRUE(read.GetBoneWeights().empty());
        EXPECT_EQ(read.GetVertexCount(), 4u);
    }
}
}
