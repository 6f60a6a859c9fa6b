/*
 * Checks the state the device derives from its settings just before a draw or at the start of a
 * frame. Settings go onto a recorded device; a test then draws and reads back the results, or
 * fills a fixed-function key straight from the same settings. Nothing is rasterised, and GL calls
 * are counted in a log. The frame tests use the same recording, plus a presenter that bumps a
 * file-level counter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramKey.h"

namespace
{
class BeforeDrawCallTest : public RecordedDeviceTest
{
protected:
    Vector4f Vector(int index) const { return device->GetBuiltinParamValues().GetVectorParam(index); }
    // The recording GL compiles nothing: the fixed-function program is missing and reported.
    void Draw()
    {
        LogCapture quiet;
        device->BeforeDrawCall(false);
    }
    FixedFunctionProgramKey Key() const
    {
        FixedFunctionProgramKey key;
        key.Reset();
        device->FillFixedFunctionKey(key, device->GetFogParams().mode);
        return key;
    }
    void SetAlphaTest(int function)
    {
        GfxBlendState blend;
        // Fields not set below stay zero, so the alpha function is the only thing that differs
        // between the cases.
        std::memset(&blend, 0, sizeof(blend));
        blend.srcBlend = blend.srcBlendAlpha = kBlendOne;
        blend.renderTargetWriteMask = 15;
        blend.alphaTest = function;
        device->SetBlendState(device->CreateBlendState(blend), 0.5f);
    }
};

TEST_F(BeforeDrawCallTest, LinearFogWithoutRangeHasNoLinearTerms)
{
    // Start and end are both 5, so 1 / (end - start) would divide by zero; the linear terms z and
    // w are expected as 0 instead, while x and y still scale with the density of 2.
    const GfxFogParams fog{kFogLinear, {0.1f, 0.2f, 0.3f, 1.0f}, 5.0f, 5.0f, 2.0f};
    device->EnableFog(fog);
    Draw();
    const Vector4f params = Vector(kShaderVecFFFogParams);
    EXPECT_FLOAT_EQ(2.0f * 1.2011224f, params.x);
    EXPECT_FLOAT_EQ(2.0f * 1.442695f, params.y);
    EXPECT_EQ(0.0f, params.z);
    EXPECT_EQ(0.0f, params.w);
    EXPECT_EQ(0.2f, Vector(kShaderVecFFFogColor).y);

    device->EnableFog(GfxFogParams{kFogLinear, {0, 0, 0, 0}, 2.0f, 6.0f, 0.0f});
    Draw();
    // For the range 2 to 6, z is -1 / (6 - 2) = -0.25 and w is 6 / 4 = 1.5, so distance * z + w
    // gives 1 at distance 2 and 0 at distance 6.
    EXPECT_FLOAT_EQ(-0.25f, Vector(kShaderVecFFFogParams).z);
    EXPECT_FLOAT_EQ(1.5f, Vector(kShaderVecFFFogParams).w);
    EXPECT_EQ(1, Key().fogMode);
}

TEST_F(BeforeDrawCallTest, MissingFixedFunctionProgramLeavesNoProgramCurrent)
{
    Draw();
    EXPECT_EQ(1, gl.Count(Call("glUseProgram", 0)));
    EXPECT_EQ(-1, device->GetBuiltinParamIndices(1).mat[0].index);
}

struct AlphaTestCase
{
    int function;
    bool qcom;
    // Expected key value; 0 means the shader needs no test, as for kFuncAlways or when the GPU
    // tests alpha.
    int key;
};

class AlphaTestKeyTest : public BeforeDrawCallTest, public testing::WithParamInterface<AlphaTestCase>
{
};

TEST_P(AlphaTestKeyTest, AlphaTestOfTheKey)
{
    SetAlphaTest(GetParam().function);
    // The capability changes after the blend state was created, so the expected 0 relies on it
    // being read while the key is filled.
    caps().hasAlphaTestQCOM = GetParam().qcom;  // the GPU tests alpha itself
    EXPECT_EQ(GetParam().key, Key().alphaTest);
}

INSTANTIATE_TEST_SUITE_P(Functions, AlphaTestKeyTest,
                         testing::Values(AlphaTestCase{kFuncNever, false, 1}, AlphaTestCase{kFuncAlways, false, 0},
                                         AlphaTestCase{kFuncGreater, false, kFuncGreater},
                                         AlphaTestCase{kFuncGreater, true, 0}));

TEST_F(BeforeDrawCallTest, KeyFollowsLightsColoursUnitsAndTopology)
{
    EXPECT_FALSE(Key().lightingEnabled);
    device->SetFFLighting(true, false, kColorMatAmbientAndDiffuse);
    // Leaves lights 0 and 1 counted, so the key reports 2; SetLight then makes light 1 a point
    // light, which rules out onlyDirectionalLights.
    device->DisableLights(2);
    VertexLightParams point = {};
    point.type = kLightPoint;
    device->SetLight(1, point);
    device->SetVertexColorsPresent(false);
    device->SetDrawTopology(kPrimitivePoints);
    const TextureID texture = device->AllocateTextureID();
    device->RegisterNativeTexture(texture, 5);
    device->SetTexture(2, 0, 0, texture, kTexDimCUBE, 0.0f);
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    device->SetTextureTransform(0, kTexDimCUBE, kTexGenCubeReflect, true, identity.GetPtr());

    const FixedFunctionProgramKey key = Key();
    EXPECT_TRUE(key.lightingEnabled);
    EXPECT_EQ(2, key.lightCount);
    EXPECT_EQ(kLightPoint, key.LightType(1));
    EXPECT_FALSE(key.onlyDirectionalLights);
    EXPECT_FALSE(key.specularEnabled);
    EXPECT_TRUE(key.colorMaterialAmbientDiffuse);
    EXPECT_TRUE(key.constantColor);
    EXPECT_TRUE(key.pointSize);
    EXPECT_EQ(1, key.texUnitCount);
    EXPECT_TRUE(key.texCube[0]);
    EXPECT_TRUE(key.MatrixNeeded(0));

    LogCapture capture;
    device->SetFFLighting(true, false, 7);
    Key();
    EXPECT_TRUE(capture.Contains("Unsupported color material mode"));
}

using FrameTest = RecordedDeviceTest;

int s_Presents = 0;

TEST_F(FrameTest, TileBasedFramesStartOnClearedBackBuffers)
{
    device->BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    EXPECT_TRUE(gl.CallsStartingWith("glClear(").empty());
    device->EndFrame();
    EXPECT_FALSE(device->IsInsideFrame());

    caps().isTileBasedGPU = true;
    gl.ClearCalls();
    device->BeginFrame();
    EXPECT_EQ(1, gl.Count(Call("glBindFramebuffer", GL_FRAMEBUFFER, 0)));
    EXPECT_EQ(1, gl.Count(Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)));
    EXPECT_EQ(1, gl.Count(Call("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f)));
}

class CountingPresenter final : public IFramePresenter
{
public:
    void PresentFrame() override { ++s_Presents; }
};
CountingPresenter s_Presenter;

TEST_F(FrameTest, PresentGoesToTheApplicationHook)
{
    s_Presents = 0;
    device->PresentFrame();
    {
        LogCapture quiet;
        device = TAMSO_NEW_OWNED(GfxDeviceGLES20, kMemGfxDevice)(&s_Presenter);
    }
    // The assignment replaced the fixture's device, so the global device has to be set again
    // before anything uses it.
    SetGfxDevice(device.get());
    device->PresentFrame();
    // The first PresentFrame ran on a device built without this presenter, so only the second is
    // counted.
    EXPECT_EQ(1, s_Presents);
    EXPECT_TRUE(device->IsValidState());
    EXPECT_TRUE(device->IsReadyToRender());
}
}
