/*
 * Runs BeforeDrawCall with real GLSL programs and checks what reaches GL. The base fixture builds
 * a program, applies it with SetShaders and reads uniforms back, so its tests set device state
 * first, then the shaders, then call BeforeDrawCall. The derived fixture swaps in a program with
 * material properties and judges drawn pixels instead. Its tests lay a property block over the
 * material's values for a single draw.
 */
#include <gtest/gtest.h>

#include <cstring>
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
    void SetUp() override { Build(kPerDrawProgram); }
    // Does the whole set-up, including that of the base class, so a derived fixture calls it with
    // its own program text instead of calling SetUp here.
    void Build(const char* text)
    {
        MesaProgramTest::SetUp();
        CreateGpuProgramOutput output;
        output.usedNames = &used;
        GpuProgramPtr program = device->CreateGpuProgram(text, output);
        ASSERT_NE(nullptr, program);
        // A plain pointer taken before ownership moves into sub. The program object itself stays
        // in place, so the pointer is good until sub is reset.
        glsl = static_cast<GlslGpuProgramGLES20*>(program.get());
        sub = TAMSO_NEW_OWNED(GpuSubProgram, kMemShader)(std::move(program), output);
        ASSERT_TRUE(glsl->IsSupported());
    }
    void TearDown() override
    {
        // The program has to go while the device and GL context of the base fixture still exist.
        sub.reset();
        MesaProgramTest::TearDown();
    }

    void SetShaders() { SetStageOneProgram(*device, *sub, kFogDisabled, properties, values); }
    std::vector<float> Uniform(const char* name, int count) const
    {
        // GL leaves the buffer alone when the uniform is not found, so -99 in a failed comparison
        // points to a missing name. The count must cover the whole uniform: 16 for a mat4, 9 for a
        // mat3, 4 for a vec4.
        std::vector<float> value(size_t(count), -99.0f);
        const GLuint program = glsl->GetGLProgramName(kFogDisabled);
        glGetUniformfv(program, glGetUniformLocation(program, name), value.data());
        return value;
    }

    ScopedPropertyNames names;
    PropertyNameSet used;
    FakeProgramProperties properties;
    std::vector<uint8_t> values;
    GlslGpuProgramGLES20* glsl = nullptr;
    OwnedPtr<GpuSubProgram, kMemShader> sub;
};

TEST_F(BeforeDrawCallMesaTest, PerDrawMatricesOfTheProgram)
{
    Matrix4x4f projection;
    projection.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetProjectionMatrix(projection);
    const Matrix4x4f view = Matrix4x4f().SetTranslate(Vector3f(0, 0, -5));
    device->SetViewMatrix(view.GetPtr());
    const Matrix4x4f world = Matrix4x4f().SetTranslate(Vector3f(1, 0, 0));
    device->SetWorldMatrixAndType(world.GetPtr(), kNoScaleTransform);
    device->SetNormalizeScale(0.25f);
    SetShaders();
    device->BeforeDrawCall(false);
    // An index of zero or more means that the program's matrix parameter was found.
    EXPECT_LE(0, device->GetBuiltinParamIndices(1).mat[0].index);
    const std::vector<float> mvp = Uniform("glstate_matrix_mvp", 16);
    // Matrices are read in column order, so elements 12 to 14 are the translation. The view's -5
    // in z is doubled by the projection in the same way and gives -10.
    EXPECT_EQ(2.0f, mvp[12]);    // P x V x W moves x by 1, scaled by 2
    EXPECT_EQ(-10.0f, mvp[14]);
    // The inverse of a world matrix that moves x by 1 moves it by -1.
    EXPECT_EQ(-1.0f, Uniform("_World2Object", 16)[12]);
    // The normalize scale arrives in the w component.
    EXPECT_EQ(0.25f, Uniform("tamso_Scale", 4)[3]);
    EXPECT_EQ(1.0f, Uniform("glstate_matrix_texture0", 16)[0]);  // no unit bound: identity
}

TEST_F(BeforeDrawCallMesaTest, UniformScaleNormalizationScalesTheNormalMatrix)
{
    const Matrix4x4f world = Matrix4x4f().SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device->SetWorldMatrixAndType(world.GetPtr(), TransformTypeUniformScale);
    device->SetNormalizeScale(0.5f);
    SetShaders();
    device->BeforeDrawCall(false);
    const std::vector<float> normal = Uniform("_glesNormalMatrix", 9);
    // The world scale of 2 times the normalize scale of 0.5 leaves 1 on the diagonal.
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
    // In column order this maps x to 0.5x + 0.5 and y likewise, taking -1..1 to 0..1, and drops z.
    // With an identity model-view nothing else is mixed in.
    EXPECT_EQ((std::vector<float>{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 1}), m);
    // The test made this name through GL itself, so it also deletes it.
    glDeleteTextures(1, &name);
}

// Draws _Tint x _MainTex over a quad placed by _Custom.
const char kPropertyProgram[] =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex; uniform mat4 _Custom;\n"
    "void main() { gl_Position = _Custom * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Tint; uniform sampler2D _MainTex;\n"
    "void main() { gl_FragColor = _Tint * texture2D(_MainTex, vec2(0.5)); }\n"
    "#endif\n";

// A renderer's property block over the material's values: red from the sheet over the whole
// target, the block's values for one draw.
class MaterialPropertyBlockMesaTest : public BeforeDrawCallMesaTest
{
protected:
    void SetUp() override
    {
        // The sheet's red tint times a white texture gives plain red, the colour the tests expect
        // wherever no block value applies.
        Build(kPropertyProgram);
        const int tint = ScopedPropertyNames::Index("_Tint");
        properties.sheet.vectors[tint] = {1.0f, 0.0f, 0.0f, 1.0f};
        properties.sheet.textures[ScopedPropertyNames::Index("_MainTex")] = Texture(255, 255, 255).m_ID;
    }

    TextureID Texture(uint8_t r, uint8_t g, uint8_t b)
    {
        const TextureID id = device->AllocateTextureID();
        device->RegisterNativeTexture(id, static_cast<intptr_t>(MakeTexture(0, false, r, g, b)));
        return id;
    }
    // The parameter values hides the fixture's member of the same name, which holds the material's
    // bytes.
    void Add(const char* name, int rows, int cols, const std::vector<float>& values, int dimension = 0)
    {
        // The entry records words.size() as the start of its data, so it has to be added before
        // the values are appended.
        entries.push_back(MaterialPropertyEntry{ScopedPropertyNames::Index(name), uint8_t(rows), uint8_t(cols),
                                                uint8_t(dimension), 1, int(words.size())});
        words.insert(words.end(), values.begin(), values.end());
    }
    void AddTexture(const char* name, int dimension, TextureID texture)
    {
        float word = 0.0f;
        // The texture's id travels as raw bits in a float word. A numeric conversion would change
        // the bits.
        std::memcpy(&word, &texture.m_ID, sizeof(word));
        Add(name, 1, 1, {word}, dimension);
    }
    // One draw with the block given (when any) and the material's values.
    void Draw(bool withBlock)
    {
        ClearTo(0, 0, 0);
        // The material's values go in first and the block after them, ahead of BeforeDrawCall, so
        // that the block can replace them.
        SetShaders();
        if (withBlock)
            device->SetMaterialProperties(entries.data(), entries.size(), words.data(), words.size());
        device->BeforeDrawCall(false);
        DrawQuad();
    }

    std::vector<MaterialPropertyEntry> entries;
    std::vector<float> words;
};

TEST_F(MaterialPropertyBlockMesaTest, BlockValuesDrawOnceOverTheMaterial)
{
    const TextureID blue = Texture(0, 0, 255);
    // The colours tell the entries apart: this tint times the blue texture is blue, while the
    // sheet's red tint would give black and its white texture cyan.
    Add("_Tint", 1, 4, {0.0f, 1.0f, 1.0f, 1.0f});
    Add("_Custom", 4, 4, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    AddTexture("_MainTex", kTexDim2D, blue);
    Draw(true);
    EXPECT_TRUE(Near(Read(), 0, 0, 255));
    EXPECT_TRUE(Near(Read(1, 1), 0, 0, 0));  // the block's matrix halves the quad

    // The entries are still in the fixture but are not handed to the device again, so the
    // material's red must return over the whole target, corner included.
    Draw(false);  // the block lived for one draw
    EXPECT_TRUE(Near(Read(), 255, 0, 0));
    EXPECT_TRUE(Near(Read(1, 1), 255, 0, 0));
}

TEST_F(MaterialPropertyBlockMesaTest, EntriesThatMatchNoParameterChangeNothing)
{
    LogCapture capture;
    // Each of the four entries fails to match for its own reason: an unknown name, a wrong shape,
    // a wrong texture dimension and, last, data outside the block.
    Add("_Unknown", 1, 4, {0.0f, 1.0f, 0.0f, 1.0f});
    Add("_Tint", 4, 4, std::vector<float>(16, 0.0f));       // a matrix for a vector parameter
    AddTexture("_MainTex", kTexDimCUBE, Texture(0, 255, 0));  // another dimension
    // Name and shape fit _Tint, but the data would start at words.size(), which is 4 + 16 + 1 = 21
    // and just past the last word. This is the entry that the logged message is about.
    entries.push_back(MaterialPropertyEntry{ScopedPropertyNames::Index("_Tint"), 1, 4, 0, 1, int(words.size())});
    Draw(true);
    EXPECT_TRUE(capture.Contains("Material property lies outside the values of its block"));
    // Had the green cube texture or the zero matrix been applied, the red would have turned black.
    EXPECT_TRUE(Near(Read(), 255, 0, 0));
    EXPECT_TRUE(Near(Read(1, 1), 255, 0, 0));
}
}
