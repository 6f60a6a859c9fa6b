/*
 * Turns parsed SubProgram blocks into runtime programs and checks which variants are kept, what is
 * reported and what they draw. Variant writes one block, and Convert wraps the blocks in a shader
 * text, parses it and passes the vertex program to ConvertParsedProgram. The result lands in the
 * fixture's program, with errors and usage beside it, and those two are not cleared between
 * conversions in one test. The last test converts the pass state as well and draws through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/ConvertParsedProgram.h"
#include "Runtime/Shaders/Parser/ConvertParsedState.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/PassState.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace
{
using namespace ShaderScript;

// A program text as ShaderScript quotes it (line breaks inside the string).
const char kColorProgram[] =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
    "void main() { gl_Position = _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n";

// Keywords are passed with their own quotation marks, and an empty string means a variant without
// keywords. The items go between the keywords and the source. The space at the end lets blocks be
// joined with +.
std::string Variant(const char* keywords, const char* source, const char* items = "")
{
    return std::string("SubProgram \"gles \" { Keywords { ") + keywords + " } " + items + " \"" + source + "\" } ";
}

// Converts the vertex program of a pass written as the given SubProgram blocks, on the GLES2
// device over Mesa.
class ConvertedPrograms : public MesaProgramTest
{
protected:
    void SetUp() override
    {
        MesaProgramTest::SetUp();
        InitShaderScript();
    }
    void TearDown() override
    {
        // The program is released while the device it was compiled on still exists.
        program.reset();
        // The active keywords are shared beyond this fixture, so they are emptied for the next
        // test.
        GetActiveShaderKeywords() = ShaderKeywordSet();
        MesaProgramTest::TearDown();
    }

    void Convert(const std::string& subPrograms, int renderer = 8)
    {
        const std::string text = "Shader \"T\" { SubShader { Pass { Program \"vp\" { " + subPrograms + " } } } }";
        ShaderErrors parseErrors;
        // The tree lives only until the end of this call, while the converted program is used
        // afterwards and so must not refer to it.
        const ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, parseErrors);
        // A failed assertion ends this helper but not the test that called it, and program then
        // keeps its former value.
        ASSERT_NE(shader, nullptr) << (parseErrors.IsEmpty() ? "" : parseErrors.GetErrors().begin()->message.c_str());
        // The cast holds because the text above writes an ordinary Pass as the first one.
        const ParserPass& pass = static_cast<const ParserPass&>(*shader->subShaders.at(0)->passes.at(0));
        // Some tests convert sources that are meant to fail, and the capture keeps their messages
        // out of the test output.
        const LogCapture quiet;
        program = ConvertParsedProgram(*pass.programs[kParserProgramVertex], errors, usage, renderer);
    }

    static int Keyword(const char* name) { return GetOrCreateShaderKeyword(name); }

    SharedRef<Program> program;
    ShaderErrors errors;
    PropertyUsage usage;
};

TEST_F(ConvertedPrograms, AConvertedProgramDrawsTheSheetsColour)
{
    Convert(Variant("", kColorProgram));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsValid()) << (errors.IsEmpty() ? "" : errors.GetErrors().begin()->message.c_str());
    // The variant is chosen by the active keywords. None are set here, which fits the one variant
    // without keywords.
    SubProgram* const variant = program->GetMatchingSubProgram();
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->GetChannels()->sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);

    FastPropertyName color;
    color.Init("_Color");
    PropertySheet sheet;
    sheet.SetVector(color.index, Vector4f(1, 0.5f, 0, 1));
    ClearTo(0, 0, 1);
    SubProgram* variants[kPassProgramSlotCount] = {};
    // The GLES source contains both the vertex and the fragment part, so filling this one slot is
    // enough to draw.
    variants[1] = variant;
    SetShadersWithProperties(*device, variants, &sheet);
    device->BeforeDrawCall(false);
    DrawQuad();
    const Pixel pixel = Read();
    EXPECT_EQ(pixel.r, 255);
    // 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(pixel.g, 128, 1);
    EXPECT_EQ(pixel.b, 0);
}

TEST_F(ConvertedPrograms, AVariantThatFailsGivesWayToOneOfItsKeywordsThatRuns)
{
    // The vertex part uses the undeclared name "nope", so its compilation fails.
    const char* const broken = "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = nope; }\n#endif\n"
                               "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    Convert(Variant("\"CONV_A\"", broken) + Variant("\"CONV_A\"", kColorProgram) + Variant("\"CONV_B\"", broken));
    ASSERT_NE(program, nullptr);
    // {A}: only the variant that runs; {B}: nothing runs, so its failed variant goes to the
    // program, which drops it and reports errors.
    ASSERT_EQ(program->GetSubProgramCount(), 1);
    EXPECT_TRUE(program->GetSubProgram(0)->IsValid());
    // A keyword's number is its bit position in the mask, so the set holding CONV_A alone is 1
    // shifted left by that number.
    EXPECT_EQ(program->GetSubProgramKeywords(0), ShaderKeywordSet::FromMask(1ull << Keyword("CONV_A")));
    // One keyword set without a running variant is enough to make the whole program invalid,
    // although the variant for CONV_A works.
    EXPECT_FALSE(program->IsValid());
}

TEST_F(ConvertedPrograms, VariantsTheDeviceCannotUseAreSkipped)
{
    // Without native shadow maps the SHADOWS_NATIVE variant is left out. Unlike a failed
    // compilation this does not count against the program, which stays valid with the
    // SHADOWS_DEPTH variant.
    GetGraphicsCaps().hasNativeShadowMap = false;
    Convert(Variant("\"SHADOWS_NATIVE\"", kColorProgram) + Variant("\"SHADOWS_DEPTH\"", kColorProgram));
    ASSERT_EQ(program->GetSubProgramCount(), 1);
    EXPECT_TRUE(program->GetSubProgramKeywords(0).IsEnabled(kKeywordShadowsDepth));
    EXPECT_TRUE(program->IsValid());

    // More textures than the device has units: the variant cannot run.
    GetGraphicsCaps().maxTexImageUnits = 1;
    // The earlier program is dropped first, so the checks below cannot pass on its account.
    program.reset();
    // The variant declares two textures while the device now offers one unit. It is the only
    // variant, so the program is left with none and is not valid.
    Convert(Variant("", kColorProgram, "SetTexture 0 [_A] 2D SetTexture 1 [_B] 2D"));
    EXPECT_EQ(program->GetSubProgramCount(), 0);
    EXPECT_FALSE(program->IsValid());
    // The texture parameters were recorded all the same.
    EXPECT_EQ(usage.totalSize, 160);
}

TEST_F(ConvertedPrograms, EmptyProgramTextsReportAndFail)
{
    Convert(Variant("", ""));
    // A failed conversion still gives a program object. The failure shows in IsValid and in the
    // recorded errors, not in a null pointer.
    EXPECT_FALSE(program->IsValid());
    EXPECT_TRUE(errors.HasErrors());
}

TEST_F(ConvertedPrograms, AnAppliedPassBlendsOverTheTarget)
{
    const std::string text = std::string("Shader \"T\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha Cull Off "
                                         "Program \"vp\" { ") + Variant("", kColorProgram) + "} } } }";
    ShaderErrors parseErrors;
    const ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), 8, parseErrors);
    ASSERT_NE(shader, nullptr);
    const ParserPass& parsed = static_cast<const ParserPass&>(*shader->subShaders.at(0)->passes.at(0));
    PassState state;
    dynamic_array<int> subShaderProperties(kMemDynamicArray);
    // State and program are converted separately from the same parsed pass, and SetProgram then
    // joins them, so that one Apply call sets blending, culling and shaders together.
    ConvertParsedState(parsed.state, state, subShaderProperties, usage);
    program = ConvertParsedProgram(*parsed.programs[kParserProgramVertex], errors, usage, 8);
    EXPECT_NE(state.SetProgram(1, program.get()), 0);

    FastPropertyName color;
    color.Init("_Color");
    PropertySheet sheet;
    // The alpha of 0.5 is the blend factor, since the fragment part writes _Color unchanged.
    sheet.SetVector(color.index, Vector4f(1, 0, 0, 0.5f));
    ClearTo(0, 0, 1);
    const VertexChannelBindings* channels = state.Apply(0, &sheet);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);
    device->BeforeDrawCall(false);
    DrawQuad();
    const Pixel pixel = Read();
    // Red over blue at half alpha gives 1 * 0.5 + 0 * 0.5 for red and 0 * 0.5 + 1 * 0.5 for blue.
    // Both come to 127.5 of 255, so either may be rounded up or down. Without blending the result
    // would be full red and no blue.
    EXPECT_NEAR(pixel.r, 128, 1);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_NEAR(pixel.b, 127, 1);
}
}
