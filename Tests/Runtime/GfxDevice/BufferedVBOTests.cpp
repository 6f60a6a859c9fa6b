/*
 * Tests how a vertex buffer keeps its CPU copy: vertex streams are repacked into one aligned
 * block, and channel pointers, offsets and stream mappings are then taken from that block. The
 * fixture describes one two-stream source, and tests that need a stream mode set it before
 * buffering, because the modes decide which streams are accepted and which can be mapped. The last
 * test covers the free helpers for default channel layouts and quad conversion.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"

namespace
{
// The CPU copy on its own: drawing and uploading do nothing.
class CopyOnlyVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override { BufferAllVertexData(data); }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelAssigns&, const IndexedDrawDesc&) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const CustomIndexedDrawDesc&) override {}
    bool IsVertexBufferLost() const override { return false; }
    using BufferedVBO::BufferVertexData;
};

// Ten vertices: position and normal in stream 0 (stride 24), colour in stream 1 (stride 4), the
// colour bytes 0xC0 + vertex.
class BufferedVBOTest : public testing::Test
{
protected:
    BufferedVBOTest() : bytes(240 + 40)
    {
        // In stream 0 a byte's value is its own offset, so reading 12 proves that a pointer landed
        // on the first normal.
        for (size_t i = 0; i < 240; ++i)
            bytes[i] = static_cast<uint8_t>(i);
        for (int v = 0; v < 10; ++v)
            std::memset(&bytes[240 + v * 4], 0xC0 + v, 4);
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = ChannelInfo{1, 0, kChannelFormatColor, 1};
        data.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelNormal), 0, 24};
        data.streams[1] = StreamInfo{1u << kShaderChannelColor, 240, 4};
        // The description points into bytes, which must not be resized while a test uses it.
        data.buffer = bytes.data();
        data.bufferSize = static_cast<int>(bytes.size());
        data.vertexCount = 10;
    }

    std::vector<uint8_t> bytes;
    VertexBufferData data;
    CopyOnlyVBO vbo;
};

TEST_F(BufferedVBOTest, StreamsArePackedOnSixteenByteBoundariesInAnAlignedCopy)
{
    vbo.SetVertexStreamMode(1, kStreamModeStreamed);
    vbo.UpdateVertexData(data);
    EXPECT_EQ(0u, vbo.GetStream(0).offset);
    EXPECT_EQ(240u, vbo.GetStream(1).offset);
    // Stream 0 fills 10 * 24 = 240 bytes, already a multiple of 16; stream 1 needs 40, rounded up
    // to 48, which gives 288. The source buffer size is 16 more.
    EXPECT_EQ(288, vbo.GetDataSize());
    EXPECT_EQ(304, vbo.GetSourceVertexBufferSize());

    int stride = 0;
    const uint8_t* const color = static_cast<const uint8_t*>(vbo.GetChannelDataPointer(kShaderChannelColor, stride));
    ASSERT_NE(nullptr, color);
    // Stepping back over the 240-byte offset gives the start of the copy, which must be 32-byte
    // aligned.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(color - 240) % 32);
    EXPECT_EQ(4, stride);
    EXPECT_EQ(0xC3, color[3 * 4]);
    const uint8_t* const normal = static_cast<const uint8_t*>(vbo.GetChannelDataPointer(kShaderChannelNormal, stride));
    EXPECT_EQ(12, normal[0]);
    EXPECT_EQ(24, stride);

    uintptr_t offsets[kShaderChannelCount];
    int strides[kShaderChannelCount];
    vbo.GetChannelOffsetsAndStrides(offsets, strides);
    EXPECT_EQ(240u, offsets[kShaderChannelColor]);
    EXPECT_EQ(12u, offsets[kShaderChannelNormal]);
}

TEST_F(BufferedVBOTest, RefusedStreamModesLeaveTheirStreamsEmpty)
{
    vbo.SetVertexStreamMode(1, kStreamModeStreamed);
    // Indexed by stream mode: only the mode stream 0 was left in is accepted, so the streamed
    // stream 1 is dropped and the size falls to 240.
    const bool staticOnly[3] = {true, false, false};
    vbo.BufferVertexData(data, staticOnly);
    EXPECT_EQ(0u, vbo.GetStream(1).channelMask);
    EXPECT_EQ(0u, vbo.GetStream(1).stride);
    EXPECT_EQ(240, vbo.GetDataSize());
    EXPECT_EQ(256, vbo.GetSourceVertexBufferSize());
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeStreamed));
}

TEST_F(BufferedVBOTest, OnlyNonStaticStreamsMapIntoTheCopy)
{
    vbo.SetVertexStreamMode(1, kStreamModeStreamed);
    vbo.UpdateVertexData(data);
    VertexStreamMapping mapping;
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 0));
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));
    ASSERT_TRUE(vbo.MapVertexStream(mapping, 1));
    EXPECT_TRUE(vbo.IsVertexStreamMapped(1));
    EXPECT_EQ(4, mapping.stride);
    EXPECT_EQ(10, mapping.vertexCount);
    int stride = 0;
    // Colour is at offset 0 of stream 1, so the mapping and the channel pointer are the same
    // address in the copy.
    EXPECT_EQ(vbo.GetChannelDataPointer(kShaderChannelColor, stride), mapping.buffer);
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(1));

    // Without the CPU copy there is nothing to map, even for a streamed stream.
    vbo.UnloadSourceVertices();
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 1));
}

TEST_F(BufferedVBOTest, AnAbsentChannelHasNoPointerAndNoStride)
{
    vbo.UpdateVertexData(data);
    int stride = -1;
    EXPECT_EQ(nullptr, vbo.GetChannelDataPointer(kShaderChannelTangent, stride));
    EXPECT_EQ(0, stride);
}

TEST(VertexLayoutTests, DefaultChannelLayoutAndQuadConversion)
{
    const int sizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
    const int dimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        EXPECT_EQ(sizes[channel], GetDefaultChannelByteSize(channel));
        EXPECT_EQ(dimensions[channel], GetDefaultChannelDimension(channel));
        EXPECT_EQ(channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat,
                  GetDefaultChannelFormat(channel));
    }

    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t triangles[13] = {};
    triangles[12] = 0xFFFF;
    // The limit of 24 is in bytes, room for twelve 16-bit indices; quad 0 1 2 3 becomes 0 1 2 and
    // 0 2 3, and the return value is the end of the output.
    EXPECT_EQ(triangles + 12, ConvertQuadsToTriangles(triangles, 24, quads, 2));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0xFFFF}),
              std::vector<uint16_t>(triangles, triangles + 13));
    // Room for one quad only.
    EXPECT_EQ(triangles + 6, ConvertQuadsToTriangles(triangles, 20, quads, 2));
}
}
