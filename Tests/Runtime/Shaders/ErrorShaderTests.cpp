/*
 * Parses the built-in error shader's text, checks the resulting subshader and draws with its pass
 * to see magenta. The fixture starts the device before the shader layer and frees the runtime
 * shader while the device still exists.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/Shaders/ErrorShaderText.h"
#include "Runtime/Shaders/ParseShader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace
{
using namespace ShaderScript;

// The built-in error shader's text on the GLES2 device over Mesa.
class ErrorShader : public MesaProgramTest
{
protected:
    void SetUp() override
    {
        MesaProgramTest::SetUp();
        InitShaderScript();
    }
    void TearDown() override
    {
        // The pointer is still null when a test stops before its parse.
        if (shader != nullptr)
            TAMSO_DELETE(shader, kMemShader);
        MesaProgramTest::TearDown();
    }

    RuntimeShader* shader = nullptr;
};

TEST_F(ErrorShader, ItsTextConvertsCleanlyAndPaintsMagenta)
{
    ShaderDependencyList dependencies;
    ParserShader* tree = nullptr;
    ShaderErrors errors;
    shader = ParseShader(kErrorShaderText, kErrorShaderTextLength, dependencies, false, tree, errors,
                         device->GetRenderer());
    ASSERT_NE(tree, nullptr);
    // The caller owns the parse tree separately from the runtime shader. It is freed before the
    // shader is used, so the shader must not point into it.
    TAMSO_DELETE(tree, kMemShader);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(shader->GetName(), "Default");
    // This selects the subshader whose index is asked for next.
    shader->SelectSubShaders();
    const SubShader& subShader = shader->GetSubShader(shader->GetActiveSubShaderIndex());
    ASSERT_EQ(subShader.GetValidPassCount(), 1);

    // Green is the opposite of magenta in each channel, so a draw that did nothing would fail all
    // three comparisons.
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
}
