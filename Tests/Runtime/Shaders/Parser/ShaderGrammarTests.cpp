/*
 * Parses shader texts and checks the resulting tree, the error list and the state left in the
 * parse context. The fixture's helpers take a whole shader, the body of a subshader or the
 * commands of a pass, and line numbers count from the start of the text given. A parse returns 0
 * on success, 1 on a syntax error and 2 when memory runs out. An error of meaning, such as an
 * unknown program type, is recorded while the parse goes on. Tests that depend on the order in
 * which names are first interned use names of their own, which must stay unused elsewhere.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Shaders/PropertyIndex.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "ShaderScriptTestSupport.h"

namespace
{
using namespace ShaderScript;

// Expected value for a number written in the text. Words such as SrcAlpha also parse to literals,
// so they are compared with their number.
ParserFloatValue Lit(float value)
{
    return ParserFloatValue::Literal(value);
}

// Expected value for a bracketed name. Interning the name here gives the same index the parser
// got, so the order of the two does not matter.
ParserFloatValue Prop(const char* name)
{
    return ParserFloatValue::Property(PropertyIndex(name));
}

class ShaderGrammar : public ShaderScriptTest::ParserFixture
{
};

TEST_F(ShaderGrammar, EmptyShaderParses)
{
    EXPECT_EQ(Parse("Shader \"X\" { }"), 0);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_STREQ(Shader().name.c_str(), "X");
    // The parse context still holds the shader's name after the parse, next to the copy in the
    // tree.
    EXPECT_STREQ(GetShaderParseContext().shaderName.c_str(), "X");
    EXPECT_TRUE(Shader().properties.empty());
    EXPECT_TRUE(Shader().subShaders.empty());
}

TEST_F(ShaderGrammar, FirstSyntaxErrorEndsTheParse)
{
    struct Case
    {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"Shader \"X\" { SubShader { } }", 1},
        {"Shader \"X\" {\n Pass { } }", 2},
        {"Shader \"X\" { SubShader { Pass { SetTexture [_A] ZWrite Off } } }", 1},
        {"Shader \"X\" { SubShader { Pass { SetTexture [_A] { } Program \"vp\" { } } } }", 1},
        {"Shader \"X\" { } Shader", 1},
        {"Shader \"X\" { SubShader { Pass { } }", 1},
        {"Shader \"X\" { SubShader { Pass { Cull [_C] . } } }", 1},
        {"Shader \"X\" { SubShader { Pass { Lighting On\n\n } } \n/* open", 4},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(Parse(test.text), 1) << test.text;
        EXPECT_TRUE(HasMessage("Parse error: syntax error", test.line)) << test.text << ": " << FirstMessage();
        // Strings the scanner made have to be released after a failed parse too, not just after a
        // good one.
        EXPECT_TRUE(stringsReleased) << test.text;
    }

    // Nothing after the error is parsed; what was complete stays in the tree.
    EXPECT_EQ(Parse("Shader \"X\" { SubShader { Pass { } } SubShader { } Fallback \"Y\" }"), 1);
    EXPECT_EQ(Shader().subShaders.size(), 1u);
    EXPECT_TRUE(Shader().fallbackName.empty());
    EXPECT_EQ(errors.GetCount(), 1u);
}

// A command placed before the passes applies to those that follow, while a change inside a pass
// ends with it. ZWrite therefore goes Off, On, Off: the third pass does not see the second one's
// On.
TEST_F(ShaderGrammar, StateReachesLaterPassesOfItsScope)
{
    const ParserSubShader& subShader =
        ParseSubShader("ZWrite Off Name \"base\" LOD 200 Pass { } Pass { ZWrite On } Pass { Name \"Other\" }");
    ASSERT_EQ(subShader.passes.size(), 3u);
    const auto pass = [&](int index) -> const ParserShaderState& {
        // The cast holds because the text contains plain passes only.
        return static_cast<const ParserPass&>(*subShader.passes[index]).state;
    };
    EXPECT_EQ(pass(0).zWrite, Lit(0));
    EXPECT_EQ(pass(1).zWrite, Lit(1));
    EXPECT_EQ(pass(2).zWrite, Lit(0));
    EXPECT_STREQ(pass(0).name.c_str(), "BASE");
    EXPECT_STREQ(pass(1).name.c_str(), "BASE");
    EXPECT_STREQ(pass(2).name.c_str(), "OTHER");
    EXPECT_EQ(pass(0).lod, 200);
    EXPECT_EQ(subShader.lod, 200);
}

// Across scopes the outer tag wins, so the Category's Transparent beats the subshader's Geometry.
// Inside one Tags block the later entry wins, so RenderType ends as Cutout.
TEST_F(ShaderGrammar, EnclosingTagsWinOverLaterOnes)
{
    ASSERT_EQ(Parse("Shader \"X\" { Category { Tags { \"Queue\" = \"Transparent\" }\n"
                    "  SubShader { Tags { \"Queue\" = \"Geometry\" RenderType = Opaque RenderType = Cutout }\n"
                    "    Pass { Tags { LightMode = Always } } } } }"),
              0);
    const ParserSubShader& subShader = *Shader().subShaders.at(0);
    // Tag names ignore letter case: "queue" and "TRANSPARENT" find the IDs made for "Queue" and
    // "Transparent".
    const ShaderTagID queue = GetShaderTagID("queue");
    EXPECT_EQ(subShader.tags.at(queue), GetShaderTagID("TRANSPARENT"));
    EXPECT_EQ(subShader.tags.at(GetShaderTagID("RenderType")), GetShaderTagID("Cutout"));
    // A tag set in a pass does not travel up to its subshader.
    EXPECT_EQ(subShader.tags.count(GetShaderTagID("LightMode")), 0u);
    const ParserPass& pass = static_cast<const ParserPass&>(*subShader.passes.at(0));
    EXPECT_EQ(pass.state.tags.at(GetShaderTagID("LightMode")), GetShaderTagID("Always"));
    EXPECT_EQ(pass.state.tags.at(queue), GetShaderTagID("Transparent"));
}

TEST_F(ShaderGrammar, TagKeysAreInternedBeforeTheirValues)
{
    ParseSubShader("Tags { GrammarTagKey = GrammarTagValue } Pass { }");
    // IDs are handed out in order of first use, so the value directly follows its key. This needs
    // two names that nothing else in the process has used before, or the difference would not be
    // 1.
    EXPECT_EQ(GetShaderTagID("GrammarTagValue"), GetShaderTagID("GrammarTagKey") + 1);
}

TEST_F(ShaderGrammar, StateCommandsSetTheirFields)
{
    // One row of the table: commands for a single pass, and the checks on the state they leave.
    struct Case
    {
        const char* commands;
        std::function<void(const ParserShaderState&)> check;
    };
    // LOD drops the fraction of 150.9 and clamps 99999999999 to INT32_MAX. "AlphaTest Off" resets
    // the function alone and keeps the earlier reference 0.25. "ZTest On" is a comparison (4),
    // whereas "ZTest Off" is 0.
    const Case cases[] = {
        {"Blend SrcAlpha OneMinusSrcAlpha",
         [](const ParserShaderState& s) {
             // With one pair of factors, the alpha factors are copies of the colour factors.
             EXPECT_EQ(s.srcBlend, Lit(5)); EXPECT_EQ(s.dstBlend, Lit(10));
             EXPECT_EQ(s.srcBlendAlpha, Lit(5)); EXPECT_EQ(s.dstBlendAlpha, Lit(10));
         }},
        {"Blend SrcAlpha One Blend Off",
         [](const ParserShaderState& s) {
             // "Blend Off" is stored as the pair One and Zero (1, 0) and replaces what the first
             // command set.
             EXPECT_EQ(s.srcBlend, Lit(1)); EXPECT_EQ(s.dstBlend, Lit(0));
             EXPECT_EQ(s.srcBlendAlpha, Lit(1)); EXPECT_EQ(s.dstBlendAlpha, Lit(0));
         }},
        {"Blend One [_Dst], Zero DstAlpha",
         [](const ParserShaderState& s) {
             // The pair after the comma goes to alpha alone, so a property used for colour does
             // not appear there.
             EXPECT_EQ(s.srcBlend, Lit(1)); EXPECT_EQ(s.dstBlend, Prop("_Dst"));
             EXPECT_EQ(s.srcBlendAlpha, Lit(0)); EXPECT_EQ(s.dstBlendAlpha, Lit(7));
         }},
        {"BlendOp RevSub", [](const ParserShaderState& s) { EXPECT_EQ(s.blendOp, Lit(2)); EXPECT_EQ(s.blendOpAlpha, Lit(2)); }},
        {"BlendOp Max, LogicalXor", [](const ParserShaderState& s) { EXPECT_EQ(s.blendOp, Lit(4)); EXPECT_EQ(s.blendOpAlpha, Lit(15)); }},
        {"ZTest Greater", [](const ParserShaderState& s) { EXPECT_EQ(s.zTest, Lit(5)); }},
        {"ZTest On", [](const ParserShaderState& s) { EXPECT_EQ(s.zTest, Lit(4)); }},
        {"ZTest Off", [](const ParserShaderState& s) { EXPECT_EQ(s.zTest, Lit(0)); }},
        {"ZWrite [_ZWrite]", [](const ParserShaderState& s) { EXPECT_EQ(s.zWrite, Prop("_ZWrite")); }},
        {"AlphaTest Greater 0.5", [](const ParserShaderState& s) { EXPECT_EQ(s.alphaTestFunc, Lit(5)); EXPECT_EQ(s.alphaTestRef, Lit(0.5f)); }},
        {"AlphaTest On [_Cutoff]", [](const ParserShaderState& s) { EXPECT_EQ(s.alphaTestFunc, Lit(4)); EXPECT_EQ(s.alphaTestRef, Prop("_Cutoff")); }},
        {"AlphaTest Less 0.25 AlphaTest Off", [](const ParserShaderState& s) { EXPECT_EQ(s.alphaTestFunc, Lit(0)); EXPECT_EQ(s.alphaTestRef, Lit(0.25f)); }},
        {"Cull Off", [](const ParserShaderState& s) { EXPECT_EQ(s.cull, Lit(0)); }},
        {"Cull Front", [](const ParserShaderState& s) { EXPECT_EQ(s.cull, Lit(1)); }},
        {"ColorMask Off", [](const ParserShaderState& s) { EXPECT_EQ(s.colorMask, Lit(0)); }},
        {"ColorMask RGB", [](const ParserShaderState& s) { EXPECT_EQ(s.colorMask, Lit(14)); }},
        {"AlphaToMask On", [](const ParserShaderState& s) { EXPECT_EQ(s.alphaToMask, Lit(1)); }},
        {"Offset -1, [_Units]", [](const ParserShaderState& s) { EXPECT_EQ(s.offsetFactor, Lit(-1)); EXPECT_EQ(s.offsetUnits, Prop("_Units")); }},
        {"Lighting On SeparateSpecular On", [](const ParserShaderState& s) { EXPECT_TRUE(s.lighting); EXPECT_TRUE(s.separateSpecular); }},
        {"ColorMaterial AmbientAndDiffuse", [](const ParserShaderState& s) { EXPECT_EQ(s.colorMaterial, 2); }},
        {"LOD 150.9", [](const ParserShaderState& s) { EXPECT_EQ(s.lod, 150); }},
        {"LOD 99999999999", [](const ParserShaderState& s) { EXPECT_EQ(s.lod, INT32_MAX); }},
        {"Stencil { Ref 2 ReadMask [_Read] Comp Equal Pass IncrWrap ZFailBack Invert CompFront Never FailFront Zero }",
         [](const ParserShaderState& s) {
             EXPECT_EQ(s.stencilRef, Lit(2)); EXPECT_EQ(s.stencilReadMask, Prop("_Read"));
             // No WriteMask is given, so the default 255 stays.
             EXPECT_EQ(s.stencilWriteMask, Lit(255)); EXPECT_EQ(s.stencilComp, Lit(3));
             EXPECT_EQ(s.stencilPass, Lit(6)); EXPECT_EQ(s.stencilZFailBack, Lit(5));
             // CompFront changes the front face only: the general comparison is Equal (3) and the
             // back face keeps its default 8.
             EXPECT_EQ(s.stencilCompFront, Lit(1)); EXPECT_EQ(s.stencilFailFront, Lit(1));
             EXPECT_EQ(s.stencilCompBack, Lit(8));
         }},
        {"Fog { Mode Linear Range 1, [_End] Density 0.5 Color (1, 0, 0, 1) }",
         [](const ParserShaderState& s) {
             EXPECT_EQ(s.fogMode, 1); EXPECT_EQ(s.fogStart, Lit(1)); EXPECT_EQ(s.fogEnd, Prop("_End"));
             EXPECT_EQ(s.fogDensity, Lit(0.5f)); EXPECT_EQ(s.fogColor.components[0], Lit(1));
             // A literal colour takes the place of the built-in fog colour property, so the index
             // falls back to -1.
             EXPECT_EQ(s.fogColor.property, -1);
         }},
        {"Fog { }",
         [](const ParserShaderState& s) {
             // An empty block leaves the mode unset (-1) and keeps the built-in properties.
             EXPECT_EQ(s.fogMode, -1); EXPECT_EQ(s.fogStart, Prop("tamso_FogStart"));
             EXPECT_EQ(s.fogColor.property, PropertyIndex("tamso_FogColor"));
         }},
        {"Material { Diffuse (1, 0.5, 0) Ambient [_Amb] Shininess [_Shininess] }",
         [](const ParserShaderState& s) {
             // A colour written with three parts gets 1 as its fourth.
             EXPECT_EQ(s.diffuse.components[1], Lit(0.5f)); EXPECT_EQ(s.diffuse.components[3], Lit(1));
             EXPECT_EQ(s.ambient.property, PropertyIndex("_Amb")); EXPECT_EQ(s.shininess, Prop("_Shininess"));
             EXPECT_EQ(s.specular.components[3], Lit(1));
         }},
        {"Color (1, [_G], 0)",
         [](const ParserShaderState& s) {
             EXPECT_EQ(s.color.components[0], Lit(1)); EXPECT_EQ(s.color.components[1], Prop("_G"));
             EXPECT_EQ(s.color.components[2], Lit(0)); EXPECT_EQ(s.color.components[3], Lit(1));
             // A single bracketed component does not make the whole colour a property.
             EXPECT_EQ(s.color.property, -1);
         }},
        {"BindChannels { Bind \"Vertex\", vertex Bind \"texcoord\", texcoord0 Bind \"tangent\", attr3 }",
         [](const ParserShaderState& s) {
             // The array is indexed by target and holds the source: vertex takes source 0 into
             // target 1, texcoord feeds target 5 from source 3, and tangent feeds attr3 (target
             // 16) from source 5.
             EXPECT_EQ(s.channels.source[1], 0); EXPECT_EQ(s.channels.source[5], 3); EXPECT_EQ(s.channels.source[16], 5);
             // One mask has a bit per target in use, the other a bit per source, so both must
             // follow each binding.
             EXPECT_EQ(s.channels.targetMask, (1u << 1) | (1u << 5) | (1u << 16));
             EXPECT_EQ(s.channels.sourceMask, (1u << 0) | (1u << 3) | (1u << 5));
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.commands);
        // Each row is parsed as a shader of its own and starts from the default state, so rows do
        // not affect one another and can be reordered.
        test.check(ParsePass(test.commands).state);
        EXPECT_TRUE(errors.IsEmpty()) << FirstMessage();
        EXPECT_TRUE(stringsReleased);
    }
}

// A pass without commands shows the values that each parse starts from. Rows in the table above
// rely on some of them, such as the stencil comparison 8 and the mask 255.
TEST_F(ShaderGrammar, InitialStateHoldsTheDefaults)
{
    const ParserShaderState& state = ParsePass("").state;
    EXPECT_EQ(state.zTest, Lit(4));
    EXPECT_EQ(state.zWrite, Lit(1));
    EXPECT_EQ(state.cull, Lit(2));
    EXPECT_EQ(state.srcBlend, Lit(1));
    EXPECT_EQ(state.dstBlendAlpha, Lit(0));
    // All four channels are 15, against 14 for RGB, so alpha is the lowest bit.
    EXPECT_EQ(state.colorMask, Lit(15));
    EXPECT_EQ(state.color.components[3], Lit(1));
    EXPECT_EQ(state.stencilComp, Lit(8));
    EXPECT_EQ(state.stencilReadMask, Lit(255));
    EXPECT_EQ(state.fogDensity, Prop("tamso_FogDensity"));
    EXPECT_EQ(state.channels, ParserChannelBindings());
    EXPECT_TRUE(state.name.empty());
}

TEST_F(ShaderGrammar, PropertiesOfEveryKind)
{
    ASSERT_EQ(Parse("Shader \"X\" { Properties {\n"
                    "  _Color (\"Main Color\", Color) = (1, 0.5, 0.25)\n"
                    "  [HideInInspector] [Header] [perrendererdata] _V (\"V\", Float) = (1, 2, 3, 4)\n"
                    "  _Vec (\"Vec\", Vector) = (0, 0, 0, 0)\n"
                    "  _F (\"F\", Int) = 3\n"
                    "  _R (\"R\", Range(0, 10)) = 5\n"
                    "  _MainTex (\"Base (RGB)\", 2D) = \"white\" { TexGen SphereMap Matrix [_M] Cube LightmapMode }\n"
                    "  _Cube (\"Cube\", Cube) = \"\" { }\n"
                    "  _Plain (\"Plain\", Rect) = \"black\"\n"
                    "} }"),
              0)
        << FirstMessage();
    const auto& properties = Shader().properties;
    ASSERT_EQ(properties.size(), 8u);
    EXPECT_STREQ(properties[0].name.c_str(), "_Color");
    EXPECT_STREQ(properties[0].description.c_str(), "Main Color");
    EXPECT_EQ(properties[0].type, kParserPropertyColor);
    EXPECT_EQ(properties[0].defaultValue[2], 0.25f);
    // The text gives three numbers, and the missing fourth becomes 1.
    EXPECT_EQ(properties[0].defaultValue[3], 1.0f);
    EXPECT_EQ(properties[0].textureDimension, 5);

    // The default value decides the type, not the declared word: _V says Float but has a default
    // of four parts, so it becomes a vector.
    EXPECT_EQ(properties[1].type, kParserPropertyVector);
    // Attributes the parser knows become flags, whatever their letter case, as [perrendererdata]
    // shows. Others, such as Header, are kept as text.
    EXPECT_EQ(properties[1].flags, kParserPropertyHideInInspector | kParserPropertyPerRendererData);
    ASSERT_EQ(properties[1].attributes.size(), 1u);
    EXPECT_STREQ(properties[1].attributes[0].c_str(), "Header");
    EXPECT_EQ(properties[1].defaultValue[3], 4.0f);
    EXPECT_EQ(properties[2].type, kParserPropertyVector);

    // Int has no type of its own and is stored as a float.
    EXPECT_EQ(properties[3].type, kParserPropertyFloat);
    EXPECT_EQ(properties[3].defaultValue[0], 3.0f);
    EXPECT_EQ(properties[4].type, kParserPropertyRange);
    // A range packs its default first and then its bounds: Range(0, 10) = 5 gives 5, 0, 10 and an
    // unused 0.
    EXPECT_EQ(std::vector<float>(properties[4].defaultValue, properties[4].defaultValue + 4),
              (std::vector<float>{5, 0, 10, 0}));

    const ParserProperty& texture = properties[5];
    EXPECT_EQ(texture.type, kParserPropertyTexture);
    // The dimension comes from the declared 2D. The word Cube inside the braces changes neither it
    // nor the TexGen mode.
    EXPECT_EQ(texture.textureDimension, 2);
    EXPECT_EQ(texture.texGenMode, 1);
    EXPECT_STREQ(texture.textureMatrixName.c_str(), "_M");
    EXPECT_STREQ(texture.textureDefault.c_str(), "white");
    EXPECT_EQ(properties[6].textureDimension, 4);
    // Rect is treated as 2D (2), while Cube is 4. The braces after the default may be left out, as
    // _Plain does.
    EXPECT_EQ(properties[7].textureDimension, 2);
    EXPECT_STREQ(properties[7].textureDefault.c_str(), "black");
    EXPECT_TRUE(stringsReleased);
}

TEST_F(ShaderGrammar, CombinersPackIntoWords)
{
    struct Case
    {
        const char* combine;
        uint32_t color;
        uint32_t alpha;
    };
    // The bytes from the top are scale, first source, operation and second source. Sources are
    // previous 0, texture 1, constant 2 and primary 3, with 4 added for alpha and 8 for "one -".
    // So "texture * primary Double" is 02 01 01 03. With three sources the third byte holds the
    // form plus the middle source, and the last byte the third source: "previous * texture +
    // constant" is 01 00 A1 02, where A0 is the form and 1 the texture.
    const Case cases[] = {
        {"combine texture * primary Double", 0x02010103, 0x02010103},
        {"combine previous * texture + constant", 0x0100A102, 0x0100A102},
        {"combine previous lerp(texture) constant", 0x01008102, 0x01008102},
        {"combine texture, previous", 0x01010000, 0x01040004},
        {"combine texture + previous Quad", 0x04010200, 0x04010200},
        {"combine previous + - texture", 0x01000301, 0x01000301},
        {"combine texture - primary", 0x01010403, 0x01010403},
        {"combine texture dot3 primary, texture Alpha dot3rgba constant", 0x01010603, 0x01050706},
        {"combine one - texture * primary + - constant", 0x0109C302, 0x0109C302},
        {"combine texture * primary alpha - one - constant", 0x0101E70A, 0x0101E70A},
    };
    for (const Case& test : cases)
    {
        const ParserPass& pass = ParsePass(std::string("SetTexture [_MainTex] { ") + test.combine + " }");
        ASSERT_EQ(pass.stages.size(), 1u) << test.combine;
        // Without a comma both words are equal. After a comma the alpha sources count as alpha, so
        // "previous" turns from 0 into 4.
        EXPECT_EQ(pass.stages[0].colorCombiner, test.color) << test.combine;
        EXPECT_EQ(pass.stages[0].alphaCombiner, test.alpha) << test.combine;
    }
}

TEST_F(ShaderGrammar, TextureStagesInOrder)
{
    const ParserPass& pass = ParsePass("Lighting On SetTexture [_A] SetTexture [_B] { Matrix [_BMatrix] ConstantColor (0, 1, 0, 1) }");
    ASSERT_EQ(pass.stages.size(), 2u);
    EXPECT_EQ(pass.stages[0].texture, PropertyIndex("_A"));
    EXPECT_EQ(pass.stages[0].matrix, -1);
    // A stage without a combine command passes the texture through: source 1 for colour and 5, its
    // alpha, in the alpha word.
    EXPECT_EQ(pass.stages[0].colorCombiner, 0x01010000u);
    EXPECT_EQ(pass.stages[0].alphaCombiner, 0x01050004u);
    EXPECT_FALSE(pass.stages[0].hasConstantColor);
    EXPECT_EQ(pass.stages[1].matrix, PropertyIndex("_BMatrix"));
    EXPECT_TRUE(pass.stages[1].hasConstantColor);
    EXPECT_EQ(pass.stages[1].constantColor.components[1], Lit(1));
}

// A second "vp" is reported but takes the slot, replacing the first instead of joining it. The
// unknown "xp" is reported and dropped. Neither ends the parse, so both records are present at the
// end.
TEST_F(ShaderGrammar, ProgramsFillTheirSlots)
{
    const ParserPass& pass = ParsePass("Program \"vp\" { SubProgram { \"first\" } }\n"
                                       "Program \"vp\" { SubProgram { \"second\" } }\n"
                                       "Program \"fp\" { }\n"
                                       "Program \"xp\" { SubProgram { \"lost\" } }");
    EXPECT_TRUE(HasMessage("Shader program of type 'vp' already exists", 2));
    EXPECT_TRUE(HasMessage("Shader program had errors", 4));
    EXPECT_EQ(errors.GetCount(), 2u);
    ASSERT_NE(pass.programs[kParserProgramVertex], nullptr);
    ASSERT_EQ(pass.programs[kParserProgramVertex]->subPrograms.size(), 1u);
    EXPECT_STREQ(pass.programs[kParserProgramVertex]->subPrograms[0]->source.c_str(), "second");
    // An empty program block still fills its slot, with no subprograms in it.
    ASSERT_NE(pass.programs[kParserProgramFragment], nullptr);
    EXPECT_TRUE(pass.programs[kParserProgramFragment]->subPrograms.empty());
    for (int kind : {0, 3, 4, 5})
        EXPECT_EQ(pass.programs[kind], nullptr) << kind;
}

// A program written at subshader level parses without an error, yet it must not leak into the next
// pass through the slots of the parse context.
TEST_F(ShaderGrammar, ProgramsOutsideAPassReachNoPass)
{
    const ParserSubShader& subShader = ParseSubShader("Program \"vp\" { SubProgram { \"outside\" } } Pass { } "
                                                      "Pass { Program \"fp\" { } }");
    ASSERT_EQ(subShader.passes.size(), 2u);
    const ParserPass& first = static_cast<const ParserPass&>(*subShader.passes[0]);
    const ParserPass& second = static_cast<const ParserPass&>(*subShader.passes[1]);
    EXPECT_EQ(first.programs[kParserProgramVertex], nullptr);
    EXPECT_EQ(second.programs[kParserProgramVertex], nullptr);
    EXPECT_NE(second.programs[kParserProgramFragment], nullptr);
    EXPECT_TRUE(errors.IsEmpty());
    // The context has to end with empty slots, or a later parse would start with leftover
    // programs.
    for (const ParserOwned<ParserProgram>& program : GetShaderParseContext().programs)
        EXPECT_EQ(program, nullptr);
}

TEST_F(ShaderGrammar, ChannelBindingsAreCheckedOutsideSubPrograms)
{
    const ParserPass& pass = ParsePass("BindChannels { Bind \"normal\", color Bind \"color\", color }\n"
                                       "Program \"vp\" { SubProgram \"gles \" { Bind \"normal\" color Bind \"uv\" texcoord } }");
    EXPECT_TRUE(HasMessage("Invalid channel binding (1 to 2)", 0));
    EXPECT_EQ(errors.GetCount(), 1u);
    EXPECT_EQ(pass.state.channels.source[kVertexCompColor], 2);
    EXPECT_EQ(pass.state.channels.targetMask, 1u << kVertexCompColor);

    const ParserSubProgram& subProgram = *pass.programs[kParserProgramVertex]->subPrograms.at(0);
    // Inside a subprogram the same pairing, normal (source 1) to colour, is accepted without a
    // report.
    EXPECT_EQ(subProgram.channels.source[kVertexCompColor], 1);
    // The unknown source "uv" is stored as -1. Its target bit is set all the same, while the
    // source mask gains no bit.
    EXPECT_EQ(subProgram.channels.source[kVertexCompTexCoord], -1);
    EXPECT_EQ(subProgram.channels.targetMask, (1u << kVertexCompColor) | (1u << kVertexCompTexCoord));
    EXPECT_EQ(subProgram.channels.sourceMask, 1u << 1);
}

TEST_F(ShaderGrammar, SubProgramsForOtherRenderersContributeNothing)
{
    // Keyword IDs are handed out in sequence, so this probe marks the last ID before the parse. It
    // and the three new keywords must not be registered elsewhere in the process.
    const int before = GetOrCreateShaderKeyword("PROBE_BEFORE_PARSE");
    const ParserPass& pass = ParsePass("Program \"vp\" {\n"
                                       " SubProgram \"glesdesktop \" { Keywords { \"SKIPPED_KEYWORD\" } \"desktop\" }\n"
                                       " SubProgram \"gles \" { Keywords { \"FIRST\" } Keywords { \"KEPT_KEYWORD\" \"SPOT\" } \"mobile\" }\n"
                                       " SubProgram { \"any\" } }");
    const ParserProgram& program = *pass.programs[kParserProgramVertex];
    // Kept are the variant for this renderer and the one that names no renderer.
    ASSERT_EQ(program.subPrograms.size(), 2u);
    EXPECT_STREQ(program.subPrograms[0]->source.c_str(), "mobile");
    EXPECT_STREQ(program.subPrograms[1]->source.c_str(), "any");
    // FIRST was registered by the parse, as its ID shows, but the second Keywords block replaced
    // the first. The expected set therefore lacks it.
    EXPECT_EQ(GetOrCreateShaderKeyword("FIRST"), before + 1);
    ShaderKeywordSet expected;
    expected.Enable(before + 2);
    expected.Enable(kKeywordSpot);
    EXPECT_EQ(program.subPrograms[0]->keywords, expected);
    // This call is what creates the keyword. Had the parse registered it from the skipped
    // subprogram, its ID would come earlier.
    EXPECT_EQ(GetOrCreateShaderKeyword("SKIPPED_KEYWORD"), before + 3);

    // Another renderer keeps the other variant.
    ASSERT_EQ(Parse("Shader \"X\" { SubShader { Pass { Program \"vp\" { SubProgram \"glesdesktop \" { \"desktop\" } "
                    "SubProgram \"gles \" { \"mobile\" } } } } }",
                    10),
              0);
    const ParserPass& desktop = static_cast<const ParserPass&>(*Shader().subShaders[0]->passes[0]);
    ASSERT_EQ(desktop.programs[kParserProgramVertex]->subPrograms.size(), 1u);
    EXPECT_STREQ(desktop.programs[kParserProgramVertex]->subPrograms[0]->source.c_str(), "desktop");
}

TEST_F(ShaderGrammar, SubProgramParameters)
{
    const ParserPass& pass = ParsePass("Program \"vp\" { SubProgram \"gles \" {\n"
                                       " Vector 0 [_Color] Vector 1.9 [_Size] 2 Float 3 [_F] ScalarInt 4 [_I] VectorBool 5 [_B] 3\n"
                                       " Matrix 0 [_M] Matrix 4 [_M3] 3\n"
                                       " SetTexture 0 [_MainTex] 2D SetTexture 1 [_Bump] 2D 3 SetTexture [_Cube] Cube\n"
                                       " SetBuffer 2 [_Buffer] BindCB \"cb\" 1\n"
                                       " ConstBuffer \"cb\" 64 Vector 0 [_InBuffer] Matrix 16 [_MInBuffer]\n"
                                       " \"text\" } }");
    const ParserSubProgram& sub = *pass.programs[kParserProgramVertex]->subPrograms.at(0);
    // Five and not six: a Vector after ConstBuffer belongs to that buffer, so the parameters of
    // the subprogram itself have to come first in the text.
    ASSERT_EQ(sub.vectorParams.size(), 5u);
    EXPECT_STREQ(sub.vectorParams[0].name.c_str(), "_Color");
    // No size is given after the name, so the vector has all four components. _Size asks for 2,
    // and a Float has 1.
    EXPECT_EQ(sub.vectorParams[0].dimension, 4);
    // The index 1.9 is cut down to 1.
    EXPECT_EQ(sub.vectorParams[1].index, 1);
    EXPECT_EQ(sub.vectorParams[1].dimension, 2);
    EXPECT_EQ(sub.vectorParams[2].dimension, 1);
    EXPECT_EQ(sub.vectorParams[3].type, kParserParamInt);
    EXPECT_EQ(sub.vectorParams[4].type, kParserParamBool);
    EXPECT_EQ(sub.vectorParams[4].dimension, 3);
    ASSERT_EQ(sub.matrixParams.size(), 2u);
    // Matrices have four rows unless the text gives a number, as it does for _M3.
    EXPECT_EQ(sub.matrixParams[0].rowCount, 4);
    EXPECT_EQ(sub.matrixParams[1].rowCount, 3);
    ASSERT_EQ(sub.textureParams.size(), 3u);
    // The sampler takes the texture's own index unless a number follows the dimension, as the 3
    // does for _Bump.
    EXPECT_EQ(sub.textureParams[0].samplerIndex, 0);
    EXPECT_EQ(sub.textureParams[1].samplerIndex, 3);
    // Written without an index, the texture gets the next one after 0 and 1, and its sampler
    // follows.
    EXPECT_EQ(sub.textureParams[2].index, 2);
    EXPECT_EQ(sub.textureParams[2].samplerIndex, 2);
    EXPECT_EQ(sub.textureParams[2].dimension, 4);
    ASSERT_EQ(sub.bufferParams.size(), 1u);
    EXPECT_EQ(sub.bufferParams[0].index, 2);
    ASSERT_EQ(sub.constantBufferBindings.size(), 1u);
    EXPECT_STREQ(sub.constantBufferBindings[0].name.c_str(), "cb");
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].size, 64);
    // Vector and Matrix entries after ConstBuffer are stored in it, with their numbers kept as
    // written.
    ASSERT_EQ(sub.constantBuffers[0].vectorParams.size(), 1u);
    EXPECT_STREQ(sub.constantBuffers[0].vectorParams[0].name.c_str(), "_InBuffer");
    ASSERT_EQ(sub.constantBuffers[0].matrixParams.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].matrixParams[0].index, 16);
    EXPECT_STREQ(sub.source.c_str(), "text");
}

TEST_F(ShaderGrammar, ShaderLevelStatements)
{
    ASSERT_EQ(Parse("Shader \"X\" { Fallback \"Diffuse\", 1 Dependency \"Base\" = \"Other\" CustomEditor \"Editor\" "
                    "Fallback Off }"),
              0);
    EXPECT_STREQ(Shader().fallbackName.c_str(), "Diffuse");
    // "Fallback Off" sets a flag and leaves the earlier name in place, so code reading the tree
    // has to look at both.
    EXPECT_TRUE(Shader().fallbackOff);
    ASSERT_EQ(Shader().dependencies.size(), 1u);
    EXPECT_STREQ(Shader().dependencies[0].first.c_str(), "Base");
    EXPECT_STREQ(Shader().dependencies[0].second.c_str(), "Other");
    EXPECT_STREQ(Shader().customEditor.c_str(), "Editor");
}

// The limit lies between 1000 and 5000 nested categories.
TEST_F(ShaderGrammar, ParserStackHasALimit)
{
    std::string deep = "Shader \"X\" { ";
    for (int i = 0; i < 1000; ++i)
        deep += "Category { ";
    std::string closing;
    for (int i = 0; i < 1000; ++i)
        closing += "} ";
    EXPECT_EQ(Parse(deep + "SubShader { Pass { } } " + closing + "}"), 0) << FirstMessage();
    // Each Category pushes a state, and the closing braces must have popped them all again.
    EXPECT_EQ(GetShaderParseContext().states.size(), 0u);

    std::string tooDeep = "Shader \"X\" { ";
    for (int i = 0; i < 5000; ++i)
        tooDeep += "Category { ";
    // The text is deliberately left unclosed. If the stack could hold it, the parse would reach
    // the end of the text and return 1 for a syntax error instead of 2.
    EXPECT_EQ(Parse(tooDeep), 2);
    EXPECT_TRUE(HasMessage("Parse error: memory exhausted", 1));
    EXPECT_EQ(errors.GetCount(), 1u);
}

TEST_F(ShaderGrammar, LongProgramTextsOverflowTheStringBlock)
{
    // 102400 characters, to outgrow the block that scanner strings normally live in. The full
    // length must arrive in the tree, and the extra memory must be released too.
    const std::string program(100 * 1024, 'x');
    const ParserPass& pass = ParsePass("Program \"fp\" { SubProgram \"gles \" { \"" + program + "\" } }");
    EXPECT_EQ(pass.programs[kParserProgramFragment]->subPrograms.at(0)->source.size(), program.size());
    EXPECT_TRUE(stringsReleased);
}

TEST_F(ShaderGrammar, ScannerOutOfMemoryEndsOnlyTheParse)
{
    const char text[] = "Shader \"X\" { }";
    // The claimed length is far beyond the literal, so the scanner must fail to allocate its
    // buffer before it copies a byte. A length that could be allocated would make it read past the
    // end of the text.
    ShaderScript::ShaderTextParse parse(text, SIZE_MAX / 2, kGLES2Renderer, errors);
    // A fatal error in a flex scanner exits the process by default. Here it has to end this run
    // alone, with the memory result 2 and a recorded message.
    EXPECT_EQ(parse.Run(), 2);
    EXPECT_TRUE(HasMessage("out of dynamic memory in yy_scan_bytes()", 1));
    EXPECT_TRUE(errors.HasErrors());
}

TEST_F(ShaderGrammar, ParseShaderTextSkipsAByteOrderMarkAndDropsFailedTrees)
{
    const std::string text = "\xEF\xBB\xBFShader \"Marked\" { }";
    ParserOwned<ParserShader> shader = ParseShaderText(text.data(), text.size(), kGLES2Renderer, errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->name.c_str(), "Marked");

    const std::string broken = "\xEF\xBBShader \"Broken\" { }";
    EXPECT_EQ(ParseShaderText(broken.data(), broken.size(), kGLES2Renderer, errors), nullptr);
    EXPECT_TRUE(HasMessage("Parse error: syntax error", 1));
    // An empty text gives null as well, not an empty shader.
    EXPECT_EQ(ParseShaderText("", 0, kGLES2Renderer, errors), nullptr);
}
}
