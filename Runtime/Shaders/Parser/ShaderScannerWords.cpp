/*
 * Holds the ShaderScript vocabulary as one constant table and finds the word that a run of
 * characters spells in a scan state. The hash index over the table is built at compile time, so
 * lookups need no setup and share no changing state. A lookup hashes the letters in lower case,
 * walks the probe sequence from that slot and returns the first entry whose length, state mask and
 * letters fit. One spelling can stand in several rows with different tokens, told apart by their
 * state masks. Switching to the entry's next state is left to the caller.
 */
#include "Runtime/Shaders/Parser/ShaderScannerWords.h"

#include "Runtime/Shaders/Parser/ShaderGrammar.h"

namespace
{
// Stores a state as the number that ShaderWord::nextState holds. The nine states run from 0 (Main)
// to 8 (ColorMask), so none of them can be mistaken for kKeep.
constexpr int8_t S(ShaderScanState state)
{
    return static_cast<int8_t>(state);
}

// One bit for each state, at the position of its enumerator: Compare is 7, so its bit is 128. Nine
// states leave seven bits of the 16-bit mask free.
constexpr uint16_t Bit(ShaderScanState state)
{
    return static_cast<uint16_t>(1u << static_cast<int>(state));
}

using enum ShaderScanState;

constexpr int8_t kKeep = -1;
constexpr uint16_t kTextureWords = Bit(TextureState);
constexpr uint16_t kFogWords = Bit(Fog);
constexpr uint16_t kStencilWords = Bit(Stencil);
constexpr uint16_t kTexGenWords = Bit(TexGen);
constexpr uint16_t kBindWords = Bit(Bind);
constexpr uint16_t kCompareWords = Bit(Compare);
// The main words are active in Main and in the inclusive states; "Color" is a channel word in Bind.
constexpr uint16_t kMainWords = Bit(Main) | Bit(TexGen) | Bit(Bind) | Bit(Compare) | Bit(ColorMask);
// Main, TexGen, Bind, Compare and ColorMask add up to 481, and taking out the 64 of Bind leaves
// 417. Inside Bind the spelling "color" is therefore only the CHANNEL word of value 2, never
// COLOR.
constexpr uint16_t kMainWordsOutsideBind = kMainWords & ~Bit(Bind);
// Takes in TextureState as well as Main but none of the inclusive states: "Matrix" is a word
// inside a texture block, yet not while a comparison function is awaited.
constexpr uint16_t kMainOnlyWords = Bit(Main) | Bit(TextureState);
// ColorMask is the last state, so this sets every bit up to its own: 256 * 2 - 1 = 511. A state
// added after it has to take its place here.
constexpr uint16_t kAllStates = static_cast<uint16_t>(Bit(ColorMask) * 2 - 1);
// 511 without the 8 of ColorMaterial, which is 503. No row of the table has the ColorMaterial bit,
// so a lookup in that state finds nothing, whatever the text.
constexpr uint16_t kCommonRules = kAllStates & ~Bit(ColorMaterial);

// A row for a token that carries no value; setsValue is false, and the 0 stored in value is only a
// filler.
constexpr ShaderWord Word(const char* text, int token, uint16_t states, int8_t nextState)
{
    return ShaderWord{text, token, 0, false, nextState, states};
}

// A row whose token needs a value. setsValue tells a real 0, such as that of "Off" in Fog, from
// the filler 0 of Word.
constexpr ShaderWord Valued(const char* text, int token, int value, uint16_t states, int8_t nextState)
{
    return ShaderWord{text, token, value, true, nextState, states};
}

// Rows of one spelling must keep their priority order. Numbered names have values in step:
// "texcoord3" is 5 + 3 = 8 and "attr15" is 13 + 15 = 28, while plain "texcoord" has its own value
// 4. Some spellings share a result: "True" gives ON, "Int" gives FLOAT, and "ConstantAlpha" has
// the blend factor 1 of "One". A main word met in Compare leaves that state only if its row names
// another: "Blend" goes to Main, "Cull" stays.
constexpr ShaderWord kWords[] = {
    // Texture words
    Word("Bind", BIND, kTextureWords, kKeep),
    Word("ConstantColor", CONSTANTCOLOR, kTextureWords, kKeep),
    Word("combine", COMBINE, kTextureWords, kKeep),
    Valued("Previous", COMBINERSOURCE, 0, kTextureWords, kKeep),
    Valued("Texture", COMBINERSOURCE, 1, kTextureWords, kKeep),
    Valued("Constant", COMBINERSOURCE, 2, kTextureWords, kKeep),
    Valued("Primary", COMBINERSOURCE, 3, kTextureWords, kKeep),
    Word("One", ONE, kTextureWords, kKeep),
    Word("Quad", QUAD, kTextureWords, kKeep),
    Word("Double", DOUBLE, kTextureWords, kKeep),
    Word("lerp", LERP, kTextureWords, kKeep),
    Word("Dot3", DOT3, kTextureWords, kKeep),
    Word("Dot3rgba", DOT3RGBA, kTextureWords, kKeep),
    Word("LightmapMode", LIGHTMAPMODE, kTextureWords, kKeep),
    Word("TexGen", TEXGEN, kTextureWords, S(TexGen)),

    // Fog words
    Word("Color", COLOR, kFogWords, kKeep),
    Word("Mode", MODE, kFogWords, kKeep),
    Word("Density", DENSITY, kFogWords, kKeep),
    Word("Range", RANGE, kFogWords, kKeep),
    Valued("Off", FOGMODE, 0, kFogWords, kKeep),
    Valued("Linear", FOGMODE, 1, kFogWords, kKeep),
    Valued("Exp", FOGMODE, 2, kFogWords, kKeep),
    Valued("Exp2", FOGMODE, 3, kFogWords, kKeep),
    Valued("Global", FOGMODE, -1, kFogWords, kKeep),

    // Stencil words
    Word("Ref", REF, kStencilWords, kKeep),
    Word("ReadMask", READMASK, kStencilWords, kKeep),
    Word("WriteMask", WRITEMASK, kStencilWords, kKeep),
    Word("Comp", COMP, kStencilWords, kKeep),
    Word("CompFront", COMPFRONT, kStencilWords, kKeep),
    Word("CompBack", COMPBACK, kStencilWords, kKeep),
    Word("Pass", STENCILPASS, kStencilWords, kKeep),
    Word("Fail", FAIL, kStencilWords, kKeep),
    Word("ZFail", ZFAIL, kStencilWords, kKeep),
    Word("PassFront", PASSFRONT, kStencilWords, kKeep),
    Word("FailFront", FAILFRONT, kStencilWords, kKeep),
    Word("ZFailFront", ZFAILFRONT, kStencilWords, kKeep),
    Word("PassBack", PASSBACK, kStencilWords, kKeep),
    Word("FailBack", FAILBACK, kStencilWords, kKeep),
    Word("ZFailBack", ZFAILBACK, kStencilWords, kKeep),
    Valued("Never", COMPAREFUNC, 1, kStencilWords, kKeep),
    Valued("Less", COMPAREFUNC, 2, kStencilWords, kKeep),
    Valued("Equal", COMPAREFUNC, 3, kStencilWords, kKeep),
    Valued("LEqual", COMPAREFUNC, 4, kStencilWords, kKeep),
    Valued("Greater", COMPAREFUNC, 5, kStencilWords, kKeep),
    Valued("NotEqual", COMPAREFUNC, 6, kStencilWords, kKeep),
    Valued("GEqual", COMPAREFUNC, 7, kStencilWords, kKeep),
    Valued("Always", COMPAREFUNC, 8, kStencilWords, kKeep),
    Valued("Keep", STENCILOPVALUE, 0, kStencilWords, kKeep),
    Valued("Zero", STENCILOPVALUE, 1, kStencilWords, kKeep),
    Valued("Replace", STENCILOPVALUE, 2, kStencilWords, kKeep),
    Valued("IncrSat", STENCILOPVALUE, 3, kStencilWords, kKeep),
    Valued("DecrSat", STENCILOPVALUE, 4, kStencilWords, kKeep),
    Valued("Invert", STENCILOPVALUE, 5, kStencilWords, kKeep),
    Valued("IncrWrap", STENCILOPVALUE, 6, kStencilWords, kKeep),
    Valued("DecrWrap", STENCILOPVALUE, 7, kStencilWords, kKeep),

    // TexGen modes
    Valued("SphereMap", TEXGENMODE, 1, kTexGenWords, S(TextureState)),
    Valued("ObjectLinear", TEXGENMODE, 2, kTexGenWords, S(TextureState)),
    Valued("EyeLinear", TEXGENMODE, 3, kTexGenWords, S(TextureState)),
    Valued("CubeReflect", TEXGENMODE, 4, kTexGenWords, S(TextureState)),
    Valued("CubeNormal", TEXGENMODE, 5, kTexGenWords, S(TextureState)),

    // Channel words
    Valued("vertex", CHANNEL, 1, kBindWords, S(Main)),
    Valued("color", CHANNEL, 2, kBindWords, S(Main)),
    Valued("color0", CHANNEL, 2, kBindWords, S(Main)),
    Valued("normal", CHANNEL, 3, kBindWords, S(Main)),
    Valued("texcoord", CHANNEL, 4, kBindWords, S(Main)),
    Valued("texcoord0", CHANNEL, 5, kBindWords, S(Main)),
    Valued("texcoord1", CHANNEL, 6, kBindWords, S(Main)),
    Valued("texcoord2", CHANNEL, 7, kBindWords, S(Main)),
    Valued("texcoord3", CHANNEL, 8, kBindWords, S(Main)),
    Valued("texcoord4", CHANNEL, 9, kBindWords, S(Main)),
    Valued("texcoord5", CHANNEL, 10, kBindWords, S(Main)),
    Valued("texcoord6", CHANNEL, 11, kBindWords, S(Main)),
    Valued("texcoord7", CHANNEL, 12, kBindWords, S(Main)),
    Valued("attr0", CHANNEL, 13, kBindWords, S(Main)),
    Valued("attr1", CHANNEL, 14, kBindWords, S(Main)),
    Valued("attr2", CHANNEL, 15, kBindWords, S(Main)),
    Valued("attr3", CHANNEL, 16, kBindWords, S(Main)),
    Valued("attr4", CHANNEL, 17, kBindWords, S(Main)),
    Valued("attr5", CHANNEL, 18, kBindWords, S(Main)),
    Valued("attr6", CHANNEL, 19, kBindWords, S(Main)),
    Valued("attr7", CHANNEL, 20, kBindWords, S(Main)),
    Valued("attr8", CHANNEL, 21, kBindWords, S(Main)),
    Valued("attr9", CHANNEL, 22, kBindWords, S(Main)),
    Valued("attr10", CHANNEL, 23, kBindWords, S(Main)),
    Valued("attr11", CHANNEL, 24, kBindWords, S(Main)),
    Valued("attr12", CHANNEL, 25, kBindWords, S(Main)),
    Valued("attr13", CHANNEL, 26, kBindWords, S(Main)),
    Valued("attr14", CHANNEL, 27, kBindWords, S(Main)),
    Valued("attr15", CHANNEL, 28, kBindWords, S(Main)),

    // Comparison functions
    Valued("Never", COMPAREFUNC, 1, kCompareWords, S(Main)),
    Valued("Less", COMPAREFUNC, 2, kCompareWords, S(Main)),
    Valued("Equal", COMPAREFUNC, 3, kCompareWords, S(Main)),
    Valued("LEqual", COMPAREFUNC, 4, kCompareWords, S(Main)),
    Valued("Greater", COMPAREFUNC, 5, kCompareWords, S(Main)),
    Valued("NotEqual", COMPAREFUNC, 6, kCompareWords, S(Main)),
    Valued("GEqual", COMPAREFUNC, 7, kCompareWords, S(Main)),
    Valued("Always", COMPAREFUNC, 8, kCompareWords, S(Main)),

    // Main words
    Word("Properties", PROPERTIES, kMainWords, kKeep),
    Word("Range", RANGE, kMainWords, kKeep),
    Word("Bind", BIND, kMainWords, S(Bind)),
    Word("BindChannels", BINDCHANNELS, kMainWords, kKeep),
    Word("Tags", TAGS, kMainWords, kKeep),
    Word("LOD", LOD, kMainWords, kKeep),
    Word("Shader", SHADER, kMainWords, kKeep),
    Word("SubShader", SUBSHADER, kMainWords, kKeep),
    Word("Category", CATEGORY, kMainWords, kKeep),
    Word("Fallback", FALLBACK, kMainWords, kKeep),
    Word("Dependency", DEPENDENCY, kMainWords, kKeep),
    Word("CustomEditor", CUSTOMEDITOR, kMainWords, kKeep),
    Word("On", ON, kMainWords, kKeep),
    Word("True", ON, kMainWords, kKeep),
    Word("Off", OFF, kMainWords, kKeep),
    Word("False", OFF, kMainWords, kKeep),
    Word("SeparateSpecular", SEPARATESPECULAR, kMainWords, kKeep),
    Word("Offset", OFFSET, kMainWords, kKeep),
    Word("Name", NAME, kMainWords, kKeep),
    Word("ZWrite", ZWRITE, kMainWords, kKeep),
    Word("ZTest", ZTEST, kMainWords, S(Compare)),
    Word("AlphaTest", ALPHATEST, kMainWords, S(Compare)),
    Word("Fog", FOG, kMainWords, S(Fog)),
    Word("Stencil", STENCIL, kMainWords, S(Stencil)),
    Valued("ColorMask", COLORMASK, 0, kMainWords, S(ColorMask)),
    Word("AlphaToMask", ALPHATOMASK, kMainWords, kKeep),
    Word("Cull", CULL, kMainWords, kKeep),
    Valued("Front", CULLMODE, 1, kMainWords, kKeep),
    Valued("Back", CULLMODE, 2, kMainWords, kKeep),
    Word("Material", MATERIAL, kMainWords, kKeep),
    Word("Ambient", AMBIENT, kMainWords, kKeep),
    Word("Diffuse", DIFFUSE, kMainWords, kKeep),
    Word("Specular", SPECULAR, kMainWords, kKeep),
    Word("Emission", EMISSION, kMainWords, kKeep),
    Word("Shininess", SHININESS, kMainWords, kKeep),
    Word("Blend", BLEND, kMainWords, S(Main)),
    Valued("Zero", BLENDFACTOR, 0, kMainWords, kKeep),
    Valued("One", BLENDFACTOR, 1, kMainWords, kKeep),
    Valued("DstColor", BLENDFACTOR, 2, kMainWords, kKeep),
    Valued("SrcColor", BLENDFACTOR, 3, kMainWords, kKeep),
    Valued("OneMinusDstColor", BLENDFACTOR, 4, kMainWords, kKeep),
    Valued("SrcAlpha", BLENDFACTOR, 5, kMainWords, kKeep),
    Valued("OneMinusSrcColor", BLENDFACTOR, 6, kMainWords, kKeep),
    Valued("DstAlpha", BLENDFACTOR, 7, kMainWords, kKeep),
    Valued("OneMinusDstAlpha", BLENDFACTOR, 8, kMainWords, kKeep),
    Valued("SrcAlphaSaturate", BLENDFACTOR, 9, kMainWords, kKeep),
    Valued("OneMinusSrcAlpha", BLENDFACTOR, 10, kMainWords, kKeep),
    Valued("ConstantColor", BLENDFACTOR, 1, kMainWords, kKeep),
    Valued("ConstantAlpha", BLENDFACTOR, 1, kMainWords, kKeep),
    Valued("OneMinusConstantColor", BLENDFACTOR, 0, kMainWords, kKeep),
    Valued("OneMinusConstantAlpha", BLENDFACTOR, 0, kMainWords, kKeep),
    Word("BlendOp", BLENDOP, kMainWords, S(Main)),
    Valued("Add", BLENDOPVALUE, 0, kMainWords, kKeep),
    Valued("Sub", BLENDOPVALUE, 1, kMainWords, kKeep),
    Valued("RevSub", BLENDOPVALUE, 2, kMainWords, kKeep),
    Valued("Min", BLENDOPVALUE, 3, kMainWords, kKeep),
    Valued("Max", BLENDOPVALUE, 4, kMainWords, kKeep),
    Valued("LogicalClear", BLENDOPVALUE, 5, kMainWords, kKeep),
    Valued("LogicalSet", BLENDOPVALUE, 6, kMainWords, kKeep),
    Valued("LogicalCopy", BLENDOPVALUE, 7, kMainWords, kKeep),
    Valued("LogicalCopyInverted", BLENDOPVALUE, 8, kMainWords, kKeep),
    Valued("LogicalNoop", BLENDOPVALUE, 9, kMainWords, kKeep),
    Valued("LogicalInvert", BLENDOPVALUE, 10, kMainWords, kKeep),
    Valued("LogicalAnd", BLENDOPVALUE, 11, kMainWords, kKeep),
    Valued("LogicalNand", BLENDOPVALUE, 12, kMainWords, kKeep),
    Valued("LogicalOr", BLENDOPVALUE, 13, kMainWords, kKeep),
    Valued("LogicalNor", BLENDOPVALUE, 14, kMainWords, kKeep),
    Valued("LogicalXor", BLENDOPVALUE, 15, kMainWords, kKeep),
    Valued("LogicalEquiv", BLENDOPVALUE, 16, kMainWords, kKeep),
    Valued("LogicalAndReverse", BLENDOPVALUE, 17, kMainWords, kKeep),
    Valued("LogicalAndInverted", BLENDOPVALUE, 18, kMainWords, kKeep),
    Valued("LogicalOrReverse", BLENDOPVALUE, 19, kMainWords, kKeep),
    Valued("LogicalOrInverted", BLENDOPVALUE, 20, kMainWords, kKeep),
    Word("ColorMaterial", COLORMATERIAL, kMainWords, S(ColorMaterial)),
    Word("Color", COLOR, kMainWordsOutsideBind, kKeep),
    Word("Lighting", LIGHTING, kMainWords, kKeep),
    Word("Pass", PASS, kMainWords, S(Main)),
    Word("GrabPass", GRABPASS, kMainWords, S(Main)),
    Word("UsePass", USEPASS, kMainWords, S(Main)),
    Word("Program", PROGRAM, kMainWords, S(Main)),
    Word("SubProgram", SUBPROGRAM, kMainWords, S(Main)),

    // Main-only words
    Word("SetTexture", SETTEXTURE, kMainOnlyWords, S(TextureState)),
    Valued("2D", TEXDIMENSION, 2, kMainOnlyWords, S(TextureState)),
    Valued("Rect", TEXDIMENSION, 2, kMainOnlyWords, S(TextureState)),
    Valued("3D", TEXDIMENSION, 3, kMainOnlyWords, S(TextureState)),
    Valued("Cube", TEXDIMENSION, 4, kMainOnlyWords, S(TextureState)),
    Valued("Any", TEXDIMENSION, 5, kMainOnlyWords, S(TextureState)),
    Word("Float", FLOAT, kMainOnlyWords, kKeep),
    Word("Int", FLOAT, kMainOnlyWords, kKeep),
    Word("Vector", VECTOR, kMainOnlyWords, kKeep),
    Word("Matrix", MATRIX, kMainOnlyWords, kKeep),
    Word("Keywords", KEYWORDS, kMainOnlyWords, kKeep),
    Word("ConstBuffer", CONSTBUFFER, kMainOnlyWords, kKeep),
    Word("BindCB", BINDCB, kMainOnlyWords, kKeep),
    Word("SetBuffer", SETBUFFER, kMainOnlyWords, kKeep),
    Word("VectorInt", VECTORINT, kMainOnlyWords, kKeep),
    Word("ScalarInt", SCALARINT, kMainOnlyWords, kKeep),
    Word("VectorBool", VECTORBOOL, kMainOnlyWords, kKeep),
    Word("ScalarBool", SCALARBOOL, kMainOnlyWords, kKeep),

    // Directives
    Word("#line", kShaderDirectiveLine, kCommonRules, kKeep),
    Word("#warning", kShaderDirectiveWarning, kCommonRules, kKeep),
    Word("#error", kShaderDirectiveError, kCommonRules, kKeep),
};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Counts up to the terminating NUL; written out so that it can run in constant evaluation, where
// BuildWordTable needs it.
constexpr size_t Length(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// 32-bit FNV-1a over the folded letters, so "ZTest" and "ztest" start from the same slot; without
// the folding, text in another letter case would be sought in the wrong place. The multiplication
// wraps modulo 2^32. The cast to unsigned char keeps bytes above 127 from being sign-extended into
// the upper bits.
constexpr uint32_t Hash(const char* text, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(FoldShaderLetter(text[i]))) * 16777619u;
    return hash;
}

// Open addressing with linear probing: words of one spelling lie along one probe sequence in
// their list order, so the first active one found is the one of highest priority.
constexpr size_t kSlotCount = 1024;
// Keeps the table less than half full. A free slot is what ends an unsuccessful search, so in a
// full table an unknown word would be sought forever. The slot count must also stay a power of
// two, since hashes are reduced with & (kSlotCount - 1).
static_assert(kWordCount * 2 < static_cast<int>(kSlotCount));

struct WordTable
{
    // A word's index in kWords, or -1 for a free slot.
    int16_t slots[kSlotCount];
    uint8_t lengths[kWordCount];
    size_t longest;
};

// Inserts the rows in list order, each into the first free slot from its hash on. A later row of
// the same spelling starts at the same slot and lands further along, which is what keeps the
// priority.
constexpr WordTable BuildWordTable()
{
    WordTable table{};
    // 0 is the index of the first row, so free slots need their own mark before anything is
    // inserted.
    for (int16_t& slot : table.slots)
        slot = -1;
    for (int word = 0; word < kWordCount; ++word)
    {
        const size_t length = Length(kWords[word].text);
        table.lengths[word] = static_cast<uint8_t>(length);
        if (length > table.longest)
            table.longest = length;
        size_t slot = Hash(kWords[word].text, length) & (kSlotCount - 1);
        while (table.slots[slot] != -1)
            slot = (slot + 1) & (kSlotCount - 1);
        table.slots[slot] = static_cast<int16_t>(word);
    }
    return table;
}

// Filled in by the compiler, so a lookup made while other files are still initialising their
// globals already finds the whole table.
constexpr WordTable kTable = BuildWordTable();

// Compares exactly length characters and looks for no NUL, so the caller must know that both sides
// have that many. Both are folded because the table itself is in mixed case.
bool SameWord(const char* word, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (FoldShaderLetter(word[i]) != FoldShaderLetter(text[i]))
            return false;
    }
    return true;
}
}

// Works on a slice of the shader text, which needs no NUL after it. The result points into the
// constant table and is not to be freed. No row is empty, so a length of 0 gives null.
const ShaderWord* FindShaderWord(const char* text, size_t length, ShaderScanState state)
{
    const uint16_t stateBit = Bit(state);
    // A slot may hold an unrelated word pushed along by a collision, or the right spelling for
    // another state, so only a free slot ends the search in failure. For "Zero" in Main, the
    // STENCILOPVALUE row has mask 16, which shares no bit with 1, and is passed over; the
    // BLENDFACTOR row further on matches and gives 0.
    for (size_t slot = Hash(text, length) & (kSlotCount - 1); kTable.slots[slot] != -1; slot = (slot + 1) & (kSlotCount - 1))
    {
        const int index = kTable.slots[slot];
        const ShaderWord& word = kWords[index];
        // The length is checked before the letters because SameWord would otherwise read past the
        // end of a shorter word.
        if (kTable.lengths[index] == length && (word.states & stateBit) != 0 && SameWord(word.text, text, length))
            return &word;
    }
    return nullptr;
}

// At present 21, the length of "OneMinusConstantColor"; it follows the table by itself when a
// longer word is added.
size_t GetLongestShaderWordLength()
{
    return kTable.longest;
}
