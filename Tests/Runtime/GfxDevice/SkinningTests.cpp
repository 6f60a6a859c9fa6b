#include <gtest/gtest.h>

#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/Math/BoneInfluence.h"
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
    void DrawVBO(const ChannelAssigns&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const uint16_t*, uint32_t, int, uint32_t, uint32_t, uint32_t) override {}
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
}
