/*
 * Draws fixed-function states with real shaders on Mesa and compares a pixel with a colour worked
 * out by hand. A table case fills a key, the uniform values and a Scene; Draw() then gets the
 * program for the key, makes the textures, sets uniforms and constant attributes and draws a quad,
 * after which the result is read back. Two further tests count the GL objects created, to check
 * that programs are cached and that a failed build is remembered too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LogCapture.h"
#include "ProgramTestSupport.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"

namespace
{
const uint32_t kReplaceTexture = CombinerWord(0, 1, 0, 0, 0);
const uint32_t kModulateTimesTwo = CombinerWord(1, 1, 0, 0, 0, 2);
const uint32_t kReplaceConstant = CombinerWord(0, 2, 0, 0, 0);
const uint32_t kAddTextureToPrevious = CombinerWord(2, 1, 0, 0, 0);

struct Colour
{
    int r, g, b;
};

// What one fixed-function draw needs besides its key.
struct Scene
{
    // The defaults are a white vertex colour, a normal along +z and a texture coordinate whose
    // last component of 1 makes a projective division change nothing. Cases override what they
    // need.
    float vertexColor[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texCoord[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    Colour textures[kMaxSupportedTextureUnits] = {};
};

struct DrawCase
{
    const char* name;
    // Receives a key fresh from Reset() and newly constructed values, so a case does not see
    // changes made by the one before.
    std::function<void(FixedFunctionProgramKey&, BuiltinShaderParamValues&, Scene&)> setup;
    Colour expected;
};


void Vector(BuiltinShaderParamValues& values, int index, float x, float y, float z, float w)
{
    values.SetVectorParam(index, Vector4f(x, y, z, w));
}

// Call this before setting a case's own values, as it overwrites emission to specular with black
// (alpha 1) and clears the ambient light. The colour drawn then comes from what the case sets
// afterwards. The loop needs the material indices to be consecutive.
void Lit(FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, int count, uint32_t types, bool onlyDirectional)
{
    key.lightingEnabled = true;
    key.specularEnabled = false;
    key.lightCount = static_cast<int8_t>(count);
    key.lightTypes = types;
    key.onlyDirectionalLights = onlyDirectional;
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatSpecular; ++i)
        Vector(values, i, 0, 0, 0, 1);
    Vector(values, kShaderVecLightModelAmbient, 0, 0, 0, 0);
}

class FixedFunctionDrawTest : public MesaProgramTest
{
protected:
    // Draws a quad with the key's program and the values; false when there is no program.
    bool Draw(const FixedFunctionProgramKey& key, const BuiltinShaderParamValues& values, const Scene& scene)
    {
        FixedFunctionProgramGLES20* program = GetFixedFunctionProgram(key);
        if (program == nullptr)
            return false;
        for (int unit = 0; unit < key.texUnitCount; ++unit)
        {
            const Colour& c = scene.textures[unit];
            MakeTexture(unit, key.texCube[unit], static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                        static_cast<uint8_t>(c.b));
        }
        // The glUniform calls below write to the program in use, so they have to follow the calls
        // that prepare it.
        program->ApplyBuiltinValues(values);
        Matrix4x4f identity;
        identity.SetIdentity();
        const BuiltinParamIndices& slots = program->GetBuiltinParams();
        for (int slot = 0; slot < kShaderPerDrawMatCount; ++slot)
        {
            // A negative index marks a matrix that this program does not use.
            if (slots.mat[slot].index < 0)
                continue;
            // The upload must match the uniform's type: setting a mat3 through glUniformMatrix4fv
            // is a GL error and leaves the old value. Identity matrices keep positions, normals
            // and texture coordinates as they are, so the expected colours can be worked out by
            // hand.
            if (slots.mat[slot].rows == 3)
            {
                const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
                glUniformMatrix3fv(slots.mat[slot].index, 1, GL_FALSE, identity3);
            }
            else
            {
                glUniformMatrix4fv(slots.mat[slot].index, 1, GL_FALSE, identity.GetPtr());
            }
        }
        // Attributes 1, 2 and 3 + unit get one constant value for the whole quad instead of an
        // array, which gives a flat colour wherever the pixel is read. The numbers must match the
        // attribute locations of the program.
        glVertexAttrib4fv(1, scene.vertexColor);
        glVertexAttrib3fv(2, scene.normal);
        for (int unit = 0; unit < key.texUnitCount; ++unit)
            glVertexAttrib4fv(3 + unit, scene.texCoord);
        DrawQuad();
        return true;
    }
};
}

// Every state compiles on Mesa and draws its colour over a dark grey background.
TEST_F(FixedFunctionDrawTest, EveryStateOfTheTableDrawsItsColour)
{
    const DrawCase cases[] = {
        {"constant colour", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             key.constantColor = true;
             Vector(values, kShaderVecFFColor, 1, 0, 0, 1);
         }, {255, 0, 0}},
        {"vertex colour", [](FixedFunctionProgramKey&, BuiltinShaderParamValues&, Scene& scene) {
             scene.vertexColor[0] = scene.vertexColor[2] = 0;
         }, {0, 255, 0}},
        {"points", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             key.pointSize = true;
             scene.vertexColor[1] = 0;
         }, {255, 0, 255}},
        {"replace by texture", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture);
             scene.textures[0] = {0, 0, 255};
         }, {0, 0, 255}},
        {"modulate times two", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             // 64 * 2 = 128, while 128 * 2 = 256 is clamped to 255; the white vertex colour leaves
             // the product alone.
             AddTextureUnit(key, kModulateTimesTwo, kModulateTimesTwo);
             scene.textures[0] = {64, 128, 0};
         }, {128, 255, 0}},
        {"constant colour combiner", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             AddTextureUnit(key, kReplaceConstant, kReplaceConstant);
             Vector(values, kShaderVecFFTextureEnvColor0, 0, 1, 1, 1);
         }, {0, 255, 255}},
        {"two units added", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             // Unit 0 replaces the vertex colour with red and unit 1 adds blue to that, giving
             // magenta.
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture);
             AddTextureUnit(key, kAddTextureToPrevious, kAddTextureToPrevious);
             scene.textures[0] = {255, 0, 0};
             scene.textures[1] = {0, 0, 255};
         }, {255, 0, 255}},
        {"cube map without matrix", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture, true);
             scene.textures[0] = {255, 255, 0};
         }, {255, 255, 0}},
        {"cube reflection", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture, true, 4, 1);
             scene.textures[0] = {0, 255, 255};
         }, {0, 255, 255}},
        {"object-space generation", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture, false, 2, 1);
             scene.textures[0] = {255, 128, 0};
         }, {255, 128, 0}},
        {"projective matrix", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene& scene) {
             AddTextureUnit(key, kReplaceTexture, kReplaceTexture, false, 0, 3);
             scene.textures[0] = {128, 0, 255};
         }, {128, 0, 255}},
        {"lighting without lights", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             // Emission (0, 0, 1) plus material ambient (1, 0, 0) times ambient light (1, 0, 0)
             // gives (1, 0, 1).
             Lit(key, values, 0, 0, false);
             Vector(values, kShaderVecFFMatEmission, 0, 0, 1, 1);
             Vector(values, kShaderVecFFMatAmbient, 1, 0, 0, 1);
             Vector(values, kShaderVecLightModelAmbient, 1, 0, 0, 1);
         }, {255, 0, 255}},
        {"one directional light", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             // Light direction and normal are both (0, 0, 1), so the diffuse factor is 1 and the
             // green material shows at full strength.
             Lit(key, values, 1, 1, true);
             Vector(values, kShaderVecFFMatDiffuse, 0, 1, 0, 1);
             Vector(values, kShaderVecLightColor0, 1, 1, 1, 1);
             Vector(values, kShaderVecLightPosition0, 0, 0, 1, 0);
         }, {0, 255, 0}},
        {"vertex colour as diffuse", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene& scene) {
             Lit(key, values, 1, 1, true);
             key.colorMaterialAmbientDiffuse = true;
             Vector(values, kShaderVecLightColor0, 1, 1, 1, 1);
             Vector(values, kShaderVecLightPosition0, 0, 0, 1, 0);
             scene.vertexColor[1] = 0;
         }, {255, 0, 255}},
        {"spot, point and directional with specular", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             // Specular has to be switched on after Lit(), which turns it off. All three light
             // types and the specular term get compiled, but the black material specular adds
             // nothing, so the blue diffuse colour remains.
             Lit(key, values, 3, 0x120, false);
             key.specularEnabled = true;
             Vector(values, kShaderVecFFMatDiffuse, 0, 0, 1, 1);
             Vector(values, kShaderVecFFMatSpecular, 0, 0, 0, 1);
             Vector(values, kShaderVecFFMatShininess, 10, 10, 10, 10);
             Vector(values, kShaderVecLightColor0 + 2, 1, 1, 1, 1);  // only the directional light shines
             Vector(values, kShaderVecLightPosition0 + 2, 0, 0, 1, 0);
         }, {0, 0, 255}},
        {"linear fog", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene& scene) {
             // The factor is clamp(0 * depth + 0) = 0, so the blue vertex colour vanishes and the
             // yellow fog remains.
             key.fogMode = 1;
             Vector(values, kShaderVecFFFogColor, 1, 1, 0, 1);
             Vector(values, kShaderVecFFFogParams, 0, 0, 0, 0);  // fog factor 0: all fog
             scene.vertexColor[0] = scene.vertexColor[1] = 0;
         }, {255, 255, 0}},
        {"exponential fog of density 0", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene& scene) {
             // Density 0 gives a fog factor of 1, so the cyan vertex colour must come through with
             // no yellow in it.
             key.fogMode = 2;
             Vector(values, kShaderVecFFFogColor, 1, 1, 0, 1);
             scene.vertexColor[0] = 0;
         }, {0, 255, 255}},
        {"squared exponential fog of density 0", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene&) {
             key.fogMode = 3;
             Vector(values, kShaderVecFFFogColor, 1, 0, 0, 1);
         }, {255, 255, 255}},
        {"alpha test never", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues&, Scene&) {
             // Discarded fragments leave the clear colour: 0.25 * 255 = 63.75, read as 64.
             key.alphaTest = 1;
         }, {64, 64, 64}},
        {"alpha test greater fails", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene& scene) {
             // An alpha of 0.25 is not above 0.5 and is discarded; the next case keeps alpha 1 and
             // passes.
             key.alphaTest = 5;
             Vector(values, kShaderVecFFAlphaTestRef, 0.5f, 0.5f, 0.5f, 0.5f);
             scene.vertexColor[3] = 0.25f;
         }, {64, 64, 64}},
        {"alpha test greater passes", [](FixedFunctionProgramKey& key, BuiltinShaderParamValues& values, Scene& scene) {
             key.alphaTest = 5;
             Vector(values, kShaderVecFFAlphaTestRef, 0.5f, 0.5f, 0.5f, 0.5f);
             scene.vertexColor[2] = 0;
         }, {255, 255, 0}},
    };

    for (const DrawCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FixedFunctionProgramKey key;
        key.Reset();
        BuiltinShaderParamValues values;
        Scene scene;
        c.setup(key, values, scene);
        // Grey is expected just by the discarding cases, so a quad that draws nothing fails the
        // others.
        ClearTo(0.25f, 0.25f, 0.25f);
        LogCapture capture;
        // A missing program ends the whole table here, while a wrong pixel or an unexpected log
        // line lets the remaining cases run.
        ASSERT_TRUE(Draw(key, values, scene)) << capture.Text();
        EXPECT_EQ("", capture.Text());
        const Pixel pixel = Read();
        EXPECT_TRUE(Near(pixel, c.expected.r, c.expected.g, c.expected.b))
            << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b);
    }
}

TEST_F(FixedFunctionDrawTest, StagesAreSharedAndProgramsMadeOncePerKey)
{
    // The exact counts need the counter in place before the first request, and no shaders for
    // these keys left in the cache by an earlier test.
    CountingGLES2 counting;
    FixedFunctionProgramKey a;
    a.Reset();
    FixedFunctionProgramKey b = a;
    b.alphaTest = 5;
    FixedFunctionProgramGLES20* first = GetFixedFunctionProgram(a);
    FixedFunctionProgramGLES20* second = GetFixedFunctionProgram(b);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // Asking for the first key again must return the same pointer and create nothing, as the
    // counts below still expect two programs.
    EXPECT_EQ(first, GetFixedFunctionProgram(a));
    EXPECT_EQ(3, counting.Shaders());  // one vertex shader for both, two fragment shaders
    EXPECT_EQ(2, counting.Programs());
}

TEST_F(FixedFunctionDrawTest, AStateThatDoesNotCompileIsReportedOnceAndNotDrawn)
{
    CountingGLES2 counting;
    FixedFunctionProgramKey key;
    key.Reset();
    key.lightingEnabled = true;
    key.lightCount = 1;
    key.lightTypes = 0;                // a spot light ...
    key.onlyDirectionalLights = true;  // ... that the key calls directional: no eye position
    LogCapture capture;
    EXPECT_EQ(nullptr, GetFixedFunctionProgram(key));
    EXPECT_TRUE(capture.Contains("-------- failed compiling vertex program:\n"));
    EXPECT_EQ(1, capture.Count("Fixed function shader could not be built"));
    // The failure is remembered as well: the second request gives null again with no further
    // compile or log line. Otherwise a broken state would be rebuilt and reported each time it is
    // requested.
    const int shaders = counting.Shaders();
    EXPECT_EQ(nullptr, GetFixedFunctionProgram(key));
    EXPECT_EQ(shaders, counting.Shaders());
    EXPECT_EQ(1, capture.Count("Fixed function shader could not be built"));
}
