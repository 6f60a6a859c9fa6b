#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GLES20/DrawProgramGLES20.h"

namespace
{
// The matrices uploaded per uniform location, captured on top of the recording GL.
std::map<GLint, std::vector<float>> s_Uniforms;

void GL_APIENTRY CaptureMatrix4(GLint location, GLsizei, GLboolean, const GLfloat* value)
{
    s_Uniforms[location].assign(value, value + 16);
}
void GL_APIENTRY CaptureMatrix3(GLint location, GLsizei, GLboolean, const GLfloat* value)
{
    s_Uniforms[location].assign(value, value + 9);
}
void GL_APIENTRY CaptureVector4(GLint location, GLsizei, const GLfloat* value)
{
    s_Uniforms[location].assign(value, value + 4);
}

class BeforeDrawCallTest : public RecordedDeviceTest
{
protected:
    BeforeDrawCallTest() : m_Table(GetGLES2Api())
    {
        s_Uniforms.clear();
        m_Table.UniformMatrix4fv = &CaptureMatrix4;
        m_Table.UniformMatrix3fv = &CaptureMatrix3;
        m_Table.Uniform4fv = &CaptureVector4;
        m_Previous = SetGLES2Api(&m_Table);
        device->SetBuiltinParamIndices(1, &slots);
    }
    ~BeforeDrawCallTest() override { SetGLES2Api(m_Previous); }

    void Use(int matrixSlot, int location) { slots.mat[matrixSlot].index = location; }
    Vector4f Vector(int index) const { return device->GetBuiltinParamValues().GetVectorParam(index); }
    void BindTexture(int texGen, const Matrix4x4f& matrix, bool identity)
    {
        const TextureID texture = device->AllocateTextureID();
        device->RegisterNativeTexture(texture, 5);
        device->SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
        device->SetTextureTransform(0, kTexDim2D, texGen, identity, matrix.GetPtr());
    }

    BuiltinParamIndices slots;

private:
    GLES2Api m_Table;
    const GLES2Api* m_Previous;
};

TEST_F(BeforeDrawCallTest, LinearFogWithoutRangeHasNoLinearTerms)
{
    const GfxFogParams fog{kFogLinear, {0.1f, 0.2f, 0.3f, 1.0f}, 5.0f, 5.0f, 2.0f};
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    const Vector4f params = Vector(kShaderVecFFFogParams);
    EXPECT_FLOAT_EQ(2.0f * 1.2011224f, params.x);
    EXPECT_FLOAT_EQ(2.0f * 1.442695f, params.y);
    EXPECT_EQ(0.0f, params.z);
    EXPECT_EQ(0.0f, params.w);
    EXPECT_EQ(0.2f, Vector(kShaderVecFFFogColor).y);

    device->EnableFog(GfxFogParams{kFogLinear, {0, 0, 0, 0}, 2.0f, 6.0f, 0.0f});
    device->BeforeDrawCall(false);
    EXPECT_FLOAT_EQ(-0.25f, Vector(kShaderVecFFFogParams).z);
    EXPECT_FLOAT_EQ(1.5f, Vector(kShaderVecFFFogParams).w);
}

TEST_F(BeforeDrawCallTest, MatricesOfTheUsedSlotsOnly)
{
    Use(0, 10);   // glstate_matrix_mvp
    Use(3, 13);   // _World2Object
    Matrix4x4f projection;
    projection.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetProjectionMatrix(projection);
    const Matrix4x4f view = Matrix4x4f().SetTranslate(Vector3f(0, 0, -5));
    device->SetViewMatrix(view.GetPtr());
    const Matrix4x4f world = Matrix4x4f().SetTranslate(Vector3f(1, 0, 0));
    device->SetWorldMatrix(world.GetPtr());
    device->BeforeDrawCall(false);
    ASSERT_EQ(2u, s_Uniforms.size());
    EXPECT_EQ(2.0f, s_Uniforms[10][12]);    // P x V x W moves x by 1, scaled by 2
    EXPECT_EQ(-10.0f, s_Uniforms[10][14]);
    EXPECT_EQ(-1.0f, s_Uniforms[13][12]);   // the inverse world matrix
}

TEST_F(BeforeDrawCallTest, UniformScaleNormalizationHalvesTheNormalMatrix)
{
    Use(14, 20);  // _glesNormalMatrix
    const Matrix4x4f world = Matrix4x4f().SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetWorldMatrixAndType(world.GetPtr(), 1);
    device->SetNormalizeScale(0.5f);
    device->BeforeDrawCall(false);
    ASSERT_EQ(9u, s_Uniforms[20].size());
    EXPECT_EQ(1.0f, s_Uniforms[20][0]);
    EXPECT_EQ(1.0f, s_Uniforms[20][4]);
    EXPECT_EQ(0.0f, s_Uniforms[20][1]);
}

TEST_F(BeforeDrawCallTest, SphereMapOnAnIdentityModelView)
{
    Use(6, 30);  // glstate_matrix_texture0
    BindTexture(kTexGenSphereMap, Matrix4x4f().SetIdentity(), true);
    device->BeforeDrawCall(false);
    const std::vector<float>& m = s_Uniforms[30];
    ASSERT_EQ(16u, m.size());
    EXPECT_EQ(0.5f, m[0]);
    EXPECT_EQ(0.5f, m[5]);
    EXPECT_EQ(0.0f, m[10]);
    EXPECT_EQ(1.0f, m[15]);
    EXPECT_EQ(0.5f, m[12]);
    EXPECT_EQ(0.5f, m[13]);
    EXPECT_EQ(0.0f, m[14]);
}

TEST_F(BeforeDrawCallTest, UnknownTexGenModeIsReported)
{
    Use(6, 30);
    BindTexture(9, Matrix4x4f().SetIdentity(), true);
    LogCapture capture;
    device->BeforeDrawCall(false);
    EXPECT_TRUE(capture.Contains("Unknown TexGen mode 9"));
}

// A program stage that answers its own slots and counts its calls.
class CountingDrawProgram : public DrawProgramGLES20
{
public:
    const BuiltinParamIndices& ApplyProgram(GfxDeviceGLES20&, int fogMode) override
    {
        lastFogMode = fogMode;
        ++applied;
        return slots;
    }
    void SetScaleVector(int location, int dimension, const Vector4f& value) override
    {
        scaleLocation = location;
        scaleDimension = dimension;
        scale = value.w;
    }
    void ApplyMaterialProperties(GfxDeviceGLES20&) override { ++properties; }

    BuiltinParamIndices slots;
    int lastFogMode = -9, applied = 0, properties = 0, scaleLocation = -1, scaleDimension = 0;
    float scale = 0.0f;
};

TEST_F(BeforeDrawCallTest, TheProgramStageAnswersTheSlotsInUse)
{
    CountingDrawProgram program;
    program.slots.vec[0].index = 40;
    program.slots.vec[0].dim = 4;
    program.slots.mat[1].index = 41;
    device->SetDrawProgram(&program);
    device->EnableFog(GfxFogParams{kFogExp2, {0, 0, 0, 0}, 0, 0, 1.0f});
    device->SetNormalizeScale(0.25f);
    device->BeforeDrawCall(false);
    device->SetDrawProgram(nullptr);
    EXPECT_EQ(kFogExp2, program.lastFogMode);
    EXPECT_EQ(1, program.properties);
    EXPECT_EQ(40, program.scaleLocation);
    EXPECT_EQ(0.25f, program.scale);
    EXPECT_EQ(1u, s_Uniforms.count(41));
    EXPECT_EQ(&program.slots, &device->GetBuiltinParamIndices(1));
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

TEST_F(FrameTest, PresentGoesToTheApplicationHook)
{
    s_Presents = 0;
    device->PresentFrame();
    device->SetPresentFrameHook([] { ++s_Presents; });
    device->PresentFrame();
    EXPECT_EQ(1, s_Presents);
    EXPECT_TRUE(device->IsValidState());
    EXPECT_TRUE(device->IsReadyToRender());
}
}
