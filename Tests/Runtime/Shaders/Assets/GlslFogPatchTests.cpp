/*
 * Tests the code that adds fog to finished GLSL texts, first by inspecting the patched strings and
 * then by compiling and drawing them on Mesa. Patch is the common way in: it takes a vertex and a
 * fragment text, a fog mode and a flag for the premultiplied form. In that form the vertex text
 * reads the fog colour and passes it on as a varying, otherwise the fragment text reads it as a
 * uniform. The last test goes through the device's hook, which InitShaderScript has to fill first.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace
{
using namespace ShaderScript;

// The fixed z of 0.5 with a w of 1 gives the whole quad one depth, so the fog factor is the same
// at each pixel.
const char kVertex[] = "attribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = vec4(_glesVertex.xy, 0.5, 1.0);\n}\n";
const char kFragment[] = "precision mediump float;\nvoid main() {\n  gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);\n}\n";

// Converts to EngineString and back so that the tests can work with std::string. Both texts are
// written back even when patching fails, so the return value has to be checked.
bool Patch(std::string& vertex, std::string& fragment, FogMode mode, bool premultiplied)
{
    EngineString v(vertex.c_str());
    EngineString f(fragment.c_str());
    const bool patched = PatchShaderForFog(v, f, mode, premultiplied);
    vertex = v.c_str();
    fragment = f.c_str();
    return patched;
}

TEST(GlslFogPatch, AVersion300TextGetsInOutDeclarationsAfterItsDirective)
{
    std::string vertex = std::string("#version 300\n") + kVertex;
    std::string fragment = std::string("#version 300\n") + kFragment;
    ASSERT_TRUE(Patch(vertex, fragment, kFogLinear, true));
    // A find result of 0 means that the text starts with this string. The version directive has to
    // stay ahead of the declarations, because GLSL allows only comments and white space before it.
    EXPECT_EQ(vertex.find("#version 300\nuniform highp vec4 _tamso_FogParams;\nuniform lowp vec4 _tamso_FogColor;\n"
                          "out lowp vec4 _tamso_FogColorPreMul;\nout lowp vec4 _tamso_FogVar;\n"),
              0u);
    EXPECT_EQ(fragment.find("#version 300\nin lowp vec4 _tamso_FogColorPreMul;\nin lowp vec4 _tamso_FogVar;\n"), 0u);

    std::string plainVertex = kVertex;
    std::string plainFragment = kFragment;
    ASSERT_TRUE(Patch(plainVertex, plainFragment, kFogLinear, false));
    // Without a version directive the declarations use varying and go to the very top. This form
    // passes a single float, since the fragment text has the fog colour as its own uniform.
    EXPECT_EQ(plainVertex.find("uniform highp vec4 _tamso_FogParams;\nvarying lowp float _tamso_FogVar;\n"), 0u);
    EXPECT_EQ(plainFragment.find("uniform lowp vec4 _tamso_FogColor;\nvarying lowp float _tamso_FogVar;\n"), 0u);
}

TEST(GlslFogPatch, OnlyThePerFragmentFormDeclaresTheFogColourInTheFragmentText)
{
    for (const bool premultiplied : {false, true})
    {
        std::string vertex = kVertex;
        std::string fragment = kFragment;
        ASSERT_TRUE(Patch(vertex, fragment, kFogExp, premultiplied));
        EXPECT_EQ(fragment.find("uniform lowp vec4 _tamso_FogColor;") != std::string::npos, !premultiplied);
        // The fog parameters stay out of the fragment text in both forms, because the factor is
        // computed per vertex and arrives in _tamso_FogVar.
        EXPECT_EQ(fragment.find("_tamso_FogParams"), std::string::npos);
    }
}

TEST(GlslFogPatch, TextsWithNothingToPatchOntoFail)
{
    struct Case
    {
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {"void main() { }\n", kFragment},                                          // no gl_Position
        {"void main() { gl_Position = vec4(0.0);", kFragment},                   // its statement ends the text
        {kVertex, "void main() { }\n"},                                          // no colour output
        {kVertex, "void main() { gl_FragColor = vec4(1.0);"},                    // main never closes
        {kVertex, "struct S { float a; };\nvoid mainly() gl_FragColor = vec4(1.0);"},  // no brace after main
    };
    for (const Case& c : cases)
    {
        std::string vertex = c.vertex;
        std::string fragment = c.fragment;
        EXPECT_FALSE(Patch(vertex, fragment, kFogLinear, false)) << c.vertex << " / " << c.fragment;
    }
}

TEST(GlslFogPatch, FragDataZeroIsPreferredToFragColor)
{
    std::string vertex = kVertex;
    // Both output names occur in this text, the second one only in a comment, so the choice
    // between them is visible in the result.
    std::string fragment = "precision mediump float;\nvoid main() {\n  gl_FragData[0] = vec4(1.0);\n  // not gl_FragColor\n}\n";
    ASSERT_TRUE(Patch(vertex, fragment, kFogLinear, true));
    // The shader's own writes are redirected to _patchFragColor, and one final assignment blends
    // that with the fog. The real output is therefore written once, after the shader's own
    // statements.
    EXPECT_NE(fragment.find("gl_FragData[0] = _patchFragColor * _tamso_FogVar + _tamso_FogColorPreMul;"), std::string::npos);
    EXPECT_NE(fragment.find("// not gl_FragColor"), std::string::npos);
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);"), std::string::npos);
}

TEST(GlslFogPatch, TheTextHelpersFollowTheirRules)
{
    // Spaces before and after the # are accepted. A directive that follows another line does not
    // count, and 0 is the answer when there is none.
    EXPECT_EQ(GetGLSLVersion(EngineString("  # version 150\nvoid"), 0), 150);
    EXPECT_EQ(GetGLSLVersion(EngineString("#define X\n#version 300"), 0), 0);
    EXPECT_EQ(GetGLSLVersion(EngineString("void main"), 0), 0);
    // Counts to the first character behind the directives: "#a" and its newline end at 3, and the
    // indented "#b" with its two-character line end brings it to 9. A directive that ends the text
    // gives the text's length, 5.
    EXPECT_EQ(SkipPreprocessorLines(EngineString("#a\n  #b\r\nx"), 0), 9u);
    EXPECT_EQ(SkipPreprocessorLines(EngineString("#only"), 0), 5u);
    size_t position = 0;
    // Goes past the semicolon and the blank lines to the next code, here the b at index 4. If
    // nothing follows the statement the result is false.
    EXPECT_TRUE(SkipPastStatement(EngineString("a;\n\nb"), position));
    EXPECT_EQ(position, 4u);
    position = 0;
    EXPECT_FALSE(SkipPastStatement(EngineString("a;\n"), position));
    EngineString text("aXbXc");
    // The replacement contains the pattern, so the search has to go on behind the inserted text or
    // it would never end. An empty pattern changes nothing.
    ReplaceAll(text, "X", "XX", 0);
    EXPECT_EQ(text, "aXXbXXc");
    ReplaceAll(text, "", "Y", 0);
    EXPECT_EQ(text, "aXXbXXc");
}

TEST(GlslFogPatch, TwoMoreVaryingsMustFitTheDevicesRoom)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const int saved = caps.maxVaryingVectors;
    // Fog needs two more vectors: 5 + 2 = 7 just fits the limit, while 6 + 2 = 8 does not. The
    // caps are global, so the old limit is put back afterwards.
    caps.maxVaryingVectors = 7;
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += "varying vec4 v" + std::to_string(i) + ";\n";
    EXPECT_TRUE(CheckGlslVaryingRoom(five.c_str()));
    EXPECT_FALSE(CheckGlslVaryingRoom((five + "varying vec4 v5;\n").c_str()));
    caps.maxVaryingVectors = saved;

    bool endsWithIndex = false;
    // The second argument is the name's length, 9 for "_Light[0]". An index at the end makes it an
    // array even with a size of 1, while a plain name needs a size above 1.
    EXPECT_TRUE(IsGlslArrayUniform("_Light[0]", 9, 1, endsWithIndex));
    EXPECT_TRUE(endsWithIndex);
    EXPECT_FALSE(IsGlslArrayUniform("_Li", 3, 1, endsWithIndex));
    EXPECT_TRUE(IsGlslArrayUniform("_Li", 3, 2, endsWithIndex));
}

// Every mode and form, compiled on Mesa and drawn: green fogged towards red by half or a quarter.
class GlslFogDrawing : public MesaProgramTest
{
protected:
    // Uses EXPECT because a fatal gtest assertion can only be used in a function that returns
    // void. The caller owns the returned shader and deletes it.
    GLuint Compile(GLenum type, const std::string& text)
    {
        const GLES2Api& gl = GetGLES2Api();
        const GLuint shader = gl.CreateShader(type);
        const char* source = text.c_str();
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        GLint compiled = 0;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE) << text;
        return shader;
    }
};

TEST_F(GlslFogDrawing, EveryModeAndFormFogsAQuadTowardsTheFogColour)
{
    struct Case
    {
        FogMode mode;
        float params[4];  // (exp2 density, exp density, linear scale, linear offset)
        float factor;     // how much of the object's colour stays
    };
    // The factors fit kVertex's z of 0.5. Linear takes 0.5 * 0 + 0.25 = 0.25. For the exponential
    // mode 2 * 0.5 = 1 and 2^-1 = 0.5, and squaring that 1 changes nothing for kFogExp2.
    const Case cases[] = {{kFogLinear, {0.0f, 0.0f, 0.0f, 0.25f}, 0.25f},
                          {kFogExp, {0.0f, 2.0f, 0.0f, 0.0f}, 0.5f},
                          {kFogExp2, {2.0f, 0.0f, 0.0f, 0.0f}, 0.5f}};
    const GLES2Api& gl = GetGLES2Api();
    for (const Case& c : cases)
    {
        for (const bool premultiplied : {false, true})
        {
            std::string vertex = kVertex;
            std::string fragment = kFragment;
            ASSERT_TRUE(Patch(vertex, fragment, c.mode, premultiplied));
            const GLuint program = gl.CreateProgram();
            const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
            const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
            gl.AttachShader(program, vs);
            gl.AttachShader(program, fs);
            // A binding takes effect at the next link, so it has to come before LinkGlslProgram.
            gl.BindAttribLocation(program, 0, "_glesVertex");
            ASSERT_TRUE(LinkGlslProgram(program)) << c.mode << premultiplied;
            // Uniform calls act on the program in use, so it is made current before the values are
            // set.
            gl.UseProgram(program);
            gl.Uniform4fv(gl.GetUniformLocation(program, "_tamso_FogParams"), 1, c.params);
            const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
            // The colour uniform sits in the vertex text in one form and in the fragment text in
            // the other, but locations belong to the linked program, so one call serves both.
            gl.Uniform4fv(gl.GetUniformLocation(program, "_tamso_FogColor"), 1, red);
            ClearTo(0, 0, 0);
            DrawQuad();
            const Pixel pixel = Read();
            // For the linear case red is 255 * 0.75 = 191.25 and green 255 * 0.25 = 63.75. The
            // tolerance of 3 absorbs low precision and rounding to 8 bits.
            EXPECT_NEAR(pixel.r, 255.0f * (1.0f - c.factor), 3.0f) << c.mode << " " << premultiplied;
            EXPECT_NEAR(pixel.g, 255.0f * c.factor, 3.0f) << c.mode << " " << premultiplied;
            EXPECT_EQ(pixel.b, 0);
            // A program that is still current would only be marked for deletion, so it is unbound
            // first. Deleting it detaches the shaders, which can then go as well.
            gl.UseProgram(0);
            gl.DeleteProgram(program);
            gl.DeleteShader(vs);
            gl.DeleteShader(fs);
        }
    }
}
}

namespace
{
TEST(GlslFogPatchHook, TheShaderLayerFillsTheDevicesHook)
{
    EngineString vertex(kVertex);
    EngineString fragment(kFragment);
    // Fills the hook that PatchGlslFog calls, so it has to run first. Finding _patchFragColor
    // afterwards shows that the text was really rewritten.
    ShaderScript::InitShaderScript();
    EXPECT_TRUE(PatchGlslFog(vertex, fragment, kFogLinear, false));
    EXPECT_NE(fragment.find("_patchFragColor"), EngineString::npos);
}
}
