#include <gtest/gtest.h>

#include <vector>

#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
// Every per-draw built-in feeds the colour, so that none is optimised away.
const char kPerDrawProgram[] =
    "!!GLES\n"
    "varying lowp vec4 color;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp; uniform mat4 _World2Object; uniform mat4 glstate_matrix_texture0;\n"
    "uniform mat3 _glesNormalMatrix; uniform vec4 tamso_Scale;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  color = _World2Object * _glesVertex + glstate_matrix_texture0 * _glesVertex\n"
    "        + vec4(_glesNormalMatrix * _glesVertex.xyz, 0.0) + tamso_Scale;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main() { gl_FragColor = color; }\n"
    "#endif\n";

// The before-draw step with a GLSL program of the pass, its per-draw uniforms read back from GL.
class BeforeDrawCallMesaTest : public MesaProgramTest
{
protected:
    void SetUp() override
    {
        MesaProgramTest::SetUp();
        CreateGpuProgramOutput output;
        output.usedNames = &used;
        GpuProgram* const program = device->CreateGpuProgram(kPerDrawProgram, output);
        ASSERT_NE(nullptr, program);
        sub.reset(TAMSO_NEW(GpuSubProgram, kMemShader)(program, output));
        glsl = static_cast<GlslGpuProgramGLES20*>(program);
        ASSERT_TRUE(glsl->IsSupported());
    }
    void TearDown() override
    {
        sub.reset();
        MesaProgramTest::TearDown();
    }

    void SetShaders()
    {
        const int fogMode = device->CreateShaderParameters(sub.get(), 0);
        GpuProgramParameters& parameters = sub->GetParameters(fogMode);
        values.assign(static_cast<size_t>(parameters.GetValuesSize()) + 16, 0);
        parameters.PrepareValues(properties, values.data());
        GpuProgram* programs[kShaderTypeCount] = {};
        GpuProgramParameters* lists[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        programs[1] = sub->GetGpuProgram();
        lists[1] = &parameters;
        buffers[1] = values.data();
        device->SetShadersThreadable(programs, lists, buffers);
    }
    std::vector<float> Uniform(const char* name, int count) const
    {
        std::vector<float> value(size_t(count), -99.0f);
        const GLuint program = glsl->GetGLProgramName(0);
        glGetUniformfv(program, glGetUniformLocation(program, name), value.data());
        return value;
    }

    ScopedPropertyNames names;
    PropertyNameSet used;
    FakeProgramProperties properties;
    std::vector<uint8_t> values;
    GlslGpuProgramGLES20* glsl = nullptr;
    std::unique_ptr<GpuSubProgram, void (*)(GpuSubProgram*)> sub{nullptr,
                                                                 [](GpuSubProgram* p) { TAMSO_DELETE(p, kMemShader); }};
};

TEST_F(BeforeDrawCallMesaTest, PerDrawMatricesOfTheProgram)
{
    Matrix4x4f projection;
    projection.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetProjectionMatrix(projection);
    const Matrix4x4f view = Matrix4x4f().SetTranslate(Vector3f(0, 0, -5));
    device->SetViewMatrix(view.GetPtr());
    const Matrix4x4f world = Matrix4x4f().SetTranslate(Vector3f(1, 0, 0));
    device->SetWorldMatrixAndType(world.GetPtr(), 0);
    device->SetNormalizeScale(0.25f);
    SetShaders();
    device->BeforeDrawCall(false);
    EXPECT_LE(0, device->GetBuiltinParamIndices(1).mat[0].index);
    const std::vector<float> mvp = Uniform("glstate_matrix_mvp", 16);
    EXPECT_EQ(2.0f, mvp[12]);    // P x V x W moves x by 1, scaled by 2
    EXPECT_EQ(-10.0f, mvp[14]);
    EXPECT_EQ(-1.0f, Uniform("_World2Object", 16)[12]);
    EXPECT_EQ(0.25f, Uniform("tamso_Scale", 4)[3]);
    EXPECT_EQ(1.0f, Uniform("glstate_matrix_texture0", 16)[0]);  // no unit bound: identity
}

TEST_F(BeforeDrawCallMesaTest, UniformScaleNormalizationScalesTheNormalMatrix)
{
    const Matrix4x4f world = Matrix4x4f().SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetWorldMatrixAndType(world.GetPtr(), 1);
    device->SetNormalizeScale(0.5f);
    SetShaders();
    device->BeforeDrawCall(false);
    const std::vector<float> normal = Uniform("_glesNormalMatrix", 9);
    EXPECT_EQ(1.0f, normal[0]);
    EXPECT_EQ(1.0f, normal[4]);
    EXPECT_EQ(0.0f, normal[1]);
}

TEST_F(BeforeDrawCallMesaTest, SphereMapOnAnIdentityModelView)
{
    const TextureID texture = device->AllocateTextureID();
    GLuint name = 0;
    glGenTextures(1, &name);
    device->RegisterNativeTexture(texture, name);
    device->SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    device->SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, identity.GetPtr());
    SetShaders();
    device->BeforeDrawCall(false);
    const std::vector<float> m = Uniform("glstate_matrix_texture0", 16);
    EXPECT_EQ((std::vector<float>{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1}), m);
    glDeleteTextures(1, &name);
}
}
