/*
 * Exercises static and dynamic batching through the device calls, with fake vertex buffers that
 * keep what they are given instead of drawing. A static run collects index ranges between
 * BeginStaticBatching and EndStaticBatching and issues one custom-indexed draw on the vertex
 * buffer passed at the end. A dynamic run asks for a chunk at the start, transforms vertices and
 * rebases indices into it as meshes or sprites arrive, then reports the part it used and draws it.
 * Frame counters and captured log messages confirm what was merged and what was skipped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/DynamicBatching.h"

namespace
{
// A vertex buffer that records the custom-indexed draws it is asked for.
class RecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelAssigns&, const IndexedDrawDesc&) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const CustomIndexedDrawDesc& draw) override
    {
        // Copies the indices, so a test can compare them after the batch has ended.
        drawn.assign(draw.indices, draw.indices + draw.indexCount);
        drawTopology = draw.topology;
        begin = draw.vertexRangeBegin;
        end = draw.vertexRangeEnd;
        vertices = draw.vertexCount;
        ++draws;
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}

    std::vector<uint16_t> drawn;
    int drawTopology = -1;
    uint32_t begin = 0, end = 0, vertices = 0;
    int draws = 0;
};

class StaticBatchingTest : public RecordedDeviceTest
{
protected:
    const GfxDeviceStats::Counters& counters() const { return device->GetFrameStats().counters; }
    ChannelAssigns channels;
    RecordingVBO vbo;
    Matrix4x4f matrix = Matrix4x4f().SetIdentity();
};

TEST_F(StaticBatchingTest, RunDrawsOnceOverTheVertexRangeOfItsMeshes)
{
    // The index values do not matter here: the drawn vertex range must come from the first vertex
    // and count passed with each mesh, not from a scan of the indices.
    std::vector<uint16_t> indices(60, 7);
    const IndexBufferData data{indices.data(), int(indices.size())};
    device->BeginStaticBatching(channels, kPrimitiveTriangles);
    device->StaticBatchMesh(100, 20, data, 0, 6);
    // The fourth argument is a byte offset: 12 bytes skip six 16-bit indices.
    device->StaticBatchMesh(40, 10, data, 12, 3);
    device->StaticBatchMesh(300, 5, data, 24, 3);
    device->EndStaticBatching(vbo, matrix, kNoScaleTransform);
    EXPECT_EQ(1, vbo.draws);
    EXPECT_EQ(40u, vbo.begin);
    // The lowest first vertex is 40 and the highest end is 300 + 5 = 305, though the meshes
    // together use only 20 + 10 + 5 = 35 vertices; the gaps inside the range are not counted.
    EXPECT_EQ(305u, vbo.end);
    EXPECT_EQ(35u, vbo.vertices);
    EXPECT_EQ(12u, vbo.drawn.size());
    EXPECT_EQ(1, counters().batches);
    EXPECT_EQ(3, counters().batchedDrawCalls);
    EXPECT_EQ(4, counters().batchedTriangles);
    EXPECT_EQ(35, counters().batchedVertices);
    EXPECT_EQ(49152u, GetMaxStaticBatchIndices());
}

TEST_F(StaticBatchingTest, StripsAreJoinedAndPadded)
{
    const std::vector<uint16_t> indices = {0, 1, 2, 3, 10, 11, 12, 13, 14};
    const IndexBufferData data{indices.data(), int(indices.size())};
    device->BeginStaticBatching(channels, kPrimitiveTriangleStrip);
    device->StaticBatchMesh(0, 4, data, 0, 4);
    device->StaticBatchMesh(10, 5, data, 8, 5);
    device->EndStaticBatching(vbo, matrix, kNoScaleTransform);
    // The extra 3 and 10 join the strips with triangles of no area and put the second strip at
    // even position 6, which keeps its winding. Its five indices would end the run at an odd
    // length, so 14 is repeated to reach twelve.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 3, 10, 10, 11, 12, 13, 14, 14};
    EXPECT_EQ(expected, vbo.drawn);
    // A strip of 12 indices counts as 12 - 2 = 10 triangles, the degenerate joining ones included.
    EXPECT_EQ(10, counters().batchedTriangles);
}

TEST_F(StaticBatchingTest, MeshesBeyondTheIndexBlockAreSkipped)
{
    std::vector<uint16_t> indices(30000, 1);
    const IndexBufferData data{indices.data(), int(indices.size())};
    LogCapture capture;
    device->BeginStaticBatching(channels, kPrimitiveTriangles);
    device->StaticBatchMesh(0, 2, data, 0, 30000);
    // A second 30000 would make 60000 indices, above the limit of 49152, so this mesh is left out
    // while the first still draws.
    device->StaticBatchMesh(0, 2, data, 0, 30000);
    // An offset of 2 bytes is index 1, and 1 + 30000 is one more than the buffer holds.
    device->StaticBatchMesh(0, 2, data, 2, 30000);  // reaches past its index buffer
    device->EndStaticBatching(vbo, matrix, kNoScaleTransform);
    EXPECT_EQ(30000u, vbo.drawn.size());
    EXPECT_EQ(1, counters().batchedDrawCalls);
    EXPECT_TRUE(capture.Contains("index block is full"));
    EXPECT_TRUE(capture.Contains("outside its index buffer"));
}

// A dynamic buffer that hands out chunks from plain arrays, or refuses them.
class ArrayDynamicVBO : public DynamicVBO
{
public:
    // Records the request before it may refuse, and on refusal leaves the output pointers
    // untouched. The pointers lead into the vectors, so they hold until the next chunk reassigns
    // them; the fill pattern helps to show elements that were not written.
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicChunkMode mode, void** outVertices,
                  void** outIndices) override
    {
        chunkMode = mode;
        requestedIndices = maxIndices;
        if (refuse)
            return false;
        vertices.assign(size_t(GetChannelMaskStride(mask)) * maxVertices, 0xEE);
        indices.assign(maxIndices, 0xEEEE);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t v, uint32_t i) override
    {
        releasedVertices = v;
        releasedIndices = i;
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        ++draws;
        // Reads the installed device, so the fixture must install the chunk device before
        // batching.
        worldAtDraw = GetRealGfxDevice().GetWorldMatrix();
    }

    bool refuse = false;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int chunkMode = -1;  // none yet
    uint32_t requestedIndices = 0, releasedVertices = 0, releasedIndices = 0;
    int draws = 0;
    Matrix4x4f worldAtDraw;
};

class ChunkDevice : public GfxDeviceGLES20
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    ArrayDynamicVBO dynamic;
};

class DynamicBatchingTest : public RecordedDeviceTest
{
protected:
    DynamicBatchingTest()
    {
        LogCapture quiet;
        chunkDevice = std::make_unique<ChunkDevice>();
        SetGfxDevice(chunkDevice.get());
        positions.resize(12 * 3);
        // Vertex v sits at x = v with y and z zero, so a written position shows which source
        // vertex it came from.
        for (int v = 0; v < 12; ++v)
            positions[size_t(v) * 3] = float(v);
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.streams[0] = StreamInfo{1u, 0, 12};
        data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
        data.bufferSize = int(positions.size() * sizeof(float));
        data.vertexCount = 12;
    }
    // Puts the fixture's own device back before chunkDevice is destroyed with the members.
    ~DynamicBatchingTest() override { SetGfxDevice(device.get()); }

    // Valid only for chunks that hold positions alone, three floats per vertex.
    const float* WrittenPosition(int vertex) const
    {
        return reinterpret_cast<const float*>(chunkDevice->dynamic.vertices.data()) + vertex * 3;
    }

    std::unique_ptr<ChunkDevice> chunkDevice;
    std::vector<float> positions;
    VertexBufferData data;
    ChannelAssigns channels;
};

TEST_F(DynamicBatchingTest, QuadMeshesAreExpandedIntoTriangles)
{
    const std::vector<uint16_t> quads = {0, 1, 2, 3, 4, 5, 6, 7};
    const IndexBufferData indices{quads.data(), 8};
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(chunkDevice->BeginDynamicBatching(channels, 1u, 16, 16, kPrimitiveQuads));
    // 16 quad indices are four quads of six triangle indices each, so 24 are requested.
    EXPECT_EQ(24u, chunkDevice->dynamic.requestedIndices);
    EXPECT_EQ(kDrawIndexedExpandedQuads, chunkDevice->dynamic.chunkMode);
    chunkDevice->DynamicBatchMesh(moved, data, indices, {.vertexCount = 8, .indexCount = 8});
    chunkDevice->DynamicBatchMesh(moved, data, indices, {.vertexCount = 8, .indexCount = 8});
    chunkDevice->EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ(16u, chunkDevice->dynamic.releasedVertices);
    EXPECT_EQ(24u, chunkDevice->dynamic.releasedIndices);
    // The first mesh wrote twelve indices and eight vertices, so the second starts at index 12 and
    // its quad 0 1 2 3 becomes 8 9 10 and 8 10 11.
    const std::vector<uint16_t> second(chunkDevice->dynamic.indices.begin() + 12, chunkDevice->dynamic.indices.begin() + 18);
    EXPECT_EQ((std::vector<uint16_t>{8, 9, 10, 8, 10, 11}), second);
    EXPECT_EQ(8, chunkDevice->GetFrameStats().counters.batchedTriangles);
    EXPECT_EQ(10.0f, WrittenPosition(0)[0]);
    EXPECT_EQ(17.0f, WrittenPosition(15)[0]);
    // Positions were transformed while being written, so a world matrix at the draw would move
    // them twice.
    EXPECT_TRUE(chunkDevice->dynamic.worldAtDraw.IsIdentity(1e-6f));
}

TEST_F(DynamicBatchingTest, SourceRangesAreRebasedOntoTheChunk)
{
    std::vector<float> many(200 * 3, 0.0f);
    data.buffer = reinterpret_cast<const uint8_t*>(many.data());
    data.bufferSize = int(many.size() * sizeof(float));
    data.vertexCount = 200;
    const std::vector<uint16_t> first = {0, 1, 2};
    const std::vector<uint16_t> source = {100, 101, 102, 103, 104, 105};
    ASSERT_TRUE(chunkDevice->BeginDynamicBatching(channels, 1u, 200, 20, kPrimitiveTriangles));
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{first.data(), 3},
                                  {.vertexCount = 40, .indexCount = 3});
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{source.data(), 6},
                                  {.firstVertex = 100, .vertexCount = 6, .indexCount = 6});
    chunkDevice->EndDynamicBatching(kNoScaleTransform);
    const std::vector<uint16_t> rebased(chunkDevice->dynamic.indices.begin() + 3, chunkDevice->dynamic.indices.begin() + 9);
    // The first mesh takes 40 vertices, so source index 100 becomes 100 - 100 + 40 = 40.
    EXPECT_EQ((std::vector<uint16_t>{40, 41, 42, 43, 44, 45}), rebased);
}

TEST_F(DynamicBatchingTest, ObjectsAfterARefusedChunkAreIgnored)
{
    chunkDevice->dynamic.refuse = true;
    const std::vector<uint16_t> triangle = {0, 1, 2};
    EXPECT_FALSE(chunkDevice->BeginDynamicBatching(channels, 1u, 8, 8, kPrimitiveTriangles));
    // After a refusal there is no chunk to write to: later objects and the end call must do
    // nothing, with no draw and no batch counted.
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{triangle.data(), 3},
                                  {.vertexCount = 3, .indexCount = 3});
    const SpriteVertex sprite[3] = {};
    chunkDevice->DynamicBatchSprite(nullptr, SpriteRenderData{sprite, sprite + 3, triangle.data(), triangle.data() + 3},
                                    0xFFFFFFFFu);
    chunkDevice->EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ(0, chunkDevice->dynamic.draws);
    EXPECT_EQ(0, chunkDevice->GetFrameStats().counters.batches);
}

TEST_F(DynamicBatchingTest, ObjectsThatDoNotFitOrReachOutsideTheirDataAreSkipped)
{
    const std::vector<uint16_t> triangle = {0, 1, 2};
    const std::vector<uint16_t> outside = {0, 1, 5};
    LogCapture capture;
    ASSERT_TRUE(chunkDevice->BeginDynamicBatching(channels, 1u, 4, 6, kPrimitiveTriangles));
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{triangle.data(), 3},
                                  {.vertexCount = 3, .indexCount = 3});
    // Three vertices are in use and three more would make six, above the limit of four.
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{triangle.data(), 3},
                                  {.vertexCount = 3, .indexCount = 3});
    // Index 5 lies outside the three vertices this mesh declares.
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{outside.data(), 3},
                                  {.vertexCount = 3, .indexCount = 3});
    // 10 + 3 = 13 is past the twelve source vertices.
    chunkDevice->DynamicBatchMesh(Matrix4x4f().SetIdentity(), data, IndexBufferData{triangle.data(), 3},
                                  {.firstVertex = 10, .vertexCount = 3, .indexCount = 3});
    chunkDevice->EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ(3u, chunkDevice->dynamic.releasedVertices);
    EXPECT_EQ(1, chunkDevice->GetFrameStats().counters.batchedDrawCalls);
    EXPECT_TRUE(capture.Contains("does not fit"));
    EXPECT_TRUE(capture.Contains("outside its data"));
}

TEST_F(DynamicBatchingTest, SpritesAreWrittenWithTheirColourAndRebasedIndices)
{
    const SpriteVertex sprite[3] = {{{1, 2, 3}, {0.25f, 0.5f}}, {{4, 5, 6}, {0, 0}}, {{7, 8, 9}, {1, 1}}};
    const std::vector<uint16_t> triangle = {0, 1, 2};
    const SpriteRenderData render{sprite, sprite + 3, triangle.data(), triangle.data() + 3};
    // Position, colour and one texture coordinate: 12 + 4 + 8 = 24 bytes per vertex, the stride
    // used below.
    const uint32_t spriteMask = 1u | 4u | 8u;
    ASSERT_TRUE(chunkDevice->BeginDynamicBatching(channels, spriteMask, 6, 6, kPrimitiveTriangles));
    chunkDevice->DynamicBatchSprite(nullptr, render, 0x11223344u);
    chunkDevice->DynamicBatchSprite(nullptr, render, 0x11223344u);
    chunkDevice->EndDynamicBatching(kNoScaleTransform);
    const uint8_t* vertex = chunkDevice->dynamic.vertices.data() + 24 * 3;
    float position[3];
    uint32_t color = 0;
    float uv[2];
    std::memcpy(position, vertex, 12);
    std::memcpy(&color, vertex + 12, 4);
    std::memcpy(uv, vertex + 16, 8);
    // No matrix was passed, so the position arrives unchanged.
    EXPECT_EQ(1.0f, position[0]);
    EXPECT_EQ(3.0f, position[2]);
    EXPECT_EQ(0x11223344u, color);
    EXPECT_EQ(0.5f, uv[1]);
    // Index 0 of the second sprite is rebased by the three vertices ahead of it.
    EXPECT_EQ(3, chunkDevice->dynamic.indices[3]);
}

TEST(BatchIndexHelperTests, StripRebasedWithAJoinAgainstThePreviousMesh)
{
    uint16_t out[16] = {7, 8, 9};
    const uint16_t strip[] = {100, 101, 102};
    // The join reads the index just before the output pointer, here 9, so the output must follow
    // an earlier mesh. It writes 9 and 40, then 100 to 102 as 40 to 42, then repeats 42 to keep
    // the count even: six in all.
    const uint32_t written = AppendBatchIndicesWithOffset(out + 3, strip, 0, 3, 100, 40, true);
    EXPECT_EQ(6u, written);
    EXPECT_EQ((std::vector<uint16_t>{9, 40, 40, 41, 42, 42}), std::vector<uint16_t>(out + 3, out + 9));
}
}
