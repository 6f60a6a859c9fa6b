#include <gtest/gtest.h>

#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/GfxDevice/SkinningSplit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// A vertex buffer whose stream 0 maps onto a plain array, or cannot be mapped.
class ArrayStreamVBO : public VBO
{
public:
    ArrayStreamVBO(int vertexCount, int stride, bool mappable)
        : m_Bytes(size_t(vertexCount) * size_t(stride), 0), m_VertexCount(vertexCount), m_Stride(stride),
          m_Mappable(mappable)
    {
    }
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelAssigns&, const IndexedDrawDesc&) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const CustomIndexedDrawDesc&) override {}
    bool MapVertexStream(VertexStreamMapping& out, int) override
    {
        if (!m_Mappable)
            return false;
        out = VertexStreamMapping{m_Bytes.data(), 1u, m_Stride, m_VertexCount};
        ++maps;
        return true;
    }
    void UnmapVertexStream(int) override { ++unmaps; }

    const float* Floats() const { return reinterpret_cast<const float*>(m_Bytes.data()); }
    int maps = 0;
    int unmaps = 0;

private:
    std::vector<uint8_t> m_Bytes;
    int m_VertexCount;
    int m_Stride;
    bool m_Mappable;
};

// Positions along x, each skinned by one of two bones that move by +1 and +2 in y.
class SkinningTest : public RecordedDeviceTest, public testing::WithParamInterface<int>
{
protected:
    SkinningTest()
    {
        if (GetParam() > 0)
            CreateJobScheduler(GetParam());
        bones[0].SetTranslate(Vector3f(0.0f, 1.0f, 0.0f));
        bones[1].SetTranslate(Vector3f(0.0f, 2.0f, 0.0f));
        for (int v = 0; v < kVertices; ++v)
        {
            positions[v * 3] = float(v);
            influences[v] = BoneInfluence2{{1.0f, 0.0f}, {v % 2, 0}};
        }
    }
    ~SkinningTest() override
    {
        if (GetParam() > 0)
            DestroyJobScheduler();
    }

    SkinningDescription Describe(void* out) const
    {
        SkinningDescription d;
        d.inVertices = positions;
        d.outVertices = out;
        d.vertexCount = kVertices;
        d.bonesPerVertex = 2;
        d.bones = bones;
        d.boneCount = 2;
        d.influences = influences;
        d.workingBlock = TAMSO_MALLOC(kMemSkinning, 64);
        return d;
    }

    static const int kVertices = 1000;
    float positions[kVertices * 3] = {};
    BoneInfluence2 influences[kVertices];
    Matrix4x4f bones[2];
};

TEST_P(SkinningTest, JobsSkinIntoTheirDestinationsUntilEndSkinning)
{
    ArrayStreamVBO first(kVertices, 12, true);
    std::vector<float> second(kVertices * 3, -1.0f);
    device->BeginSkinning(2);
    SkinningDescription a = Describe(nullptr);
    SkinningDescription b = Describe(second.data());
    EXPECT_TRUE(device->SkinMesh(a, &first));
    EXPECT_TRUE(device->SkinMesh(b, nullptr));
    EXPECT_EQ(nullptr, a.workingBlock);  // taken over by the queued job
    EXPECT_EQ(0, first.unmaps);
    device->EndSkinning();
    EXPECT_EQ(1, first.unmaps);
    for (int v : {0, 1, 998, 999})
    {
        EXPECT_EQ(float(v), first.Floats()[v * 3]);
        EXPECT_EQ(v % 2 == 0 ? 1.0f : 2.0f, first.Floats()[v * 3 + 1]);
        EXPECT_EQ(first.Floats()[v * 3 + 1], second[size_t(v) * 3 + 1]);
    }
}

TEST_P(SkinningTest, UnmappableDestinationQueuesNothing)
{
    ArrayStreamVBO locked(kVertices, 12, false);
    ArrayStreamVBO fine(kVertices, 12, true);
    device->BeginSkinning(1);
    SkinningDescription d = Describe(nullptr);
    EXPECT_FALSE(device->SkinMesh(d, &locked));
    EXPECT_EQ(nullptr, d.workingBlock);  // released
    SkinningDescription e = Describe(nullptr);
    EXPECT_TRUE(device->SkinMesh(e, &fine));  // the announced job is still free
    device->EndSkinning();
    EXPECT_EQ(0, locked.unmaps);
    EXPECT_EQ(1, fine.unmaps);
}

TEST_P(SkinningTest, JobsBeyondTheAnnouncedCountAreRefused)
{
    std::vector<float> out(kVertices * 3, 0.0f);
    ArrayStreamVBO wrongStride(kVertices, 24, true);
    LogCapture capture;
    device->BeginSkinning(1);
    SkinningDescription a = Describe(out.data());
    SkinningDescription b = Describe(out.data());
    SkinningDescription c = Describe(out.data());
    EXPECT_FALSE(device->SkinMesh(c, &wrongStride));
    EXPECT_EQ(1, wrongStride.unmaps);
    EXPECT_TRUE(device->SkinMesh(a, nullptr));
    EXPECT_FALSE(device->SkinMesh(b, nullptr));
    EXPECT_EQ(nullptr, b.workingBlock);
    device->EndSkinning();
    EXPECT_TRUE(capture.Contains("more often than BeginSkinning announced"));
    EXPECT_TRUE(capture.Contains("does not hold the skinned vertices"));
}

TEST_P(SkinningTest, BoneIndicesOutsideTheBoneListSkipTheMesh)
{
    influences[500].boneIndex[1] = 7;
    std::vector<float> out(kVertices * 3, -1.0f);
    LogCapture capture;
    device->BeginSkinning(1);
    SkinningDescription d = Describe(out.data());
    EXPECT_TRUE(device->SkinMesh(d, nullptr));
    device->EndSkinning();
    EXPECT_EQ(-1.0f, out[0]);
    EXPECT_TRUE(capture.Contains("bone index is outside the bone list"));
}

// 0: no scheduler (the jobs run at once), 1: no workers, 4: three workers.
INSTANTIATE_TEST_SUITE_P(Schedulers, SkinningTest, testing::Values(0, 1, 4));

struct PlanCase
{
    const char* name;
    std::vector<int> counts;
    int workers;
    bool parallel;
    size_t chunks;
};

TEST(SkinningSplitTest, FramesAreCutIntoAFewChunksPerThread)
{
    const PlanCase cases[] = {
        {"small frame runs inline", {3000}, 7, false, 1},
        {"a frame of 10,000 vertices is cut into chunks of at least the minimum", {10000}, 7, true, 4},
        {"no workers", {100000, 100000}, 0, false, 2},
        {"one large mesh spreads over every thread", {100000}, 7, true, 32},
        {"many small meshes stay whole", std::vector<int>(40, 5000), 7, true, 40},
        {"chunks never get tiny", {20000}, 127, true, 9},
    };
    for (const PlanCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<SkinningChunk> chunks;
        EXPECT_EQ(c.parallel, PlanSkinningChunks(c.counts.data(), int(c.counts.size()), c.workers, chunks));
        ASSERT_EQ(c.chunks, chunks.size());
        // The chunks of each job cover it exactly, in order.
        std::vector<int> next(c.counts.size(), 0);
        for (const SkinningChunk& chunk : chunks)
        {
            EXPECT_EQ(next[size_t(chunk.job)], chunk.first);
            EXPECT_TRUE(chunk.count >= kSkinningMinChunkVertices || !c.parallel);
            next[size_t(chunk.job)] += chunk.count;
        }
        EXPECT_EQ(c.counts, next);
    }
}

// A large 4-bone mesh with normals, tangents and a uv pair (48-byte vertices, so the generic
// loops run), skinned with and without workers.
std::vector<float> SkinLargeMesh(GfxDevice& device, int processors, int stride)
{
    if (processors > 0)
        CreateJobScheduler(processors);
    const int vertices = 3 * kSkinningInlineVertices;
    const int floats = stride / 4;
    std::vector<float> in(size_t(vertices) * size_t(floats));
    std::vector<BoneInfluence> influences(static_cast<size_t>(vertices));
    for (int v = 0; v < vertices; ++v)
    {
        for (int f = 0; f < floats; ++f)
            in[size_t(v) * size_t(floats) + size_t(f)] = float((v * 7 + f * 13) % 101) * 0.01f;
        influences[size_t(v)] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {v % 3, (v + 1) % 3, (v + 2) % 3, 0}};
    }
    Matrix4x4f bones[3];
    for (int b = 0; b < 3; ++b)
    {
        bones[b].SetTranslationRotationScale(Vector3f(float(b), 1.0f, -2.0f),
                                             Normalize(Quaternionf(0.1f * float(b), 0.2f, 0.0f, 1.0f)),
                                             Vector3f(1.0f, 2.0f, 1.5f));
    }
    std::vector<float> out(in.size(), 0.0f);
    SkinningDescription d;
    d.inVertices = in.data();
    d.outVertices = out.data();
    d.vertexCount = vertices;
    d.bonesPerVertex = 4;
    d.normals = d.tangents = true;
    d.stride = stride;
    d.bones = bones;
    d.boneCount = 3;
    d.influences = influences.data();
    device.BeginSkinning(1);
    device.SkinMesh(d, nullptr);
    device.EndSkinning();
    if (processors > 0)
        DestroyJobScheduler();
    return out;
}

class SkinningWorkersTest : public RecordedDeviceTest
{
};

TEST_F(SkinningWorkersTest, OutputWithWorkersEqualsOutputWithout)
{
    for (int stride : {40, 48})
    {
        SCOPED_TRACE(stride);
        const std::vector<float> alone = SkinLargeMesh(*device, 0, stride);
        EXPECT_EQ(alone, SkinLargeMesh(*device, 1, stride));
        EXPECT_EQ(alone, SkinLargeMesh(*device, 8, stride));
    }
}
}
