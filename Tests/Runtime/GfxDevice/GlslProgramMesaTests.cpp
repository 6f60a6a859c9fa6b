/*
 * Builds GLSL programs from source text on a real Mesa context and checks how they compile, which
 * uniforms they register and what they draw. Build sends the text through the device and keeps the
 * result in sub; Draw then sets that sub-program, applies its values and paints a quad, so Build
 * must come first and SetFog before a fogged Draw. Fog variants are made by a patch that the
 * fixture registers for each test. The patch's call count and success switch are file-wide
 * variables, reset in SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Both stages share one text; the stage being compiled sees only the part under its own VERTEX or
// FRAGMENT block.
const char kColorProgram[] =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";

// Fog patch of the tests: the fragment colour becomes the fog colour.
int s_PatchCalls = 0;
bool s_PatchSucceeds = true;
bool PatchToFogColor(EngineString& vertex, EngineString& fragment, FogMode, bool)
{
    // Counted before the checks, so failed attempts are included and a retry would show.
    ++s_PatchCalls;
    const EngineString from = "gl_FragColor = _Color;";
    const size_t at = fragment.find(from);
    if (!s_PatchSucceeds || at == EngineString::npos || vertex.find("gl_Position") == EngineString::npos)
        return false;
    // step gives 0 while _tamso_FogParams.x is below 100; with a density of 0.5 it is about 0.6,
    // so only the fog colour remains. Naming both _Color and the fog parameters keeps the linker
    // from dropping those uniforms, which would leave nothing to query.
    fragment.replace(at, from.size(), "gl_FragColor = _tamso_FogColor + step(100.0, _tamso_FogParams.x) * _Color;");
    // Inserted after the replacement, because text added at the front would shift the position
    // held in at. The declarations carry their own precision, so they need no default precision
    // above them.
    fragment.insert(0, "uniform lowp vec4 _tamso_FogColor;\nuniform highp vec4 _tamso_FogParams;\n");
    return true;
}

class FogColorPatch final : public IGlslFogPatch
{
public:
    bool PatchFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool roomForVaryings) override
    {
        return PatchToFogColor(vertex, fragment, fogMode, roomForVaryings);
    }
};
FogColorPatch s_FogColorPatch;

class GlslProgramTest : public MesaProgramTest
{
protected:
    void SetUp() override
    {
        MesaProgramTest::SetUp();
        s_PatchCalls = 0;
        s_PatchSucceeds = true;
        Seams::Set<IGlslFogPatch>(&s_FogColorPatch);
    }
    void TearDown() override
    {
        Seams::Set<IGlslFogPatch>(nullptr);
        // The sub-program owns the GPU program, so it is released before the base fixture is torn
        // down.
        sub.reset();
        MesaProgramTest::TearDown();
    }

    // Creates the program through the device into `sub`.
    GlslGpuProgramGLES20* Build(const char* text)
    {
        CreateGpuProgramOutput output;
        output.usedNames = &used;
        GpuProgramPtr program = device->CreateGpuProgram(text, output);
        // Null means no program object at all; a text that fails to compile still gives an object,
        // whose IsSupported is false.
        if (program == nullptr)
            return nullptr;
        // Taken before program is moved away. The object is owned by sub from then on, so the
        // pointer is valid only until the next Build or TearDown. The cast is unchecked, so Build
        // is only for texts that yield GLSL programs.
        GlslGpuProgramGLES20* const glsl = static_cast<GlslGpuProgramGLES20*>(program.get());
        sub = TAMSO_NEW_OWNED(GpuSubProgram, kMemShader)(std::move(program), output);
        return glsl;
    }

    // Sets the sub-program for the fog mode as the shader system does, then draws a quad.
    int Draw(FogMode fogMode)
    {
        std::vector<uint8_t> values;
        const GpuProgramParameters& parameters = SetStageOneProgram(*device, *sub, fogMode, properties, values);
        EXPECT_TRUE(device->IsShaderActive());

        // The result is the fog mode really used, which is 0 when the variant could not be built,
        // whatever mode was asked for.
        const int applied = device->GetCurrentGlslProgram()->ApplyValues(*device->GetCurrentGpuParams(),
                                                                         device->GetGpuValueBuffer());
        const int mvp = parameters.GetBuiltinParams().mat[0].index;
        // A negative index means that the program has no such matrix. The upload follows
        // ApplyValues because glUniformMatrix4fv writes to the current program.
        if (mvp >= 0)
        {
            Matrix4x4f identity;
            identity.SetIdentity();
            glUniformMatrix4fv(mvp, 1, GL_FALSE, identity.GetPtr());
        }
        DrawQuad();
        return applied;
    }

    void SetFog(FogMode mode, float start, float end, float density)
    {
        GfxFogParams fog{mode, {0.0f, 1.0f, 0.0f, 1.0f}, start, end, density};
        device->EnableFog(fog);
    }

    ScopedPropertyNames names;
    PropertyNameSet used;
    FakeProgramProperties properties;
    OwnedPtr<GpuSubProgram, kMemShader> sub;
};

const GpuProgramParameters::ValueParameter* FindValue(GpuProgramParameters& parameters, const char* name)
{
    parameters.MakeReady();
    return parameters.FindValueParam(ScopedPropertyNames::Index(name));
}
}

TEST_F(GlslProgramTest, AVertexAndFragmentTextCompilesLinksAndDraws)
{
    GlslGpuProgramGLES20* program = Build(kColorProgram);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported());
    const GLuint name = program->GetGLProgramName(kFogDisabled);
    EXPECT_EQ(0, glGetAttribLocation(name, "_glesVertex"));
    EXPECT_EQ(kShaderChannelVertex, sub->GetChannels()->sourceOfTarget[1]);
    EXPECT_NE(std::string::npos, std::string(program->GetSource().c_str()).find("_Color"));
    EXPECT_EQ(std::string::npos, std::string(program->GetVertexSource().c_str()).find("_Color"));
    EXPECT_TRUE(used.Contains(ScopedPropertyNames::Index("_Color")));

    properties.sheet.vectors[ScopedPropertyNames::Index("_Color")] = {1.0f, 0.0f, 1.0f, 1.0f};
    ClearTo(0, 0, 0);
    EXPECT_EQ(0, Draw(kFogDisabled));
    EXPECT_TRUE(Near(Read(), 255, 0, 255));
}

TEST_F(GlslProgramTest, UniformsRegisterAsVectorsMatricesArraysAndSamplers)
{
    // Each uniform is used in main, since GL reports only active ones. Indexing _Lights with
    // _Count, unknown at link time, keeps all four elements active.
    GlslGpuProgramGLES20* program = Build(
        "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat3 _Rot;\nuniform vec4 _Lights[4];\n"
        "uniform int _Count;\nstruct Light { vec4 diffuse; };\nuniform Light _glesLightSource[2];\n"
        "void main() { gl_Position = vec4(_Rot * _glesVertex.xyz, 1.0) + _Lights[_Count] + _glesLightSource[1].diffuse; }\n"
        "#endif\n#ifdef FRAGMENT\nuniform sampler2D _A;\nuniform samplerCube _B;\nuniform sampler2D _C;\n"
        "void main() { gl_FragColor = texture2D(_A, vec2(0.0)) + textureCube(_B, vec3(1.0)) + texture2D(_C, vec2(0.0)); }\n"
        "#endif\n");
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    GpuProgramParameters& parameters = sub->GetParameters(kFogDisabled);
    const GLuint name = program->GetGLProgramName(kFogDisabled);

    for (int i = 0; i < 4; ++i)
    {
        // An element registers under the array name plus its number, without brackets: _Lights[2]
        // becomes _Lights2, with a location of its own.
        const std::string element = "_Lights" + std::to_string(i);
        const GpuProgramParameters::ValueParameter* light = FindValue(parameters, element.c_str());
        ASSERT_NE(nullptr, light) << element;
        EXPECT_EQ(glGetUniformLocation(name, ("_Lights[" + std::to_string(i) + "]").c_str()), light->index);
        EXPECT_EQ(4, light->cols);
    }
    const GpuProgramParameters::ValueParameter* rotation = FindValue(parameters, "_Rot");
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ(3, rotation->rows);
    EXPECT_EQ(kShaderParamInt, FindValue(parameters, "_Count")->type);
    // The structure member registers as the built-in light colour it maps to.
    const GpuProgramParameters::ValueParameter* light = FindValue(parameters, "tamso_LightColor1");
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(glGetUniformLocation(name, "_glesLightSource[1].diffuse"), light->index);

    const GpuProgramParameters::TextureParameterArray& textures = parameters.GetTextureParams();
    ASSERT_EQ(3u, textures.size());
    std::vector<int> dimensions;
    // GL may list the samplers in any order, so the test does not fix which one gets unit 0. It
    // requires that units follow the order of the registered textures, that each sampler uniform
    // holds its own unit, and that the sorted dimensions match.
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        EXPECT_EQ(static_cast<int>(unit), textures[unit].index);
        EXPECT_EQ(-1, textures[unit].samplerIndex);
        GLint bound = -1;
        glGetUniformiv(name, glGetUniformLocation(name, textures[unit].nameID == ScopedPropertyNames::Index("_A") ? "_A"
                                                         : textures[unit].nameID == ScopedPropertyNames::Index("_B") ? "_B"
                                                                                                                    : "_C"),
                       &bound);
        EXPECT_EQ(static_cast<int>(unit), bound);
        dimensions.push_back(textures[unit].dimension);
    }
    std::sort(dimensions.begin(), dimensions.end());
    EXPECT_EQ((std::vector<int>{kTexDim2D, kTexDim2D, kTexDimCUBE}), dimensions);
}

TEST_F(GlslProgramTest, MoreSamplersThanTextureUnitsMakeTheProgramUnsupported)
{
    // Must be set before Build, where support is decided. Three samplers against two units fail
    // although the GLSL is valid.
    GetGraphicsCaps().maxTexUnits = 2;
    GlslGpuProgramGLES20* program = Build(
        "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform sampler2D _A;\nuniform sampler2D _B;\nuniform sampler2D _C;\n"
        "void main() { gl_FragColor = texture2D(_A, vec2(0.0)) + texture2D(_B, vec2(0.0)) + texture2D(_C, vec2(0.0)); }\n"
        "#endif\n");
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(program->IsSupported());
}

TEST_F(GlslProgramTest, ACompileErrorIsPrintedAndTheProgramIsUnsupported)
{
    LogCapture capture;
    GlslGpuProgramGLES20* program =
        Build("!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = undeclared; }\n#endif\n#ifdef FRAGMENT\n"
              "void main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(capture.Contains("-------- failed compiling vertex program:\n"));
    EXPECT_TRUE(capture.Contains("-------- GLSL error: "));
    EXPECT_TRUE(capture.Contains("undeclared"));
    EXPECT_EQ(0u, program->GetGLProgramName(kFogDisabled));
    // Drawing with it makes nothing current.
    GpuProgramParameters parameters;
    // An unsupported program returns 0 without needing the value buffer, which is null here.
    EXPECT_EQ(0, program->ApplyValues(parameters, nullptr));
}

TEST_F(GlslProgramTest, ArraysBeyond99ElementsAreCut)
{
    LogCapture capture;
    GlslGpuProgramGLES20* program =
        Build("!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform float _Big[120];\nuniform int _I;\n"
              "void main() { gl_Position = _glesVertex * _Big[_I]; }\n#endif\n#ifdef FRAGMENT\n"
              "void main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(capture.Contains("GLSL: array sizes larger than 99 not supported"));
    GpuProgramParameters& parameters = sub->GetParameters(kFogDisabled);
    // Elements 0 to 98 make 99, so _Big98 is the last one registered and _Big99 is dropped, though
    // the array has 120.
    EXPECT_NE(nullptr, FindValue(parameters, "_Big98"));
    EXPECT_EQ(nullptr, FindValue(parameters, "_Big99"));
}

TEST_F(GlslProgramTest, AFogVariantIsPatchedLinkedAndGivenTheFogUniforms)
{
    ASSERT_NE(nullptr, Build(kColorProgram));
    properties.sheet.vectors[ScopedPropertyNames::Index("_Color")] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Start and end are equal, which makes the linear range 10 - 10 = 0. The last two fog
    // parameters must then be 0, not the result of dividing by that range.
    SetFog(kFogLinear, 10.0f, 10.0f, 0.5f);
    ClearTo(0, 0, 0);
    EXPECT_EQ(kFogLinear, Draw(kFogLinear));
    EXPECT_TRUE(Near(Read(), 0, 255, 0));  // the fog colour

    GlslGpuProgramGLES20& program = static_cast<GlslGpuProgramGLES20&>(*sub->GetGpuProgram());
    const GLuint variant = program.GetGLProgramName(kFogLinear);
    ASSERT_NE(0u, variant);
    float params[4] = {};
    glGetUniformfv(variant, glGetUniformLocation(variant, "_tamso_FogParams"), params);
    EXPECT_EQ(0.5f * 1.2011224f, params[0]);
    EXPECT_EQ(0.5f * 1.442695f, params[1]);
    EXPECT_EQ(0.0f, params[2]);  // start equals end
    EXPECT_EQ(0.0f, params[3]);

    EXPECT_EQ(kFogLinear, Draw(kFogLinear));
    EXPECT_EQ(1, s_PatchCalls);  // made once
}

TEST_F(GlslProgramTest, AFailedFogVariantFallsBackToThePlainProgramWithoutRetrying)
{
    ASSERT_NE(nullptr, Build(kColorProgram));
    properties.sheet.vectors[ScopedPropertyNames::Index("_Color")] = {1.0f, 0.0f, 0.0f, 1.0f};
    s_PatchSucceeds = false;
    SetFog(kFogExp, 0.0f, 1.0f, 1.0f);
    ClearTo(0, 0, 0);
    LogCapture capture;
    EXPECT_EQ(0, Draw(kFogExp));
    EXPECT_EQ(0, Draw(kFogExp));
    // The failure is remembered: two draws give one patch attempt and one log line.
    EXPECT_EQ(1, s_PatchCalls);
    EXPECT_EQ(1, capture.Count("fog variant 2 could not be built"));
    EXPECT_TRUE(Near(Read(), 255, 0, 0));  // drawn unfogged, not with program 0
}

TEST_F(GlslProgramTest, ThePrecisionLineFollowsTheLeadingDirectives)
{
    struct Case
    {
        const char* text;
        const char* compiled;
    };
    // Directives such as #version must stay ahead of other code, and the precision must come
    // before the first float is used, so the line goes between them. When the last directive has
    // no newline, one is added; otherwise the precision text would become part of the macro. An
    // empty text gets the line alone.
    const Case cases[] = {
        {"#define X 1\nvoid main() { gl_FragColor = vec4(X); }\n",
         "#define X 1\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(X); }\n"},
        {"#define X", "#define X\nprecision mediump float;\n"},
        {"", "precision mediump float;\n"},
    };
    LogCapture quiet;
    for (const Case& c : cases)
    {
        const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
        CompileGlslFragmentShader(shader, EngineString(c.text));
        char source[512] = {};
        // GL returns the text last given to the shader, whether or not it compiled, so this
        // compares what was sent; two of the cases have no main.
        glGetShaderSource(shader, sizeof(source), nullptr, source);
        EXPECT_STREQ(c.compiled, source);
        glDeleteShader(shader);
    }
}
