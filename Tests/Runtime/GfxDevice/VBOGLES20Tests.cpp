/*
 * Drives the GLES2 vertex buffer and the dynamic chunk buffer against a recorded GL, and checks
 * the calls they make instead of pixels. Tests of GLES2VBO upload vertices and indices, often
 * clear the recording, then draw and look at the calls, the buffer state or the frame statistics.
 * Tests of the dynamic buffer go through GetChunk, ReleaseChunk and DrawChunk in that order, where
 * the release says how much of the reserved space was really filled. The recording prints GL enums
 * as decimal numbers, which is why some expected strings contain values such as 5123.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"

namespace
{
// Vertices of one stream with a float3 position at the start of each vertex.
struct TestVertices
{
    TestVertices(int vertexCount, int stride, VertexStreamMode mode = kStreamModeStatic)
        : bytes(size_t(vertexCount) * size_t(stride), 0), streamMode(mode)
    {
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.streams[0] = StreamInfo{1u << kShaderChannelVertex, 0, uint32_t(stride)};
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = vertexCount;
    }
    // data.buffer points into this vector, so a copy of the struct would still refer to the bytes
    // of the original.
    std::vector<uint8_t> bytes;
    VertexStreamMode streamMode;
    VertexBufferData data;
};

// Draws with this binding use vertex attribute 0, as the recorded calls in the attribute test
// show.
ChannelAssigns PositionBinding()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}

class VBOTest : public RecordedDeviceTest
{
protected:
    VBOTest()
    {
        // The capabilities are set before the buffer is created, so it never sees other values
        // during its construction.
        caps().maxVertexAttribs = 16;
        caps().isTileBasedGPU = true;
        owned = device->CreateVBO();
        vbo = static_cast<GLES2VBO*>(owned.get());
    }
    // The buffer is released while the device of the base fixture still exists.
    ~VBOTest() override { owned.reset(); }

    void Upload(const TestVertices& vertices)
    {
        vbo->SetVertexStreamMode(0, vertices.streamMode);
        vbo->UpdateVertexData(vertices.data);
    }
    // 34962 is GL_ARRAY_BUFFER, and 34963 in the next method is GL_ELEMENT_ARRAY_BUFFER. Matching
    // on the start of the call counts uploads of every size and usage.
    int ArrayBufferUploads() const { return int(gl.CallsStartingWith("glBufferData(34962").size()); }
    int ElementBufferUploads() const { return int(gl.CallsStartingWith("glBufferData(34963").size()); }

    VBOPtr owned;
    GLES2VBO* vbo = nullptr;
};

struct ClientMemoryCase
{
    int vertexCount;
    int stride;
    bool inBuffer;
};

class StreamedVerticesTest : public VBOTest, public testing::WithParamInterface<ClientMemoryCase>
{
};

TEST_P(StreamedVerticesTest, SmallStreamedVerticesStayInClientMemory)
{
    Upload(TestVertices(GetParam().vertexCount, GetParam().stride, kStreamModeStreamed));
    EXPECT_EQ(GetParam().inBuffer, vbo->AreVerticesInBuffer());
    // Streamed vertices that do go into buffers get three of them, each with its own glBufferData
    // call.
    EXPECT_EQ(GetParam().inBuffer ? 3 : 0, ArrayBufferUploads());
    vbo->UpdateIndexData(IndexBufferData{nullptr, 0});
    gl.ClearCalls();
    vbo->DrawVBO(PositionBinding(), {.vertexCount = uint32_t(GetParam().vertexCount)});
    // With client memory, buffer 0 must be bound, or GL would take the vertex pointer as an offset
    // into the bound buffer.
    const GLuint expected = GetParam().inBuffer ? vbo->GetVertexBuffer(0) : 0;
    EXPECT_EQ(1, gl.Count(Call("glBindBuffer", GL_ARRAY_BUFFER, expected)));
}

// The two cases sit on either side of the limit: 64 * 16 is 1024 bytes and stays in client memory,
// 25 * 41 is 1025 and does not.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamedVerticesTest,
                         testing::Values(ClientMemoryCase{64, 16, false}, ClientMemoryCase{25, 41, true}));

TEST_F(VBOTest, DynamicIndicesUpTo512StayInClientMemory)
{
    std::vector<uint16_t> indices(513, 0);
    vbo->SetIndicesDynamic(true);
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 512});
    EXPECT_FALSE(vbo->AreIndicesInBuffer());
    EXPECT_EQ(0, ElementBufferUploads());
    // One index more crosses the limit: 513 indices of 2 bytes make the 1026 bytes expected below.
    // The later update with 100 shows that the choice is made anew each time.
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 513});
    EXPECT_TRUE(vbo->AreIndicesInBuffer());
    EXPECT_EQ(1, gl.Count(Call("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 1026, "ptr", GL_STREAM_DRAW)));
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 100});
    EXPECT_FALSE(vbo->AreIndicesInBuffer());
    EXPECT_TRUE(vbo->IsUsingSourceIndices());
}

TEST_F(VBOTest, StaticAfterStreamedDeletesTheExtraBuffers)
{
    // 100 * 12 is 1200 bytes, above the client memory limit, so the streamed upload really creates
    // the extra buffers that the static one has to delete.
    Upload(TestVertices(100, 12, kStreamModeStreamed));
    EXPECT_NE(0u, vbo->GetVertexBuffer(2));
    gl.ClearCalls();
    Upload(TestVertices(100, 12, kStreamModeStatic));
    EXPECT_EQ(2u, gl.CallsStartingWith("glDeleteBuffers").size());
    EXPECT_EQ(0u, vbo->GetVertexBuffer(1));
    EXPECT_EQ(0u, vbo->GetVertexBuffer(2));
}

TEST_F(VBOTest, LostBuffersAreReportedUntilUploadedAgain)
{
    const TestVertices vertices(10, 12);
    std::vector<uint16_t> indices(6, 0);
    Upload(vertices);
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 6});
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    EXPECT_FALSE(vbo->IsIndexBufferLost());
    // Both uploads are static, so vertices and indices live in GL buffers and there is something
    // to lose. Forgetting them leaves both reported lost until each has been uploaded again.
    vbo->ForgetGpuBuffers();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_TRUE(vbo->IsIndexBufferLost());
    Upload(vertices);
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 6});
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    EXPECT_FALSE(vbo->IsIndexBufferLost());
}

TEST_F(VBOTest, InvalidChannelFormatIsReportedAndTheDrawGoesAhead)
{
    TestVertices vertices(4, 12);
    vertices.data.channels[kShaderChannelVertex].format = 7;
    std::vector<uint16_t> indices = {0, 1, 2};
    Upload(vertices);
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 3});
    // The capture starts after the uploads, so the message has to come from the draw itself.
    LogCapture capture;
    vbo->DrawVBO(PositionBinding(), {.indexCount = 3, .vertexCount = 4});
    EXPECT_TRUE(capture.Contains("Vertex channel has invalid type for GLES"));
    EXPECT_EQ(1u, gl.CallsStartingWith("glDrawElements").size());
}

class QuadDrawTest : public VBOTest, public testing::WithParamInterface<bool>
{
};

// GLES2 has no quad primitive, so each quad becomes two triangles: 8 indices make 2 quads, 12
// triangle indices and 4 triangles. The result has to be the same with and without the tile-based
// setting.
TEST_P(QuadDrawTest, TwoQuadsDrawTwelveIndicesAndFourTriangles)
{
    caps().isTileBasedGPU = GetParam();
    Upload(TestVertices(8, 12));
    std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5, 6, 7};
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 8});
    gl.ClearCalls();
    vbo->DrawVBO(PositionBinding(), {.indexCount = 8, .topology = kPrimitiveQuads, .vertexCount = 8});
    const std::vector<std::string> draws = gl.CallsStartingWith("glDrawElements");
    ASSERT_EQ(1u, draws.size());
    // The first 22 characters are "glDrawElements(4, 12, ", so the rest of the call is left out of
    // this comparison. The next check covers the index type, GL_UNSIGNED_SHORT.
    EXPECT_EQ(0u, draws[0].find(Call("glDrawElements", GL_TRIANGLES, 12, GL_UNSIGNED_SHORT).substr(0, 22)));
    EXPECT_NE(std::string::npos, draws[0].find(", 12, 5123, "));
    EXPECT_EQ(4, device->GetFrameStats().counters.triangles);
    EXPECT_EQ(8, device->GetFrameStats().counters.vertices);
}

INSTANTIATE_TEST_SUITE_P(TileBased, QuadDrawTest, testing::Bool());

TEST_F(VBOTest, UnchangedAttributesAreNotEnabledAgain)
{
    Upload(TestVertices(3, 12));
    std::vector<uint16_t> indices = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 3});
    vbo->DrawVBO(PositionBinding(), {.indexCount = 3, .vertexCount = 3});
    vbo->DrawVBO(PositionBinding(), {.indexCount = 3, .vertexCount = 3});
    // The second draw finds attribute 0 already enabled and skips that call, but the pointer is
    // set for both draws.
    EXPECT_EQ(1, gl.Count(Call("glEnableVertexAttribArray", 0)));
    EXPECT_EQ(2u, gl.CallsStartingWith("glVertexAttribPointer(0, 3, 5126, 0, 12").size());
}

// The dynamic buffer's chunks, from client memory.
class DynamicChunkTest : public VBOTest
{
protected:
    DynamicVBO& chunk() { return device->GetDynamicVBO(); }
};

TEST_F(DynamicChunkTest, IndexedChunkWithoutIndicesDrawsNothing)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(chunk().GetChunk(1u << kShaderChannelVertex, 3, 3, kDrawIndexedTriangles, &vertices, &indices));
    // Three vertices but no indices were filled. An indexed chunk has nothing to draw then, and
    // not even a state call may reach GL.
    chunk().ReleaseChunk(3, 0);
    gl.ClearCalls();
    chunk().DrawChunk(PositionBinding());
    EXPECT_TRUE(gl.Calls().empty());
}

TEST_F(DynamicChunkTest, QuadChunksDrawWholeQuadsWithinTheQuadIndexList)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    {
        LogCapture capture;
        // The shared quad index list holds 16380 quads, or 65520 vertices, which 16-bit indices
        // can still address. One quad more is refused with a message.
        EXPECT_FALSE(chunk().GetChunk(1u << kShaderChannelVertex, 16381 * 4, 0, kDrawQuads, &vertices, &indices));
        EXPECT_TRUE(capture.Contains("16380 quads"));
    }
    ASSERT_TRUE(chunk().GetChunk(1u << kShaderChannelVertex, 8, 0, kDrawQuads, &vertices, &indices));
    // Six vertices are one whole quad and two left over, so only 6 indices are drawn. The index
    // buffer still holds the full list: 16380 * 6 indices of 2 bytes are 196560 bytes.
    chunk().ReleaseChunk(6, 0);
    chunk().DrawChunk(PositionBinding());
    EXPECT_EQ(1, gl.Count(Call("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr)));
    EXPECT_EQ(1, gl.Count(Call("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 196560, "ptr", GL_STATIC_DRAW)));
    EXPECT_EQ(2, device->GetFrameStats().counters.triangles);
}

TEST_F(DynamicChunkTest, ReleasingMoreThanReservedDrawsNothing)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(chunk().GetChunk(1u << kShaderChannelVertex, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    LogCapture capture;
    // Five vertices exceed the four reserved. The release reports this, and the chunk must not be
    // drawn afterwards.
    chunk().ReleaseChunk(5, 6);
    EXPECT_TRUE(capture.Contains("more vertices or indices"));
    gl.ClearCalls();
    chunk().DrawChunk(PositionBinding());
    EXPECT_TRUE(gl.CallsStartingWith("glDraw").empty());
}

TEST_F(DynamicChunkTest, TheChunkLayoutFollowsTheDefaultChannelSizes)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    ASSERT_TRUE(chunk().GetChunk(mask, 0, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_TRUE(chunk().IsLocked());
    // 12 bytes of position, 4 of colour and 8 of texture coordinates. The strip of eight vertices
    // drawn below counts as 8 - 2 = 6 triangles.
    EXPECT_EQ(24u, chunk().GetChunkStride());
    EXPECT_EQ(nullptr, indices);
    // Without a maximum there is room for eight vertices.
    std::memset(vertices, 0, 8 * 24);
    chunk().ReleaseChunk(8, 0);
    EXPECT_FALSE(chunk().IsLocked());
    EXPECT_EQ(mask, chunk().GetChunkChannelMask());
    chunk().DrawChunk(PositionBinding());
    EXPECT_EQ(1, gl.Count(Call("glDrawArrays", GL_TRIANGLE_STRIP, 0, 8)));
    EXPECT_EQ(6, device->GetFrameStats().counters.triangles);
}

TEST_F(DynamicChunkTest, AChunkReleasedWithoutVerticesDrawsNothing)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(chunk().GetChunk(1u << kShaderChannelVertex, 4, 0, kDrawTriangleStrip, &vertices, &indices));
    chunk().ReleaseChunk(0, 0);
    // An empty release also clears the channel mask, so the chunk counts as having no data.
    EXPECT_EQ(0u, chunk().GetChunkChannelMask());
    gl.ClearCalls();
    chunk().DrawChunk(PositionBinding());
    EXPECT_TRUE(gl.CallsStartingWith("glDraw").empty());
}
}
