/*
 * Converts shader texts into runtime shaders, applies a pass, draws a quad and reads a pixel back.
 * Convert fills the fixture's shader and errors, and the tests then go on to ApplyPass,
 * BeforeDrawCall, DrawQuad and Read, in that order. The clear colour differs from the expected
 * one, so a matching pixel shows that the quad was drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/Shaders/ErrorShaderText.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace
{
using namespace ShaderScript;

// Shader texts converted and drawn on the GLES2 device over Mesa.
class ShaderDrawing : public MesaProgramTest
{
protected:
    void SetUp() override
    {
        MesaProgramTest::SetUp();
        InitShaderScript();
    }
    void TearDown() override
    {
        // The shader is released first, while what the base fixture set up still stands.
        shader.reset();
        MesaProgramTest::TearDown();
    }

    void Convert(const char* text, size_t length)
    {
        ShaderDependencyList dependencies;
        ParserOwned<ParserShader> tree;
        shader = ParseShader(text, length, dependencies, false, tree, errors, device->GetRenderer());
        // A failed ASSERT returns from this helper only, so each test checks shader again before
        // using it.
        ASSERT_NE(tree, nullptr);
    }

    OwnedPtr<RuntimeShader, kMemShader> shader;
    ShaderErrors errors;
};

TEST_F(ShaderDrawing, TheErrorShadersTextConvertsCleanlyAndPaintsMagenta)
{
    Convert(kErrorShaderText, kErrorShaderTextLength);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(shader->GetName(), "Default");
    // Selection comes first because the next line asks for the active subshader.
    shader->SelectSubShaders();
    const SubShader& subShader = shader->GetSubShader(shader->GetActiveSubShaderIndex());
    ASSERT_EQ(subShader.GetValidPassCount(), 1);

    // Over this green, magenta (255, 0, 255) can only come from the quad.
    ClearTo(0, 1, 0);
    const VertexChannelBindings* const channels = subShader.GetPass(0)->ApplyPass(0, nullptr);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);
    device->BeforeDrawCall(false);
    DrawQuad();
    const Pixel pixel = Read();
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 255);
}

TEST_F(ShaderDrawing, AProgramPassDrawsTheSheetsColourThroughItsVariantsBindings)
{
    const std::string text =
        "Shader \"P\" { Properties { _Color (\"C\", Color) = (0, 1, 0, 1) } SubShader { Pass { Cull Off "
        "BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord } Program \"vp\" { SubProgram \"gles \" { "
        "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" } } } } }";
    Convert(text.data(), text.size());
    ASSERT_NE(shader, nullptr) << (errors.IsEmpty() ? "" : errors.GetErrors().begin()->message.c_str());
    Pass& pass = *shader->GetSubShader(0).GetPass(0);
    // With a vertex program the generic texture-coordinate binding is dropped.
    EXPECT_EQ(pass.GetChannelBindings().sourceOfTarget[kVertexCompTexCoord], 255);
    EXPECT_EQ(pass.GetChannelBindings().sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);

    SharedRef<PropertySheet> sheet = shader->CreatePropertySheet();
    // The sheet takes _Color from the property's default, (0, 1, 0, 1), so the blue target has to
    // turn green.
    ClearTo(0, 0, 1);
    const VertexChannelBindings* const channels = pass.ApplyPass(0, sheet.get());
    // A pass with a program hands back other bindings than its own, which a pass without one
    // returns.
    EXPECT_NE(channels, &pass.GetChannelBindings());
    device->BeforeDrawCall(false);
    DrawQuad();
    sheet.reset();
    const Pixel pixel = Read();
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.b, 0);
}
}
