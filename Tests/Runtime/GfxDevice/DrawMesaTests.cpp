/*
 * Draws through the real device and checks single pixels, so each path is judged by what reaches
 * the framebuffer. The immediate-mode tests emit their own shapes; the buffer, batching and
 * skinning tests start from one two-quad scene, described by Layout or by a positions-only layout.
 * The fixture clears to black first, so an untouched pixel reads as opaque black. Frame counters
 * confirm how many draw calls or triangles some of the paths produced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
const int kDrawSide = 16;

// Must stay 16 bytes with the colour at offset 12, because Layout gives the device those numbers
// as constants.
struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

// The device on a real Mesa context, drawing through its own vertex paths and its generated
// fixed-function programs into a 16 x 16 framebuffer object.
class MesaDrawTest : public MesaDeviceFixture
{
protected:
    MesaDrawTest() : MesaDeviceFixture(kDrawSide) {}

    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before anything uses the device.
        if (HasFatalFailure())
            return;
        ClearTo(0.0f, 0.0f, 0.0f);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
    }

    // Two quads side by side: red on the left half, green on the right half.
    static std::vector<ColoredVertex> TwoQuads()
    {
        std::vector<ColoredVertex> v;
        const float halves[2][2] = {{-1.0f, 0.0f}, {0.0f, 1.0f}};
        const uint8_t colors[2][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
        for (int q = 0; q < 2; ++q)
        {
            const float l = halves[q][0], r = halves[q][1];
            // Corners run counter-clockwise from the lower left, and the index lists that split a
            // quad into 0 1 2 and 0 2 3 depend on this order.
            const float corners[4][2] = {{l, -1}, {r, -1}, {r, 1}, {l, 1}};
            for (const auto& c : corners)
                v.push_back(ColoredVertex{{c[0], c[1], 0.0f}, {colors[q][0], colors[q][1], colors[q][2], colors[q][3]}});
        }
        return v;
    }
    // The result points into vertices without copying them, so the caller's vector must outlive
    // its use.
    static VertexBufferData Layout(const std::vector<ColoredVertex>& vertices)
    {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
        data.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 16};
        data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
        data.bufferSize = int(vertices.size() * sizeof(ColoredVertex));
        data.vertexCount = int(vertices.size());
        return data;
    }

    ChannelAssigns channels;
};

TEST_F(MesaDrawTest, ImmediateTriangleReachesThePixels)
{
    device->ImmediateBegin(0);
    device->ImmediateColor(1.0f, 0.5f, 0.0f, 1.0f);
    device->ImmediateVertex(-1.0f, -1.0f, 0.0f);
    device->ImmediateVertex(1.0f, -1.0f, 0.0f);
    device->ImmediateVertex(-1.0f, 1.0f, 0.0f);
    device->ImmediateEnd();
    const Pixel orange = Read(2, 2);
    EXPECT_EQ(255, orange.r);
    // 0.5 falls between the 8-bit values 127 and 128, so a tolerance of one is needed.
    EXPECT_NEAR(127, orange.g, 1);
    EXPECT_EQ(0, orange.b);
    EXPECT_EQ(255, orange.a);
    // The triangle covers the lower-left half of the square; pixel 13, 13 lies beyond its diagonal
    // and keeps the clear colour.
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Read(13, 13));
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
}

TEST_F(MesaDrawTest, ImmediateQuadsWithTheWorldMatrix)
{
    const Matrix4x4f half = Matrix4x4f().SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    device->SetWorldMatrix(half.GetPtr());
    device->ImmediateBegin(2);
    device->ImmediateColor(0.0f, 0.0f, 1.0f, 1.0f);
    for (const float* corner : {(const float[2]){-1, -1}, (const float[2]){1, -1}, (const float[2]){1, 1},
                                (const float[2]){-1, 1}})
        device->ImmediateVertex(corner[0], corner[1], 0.0f);
    device->ImmediateEnd();
    // Scaling by 0.5 shrinks the full-size quad to pixels 4 to 11, so 8, 8 is inside and 1, 1 is
    // outside.
    EXPECT_EQ((Pixel{0, 0, 255, 255}), Read(8, 8));
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Read(1, 1));
}

TEST_F(MesaDrawTest, MeshBufferDrawsItsQuadsFromBufferObjects)
{
    const std::vector<ColoredVertex> vertices = TwoQuads();
    const std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5, 6, 7};
    VBOPtr vbo = device->CreateVBO();
    vbo->UpdateVertexData(Layout(vertices));
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 8});
    // Eight quad indices are two quads, drawn and counted as four triangles.
    vbo->DrawVBO(channels, {.indexCount = 8, .topology = kPrimitiveQuads, .vertexCount = 8});
    EXPECT_EQ((Pixel{255, 0, 0, 255}), Read(3, 8));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), Read(12, 8));
    EXPECT_EQ(4, device->GetFrameStats().counters.triangles);
    vbo.reset();
}

TEST_F(MesaDrawTest, DynamicBatchDrawsBothMeshesInOneCall)
{
    const std::vector<ColoredVertex> vertices = TwoQuads();
    const std::vector<uint16_t> triangles = {0, 1, 2, 0, 2, 3};
    const VertexBufferData data = Layout(vertices);
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    const Matrix4x4f right = Matrix4x4f().SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    // The limits are filled exactly: 4 + 4 vertices and 6 + 6 indices.
    ASSERT_TRUE(device->BeginDynamicBatching(channels, mask, 8, 12, kPrimitiveTriangles));
    device->DynamicBatchMesh(identity, data, IndexBufferData{triangles.data(), 6}, {.vertexCount = 4, .indexCount = 6});
    // The second quad's vertices start at 4 in the source and land at 4 in the chunk; moved right.
    const std::vector<uint16_t> second = {4, 5, 6, 4, 6, 7};
    device->DynamicBatchMesh(right, data, IndexBufferData{second.data(), 6},
                             {.firstVertex = 4, .vertexCount = 4, .indexCount = 6});
    device->EndDynamicBatching(kNoScaleTransform);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), Read(3, 8));
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Read(12, 8));  // moved: the green quad is now off the right edge
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
    EXPECT_EQ(2, device->GetFrameStats().counters.batchedDrawCalls);
}

TEST_F(MesaDrawTest, StaticBatchDrawsFromTheSharedBuffer)
{
    const std::vector<ColoredVertex> vertices = TwoQuads();
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    VBOPtr vbo = device->CreateVBO();
    vbo->UpdateVertexData(Layout(vertices));
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 12});
    const IndexBufferData source{indices.data(), 12};
    device->BeginStaticBatching(channels, kPrimitiveTriangles);
    device->StaticBatchMesh(0, 4, source, 0, 6);
    // Byte offset 12 is the seventh 16-bit index, where the green quad starts. Its indices 4 to 7
    // already address the shared vertex buffer, so they need no rebasing.
    device->StaticBatchMesh(4, 4, source, 12, 6);
    device->EndStaticBatching(*vbo, Matrix4x4f().SetIdentity(), kNoScaleTransform);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), Read(3, 8));
    EXPECT_EQ((Pixel{0, 255, 0, 255}), Read(12, 8));
    EXPECT_EQ(1, device->GetFrameStats().counters.drawCalls);
    vbo.reset();
}

TEST_F(MesaDrawTest, SkinningWritesIntoTheMappedBuffer)
{
    const std::vector<ColoredVertex> colored = TwoQuads();
    std::vector<float> positions;
    // Positions are pulled out into a tight array of 12-byte vertices, the stride given to the
    // buffer below.
    for (const ColoredVertex& v : colored)
        positions.insert(positions.end(), v.position, v.position + 3);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.streams[0] = StreamInfo{1u << kShaderChannelVertex, 0, 12};
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = int(positions.size() * sizeof(float));
    data.vertexCount = 8;
    VBOPtr owned = device->CreateVBO();
    GLES2VBO* const vbo = static_cast<GLES2VBO*>(owned.get());
    // Skinning writes into the mapped stream, which has to be in a non-static mode; the mode is
    // set before the data arrives.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(data);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    vbo->UpdateIndexData(IndexBufferData{indices.data(), 6});

    // One bone moves the left quad right by one.
    const Matrix4x4f bone = Matrix4x4f().SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    // With one bone per vertex an influence is just a bone index, here 0 for all eight vertices.
    const std::vector<int32_t> influences(8, 0);
    SkinningDescription skin;
    // The description holds plain pointers, so positions, bone and influences must live until
    // SkinMesh returns. The input is the CPU array; the output goes to vbo.
    skin.inVertices = positions.data();
    skin.vertexCount = 8;
    skin.bonesPerVertex = 1;
    skin.bones = &bone;
    skin.boneCount = 1;
    skin.influences = influences.data();
    device->BeginSkinning(1);
    ASSERT_TRUE(device->SkinMesh(skin, vbo));
    device->EndSkinning();

    ChannelAssigns positionsOnly;
    positionsOnly.Bind(kShaderChannelVertex, 1);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetColor(white);  // no vertex colours: the constant colour draws
    // Only the first quad is drawn, six indices over four vertices.
    vbo->DrawVBO(positionsOnly, {.indexCount = 6, .vertexCount = 4});
    // The left quad's x range of -1 to 0 became 0 to 1, so the left half stays black and the right
    // half is white.
    EXPECT_EQ((Pixel{0, 0, 0, 255}), Read(3, 8));
    EXPECT_EQ((Pixel{255, 255, 255, 255}), Read(12, 8));
    owned.reset();
}
}
