/*
 * Checks the parts of the device layer whose results can be seen without a real GL: name lookups,
 * channel wiring, projection conversion, immediate shapes, statistics and the answers given for
 * features the device lacks. Tests built on RecordedDeviceTest use a GLES2 device over a recording
 * GL, so both return values and GL calls can be examined. The plain TEST cases work on values
 * alone. Outputs are often preloaded with an impossible value, so that a missing or unwanted write
 * is noticed.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

namespace
{
// The lookups read tables that InitBuiltinParamNameTables fills, so it runs before each test body.
// It therefore runs several times in one process and has to leave the same tables each time.
class BuiltinNameTests : public testing::Test
{
protected:
    void SetUp() override { InitBuiltinParamNameTables(); }
};

TEST_F(BuiltinNameTests, NamesAndAliasesFindTheirIndices)
{
    struct Case
    {
        bool (*find)(const char*, int&);
        const char* name;
        int index;
    };
    // An index has meaning only within its own table: 14 is _LightMatrix0 among the matrices and
    // _glesNormalMatrix among the per-draw matrices. The function pointer in each row says which
    // table the name belongs to.
    const Case cases[] = {
        {&FindBuiltinVectorParam, "glstate_light2_position", 10},
        {&FindBuiltinVectorParam, "tamso_LightAtten3", 27},
        {&FindBuiltinVectorParam, "_glesFogParams", 117},
        {&FindBuiltinVectorParam, "glstate_light3_spotDirection", 19},
        {&FindBuiltinMatrixParam, "tamso_World2Shadow0", 5},
        {&FindBuiltinMatrixParam, "tamso_World2Shadow3", 8},
        {&FindBuiltinMatrixParam, "_LightMatrix0", 14},
        {&FindBuiltinPerDrawMatrix, "glstate_matrix_texture3", 9},
        {&FindBuiltinPerDrawMatrix, "_glesNormalMatrix", 14},
        {&FindBuiltinPerDrawVector, "tamso_Scale", 0},
        {&FindBuiltinTexEnvParam, "tamso_RandomRotation16", 13},
    };
    for (const Case& c : cases)
    {
        int index = -7;
        EXPECT_TRUE(c.find(c.name, index)) << c.name;
        EXPECT_EQ(c.index, index) << c.name;
    }
}

TEST_F(BuiltinNameTests, UnknownNamesLeaveTheOutputUntouched)
{
    // The same variable passes through all four failing lookups, so a write by any of them shows
    // at the end. tamso_Scale and glstate_matrix_mvp do exist, but in the per-draw tables, so a
    // lookup must not search beyond its own table.
    int index = -7;
    EXPECT_FALSE(FindBuiltinVectorParam("tamso_Scale", index));
    EXPECT_FALSE(FindBuiltinMatrixParam("glstate_matrix_mvp", index));
    EXPECT_FALSE(FindBuiltinTexEnvParam("White", index));
    EXPECT_FALSE(FindBuiltinVectorParam(nullptr, index));
    EXPECT_EQ(-7, index);
}

TEST_F(BuiltinNameTests, NamesByIndex)
{
    EXPECT_STREQ("tamso_LightColor0", GetBuiltinVectorParamName(0));
    EXPECT_STREQ("_glesFFColor", GetBuiltinVectorParamName(101));
    EXPECT_STREQ("tamso_MatrixVP", GetBuiltinMatrixParamName(2));
    EXPECT_STREQ("glstate_matrix_mvp", GetBuiltinPerDrawMatrixName(0));
    EXPECT_STREQ("grey", GetBuiltinTexEnvParamName(4));
    // Both ends of the range are checked: _glesFogParams is found at 117, so 118 is the first
    // index past the vector names, and a negative index gives null too.
    EXPECT_EQ(nullptr, GetBuiltinVectorParamName(118));
    EXPECT_EQ(nullptr, GetBuiltinMatrixParamName(-1));
}

TEST_F(BuiltinNameTests, PerDrawSlotsTakeTheUniformShape)
{
    BuiltinParamIndices indices;
    EXPECT_EQ(-1, indices.mat[0].index);
    // The name picks the slot and the number after it is the value stored there: _glesNormalMatrix
    // is per-draw matrix 14, so mat[14] receives 4. tamso_MatrixV is no per-draw matrix and is
    // refused.
    EXPECT_TRUE(SetBuiltinPerDrawMatrixIndex(indices, "_glesNormalMatrix", 4, 3, 3));
    EXPECT_EQ(4, indices.mat[14].index);
    EXPECT_EQ(3, indices.mat[14].cols);
    EXPECT_FALSE(SetBuiltinPerDrawMatrixIndex(indices, "tamso_MatrixV", 5, 4, 4));
    EXPECT_TRUE(SetBuiltinPerDrawVectorIndex(indices, "tamso_Scale", 2, 4));
    EXPECT_EQ(4, indices.vec[0].dim);
    EXPECT_FALSE(SetBuiltinPerDrawVectorIndex(indices, "_Time", 3, 4));
}

TEST(ShaderChannelTests, NamesMatchInAnyCase)
{
    EXPECT_EQ(4, GetShaderChannelFromName("texcoord1"));
    EXPECT_EQ(5, GetShaderChannelFromName("Tangent"));
    EXPECT_EQ(0, GetShaderChannelFromName("VERTEX"));
    EXPECT_EQ(-1, GetShaderChannelFromName("uv"));
    // This begins with a valid channel name, so a comparison that stops at the length of the known
    // name would wrongly accept it.
    EXPECT_EQ(-1, GetShaderChannelFromName("TEXCOORD1TEXCOORD1TEXCOORD1"));
}

TEST(VertexChannelBindingTests, DirectWiringFollowsTheStandardPairs)
{
    VertexChannelBindings bindings;
    EXPECT_TRUE(bindings.directlyWired);
    bindings.Bind(kShaderChannelVertex, 1);
    EXPECT_TRUE(bindings.directlyWired);
    // Masks hold one bit per slot: target 1 gives 1 << 1 = 2, and the vertex channel, source 0,
    // gives 1 << 0 = 1.
    EXPECT_EQ(2u, bindings.targetMask);
    EXPECT_EQ(1u, bindings.sourceMask);
    // Source 0 belongs with target 1, so feeding it to target 2 as well breaks the direct wiring,
    // and removing that one binding restores it. The flag thus has to follow the bindings that
    // remain, not just be cleared once. An empty target holds 255.
    bindings.Bind(kShaderChannelVertex, 2);
    EXPECT_FALSE(bindings.directlyWired);
    bindings.Unbind(2);
    EXPECT_TRUE(bindings.directlyWired);
    EXPECT_EQ(255, bindings.sourceOfTarget[2]);
    bindings.Bind(kShaderChannelColor, 40);  // outside the inputs: ignored
    EXPECT_TRUE(bindings.directlyWired);
}

TEST(DeviceProjectionTests, ConvertsClipDepthOnlyWithoutGLConventions)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(2, 2) = -1.0f;
    m.Get(2, 3) = -1.0f;
    m.Get(3, 2) = -1.0f;
    m.Get(3, 3) = 0.0f;
    const Matrix4x4f same = CalculateDeviceProjectionMatrix(m, true, true);
    EXPECT_EQ(0, std::memcmp(same.GetPtr(), m.GetPtr(), sizeof(float) * 16));
    const Matrix4x4f converted = CalculateDeviceProjectionMatrix(m, false, false);
    // Depth goes from -w..w to 0..w by averaging the third row with the fourth: entry (2, 2) is
    // (-1 + -1) / 2 = -1 and entry (2, 3) is (-1 + 0) / 2 = -0.5.
    EXPECT_EQ(0.0f, converted.Get(2, 0));
    EXPECT_EQ(-1.0f, converted.Get(2, 2));
    EXPECT_EQ(-0.5f, converted.Get(2, 3));
    EXPECT_EQ(1.0f, CalculateDeviceProjectionMatrix(m, false, false).Get(1, 1));
    // The last argument flips y, but only when the matrix is converted: the first call passes true
    // as well and returns the matrix unchanged.
    EXPECT_EQ(-1.0f, CalculateDeviceProjectionMatrix(m, false, true).Get(1, 1));
}

// A device that records the immediate-mode geometry the base class sends it.
class ImmediateRecordingDevice : public GfxDeviceGLES20
{
public:
    void ImmediateBegin(int mode) override { batches.push_back({mode, 0}); }
    // Counts into the newest batch, so ImmediateBegin must have come first; back() on an empty
    // vector is undefined.
    void ImmediateVertex(float, float, float) override { ++batches.back().vertices; }
    void ImmediateNormal(float, float, float) override { ++normals; }
    void ImmediateColor(float r, float, float, float) override { lastRed = r; }

    struct Batch
    {
        int mode;
        int vertices;
    };
    std::vector<Batch> batches;
    int normals = 0;
    float lastRed = -1.0f;
};

class ImmediateShapeTests : public RecordedDeviceTest
{
protected:
    // The base constructor has already put the recording GL and the capabilities in place for this
    // second device. It is not made current; the tests call it directly. As a member of the
    // derived class, it is destroyed before the base restores the global state.
    ImmediateShapeTests()
    {
        LogCapture quiet;
        recorder = std::make_unique<ImmediateRecordingDevice>();
    }
    std::unique_ptr<ImmediateRecordingDevice> recorder;
};

TEST_F(ImmediateShapeTests, CubeAndSphereBatches)
{
    recorder->ImmediateShape(0, 0, 0, 1.0f, 0);
    recorder->ImmediateShape(0, 0, 0, 1.0f, 1);
    ASSERT_EQ(2u, recorder->batches.size());
    EXPECT_EQ(2, recorder->batches[0].mode);
    EXPECT_EQ(24, recorder->batches[0].vertices);
    EXPECT_EQ(0, recorder->batches[1].mode);
    EXPECT_EQ(108, recorder->batches[1].vertices);
    EXPECT_EQ(2, recorder->normals);
}

TEST_F(ImmediateShapeTests, UnknownShapesAreReportedAndDrawNothing)
{
    LogCapture capture;
    recorder->ImmediateShape(0, 0, 0, 1.0f, 2);
    EXPECT_TRUE(recorder->batches.empty());
    EXPECT_TRUE(capture.Contains("Unknown ImmediateShape"));
}

TEST_F(ImmediateShapeTests, SetColorReachesImmediateMode)
{
    const float color[4] = {0.5f, 0, 0, 1};
    recorder->SetColor(color);
    EXPECT_EQ(0.5f, recorder->lastRed);
}

using DeviceStatsTests = RecordedDeviceTest;

TEST_F(DeviceStatsTests, RestoreBringsBackTheSavedCounters)
{
    GfxDeviceStats& stats = device->GetFrameStats();
    stats.counters.drawCalls = 3;
    stats.counters.triangles = 30;
    device->SaveDrawStats();
    stats.counters.drawCalls = 9;
    stats.screenEstimatedBytes = 1;
    device->RestoreDrawStats();
    EXPECT_EQ(3, stats.counters.drawCalls);
    EXPECT_EQ(30, stats.counters.triangles);
    EXPECT_EQ(1, stats.screenEstimatedBytes);  // not part of the copy
    device->ResetFrameStats();
    EXPECT_EQ(0, stats.counters.triangles);
}

TEST_F(DeviceStatsTests, FrameTimingAccumulates)
{
    device->BeginFrameStats();
    EXPECT_TRUE(device->GetFrameStats().insideFrame);
    device->EndFrameStats();
    EXPECT_FALSE(device->GetFrameStats().insideFrame);
    EXPECT_GE(device->GetFrameStats().accumulatedFrameTime, 0.0);
}

TEST(DeviceStatsDefaultsTests, ScreenEstimate)
{
    GfxDeviceStats stats;
    EXPECT_EQ(49152, stats.screenEstimatedBytes);
    stats.SetScreenParams(100, 10, -1, 2, 4, 4);
    // 1000 pixels at 2 + 4 * 8 = 34 bytes give 34000. The -1 does not turn the estimate negative.
    EXPECT_EQ(100 * 10 * (2 + 4 * (4 + 4)), stats.screenEstimatedBytes);
}

using DeviceDefaultsTests = RecordedDeviceTest;

TEST_F(DeviceDefaultsTests, GLES2DeviceIdentityAndDefaults)
{
    EXPECT_EQ(kGfxRendererOpenGLES20, device->GetRenderer());
    EXPECT_TRUE(device->IsThreadable());
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    EXPECT_FALSE(device->UsesHalfTexelOffset());
    EXPECT_EQ(-1, device->GetBuiltinParamIndices(1).mat[0].index);
    EXPECT_EQ(0, device->InsertFence());
    device->SetNormalizeScale(0.5f);
    EXPECT_EQ(0.5f, device->GetBuiltinParamValues().GetInstanceVectorParam().w);
    const BuiltinShaderParamValues fresh;
    EXPECT_EQ(1.0f, fresh.GetVectorParam(kShaderVecLightPosition0 + 7).x);
    EXPECT_EQ(kTexDimAny, fresh.GetTexEnvParam(13).dimension);
}

TEST_F(DeviceDefaultsTests, RecordingSlotsReportThatRecordingIsUnsupported)
{
    LogCapture capture;
    device->RecordSetColor(nullptr);
    device->RecordEnableFog(GfxFogParams{});
    EXPECT_EQ(2, capture.Count("GfxDevice does not support recording"));
}

TEST_F(DeviceDefaultsTests, RenderTargetSizesAndDefaultFormats)
{
    caps().maxRenderTextureSize = 2048;
    EXPECT_TRUE(device->SupportsRenderTargetSize(2048, 16));
    EXPECT_FALSE(device->SupportsRenderTargetSize(16, 2049));

    caps().supportsRenderTextureFormat[2] = true;
    caps().supportsRenderTextureFormat[4] = false;
    // The default follows the active target's format when that is supported and otherwise falls
    // back to ARGB32. The answer changes as soon as the capability does, so support is looked up
    // per call and not stored.
    device->GetActiveTarget().colorFormat = kRTFormatRGB565;
    EXPECT_EQ(kRTFormatARGB32, device->GetDefaultRTFormat());
    EXPECT_EQ(kRTFormatARGBHalf, device->GetDefaultHDRRTFormat());
    caps().supportsRenderTextureFormat[4] = true;
    EXPECT_EQ(kRTFormatRGB565, device->GetDefaultRTFormat());
}

TEST_F(DeviceDefaultsTests, GpuSkinningAndComputeSlotsAnswerNothingAndTouchNeitherGLNorTheirOutputs)
{
    GfxDevice& base = *device;
    LogCapture capture;
    EXPECT_EQ(nullptr, base.CreateGpuSkinningInfo());
    base.UpdateSkinSourceData(nullptr, nullptr, nullptr);
    base.UpdateSkinBonePoses(nullptr, 0, nullptr);
    base.SkinOnGpu(nullptr);
    base.DeleteGpuSkinningInfo(nullptr);

    const uint8_t code[] = {1, 2, 3};
    ComputeProgramHandle program = base.CreateComputeProgram(code, sizeof(code));
    EXPECT_EQ(0, program);
    const uint32_t sizes[] = {16, 32};
    ComputeConstantBufferHandle buffers[] = {-5, -6};
    base.CreateComputeConstantBuffers(2, sizes, buffers);
    EXPECT_EQ(-5, buffers[0]);
    EXPECT_EQ(-6, buffers[1]);

    const int bufferID = base.AllocateComputeBufferID();
    base.CreateComputeBuffer(bufferID, 10, 12, 2);
    const uint8_t data[12] = {7};
    base.SetComputeBufferData(bufferID, data, sizeof(data));
    uint8_t read[12];
    // The pattern differs from the data written above, so a read-back that copied 7 and zeros, or
    // cleared the memory, would change the first or last byte.
    std::memset(read, 0xAB, sizeof(read));
    base.GetComputeBufferData(bufferID, read, sizeof(read));
    EXPECT_EQ(0xAB, read[0]);
    EXPECT_EQ(0xAB, read[11]);
    base.CopyComputeBufferCount(bufferID, bufferID, 4);
    base.SetRandomWriteTargetTexture(1, TextureID(40));
    base.SetRandomWriteTargetBuffer(2, bufferID);
    base.ClearRandomWriteTargets();
    base.UpdateComputeConstantBuffers(ComputeConstantBufferUpdate{});
    base.UpdateComputeResources(ComputeResourceBindings{});
    base.DispatchComputeProgram(program, 1, 1, 1);
    base.DestroyComputeBuffer(bufferID);
    base.FreeComputeBufferID(bufferID);
    base.DestroyComputeConstantBuffers(2, buffers);
    base.DestroyComputeProgram(program);
    base.DrawProceduralGeometry(kPrimitiveTriangles, 3, 1);

    // Unlike the recording slots, which log an error for each call, these stay silent in the log
    // as well as in GL.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ("", capture.Text());
}
}
