/*
 * Scans short shader texts and compares what comes out: token codes, values, the scan state after
 * each token, line numbers and reported messages. Most tests are tables whose rows go through the
 * fixture's Scan or Codes, while a few drive BeginShaderScan and NextShaderToken directly. The
 * state carries over from one token to the next, so the order of words in a text decides how later
 * words are read. A token code of 0 marks the end of the text or a scanner error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShaderScriptTestSupport.h"

namespace
{
using ShaderScriptTest::Token;
using State = ShaderScanState;

// What one expected token says: the code, its value (integer, number or text) and the state after.
struct Expected
{
    int code;
    std::string text = {};
    // Holds integer values as well as numbers. ExpectTokens casts it to int or float depending on
    // the token's code.
    double value = 0.0;
    State state = State::Main;
};

Expected Id(const char* text, State state = State::Main)
{
    return Expected{IDENTIFIER, text, 0.0, state};
}

Expected Str(int code, const char* text, State state = State::Main)
{
    return Expected{code, text, 0.0, state};
}

Expected Val(int code, double value, State state = State::Main)
{
    return Expected{code, {}, value, state};
}

// For tokens without a value of their own. ExpectTokens then compares just the code and the state,
// so a value left over from an earlier token goes unnoticed here.
Expected Key(int code, State state = State::Main)
{
    return Expected{code, {}, 0.0, state};
}

Expected Char(char c, State state = State::Main)
{
    // Going through unsigned char keeps the code from turning negative where char is signed.
    return Expected{static_cast<unsigned char>(c), {}, 0.0, state};
}

// Selects the codes whose integer ExpectTokens compares. A code that is missing here, and is
// neither NUMBER nor a string token, has its value skipped without any failure, so a new integer
// token must be added to the list.
bool IsIntegerValueToken(int code)
{
    switch (code)
    {
        case CULLMODE: case BLENDFACTOR: case BLENDOPVALUE: case COMPAREFUNC: case TEXGENMODE: case COLORMASKVALUE:
        case CHANNEL: case FOGMODE: case COMBINERSOURCE: case TEXDIMENSION: case COLORMATERIALMODE: case STENCILOPVALUE:
            return true;
        default:
            return false;
    }
}

struct ScanCase
{
    const char* text;
    std::vector<Expected> tokens;
};

class ShaderScanner : public ShaderScriptTest::ScannerFixture
{
protected:
    void ExpectTokens(const ScanCase& test)
    {
        const std::vector<Token> tokens = Scan(test.text);
        // The size check returns from this helper on a mismatch, which keeps the indexing below in
        // range. The calling loop still goes on to its next row.
        ASSERT_EQ(tokens.size(), test.tokens.size()) << test.text;
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            const Token& token = tokens[i];
            const Expected& expected = test.tokens[i];
            // Names the text and the token index in each failure below, since one row can hold
            // many tokens.
            SCOPED_TRACE(testing::Message() << test.text << " token " << i);
            EXPECT_EQ(token.code, expected.code);
            EXPECT_EQ(token.state, expected.state);
            if (ShaderScriptTest::HasStringValue(token.code))
            {
                EXPECT_EQ(token.text, expected.text);
            }
            else if (token.code == NUMBER)
            {
                EXPECT_FLOAT_EQ(token.number, static_cast<float>(expected.value));
            }
            else if (IsIntegerValueToken(token.code))
            {
                EXPECT_EQ(token.integer, static_cast<int>(expected.value));
            }
        }
        // A row whose text reports anything fails here, even if its tokens match. Texts that are
        // meant to report belong in a test that compares Messages().
        EXPECT_TRUE(errors.IsEmpty()) << test.text;
    }
};

TEST_F(ShaderScanner, WordsIgnoreCaseAndLoseToLongerIdentifiers)
{
    // The longest match wins: "SubShaders" is one identifier, not SUBSHADER followed by "s".
    // Different words may share a code, as True and On both give ON, and Int and Float both give
    // FLOAT. Rect moves the state from Main to TextureState. An unclosed quote is not an error but
    // a single '"' character, after which the text is scanned as ordinary words, and a form feed
    // is a token rather than skipped space.
    const ScanCase cases[] = {
        {"SubShader", {Key(SUBSHADER)}},
        {"subshader SUBSHADER", {Key(SUBSHADER), Key(SUBSHADER)}},
        {"SubShaders", {Id("SubShaders")}},
        {"Pass Passes", {Key(PASS), Id("Passes")}},
        {"_Color #define", {Id("_Color"), Id("#define")}},
        {"True False On off", {Key(ON), Key(OFF), Key(ON), Key(OFF)}},
        {"Front Back", {Val(CULLMODE, 1), Val(CULLMODE, 2)}},
        {"Int Float Rect", {Key(FLOAT), Key(FLOAT), Val(TEXDIMENSION, 2, State::TextureState)}},
        {"Blend ConstantColor OneMinusConstantColor",
         {Key(BLEND), Val(BLENDFACTOR, 1), Val(BLENDFACTOR, 0)}},
        {"SrcAlphaSaturate OneMinusSrcAlpha LogicalOrInverted",
         {Val(BLENDFACTOR, 9), Val(BLENDFACTOR, 10), Val(BLENDOPVALUE, 20)}},
        {"{ } , = ( ) * + / . \" \f", {Char('{'), Char('}'), Char(','), Char('='), Char('('), Char(')'), Char('*'),
                                       Char('+'), Char('/'), Char('.'), Char('"'), Char('\f')}},
        {"\"a string\" \"unclosed", {Str(STRING, "a string"), Char('"'), Id("unclosed")}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// A keyword such as ZTest enters a state, and a fitting value usually leads back to Main. Until
// then, words of other states are plain identifiers. After "ZTest [_ZTest]" the state is still
// Compare, so SetTexture is an identifier and "2D" splits into the number 2 and "D". In the
// AlphaTest row, Pass leads back to Main, and "2D" is then one TEXDIMENSION token.
TEST_F(ShaderScanner, StatesDecideWhichWordsAreActive)
{
    // "0.5" beats the mask value "0" by length, so the state stays ColorMask. "Texture Alpha" with
    // one space is a single token of value 5, but two spaces give Texture with value 1 and an
    // identifier. The same word can change meaning: within Fog, Off is FOGMODE 0 rather than OFF,
    // and within Stencil, Pass is STENCILPASS. The closing brace is what returns Fog, Stencil and
    // SetTexture blocks to Main. In the last row the text between "Emision" and "yy" yields no
    // token of its own.
    const ScanCase cases[] = {
        {"ZTest LEqual SetTexture", {Key(ZTEST, State::Compare), Val(COMPAREFUNC, 4), Key(SETTEXTURE, State::TextureState)}},
        {"ZTest [_ZTest] SetTexture 2D",
         {Key(ZTEST, State::Compare), Str(BRACKETNAME, "_ZTest", State::Compare), Id("SetTexture", State::Compare),
          Val(NUMBER, 2, State::Compare), Id("D", State::Compare)}},
        {"AlphaTest [_A] ZWrite Pass 2D",
         {Key(ALPHATEST, State::Compare), Str(BRACKETNAME, "_A", State::Compare), Key(ZWRITE, State::Compare),
          Key(PASS), Val(TEXDIMENSION, 2, State::TextureState)}},
        {"ColorMask RGB", {Key(COLORMASK, State::ColorMask), Val(COLORMASKVALUE, 14)}},
        {"ColorMask 0", {Key(COLORMASK, State::ColorMask), Val(COLORMASKVALUE, 0)}},
        {"ColorMask a", {Key(COLORMASK, State::ColorMask), Val(COLORMASKVALUE, 1)}},
        {"ColorMask RGBX", {Key(COLORMASK, State::ColorMask), Id("RGBX", State::ColorMask)}},
        {"ColorMask 0.5 Back", {Key(COLORMASK, State::ColorMask), Val(NUMBER, 0.5, State::ColorMask),
                                Val(CULLMODE, 2, State::ColorMask)}},
        {"SetTexture [_T] { One - Texture Alpha }",
         {Key(SETTEXTURE, State::TextureState), Str(BRACKETNAME, "_T", State::TextureState), Char('{', State::TextureState),
          Key(ONE, State::TextureState), Char('-', State::TextureState), Val(COMBINERSOURCE, 5, State::TextureState),
          Char('}')}},
        {"SetTexture Texture  Alpha previous ALPHA",
         {Key(SETTEXTURE, State::TextureState), Val(COMBINERSOURCE, 1, State::TextureState), Id("Alpha", State::TextureState),
          Val(COMBINERSOURCE, 4, State::TextureState)}},
        {"SetTexture combine Zero Bind vertex",
         {Key(SETTEXTURE, State::TextureState), Key(COMBINE, State::TextureState), Id("Zero", State::TextureState),
          Key(BIND, State::TextureState), Id("vertex", State::TextureState)}},
        {"SetTexture TexGen CubeReflect lerp",
         {Key(SETTEXTURE, State::TextureState), Key(TEXGEN, State::TexGen), Val(TEXGENMODE, 4, State::TextureState),
          Key(LERP, State::TextureState)}},
        {"Bind \"texcoord\", texcoord0", {Key(BIND, State::Bind), Str(STRING, "texcoord", State::Bind), Char(',', State::Bind),
                                          Val(CHANNEL, 5)}},
        {"Bind color Bind tangent Bind attr15",
         {Key(BIND, State::Bind), Val(CHANNEL, 2), Key(BIND, State::Bind), Id("tangent", State::Bind), Key(BIND, State::Bind),
          Val(CHANNEL, 28)}},
        {"Fog { Mode Exp2 Color Off } Color",
         {Key(FOG, State::Fog), Char('{', State::Fog), Key(MODE, State::Fog), Val(FOGMODE, 3, State::Fog),
          Key(COLOR, State::Fog), Val(FOGMODE, 0, State::Fog), Char('}'), Key(COLOR)}},
        {"Fog Global Pass", {Key(FOG, State::Fog), Val(FOGMODE, -1, State::Fog), Id("Pass", State::Fog)}},
        {"Stencil { Pass Replace Comp Always ZFailBack Zero }",
         {Key(STENCIL, State::Stencil), Char('{', State::Stencil), Key(STENCILPASS, State::Stencil),
          Val(STENCILOPVALUE, 2, State::Stencil), Key(COMP, State::Stencil), Val(COMPAREFUNC, 8, State::Stencil),
          Key(ZFAILBACK, State::Stencil), Val(STENCILOPVALUE, 1, State::Stencil), Char('}')}},
        {"ColorMaterial AmbientAndDiffuse", {Key(COLORMATERIAL, State::ColorMaterial), Val(COLORMATERIALMODE, 2)}},
        {"ColorMaterial Emision } xxEMISSIONyy", {Key(COLORMATERIAL, State::ColorMaterial), Val(COLORMATERIALMODE, 1),
                                                  Id("yy")}},
    };
    // Rows end in different states, "Fog Global Pass" in Fog for example, yet the first keyword of
    // the next row is expected to be recognised as if from Main.
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

TEST_F(ShaderScanner, NumbersBracketNamesAndSingleCharacters)
{
    // A minus belongs to the number only when it touches it, and there is no exponent form: "1e5"
    // is 1 and the identifier "e5". "0.25.5" splits at the second dot into 0.25 and 0.5. A bracket
    // name may contain spaces, dots, commas and parentheses. A hyphen, a tab, a lone digit or
    // nothing between the brackets makes '[' a single character, and the content is scanned
    // separately.
    const ScanCase cases[] = {
        {"-.5 .5 5. -5", {Val(NUMBER, -0.5), Val(NUMBER, 0.5), Val(NUMBER, 5), Val(NUMBER, -5)}},
        {"- 1e5 2x", {Char('-'), Val(NUMBER, 1), Id("e5"), Val(NUMBER, 2), Id("x")}},
        {"3D 2d 1D", {Val(TEXDIMENSION, 3, State::TextureState), Val(TEXDIMENSION, 2, State::TextureState),
                      Val(NUMBER, 1, State::TextureState), Id("D", State::TextureState)}},
        {"0.25.5", {Val(NUMBER, 0.25), Val(NUMBER, 0.5)}},
        {"[_Color] [_A b.c] [#x(1,2)]", {Str(BRACKETNAME, "_Color"), Str(BRACKETNAME, "_A b.c"), Str(BRACKETNAME, "#x(1,2)")}},
        {"[a-b]", {Char('['), Id("a"), Char('-'), Id("b"), Char(']')}},
        {"[] [1] [a\tb]", {Char('['), Char(']'), Char('['), Val(NUMBER, 1), Char(']'), Char('['), Id("a"), Id("b"), Char(']')}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

TEST_F(ShaderScanner, KeywordsLeaveTheValueExceptColorMask)
{
    // The length counts the characters without the terminator. Front sets the integer to 1 and
    // Cull does not write it, so 1 is still there after CULL.
    ASSERT_TRUE(BeginShaderScan("Front Cull", 10));
    EXPECT_EQ(NextShaderToken(), CULLMODE);
    EXPECT_EQ(NextShaderToken(), CULL);
    EXPECT_EQ(GetShaderTokenValue().integer, 1);
    // Starts a new text without reading the first one to its end. Back gives the value 2 in the
    // tables above, so the 0 found afterwards comes from ColorMask itself.
    ASSERT_TRUE(BeginShaderScan("Back ColorMask", 14));
    EXPECT_EQ(NextShaderToken(), CULLMODE);
    EXPECT_EQ(NextShaderToken(), COLORMASK);
    EXPECT_EQ(GetShaderTokenValue().integer, 0);
}

TEST_F(ShaderScanner, CountsLinesOfBreaksStringsAndComments)
{
    struct LineCase
    {
        const char* text;
        int lineOfLastToken;
    };
    const LineCase cases[] = {
        {"\"a\nb\nc\" Pass", 3},
        {"a\r\nb\n\rc\rd\ne", 5},
        {"a\n\r\nb", 3},
        {"a\r\rb", 3},
        {"// comment\nPass", 2},
        {"/*\n\r\n*/Pass", 3},
        {"/* a /* b */ c */ Pass", 1},
        {"ColorMaterial\n\nEmission", 1},
        {"#line 20\nPass", 20},
        {"#line 2 0 x Pass", 20},
        {"#line\nPass", 0},
        {"#warning check this\nPass", 1},
        {"#warning check this\r\nPass", 2},
    };
    for (const LineCase& test : cases)
    {
        const std::vector<Token> tokens = Scan(test.text);
        // Calling back() on an empty vector is undefined, so an empty result has to stop the test
        // first.
        ASSERT_FALSE(tokens.empty()) << test.text;
        EXPECT_EQ(tokens.back().line, test.lineOfLastToken) << test.text;
    }
}

TEST_F(ShaderScanner, DirectivesReportAndScannerErrorsEndTheTokens)
{
    struct DirectiveCase
    {
        const char* text;
        std::vector<int> codes;
        std::vector<std::string> messages;
    };
    // Messages are written as text, "@" and line, with "warning:" in front for #warning. A
    // complete #error or #warning only reports, and scanning continues on the next line. The space
    // before "@1" in "stop here @1" is the one that ended the source line. A directive without
    // text or without a line break is a scanner error: tokens already delivered stay, and nothing
    // follows. Block comments nest, so each opening needs its own close.
    const DirectiveCase cases[] = {
        {"Pass\n#warning check this\nPass", {PASS, PASS}, {"warning:check this@2"}},
        {"#error stop here \nPass", {PASS}, {"stop here @1"}},
        {"#error\nPass", {}, {"Parse error: #error not terminated@1"}},
        {"#warning   ", {}, {"Parse error: #warning not terminated@1"}},
        {"Pass #error no line break", {PASS}, {"Parse error: #error not terminated@1"}},
        {"Pass\n#line", {PASS}, {"Parse error: EOF in #LINE directive@2"}},
        {"/* a /* b */ c */ Pass", {PASS}, {}},
        {"Pass /* unclosed", {PASS}, {"Parse error: Block comment not closed (EOF in comment)@1"}},
        {"/* a /* b */ Pass", {}, {"Parse error: Block comment not closed (EOF in comment)@1"}},
        {"#linex #errors", {IDENTIFIER, IDENTIFIER}, {}},
    };
    for (const DirectiveCase& test : cases)
    {
        // Removes the previous row's messages, so that Messages() can be compared with this row's
        // list alone.
        errors.Clear();
        EXPECT_EQ(Codes(test.text), test.codes) << test.text;
        EXPECT_EQ(Messages(), test.messages) << test.text;
        // Asking again after the end must keep returning 0, whether the text ran out or an error
        // stopped it.
        EXPECT_EQ(NextShaderToken(), 0) << test.text;
    }
}

TEST_F(ShaderScanner, NulByteEndsTheText)
{
    // The explicit length is needed because a string built from the literal alone would stop at
    // the NUL. The 9 bytes are two words of 4 and the NUL between them, and only the first word
    // becomes a token.
    const std::string text("Pass\0Pass", 9);
    EXPECT_EQ(Codes(text), std::vector<int>{PASS});
    const std::string comment("/* \0 */ Pass", 12);
    EXPECT_EQ(Codes(comment), std::vector<int>{});
    EXPECT_EQ(Messages(), std::vector<std::string>{"Parse error: Block comment not closed (EOF in comment)@1"});
}

TEST_F(ShaderScanner, TextThatCannotBeCopiedIsAnErrorNotAnExit)
{
    const char text[] = "Shader";
    // The claimed length is far beyond the real array, so the call has to fail when it allocates
    // its copy, before it reads any text.
    EXPECT_FALSE(BeginShaderScan(text, SIZE_MAX / 2));
    EXPECT_TRUE(ShaderScanRanOutOfMemory());
    EXPECT_EQ(NextShaderToken(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"out of dynamic memory in yy_scan_bytes()@1"});
    // The next text scans normally.
    EXPECT_EQ(Codes(text), std::vector<int>{SHADER});
    // The flag describes the latest scan only: a successful start resets it.
    EXPECT_FALSE(ShaderScanRanOutOfMemory());
}
}
