/*
 * Loads the engine's own shader files, parses them and runs their programs on Mesa through the
 * ShaderAssetFixture. ReadShaderText supplies the text, a material is created on the parsed
 * shader, and SetPass selects the program before anything is drawn. Three tests read a pixel back
 * to prove that the quad was drawn, and the pre-pass test goes through keyword sets without
 * drawing. Log captures turn a parser or compiler message into a failure even where the calls
 * themselves succeed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShaderAssetFixture.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// The text of the file, its passes drawing both faces: the test's quad faces away from the
// framebuffer target's flipped view.
std::string ReadShaderText(const char* file)
{
    std::ifstream stream(std::string(TAMSO_ENGINE_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty rather than raising an error.
    text << stream.rdbuf();
    std::string shader = text.str();
    // "Pass {" is six characters long, so the insertion lands right behind the brace. The search
    // goes on from at + 1 and cannot match the same place again, and the inserted text holds no
    // "Pass {" of its own. A pass written without the space before its brace is not matched.
    for (size_t at = shader.find("Pass {"); at != std::string::npos; at = shader.find("Pass {", at + 1))
        shader.insert(at + 6, " Cull Off");
    return shader;
}

class EngineShaderTextTest : public ShaderAssetFixture
{
};

TEST_F(EngineShaderTextTest, EveryEngineShaderParsesAndRunsItsProgramsOnMesa)
{
    struct Case
    {
        const char* file;
        const char* name;
    };
    // The fallback of "Diffuse" is found by name.
    ScriptMapper& mapper = MakeScriptMapper();
    // The order matters: a shader joins the mapper at the end of its turn, so the first two can be
    // found by name when Diffuse is parsed last.
    for (const Case& c : {Case{"Unlit-Color.shader", "Unlit/Color"}, Case{"VertexLit.shader", "VertexLit"},
                          Case{"Diffuse.shader", "Diffuse"}})
    {
        const std::string text = ReadShaderText(c.file);
        // Stops at a missing or empty file, before a parse failure could hide the real cause.
        ASSERT_FALSE(text.empty()) << c.file;
        LogCapture log;
        Shader& shader = MakeShader(text);
        EXPECT_TRUE(shader.IsSupported()) << c.file << log.Text();
        EXPECT_EQ(shader.GetDefinedName(), c.name);
        // Read once after parsing and again after drawing, so a message can be traced to the step
        // that caused it.
        EXPECT_EQ(log.Text(), "") << c.file;
        mapper.AddShader(&shader, c.name);
        Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
        material.SetColor(Name("_Color"), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        // The clear is pure blue and the material colour has no blue, so a blue channel of 0 below
        // means the quad covered the pixel, whatever the lighting made of the red.
        ClearTo(0, 0, 1);
        EXPECT_NE(material.SetPass(0, shader.GetActiveSubShaderIndex()), nullptr) << c.file;
        // Comes after SetPass, which chooses the pass, and before the draw that uses it.
        device->BeforeDrawCall(false);
        DrawQuad();
        EXPECT_EQ(Read().b, 0) << c.file << ": the quad was not drawn";
        EXPECT_EQ(log.Text(), "") << c.file;
    }
}

TEST_F(EngineShaderTextTest, TheUnlitShaderDrawsItsColour)
{
    Shader& shader = MakeShader(ReadShaderText("Unlit-Color.shader"));
    Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
    material.SetColor(Name("_Color"), ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f));
    const Pixel pixel = DrawWith(material);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 255);
    // A second colour on the same material shows that a change after the first draw reaches the
    // program. Green also rules out the magenta that the default shader draws.
    material.SetColor(Name("_Color"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(DrawWith(material).g, 255);
}

// The cameras' depth passes: found by their names, drawn as opaque replacements, and what they
// write differs from the clear colour.
TEST_F(EngineShaderTextTest, TheDepthTextureShadersParseAndDrawOnMesa)
{
    struct Case
    {
        const char* file;
        const char* name;
    };
    for (const Case& c : {Case{"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
                          Case{"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"}})
    {
        LogCapture log;
        Shader& shader = MakeShader(ReadShaderText(c.file));
        EXPECT_TRUE(shader.IsSupported()) << c.file << log.Text();
        EXPECT_EQ(shader.GetDefinedName(), c.name);
        Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
        ClearTo(0, 0, 1);
        EXPECT_NE(material.SetPass(0, shader.GetActiveSubShaderIndex()), nullptr) << c.file;
        device->BeforeDrawCall(false);
        DrawQuad();
        const Pixel pixel = Read();
        // The exact depth encoding is not checked. Just the untouched clear colour (0, 0, 255)
        // counts as a failure, so one differing channel is enough to pass.
        EXPECT_FALSE(pixel.r == 0 && pixel.g == 0 && pixel.b == 255) << c.file << ": the quad was not drawn";
        EXPECT_EQ(log.Text(), "") << c.file;
    }
}

// The pre-pass shaders: every program variant of every pass compiles without a word in the log.
TEST_F(EngineShaderTextTest, ThePrePassShadersCompileEveryVariant)
{
    struct Case
    {
        const char* file;
        const char* name;
        int passes;
        // One entry is one combination of keywords to enable together. An entry of {{}} holds a
        // single empty set, so its passes still run once, with no keyword added.
        std::vector<std::vector<const char*>> keywordSets;
    };
    const Case cases[] = {
        {"Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting", 2,
         {{"POINT"}, {"POINT_COOKIE"}, {"SPOT"}, {"SPOT", "SHADOWS_DEPTH"}, {"DIRECTIONAL"},
          {"DIRECTIONAL", "SHADOWS_SCREEN"}, {"DIRECTIONAL_COOKIE"}, {"DIRECTIONAL_COOKIE", "SHADOWS_SCREEN"}}},
        {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows", 1, {{}}},
        {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals", 1, {{}}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Shader& shader = MakeShader(ReadShaderText(c.file));
        EXPECT_TRUE(shader.IsSupported()) << c.file << log.Text();
        EXPECT_EQ(shader.GetDefinedName(), c.name);
        Tamso::Material& material = *Tamso::Material::CreateMaterial(shader, kNoHideFlags);
        // Checked first because the loop below indexes passes by the expected count.
        EXPECT_EQ(material.GetPassCount(), c.passes) << c.file;
        for (const std::vector<const char*>& keywords : c.keywordSets)
        {
            ShaderKeywordSet& active = GetActiveShaderKeywords();
            // The active set is shared global state, so a copy is kept and put back after each
            // combination. Otherwise SPOT would still be on while DIRECTIONAL is tried. The checks
            // in between are EXPECTs, which do not return early and so cannot skip the restore.
            const ShaderKeywordSet saved = active;
            for (const char* keyword : keywords)
                active.Enable(GetOrCreateShaderKeyword(keyword));
            for (int pass = 0; pass < c.passes; ++pass)
                EXPECT_NE(material.SetPass(pass, shader.GetActiveSubShaderIndex()), nullptr) << c.file << " " << pass;
            active = saved;
        }
        EXPECT_EQ(log.Text(), "") << c.file;
    }
}
}
