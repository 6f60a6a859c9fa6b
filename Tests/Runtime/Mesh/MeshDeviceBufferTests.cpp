/*
 * Checks how a mesh fills its device buffer: when GetSharedVBO creates, uploads or drops it, which
 * channels go along, and how loading, cleanup and lost buffers change that. The first fixture uses
 * a device whose buffers just record what they are handed, so tests count uploads and inspect
 * descriptions. The second draws through the GLES2 device into a small framebuffer and reads
 * pixels back. Both replace the global device and change the global graphics caps, so both destroy
 * their meshes before the device goes and put the caps back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ChannelMasks.h"
#include "LogCapture.h"
#include "MeshTestSupport.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGLES2.h"

namespace
{
// A device buffer that keeps what it was handed.
class RecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        ++vertexUploads;
        // Keeps the description; the vertex contents are copied into bytes below, so a test can
        // read them whatever happens to the caller's memory.
        last = data;
        // Joined over the streams, since a layout may spread its channels over several.
        uint32_t mask = 0;
        for (const StreamInfo& stream : data.streams)
            mask |= stream.channelMask;
        uploadedChannels = mask;
        bytes.assign(data.buffer, data.buffer + data.bufferSize);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        ++indexUploads;
        // The count is in indices, not bytes.
        indices.assign(data.indices, data.indices + data.count);
        topologyMask = data.topologyMask;
    }
    void DrawVBO(const ChannelAssigns&, const IndexedDrawDesc&) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const CustomIndexedDrawDesc&) override {}
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    // Answers from a flag that tests set by hand. An upload does not clear it, so the buffer stays
    // lost until the test says otherwise.
    bool IsVertexBufferLost() const override { return verticesLost; }
    bool IsIndexBufferLost() const override { return indicesLost; }

    int vertexUploads = 0;
    int indexUploads = 0;
    VertexBufferData last;
    uint32_t uploadedChannels = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    uint32_t topologyMask = 0;
    bool verticesLost = false;
    bool indicesLost = false;
};

// The GLES2 device on the recording GL, making recording buffers and keeping the frame tokens
// handed back.
class BufferRecordingDevice : public GfxDeviceGLES20
{
public:
    VBOPtr CreateVBO() override
    {
        // The list only observes: ownership leaves through the VBOPtr, and DeleteVBO is where the
        // memory is freed.
        buffers.push_back(new RecordingVBO());
        return VBOPtr(buffers.back());
    }
    void DeleteVBO(VBO* vbo) override
    {
        ++deleted;
        // The buffer must come from this device's CreateVBO, because erase needs an entry that was
        // found. Removing it here keeps the list free of dangling pointers.
        buffers.erase(std::find(buffers.begin(), buffers.end(), vbo));
        delete vbo;
    }
    // Collects the tokens in order, so tests see which came back and how often.
    void BufferHook119(uint32_t token) override { tokens.push_back(token); }

    std::vector<RecordingVBO*> buffers;
    int deleted = 0;
    std::vector<uint32_t> tokens;
};

class MeshDeviceBufferTest : public MeshTest
{
protected:
    // The caps are copied in the initialiser list, before the body overwrites two of them.
    MeshDeviceBufferTest() : m_SavedCaps(GetGraphicsCaps())
    {
        GetGraphicsCaps().maxTexImageUnits = 8;
        GetGraphicsCaps().maxLights = 4;
        // Catches what is logged while the device is being made, until the constructor ends.
        const LogCapture quiet;
        device = std::make_unique<BufferRecordingDevice>();
        SetGfxDevice(device.get());
    }
    ~MeshDeviceBufferTest() override
    {
        // Meshes go first, while there is a device to take their buffers back; then the device,
        // and last the caps.
        DestroyObjects();
        SetGfxDevice(nullptr);
        device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }
    void DestroyObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndDeleteObject(*it);
        // Leaves the base fixture nothing to destroy a second time.
        m_Objects.clear();
    }
    // The cast holds because this device's CreateVBO makes nothing but RecordingVBO. The result is
    // null while the mesh has no buffer.
    RecordingVBO* Buffer(Mesh& mesh) { return static_cast<RecordingVBO*>(mesh.GetVBO()); }

    RecordingGLES2 gl;
    std::unique_ptr<BufferRecordingDevice> device;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(MeshDeviceBufferTest, AMeshWithoutIndicesHasNoBufferAndLosesTheOneItHad)
{
    Mesh& mesh = NewMesh();
    const std::vector<Vector3f> positions = Positions(3);
    mesh.SetVertices(positions.data(), 3);
    // Positions alone are not enough: with nothing to index, no buffer is even created.
    EXPECT_EQ(mesh.GetSharedVBO(kPosition), nullptr);
    EXPECT_TRUE(device->buffers.empty());

    const uint32_t triangle[3] = {0, 1, 2};
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    ASSERT_NE(mesh.GetSharedVBO(kPosition), nullptr);
    EXPECT_EQ(device->buffers.size(), 1u);

    // Removing the submeshes removes the indices, so the mesh must end up without a buffer instead
    // of returning one with old data.
    mesh.SetSubMeshCount(0);
    EXPECT_EQ(mesh.GetSharedVBO(kPosition), nullptr);
    EXPECT_EQ(device->deleted, 1);
    EXPECT_TRUE(device->buffers.empty());
}

TEST_F(MeshDeviceBufferTest, NewChannelsUploadAgainAndTheBufferNeverDropsAChannel)
{
    Mesh& mesh = NewQuad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 4);
    ASSERT_NE(mesh.GetSharedVBO(kPosition), nullptr);
    RecordingVBO& buffer = *Buffer(mesh);
    EXPECT_EQ(buffer.vertexUploads, 1);
    EXPECT_EQ(buffer.indexUploads, 1);
    EXPECT_EQ(buffer.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // Just bit 0, which stands for triangles.
    EXPECT_EQ(buffer.topologyMask, 1u);

    // Normals are new to the buffer, so the vertices go up again; the indices have not changed and
    // stay.
    mesh.GetSharedVBO(kPosition | kNormal);
    EXPECT_EQ(buffer.vertexUploads, 2);
    EXPECT_EQ(buffer.indexUploads, 1);
    // Asks for less than the buffer holds, which costs nothing. If the buffer shrank to each
    // request, two users with different needs would make the mesh upload over and over.
    mesh.GetSharedVBO(kPosition);
    EXPECT_EQ(buffer.vertexUploads, 2);
    EXPECT_EQ(mesh.GetChannelsInVBO(), kPosition | kNormal);

    // A change marks the vertices dirty; the next request uploads both channels again.
    mesh.SetNormals(normals, 4);
    mesh.GetSharedVBO(kPosition);
    EXPECT_EQ(buffer.vertexUploads, 3);
    EXPECT_EQ(buffer.indexUploads, 1);
    EXPECT_FALSE(mesh.AreVerticesDirty());
}

TEST_F(MeshDeviceBufferTest, AColourRequestGivesTheMeshAWhiteColourChannel)
{
    Mesh& mesh = NewQuad();
    mesh.GetSharedVBO(kPosition | kColor);
    // The quad had no colours; the request adds them to the mesh itself, not just to what is
    // uploaded.
    EXPECT_NE(mesh.GetAvailableChannels() & kColor, 0u);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(mesh.GetColorBegin()[v], ColorRGBA32(255, 255, 255, 255));
    EXPECT_NE(Buffer(mesh)->uploadedChannels & kColor, 0u);
}

TEST_F(MeshDeviceBufferTest, WithoutASecondUvTheDeviceReadsTheFirstForIt)
{
    Mesh& mesh = NewQuad();
    const Vector2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.SetUv(0, uv, 4);
    mesh.GetSharedVBO(kPosition | kUv | kUv2);
    const VertexBufferData& handed = Buffer(mesh)->last;
    // Both entries name the same offset, so the second UV reads the bytes of the first and no
    // vertex data is duplicated.
    EXPECT_EQ(handed.channels[kShaderChannelTexCoord1].offset, handed.channels[kShaderChannelTexCoord0].offset);
    EXPECT_EQ(handed.channels[kShaderChannelTexCoord1].dimension, 2);
    // The stream mask handed over names the second UV too, in step with the borrowed channel
    // entry.
    EXPECT_NE(handed.streams[0].channelMask & kUv2, 0u);
    // The mesh itself still has no second uv.
    EXPECT_EQ(mesh.GetAvailableChannels() & kUv2, 0u);
    EXPECT_EQ(mesh.GetVertexData().GetStream(0).channelMask & kUv2, 0u);
}

TEST_F(MeshDeviceBufferTest, LostBuffersAreUploadedAgain)
{
    // Each lost part is uploaded again on its own.
    struct Case
    {
        bool verticesLost, indicesLost;
        int vertexUploads, indexUploads;
    };
    // The counts include the first upload, so 1 means nothing was sent again: {true, false, 2, 1}
    // sends the vertices twice and the indices once.
    const Case cases[] = {{true, true, 2, 2}, {true, false, 2, 1}, {false, true, 1, 2}, {false, false, 1, 1}};
    for (const Case& c : cases)
    {
        // A new quad for each case starts the counts afresh.
        Mesh& mesh = NewQuad();
        mesh.GetSharedVBO(kPosition);
        RecordingVBO& buffer = *Buffer(mesh);
        buffer.verticesLost = c.verticesLost;
        buffer.indicesLost = c.indicesLost;
        mesh.GetSharedVBO(kPosition);
        EXPECT_EQ(buffer.vertexUploads, c.vertexUploads) << c.verticesLost << c.indicesLost;
        EXPECT_EQ(buffer.indexUploads, c.indexUploads) << c.verticesLost << c.indicesLost;
    }
}

TEST_F(MeshDeviceBufferTest, ARequestForNoChannelsUploadsThePositions)
{
    Mesh& mesh = NewQuad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 4);
    // A mask of 0 is treated like kPosition, so the buffer still gets something to draw from.
    ASSERT_NE(mesh.GetSharedVBO(0), nullptr);
    EXPECT_EQ(mesh.GetChannelsInVBO(), kPosition);
    mesh.GetSharedVBO(0);
    EXPECT_EQ(Buffer(mesh)->vertexUploads, 1);
    // Normals were never asked for: asking for them uploads again.
    mesh.GetSharedVBO(kNormal);
    EXPECT_EQ(Buffer(mesh)->vertexUploads, 2);
    // The last request named normals alone; the positions stay because the buffer's channels only
    // add up.
    EXPECT_EQ(mesh.GetChannelsInVBO(), kPosition | kNormal);
}

TEST_F(MeshDeviceBufferTest, TheIndexDescriptionSetsABitForEveryTopologyOfTheSubmeshes)
{
    Mesh& mesh = NewQuad();
    // Makes room for submeshes 1 and 2 before their indices are set; the quad's triangles stay in
    // submesh 0.
    mesh.SetSubMeshCount(3);
    const uint32_t line[2] = {0, 1};
    const uint32_t points[2] = {2, 3};
    mesh.SetIndices(line, 2, 1, kPrimitiveLines);
    mesh.SetIndices(points, 2, 2, kPrimitivePoints);
    mesh.GetSharedVBO(kPosition);
    const RecordingVBO& buffer = *Buffer(mesh);
    // One bit per topology value, joined over the three submeshes.
    EXPECT_EQ(buffer.topologyMask, (1u << kPrimitiveTriangles) | (1u << kPrimitiveLines) | (1u << kPrimitivePoints));
    // Every index of the buffer, in submesh order.
    EXPECT_EQ(buffer.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 1, 2, 3}));
}

TEST_F(MeshDeviceBufferTest, DynamicMeshesAskForStreamedVerticesAndDynamicIndices)
{
    Mesh& mesh = NewQuad();
    // Both settings come before the first request, which is what creates the buffer that has to
    // carry them.
    mesh.MarkDynamic();
    mesh.SetDeviceBufferHint(true);
    mesh.GetSharedVBO(kPosition);
    EXPECT_EQ(Buffer(mesh)->GetStreamMode(0), kStreamModeStreamed);
    EXPECT_TRUE(Buffer(mesh)->AreIndicesDynamic());
    EXPECT_EQ(Buffer(mesh)->GetHint(), 1);
}

TEST_F(MeshDeviceBufferTest, LoadingUploadsAnUnskinnedMeshAndCleanupDeletesItsBuffer)
{
    Mesh& mesh = NewQuad();
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 4);
    // Uploads without any GetSharedVBO call, and takes the normals along although nothing has
    // asked for them.
    mesh.AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(mesh.GetVBO(), nullptr);
    EXPECT_EQ(Buffer(mesh)->uploadedChannels, kPosition | kNormal);

    Mesh& skinned = NewQuad();
    // Weights of zero are enough to make the mesh count as skinned, and loading then gives it no
    // buffer.
    const BoneInfluence weights[4] = {};
    skinned.SetBoneWeights(weights, 4);
    skinned.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(skinned.GetVBO(), nullptr);

    mesh.CleanupOnMainThread();
    EXPECT_EQ(mesh.GetVBO(), nullptr);
    // One deletion, because the skinned mesh had no buffer to give back.
    EXPECT_EQ(device->deleted, 1);
}

TEST_F(MeshDeviceBufferTest, UploadingMarksTheMeshUnreadableOnlyWhenAsked)
{
    Mesh& mesh = NewQuad();
    mesh.UploadMeshData(false);
    EXPECT_TRUE(mesh.GetIsReadable());
    // Passing true gives up read access for good here: the vertex count is still known, but a
    // later AwakeAfterLoad does not make the mesh readable again.
    mesh.UploadMeshData(true);
    EXPECT_FALSE(mesh.GetIsReadable());
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    mesh.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(mesh.GetIsReadable());
}

TEST_F(MeshDeviceBufferTest, ARecordedFrameTokenIsHandedBackOnceBeforeTheNextChange)
{
    Mesh& mesh = NewQuad();
    mesh.SetDeviceToken(7);
    // Changing the bounds leaves the token with the mesh, since no vertex data is touched.
    mesh.SetBounds(AABB::zero);
    EXPECT_TRUE(device->tokens.empty());
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The first of two equal changes hands token 7 back; the second finds none left, hence a
    // single entry.
    mesh.SetNormals(normals, 4);
    mesh.SetNormals(normals, 4);
    EXPECT_EQ(device->tokens, std::vector<uint32_t>{7});
}

TEST_F(MeshDeviceBufferTest, AnotherOwnersBufferIsFilledOnlyWhenThereAreIndices)
{
    Mesh& mesh = NewQuad();
    // Lives on the stack and is unknown to the device, like a buffer that belongs to some other
    // object.
    RecordingVBO own;
    EXPECT_TRUE(mesh.CopyToVBO(kPosition, own));
    EXPECT_EQ(own.vertexUploads, 1);
    EXPECT_EQ(own.indices.size(), 6u);
    mesh.SetSubMeshCount(0);
    // Returns false and leaves the buffer as it was, so the upload count stays at 1.
    EXPECT_FALSE(mesh.CopyToVBO(kPosition, own));
    EXPECT_EQ(own.vertexUploads, 1);
}

TEST_F(MeshDeviceBufferTest, HalfLayoutsAreKeptOnlyForADeviceThatDrawsThem)
{
    Mesh& mesh = NewQuad();
    mesh.SetStreamCompression(1);
    GetGraphicsCaps().hasCompressedVertexFormats = true;
    mesh.ResizeVertices(4, kPosition | kNormal);
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    ASSERT_EQ(normal.format, kChannelFormatFloat16);
    // Four 2-byte components make 8 bytes per normal, one component more than the float layout
    // has.
    ASSERT_EQ(normal.dimension, 4);
    // Normals (0, 0, 1) as binary16 components.
    for (uint32_t v = 0; v < 4; ++v)
    {
        // Only z is written, 4 bytes into the normal, past the 2-byte x and y. The check at the
        // end relies on those being 0 already.
        const uint16_t one = 0x3C00;
        std::memcpy(data.GetDataPtr() + data.GetStream(0).offset + normal.offset + v * data.GetStream(0).stride + 4,
                    &one, 2);
    }
    // With the capability on, loading leaves the halves alone; once it is switched off below, the
    // same call turns them into three floats.
    mesh.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).format, kChannelFormatFloat16);

    GetGraphicsCaps().hasCompressedVertexFormats = false;
    mesh.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).format, kChannelFormatFloat);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).dimension, 3);
    // The values have to survive the change of layout, and so do the positions stored beside them.
    EXPECT_EQ(mesh.GetNormalBegin()[2], Vector3f(0, 0, 1));
    EXPECT_EQ(mesh.GetVertexBegin()[2], Vector3f(1, 1, 0));
}

// The mesh's buffer on the real GLES2 device, drawn into a 16 x 16 framebuffer object.
class MeshMesaTest : public MeshTest
{
protected:
    static constexpr int kSize = 16;

    // Done here and not in a constructor, because a failed ASSERT in SetUp keeps the test body
    // from running.
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        // Cached programs belong to the context they were made in, so the caches are emptied
        // before a new context is used and again in TearDown.
        ReleaseFixedFunctionProgramCaches();
        ASSERT_TRUE(m_Context.Create(kSize, kSize));
        const LogCapture quiet;
        device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(device.get());
        device->SetViewport(0, 0, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        // Opaque black is the background, which Read returns as 0x000000FF wherever nothing was
        // drawn.
        device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
    }
    void TearDown() override
    {
        // Meshes give their buffers back first, then the cached programs go, then the device. The
        // context is a member and outlives this function, so it is still there for each of these
        // steps.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndDeleteObject(*it);
        m_Objects.clear();
        ReleaseFixedFunctionProgramCaches();
        SetGfxDevice(nullptr);
        // Reset by hand, because members are destroyed in reverse order and m_Context would
        // otherwise go before the device.
        device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }

    uint32_t Read(int x, int y) const
    {
        uint8_t rgba[4] = {};
        m_Context.Target().ReadPixels(x, y, 1, 1, rgba);
        // Red lands in the top byte and alpha in the lowest, so opaque red reads 0xFF0000FF.
        return uint32_t(rgba[0]) << 24 | uint32_t(rgba[1]) << 16 | uint32_t(rgba[2]) << 8 | rgba[3];
    }

    // A quad covering the half of clip space from x0 to x1.
    Mesh& NewHalfQuad(float x0, float x1)
    {
        // The quad spans the full height. From -1 to 0 in x it covers pixel columns 0 to 7 of the
        // 16, from 0 to 1 columns 8 to 15.
        Mesh& mesh = NewMesh();
        const Vector3f corners[4] = {{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}};
        mesh.SetVertices(corners, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        return mesh;
    }

    void Draw(Mesh& mesh)
    {
        // Asks for colours as well, so a mesh without any gains white ones here and draws white.
        VBO* const vbo = mesh.GetSharedVBO(kPosition | kColor);
        // A failure leaves only this helper; the calling test goes on.
        ASSERT_NE(vbo, nullptr);
        // Submesh 0 is enough, as NewHalfQuad puts both triangles there.
        const SubMesh& subMesh = mesh.GetSubMesh(0);
        vbo->DrawVBO(channels, {.firstIndexByte = subMesh.firstByte,
                                .indexCount = subMesh.indexCount,
                                .topology = subMesh.GetTopology(),
                                .firstVertex = subMesh.firstVertex,
                                .vertexCount = subMesh.vertexCount});
    }

    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;
    ChannelAssigns channels;

private:
    HeadlessGLContext m_Context;
    GraphicsCaps m_SavedCaps;
};

TEST_F(MeshMesaTest, MeshesDrawTheirColoursAndGainWhiteWhenTheyHaveNone)
{
    // One mesh in each half: the pixels read at columns 3 and 12 lie well inside the left and the
    // right one.
    Mesh& red = NewHalfQuad(-1, 0);
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    red.SetColors32(colors, 4);
    Mesh& plain = NewHalfQuad(0, 1);
    Draw(red);
    Draw(plain);
    EXPECT_EQ(Read(3, 8), 0xFF0000FFu);
    EXPECT_EQ(Read(12, 8), 0xFFFFFFFFu);
}

// The buffer's GL objects went with the device; its memory goes with the mesh.
TEST_F(MeshMesaTest, AMeshDeletedAfterItsDeviceFreesTheBufferTheDeviceMade)
{
    Mesh& mesh = NewHalfQuad(-1, 0);
    Draw(mesh);
    ASSERT_NE(mesh.GetVBO(), nullptr);
    // The device links its buffers in a list, which the end of the test uses to see that this one
    // is gone.
    ASSERT_EQ(device->GetVBOList().First(), mesh.GetVBO());
    // The test deletes the mesh itself, so it is taken out of m_Objects to keep TearDown from
    // deleting it again.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &mesh));
    // Clears just the global device pointer; the object behind it lives on. The mesh therefore
    // dies with no current device to hand its buffer to, and the device is set again for TearDown.
    SetGfxDevice(nullptr);
    DestroyAndDeleteObject(&mesh);
    SetGfxDevice(device.get());
    EXPECT_EQ(device->GetVBOList().First(), nullptr);
}

TEST_F(MeshMesaTest, ChangedAndLostBuffersDrawTheNewData)
{
    Mesh& mesh = NewHalfQuad(-1, 0);
    Draw(mesh);
    // The quad is on the left, so the right half still shows the background.
    EXPECT_EQ(Read(12, 8), 0x000000FFu);

    // Moved to the right half: the next request uploads the positions.
    const Vector3f corners[4] = {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(corners, 4);
    const float black[4] = {0, 0, 0, 1};
    // Wipes the first drawing; otherwise the left half would stay white and the check for black
    // there would fail.
    device->Clear(kGfxClearColor, black, 1.0f, 0);
    Draw(mesh);
    EXPECT_EQ(Read(3, 8), 0x000000FFu);
    EXPECT_EQ(Read(12, 8), 0xFFFFFFFFu);

    // After a context loss the buffer's GL objects are gone; the mesh uploads them again.
    static_cast<GLES2VBO*>(mesh.GetVBO())->ForgetGpuBuffers();
    // Cleared again so that white at column 12 can only come from the draw after the loss.
    device->Clear(kGfxClearColor, black, 1.0f, 0);
    Draw(mesh);
    EXPECT_EQ(Read(12, 8), 0xFFFFFFFFu);
}
}
