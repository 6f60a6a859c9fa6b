/*
 * Transforms five vertices with a matrix that scales by 2 and moves by (5, 6, 7), then inspects
 * the packed bytes. The fixture holds the same vertices in one stream and in two, which steers
 * TransformBatchVertices to its strided kernels or its general loop. Transform runs the call on
 * either set and checks that it writes no further than expected. The tests compare both paths,
 * which agree except on the length of normals and tangents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Mesh/VertexData.h"
#include "Runtime/GfxDevice/DynamicBatching.h"

namespace
{
constexpr uint32_t kAll = kVertexChannelsAll;

// Fills the output before the call, so that a byte written past the end can be noticed.
constexpr uint8_t kUnwritten = 0xEE;

// Vertex data of n vertices with every channel filled with distinct values, once in one stream
// (what the strided kernels take) and once split over two streams (what the general loop takes).
class BatchVertexTransformTest : public testing::Test
{
protected:
    BatchVertexTransformTest()
    {
        Fill(single, kStreamsLayoutSingle);
        Fill(split, kStreamsLayoutSplit);
        matrix.SetScale(Vector3f(2, 2, 2));
        matrix.SetPosition(Vector3f(5, 6, 7));
    }

    static void Fill(VertexData& data, const StreamsLayout& streams)
    {
        data.Resize(kCount, kAll, streams, kChannelsLayoutUncompressed);
        for (uint32_t v = 0; v < kCount; ++v)
        {
            const float f = float(v);
            // Small whole numbers are exact in a float even after the transform, which lets the
            // tests compare for equality.
            data.GetVector3Iterator(kShaderChannelVertex)[v] = Vector3f(f, 1 - f, 2 * f);
            data.GetVector3Iterator(kShaderChannelNormal)[v] = Vector3f(0, 0, 1);
            data.GetColorIterator()[v] = ColorRGBA32(uint8_t(v), 2, 3, 4);
            data.GetUVIterator(kShaderChannelTexCoord0)[v] = Vector2f(f, -f);
            data.GetUVIterator(kShaderChannelTexCoord1)[v] = Vector2f(-f, f);
            data.GetTangentIterator()[v] = Vector4f(1, 0, 0, -1);
        }
    }

    // The result points into data and owns nothing, so data must outlive it; the fixture's members
    // do.
    static VertexBufferData BufferOf(const VertexData& data)
    {
        VertexBufferData buffer;
        for (int c = 0; c < kShaderChannelCount; ++c)
            buffer.channels[c] = data.GetChannel(c);
        for (int s = 0; s < kMaxVertexStreams; ++s)
            buffer.streams[s] = data.GetStream(s);
        buffer.buffer = data.GetDataPtr();
        buffer.bufferSize = int(data.GetDataSize());
        buffer.vertexCount = int(kCount);
        return buffer;
    }

    // The vertices written for the channels, from the split streams when multipleStreams is
    // set; nothing past them is touched.
    std::vector<uint8_t> Transform(uint32_t channels, bool multipleStreams)
    {
        // The packed stride is the sum of the chosen channels' default sizes: 12 for position, 12
        // for normal, 4 for colour, 8 for each uv and 16 for tangent, 60 in all.
        size_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (channels & ChannelBit(c))
                stride += size_t(GetDefaultChannelByteSize(c));
        }
        // 64 bytes a vertex is more than the full stride of 60, and the 16 spare bytes leave room
        // behind the last vertex.
        std::vector<uint8_t> out(kCount * 64 + 16, kUnwritten);
        const uint32_t written =
            TransformBatchVertices(out.data(), matrix, BufferOf(multipleStreams ? split : single), 0, kCount, channels);
        EXPECT_EQ(written, kCount);
        // Keeps one byte beyond the packed vertices, which must still hold the fill value, and
        // then drops it so that callers see vertices only.
        out.resize(written * stride + 1);
        EXPECT_EQ(out.back(), kUnwritten);
        out.pop_back();
        return out;
    }

    static Vector3f At(const std::vector<uint8_t>& out, size_t offset)
    {
        // Copied bytewise because a packed offset carries no promise of alignment for a Vector3f.
        Vector3f v;
        std::memcpy(&v, out.data() + offset, 12);
        return v;
    }

    static constexpr uint32_t kCount = 5;
    VertexData single;
    VertexData split;
    Matrix4x4f matrix;
};

TEST_F(BatchVertexTransformTest, TheGeneralLoopPacksThePresentChannelsAndUndoesTheScaleOfNormals)
{
    const std::vector<uint8_t> out = Transform(kAll, true);
    ASSERT_EQ(out.size(), kCount * 60u);
    // Vertex 3: position, normal, colour, uv, uv2, tangent.
    const size_t base = 3 * 60;
    // Vertex 3 starts as (3, -2, 6); doubled and moved by (5, 6, 7) it becomes (11, 2, 19).
    EXPECT_EQ(At(out, base), Vector3f(11, 2, 19));
    // The normal comes out at its original length although the matrix doubles everything.
    EXPECT_EQ(At(out, base + 12), Vector3f(0, 0, 1));
    EXPECT_EQ(out[base + 24], 3);
    float uv2[2];
    std::memcpy(uv2, out.data() + base + 36, 8);
    EXPECT_EQ(uv2[0], -3.0f);
    EXPECT_EQ(At(out, base + 44), Vector3f(1, 0, 0));
    float w;
    // The tangent starts at 44 and its w lies 12 bytes in, at 56. It is a sign, not a direction,
    // and passes through unchanged.
    std::memcpy(&w, out.data() + base + 56, 4);
    EXPECT_EQ(w, -1.0f);
}

TEST_F(BatchVertexTransformTest, TheStridedKernelsGiveTheSamePositionsColoursAndUvButScaledNormals)
{
    const std::vector<uint8_t> general = Transform(kAll, true);
    const std::vector<uint8_t> kernel = Transform(kAll, false);
    ASSERT_EQ(kernel.size(), general.size());
    for (uint32_t v = 0; v < kCount; ++v)
    {
        const size_t base = v * 60;
        EXPECT_EQ(std::memcmp(kernel.data() + base, general.data() + base, 12), 0) << v;
        // The 20 bytes from offset 24 are the colour and both uv sets, which no matrix touches.
        EXPECT_EQ(std::memcmp(kernel.data() + base + 24, general.data() + base + 24, 20), 0) << v;
        // The kernels apply the matrix without undoing its scale, so unit normals and tangents
        // come out with length 2.
        EXPECT_EQ(At(kernel, base + 12), Vector3f(0, 0, 2)) << v;
        EXPECT_EQ(At(kernel, base + 44), Vector3f(2, 0, 0)) << v;
    }
}

TEST_F(BatchVertexTransformTest, PositionsAloneAndPartialChannelSetsArePacked)
{
    const uint32_t positionAndUv2 = ChannelBit(kShaderChannelVertex) | ChannelBit(kShaderChannelTexCoord1);
    const std::vector<uint8_t> kernel = Transform(positionAndUv2, false);
    const std::vector<uint8_t> general = Transform(positionAndUv2, true);
    // 12 bytes of position and 8 of uv2. With no normals or tangents in the set, the two paths
    // must agree byte for byte.
    ASSERT_EQ(kernel.size(), kCount * 20u);
    EXPECT_EQ(kernel, general);

    // Colour and uv2 without uv are not one block: the general loop packs them.
    const uint32_t gap = ChannelBit(kShaderChannelVertex) | ChannelBit(kShaderChannelColor) |
                         ChannelBit(kShaderChannelTexCoord1);
    const std::vector<uint8_t> out = Transform(gap, false);
    ASSERT_EQ(out.size(), kCount * 24u);
    float uv2[2];
    // Vertex 1 starts at 24, and its uv2 follows 12 bytes of position and 4 of colour. The second
    // component there is the vertex number, 1.
    std::memcpy(uv2, out.data() + 24 + 16, 8);
    EXPECT_EQ(uv2[1], 1.0f);
}
}
