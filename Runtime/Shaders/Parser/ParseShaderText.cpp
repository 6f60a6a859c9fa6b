/*
 * Parses shader text by filling a shared parse context, running the scanner and grammar against
 * it, and clearing it again. ShaderTextParse ties that to its lifetime: the constructor points the
 * context at its own allocator and tree, and the destructor removes those pointers. Since the
 * context is shared, a second parse started before the first is destroyed would overwrite its
 * state. ParseShaderText wraps one such parse and releases the tree only on success.
 */
#include "Runtime/Shaders/Parser/ParseShaderText.h"

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Parser/ShaderGrammar.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Parser/ShaderScanner.h"

namespace ShaderScript
{
namespace
{
const size_t kStringBlockSize = 0x8000;
const size_t kShaderNameReserve = 99;

ParserFloatValue Literal(float value)
{
    return ParserFloatValue::Literal(value);
}

int PropertyIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}
}

void SetInitialParserShaderState(ParserShaderState& state)
{
    const ParserVectorValue black = ParserVectorValue::Literal(0.0f, 0.0f, 0.0f, 1.0f);
    state.zTest = Literal(kFuncLEqual);
    state.zWrite = Literal(1.0f);
    state.alphaTestFunc = Literal(kFuncDisabled);
    state.alphaTestRef = Literal(0.0f);
    state.cull = Literal(kCullBack);
    state.offsetFactor = Literal(0.0f);
    state.offsetUnits = Literal(0.0f);
    state.lighting = false;
    state.separateSpecular = false;
    state.alphaToMask = Literal(0.0f);
    state.srcBlend = Literal(kBlendOne);
    state.dstBlend = Literal(kBlendZero);
    state.srcBlendAlpha = Literal(kBlendOne);
    state.dstBlendAlpha = Literal(kBlendZero);
    state.blendOp = Literal(kBlendOpAdd);
    state.blendOpAlpha = Literal(kBlendOpAdd);
    // One bit for each of the four channels: 8 + 4 + 2 + 1.
    state.colorMask = Literal(15.0f);
    state.color = black;
    state.diffuse = black;
    state.ambient = black;
    state.specular = black;
    state.emission = black;
    state.shininess = Literal(0.0f);
    state.colorMaterial = kColorMatDisabled;
    state.stencilRef = Literal(0.0f);
    state.stencilReadMask = Literal(255.0f);
    state.stencilWriteMask = Literal(255.0f);
    // The general, front and back sets all get the same defaults, so no face is left unset when a
    // text changes just one of them.
    state.stencilComp = state.stencilCompFront = state.stencilCompBack = Literal(kFuncAlways);
    state.stencilPass = state.stencilFail = state.stencilZFail = Literal(kStencilOpKeep);
    state.stencilPassFront = state.stencilFailFront = state.stencilZFailFront = Literal(kStencilOpKeep);
    state.stencilPassBack = state.stencilFailBack = state.stencilZFailBack = Literal(kStencilOpKeep);
    state.fogMode = kFogUnknown;
    // Fog values refer to properties instead of literals, so they are read when the state is used,
    // not fixed at parse time.
    state.fogColor = ParserVectorValue::WholeProperty(PropertyIndex("tamso_FogColor"));
    state.fogStart = ParserFloatValue::Property(PropertyIndex("tamso_FogStart"));
    state.fogEnd = ParserFloatValue::Property(PropertyIndex("tamso_FogEnd"));
    state.fogDensity = ParserFloatValue::Property(PropertyIndex("tamso_FogDensity"));
}

// The string allocator is declared before the tree, so it is constructed first and outlives the
// tree on destruction.
ShaderTextParse::ShaderTextParse(const char* text, size_t length, int renderer, ShaderErrors& errors)
    : m_Strings(kStringBlockSize, "ALLOC_TEMP_STRINGS"), m_Shader(TAMSO_NEW_OWNED(ParserShader, kMemShader)())
{
    ParserOwned<ParserShaderState> initialState = TAMSO_NEW_OWNED(ParserShaderState, kMemShader)();
    SetInitialParserShaderState(*initialState);
    ShaderParseContext& context = GetShaderParseContext();
    context.renderer = renderer;
    context.states.clear();
    context.states.push_back(std::move(initialState));
    // The context only borrows the error list, the tree and the allocator; the error list must
    // therefore outlive this object.
    context.errors = &errors;
    context.shaderName.clear();
    context.shaderName.reserve(kShaderNameReserve);
    context.shader = m_Shader.get();
    context.strings = &m_Strings;
    ClearParserPrograms();
    context.skipSubProgram = false;
    // Started last, once the context is complete. A failure is remembered here and makes Run
    // return 2 without parsing.
    m_Scanning = BeginShaderScan(text, length);
}

ShaderTextParse::~ShaderTextParse()
{
    // The scan ends and the borrowed pointers are cleared in the body, before the members they
    // point to are destroyed.
    EndShaderScan();
    ShaderParseContext& context = GetShaderParseContext();
    context.strings = nullptr;
    context.shader = nullptr;
    context.errors = nullptr;
    // A failed parse leaves the scopes it opened and the programs of an unclosed pass behind.
    context.states.clear();
    // Clearing alone keeps the capacity; this asks for the storage to be given back between
    // parses.
    context.states.shrink_to_fit();
    ClearParserPrograms();
    context.skipSubProgram = false;
}

int ShaderTextParse::Run()
{
    if (!m_Scanning)
        return 2;
    const int result = ParseShaderTokens();
    // Running out of memory in the scanner overrides whatever the parser returned, including
    // success.
    return ShaderScanRanOutOfMemory() ? 2 : result;
}

ParserOwned<ParserShader> ShaderTextParse::ReleaseShader()
{
    // Leaves m_Shader null, so GetShader must not be called afterwards.
    return std::move(m_Shader);
}

ParserOwned<ParserShader> ParseShaderText(const char* text, size_t length, int renderer, ShaderErrors& errors)
{
    // The length test comes first so that short texts are not read past their end. The casts
    // matter where char is signed, as 0xEF would otherwise compare as a negative number.
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    ShaderTextParse parse(text, length, renderer, errors);
    // The tree is moved out before parse is destroyed; after a failure it is destroyed along with
    // parse.
    return parse.Run() == 0 ? parse.ReleaseShader() : nullptr;
}
}
