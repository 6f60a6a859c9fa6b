/*
 * Converts parsed pass nodes into runtime states and passes, then checks the values, the
 * properties they name and the byte sizes these add up to. Each test parses a small text, picks
 * nodes out of the tree by position and hands them to a conversion function, so the casts depend
 * on the order of the passes in the text. State tests go through a helper that fills members of
 * the fixture, while pass tests convert directly and read the returned pass. The script globals
 * are set up in the fixture's constructor, before the first parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/Shaders/PropertyIndex.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/Shaders/Parser/ConvertParsedPass.h"
#include "Runtime/Shaders/Parser/ConvertParsedState.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace
{
using namespace ShaderScript;

// Converts the state of the one pass of a shader whose pass holds the given commands.
class ConvertedStates : public RecordedDeviceTest
{
protected:
    ConvertedStates() : subShaderProperties(kMemDynamicArray) { InitShaderScript(); }

    // Meant for one call per test, since the results go into fixture members that are not cleared
    // here. A failed ASSERT leaves only this helper, and the calling test runs on with an
    // unconverted state.
    void Convert(const std::string& commands)
    {
        const std::string text = "Shader \"T\" { SubShader { Pass { " + commands + " } } }";
        ShaderErrors errors;
        // The tree lives until the end of this call, so the tests can read only what the
        // conversion put into the members.
        const ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, errors);
        ASSERT_NE(shader, nullptr) << commands;
        const ParserPass& pass = static_cast<const ParserPass&>(*shader->subShaders.at(0)->passes.at(0));
        ConvertParsedState(pass.state, state, subShaderProperties, usage);
    }

    PassState state;
    // Gathers the properties the converted states use, each entered once.
    dynamic_array<int> subShaderProperties;
    PropertyUsage usage;
};

TEST_F(ConvertedStates, ValuesKeepTheirMeaningAndStencilFacesTheirOrder)
{
    Convert("Blend SrcAlpha OneMinusSrcAlpha ZTest Greater Cull Front Offset 2, 3 ColorMask RGB "
            "Stencil { Comp Equal Pass Replace Fail Zero ZFail Invert CompBack Less ReadMask [_Mask] }");
    // SrcAlpha is 5 and OneMinusSrcAlpha is 10. The text gives one pair, so it serves alpha too,
    // which the check of dstBlendAlpha shows.
    EXPECT_TRUE(state.srcBlend.IsLiteral(5));
    EXPECT_TRUE(state.dstBlendAlpha.IsLiteral(10));
    EXPECT_TRUE(state.zTest.IsLiteral(5));
    EXPECT_TRUE(state.cull.IsLiteral(1));
    // In "Offset 2, 3" the first number becomes the slope-scaled bias and the second the constant
    // bias.
    EXPECT_TRUE(state.slopeScaledDepthBias.IsLiteral(2));
    EXPECT_TRUE(state.depthBias.IsLiteral(3));
    EXPECT_TRUE(state.colorMask.IsLiteral(14));
    EXPECT_TRUE(state.stencil[kStencilFaceGeneral].comp.IsLiteral(kFuncEqual));
    EXPECT_TRUE(state.stencil[kStencilFaceGeneral].pass.IsLiteral(kStencilOpReplace));
    EXPECT_TRUE(state.stencil[kStencilFaceGeneral].fail.IsLiteral(kStencilOpZero));
    EXPECT_TRUE(state.stencil[kStencilFaceGeneral].zFail.IsLiteral(kStencilOpInvert));
    // CompBack sets the back face's own entry and leaves the general Equal, checked above, as it
    // was.
    EXPECT_TRUE(state.stencil[kStencilFaceBack].comp.IsLiteral(kFuncLess));
    EXPECT_EQ(state.stencilReadMask.property, PropertyIndex("_Mask"));
    // Without a Fog block the mode stays -1 and the colour refers to the built-in property.
    EXPECT_TRUE(state.fogMode == -1);
    EXPECT_EQ(state.fogColor.property, PropertyIndex("tamso_FogColor"));

    // The first state blocks exist, built against the global sheet.
    ASSERT_EQ(state.GetStateBlockCount(), 1);
    const GfxStencilState& stencil = state.FindStateBlocks(0)->stencil->sourceState;
    EXPECT_EQ(stencil.stencilFuncBack, kFuncEqual);  // front culling: the general face is the back face
    // Front faces are culled, so the Equal test is not carried over to them.
    EXPECT_EQ(stencil.stencilFuncFront, kFuncAlways);
    EXPECT_EQ(stencil.readMask, 0);  // the undeclared mask resolves to 0
}

TEST_F(ConvertedStates, FixedFunctionValuesRecordTheirProperties)
{
    Convert("Color [_Tint] Material { Diffuse (1, [_G], 0) Ambient [_Tint] Shininess [_Shine] } "
            "AlphaTest Greater [_Shine] Blend [_Src] Zero");
    EXPECT_EQ(state.color.property, PropertyIndex("_Tint"));
    // A bracketed name for a whole colour is recorded on the vector, and its components stay
    // literal 0.
    EXPECT_TRUE(state.color.components[0].IsLiteral(0));
    EXPECT_TRUE(state.diffuse.components[0].IsLiteral(1));
    // A name inside the parentheses belongs to its component, so the vector as a whole has no
    // property (-1). The fourth component, left out of the text, becomes 1.
    EXPECT_EQ(state.diffuse.components[1].property, PropertyIndex("_G"));
    EXPECT_TRUE(state.diffuse.components[3].IsLiteral(1));
    EXPECT_EQ(state.diffuse.property, -1);

    // _Shine as a float (4), _Tint as a whole vector (16, once), _G as a component (4); the blend
    // property is left to the state-property collection; built-in fog names are not counted.
    EXPECT_EQ(usage.Size(), 3u);
    EXPECT_EQ(usage.totalSize, 24);
    EXPECT_TRUE(usage.Contains(PropertyIndex("_Shine")));
    EXPECT_FALSE(usage.Contains(PropertyIndex("_Src")));
    ASSERT_EQ(subShaderProperties.size(), 3u);
    // The order is that of the conversion, not of the text: _Shine comes first although "Color
    // [_Tint]" is written before it. _Tint is used twice and listed once.
    EXPECT_EQ(subShaderProperties[0], PropertyIndex("_Shine"));
    EXPECT_EQ(subShaderProperties[1], PropertyIndex("_Tint"));
    EXPECT_EQ(subShaderProperties[2], PropertyIndex("_G"));
}

TEST_F(ConvertedStates, PassesTakeTheirBindingsStagesTagsAndNames)
{
    const std::string text =
        "Shader \"T\" { SubShader { Pass { Name \"base\" Tags { LightMode = ForwardBase }\n"
        "BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 }\n"
        "SetTexture [_MainTex] { Matrix [_M] constantColor [_Tint] combine texture * constant }\n"
        "SetTexture [_MainTex] } GrabPass { Name \"grab\" \"_Grabbed\" } GrabPass { } } }";
    ShaderErrors errors;
    const ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, errors);
    ASSERT_NE(shader, nullptr);
    const ParserSubShader& parsed = *shader->subShaders.at(0);

    const SharedRef<Pass> pass =
        ConvertParsedPass(static_cast<const ParserPass&>(*parsed.passes.at(0)), errors, subShaderProperties, 8);
    EXPECT_EQ(pass->GetKind(), kPassNormal);
    // Names are turned to upper case, for grab passes as well.
    EXPECT_STREQ(pass->GetName().c_str(), "BASE");
    EXPECT_EQ(pass->GetLightMode(), kLightModeForwardBase);
    EXPECT_EQ(pass->GetChannelBindings().sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);
    EXPECT_EQ(pass->GetChannelBindings().sourceOfTarget[kVertexCompTexCoord0], kShaderChannelTexCoord0);
    ASSERT_EQ(pass->GetTextureStages().size(), 2u);
    const TextureStage& first = pass->GetTextureStages()[0];
    EXPECT_EQ(first.texture, PropertyIndex("_MainTex"));
    EXPECT_EQ(first.matrix, PropertyIndex("_M"));
    // One byte each from the top: scale 1, first source texture (1), multiply (1), second source
    // constant (2).
    EXPECT_EQ(first.colorCombiner, 0x01010102u);
    EXPECT_TRUE(first.hasConstantColor);
    EXPECT_EQ(first.constantColor.property, PropertyIndex("_Tint"));
    // The second stage has no block and so no matrix.
    EXPECT_EQ(pass->GetTextureStages()[1].matrix, -1);
    // The texture once with 80 bytes, its matrix with 64, the colour with 16.
    EXPECT_EQ(pass->GetProgramProperties().totalSize, 160);
    // Two stages use _MainTex, yet it counts once: 80 + 64 + 16 = 160 bytes for three properties.
    EXPECT_EQ(pass->GetProgramProperties().Size(), 3u);

    const SharedRef<Pass> grab = ConvertParsedGrabPass(static_cast<const ParserGrabPass&>(*parsed.passes.at(1)));
    EXPECT_EQ(grab->GetKind(), kPassGrab);
    EXPECT_STREQ(grab->GetName().c_str(), "GRAB");
    EXPECT_EQ(grab->GetGrabTextureName(), PropertyIndex("_Grabbed"));
    const SharedRef<Pass> unnamed = ConvertParsedGrabPass(static_cast<const ParserGrabPass&>(*parsed.passes.at(2)));
    // A grab pass that names no texture reports -1 instead of an index.
    EXPECT_EQ(unnamed->GetGrabTextureName(), -1);

}

// A failing program does not stop the conversion: a pass still comes back, marked as holding an
// invalid program, with the slot left null. IsSupported then answers false, so callers should test
// that and not the pointer.
TEST_F(ConvertedStates, APassWithAProgramThatFailsIsUnsupported)
{
    const std::string text = "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"\" } } } } }";
    ShaderErrors errors;
    const ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, errors);
    ASSERT_NE(shader, nullptr);
    // Keeps the console report of the expected failure out of the test output.
    const LogCapture quiet;
    const SharedRef<Pass> pass = ConvertParsedPass(
        static_cast<const ParserPass&>(*shader->subShaders.at(0)->passes.at(0)), errors, subShaderProperties, 8);
    EXPECT_TRUE(errors.HasErrors());
    EXPECT_TRUE(pass->GetState().HasInvalidProgram());
    EXPECT_EQ(pass->GetState().GetProgram(1), nullptr);
    EXPECT_FALSE(pass->IsSupported(nullptr));
}
}
