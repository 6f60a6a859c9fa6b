/*
 * Patches GLSL source as plain text, by searching and inserting, without parsing it. The edits run
 * in a fixed order: declarations go in after the leading preprocessor lines, the fog factor after
 * the first statement that names gl_Position, and the fragment's output is then redirected to a
 * local colour that is blended with fog. The helpers share no state and pass character offsets, so
 * an offset holds only until text is changed in front of it.
 */
#include "Runtime/Shaders/GlslFogPatch.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace ShaderScript
{
namespace
{
// The two texts of one program, kept as a pair because a varying has to agree in name and type on
// both sides, or the program does not link.
struct Declarations
{
    const char* vertex;
    const char* fragment;
};

// By form (per fragment, premultiplied) and by version (below 150, 150 and above).
const Declarations kDeclarations[2][2] = {
    {{"uniform highp vec4 _tamso_FogParams;\nvarying lowp float _tamso_FogVar;\n",
      "uniform lowp vec4 _tamso_FogColor;\nvarying lowp float _tamso_FogVar;\n"},
     {"uniform highp vec4 _tamso_FogParams;\nout lowp float _tamso_FogVar;\n",
      "uniform lowp vec4 _tamso_FogColor;\nin lowp float _tamso_FogVar;\n"}},
    {{"uniform highp vec4 _tamso_FogParams;\nuniform lowp vec4 _tamso_FogColor;\nvarying lowp vec4 "
      "_tamso_FogColorPreMul;\nvarying lowp vec4 _tamso_FogVar;\n",
      "varying lowp vec4 _tamso_FogColorPreMul;\nvarying lowp vec4 _tamso_FogVar;\n"},
     {"uniform highp vec4 _tamso_FogParams;\nuniform lowp vec4 _tamso_FogColor;\nout lowp vec4 "
      "_tamso_FogColorPreMul;\nout lowp vec4 _tamso_FogVar;\n",
      "in lowp vec4 _tamso_FogColorPreMul;\nin lowp vec4 _tamso_FogVar;\n"}}};

// By mode (1 to 3) and form (per fragment, premultiplied).
const char* const kFogComputation[3][2] = {
    {"  _tamso_FogVar = clamp (_tamso_FogParams.z * gl_Position.z + _tamso_FogParams.w, 0.0, 1.0);\n",
     "  _tamso_FogVar = vec4(clamp (_tamso_FogParams.z * gl_Position.z + _tamso_FogParams.w, 0.0, 1.0)); "
     "_tamso_FogVar.a = 1.0;\n  _tamso_FogColorPreMul = _tamso_FogColor * (vec4(1.0)-_tamso_FogVar);\n"},
    {"  float _patchFog = _tamso_FogParams.y * gl_Position.z;\n  _tamso_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _tamso_FogParams.y * gl_Position.z;\n  _tamso_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, "
     "1.0)); _tamso_FogVar.a = 1.0;\n  _tamso_FogColorPreMul = _tamso_FogColor * (vec4(1.0)-_tamso_FogVar);\n"},
    {"  float _patchFog = _tamso_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _tamso_FogVar = "
     "clamp (exp2(-_patchFog), 0.0, 1.0);\n",
     "  float _patchFog = _tamso_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _tamso_FogVar = "
     "vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _tamso_FogVar.a = 1.0;\n  _tamso_FogColorPreMul = _tamso_FogColor * "
     "(vec4(1.0)-_tamso_FogVar);\n"}};

// In order of preference.
const char* const kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};

// A version of 100 or 120 thus selects varying, while 150, 300 and 330 select in and out.
const int kFirstInOutVersion = 150;

bool IsGlslSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}
}

// The result is where a declaration may stand, since GLSL wants #version ahead of it. For
// "#version 150", a line break and "void" it is 13. A comment counts as code and ends the
// skipping.
size_t SkipPreprocessorLines(const EngineString& text, size_t start)
{
    size_t at = start;
    while (at < text.size())
    {
        if (IsGlslSpace(text[at]))
        {
            ++at;
            continue;
        }
        if (text[at] != '#')
            return at;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
    }
    return text.size();
}

int GetGLSLVersion(const EngineString& text, size_t start)
{
    size_t at = start;
    while (at < text.size() && IsGlslSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '#')
        return 0;
    ++at;
    while (at < text.size() && IsGlslSpace(text[at]))
        ++at;
    // Another first directive, such as #extension, gives 0; later lines are not looked at.
    if (text.compare(at, 7, "version") != 0)
        return 0;
    at += 7;
    while (at < text.size() && IsGlslSpace(text[at]))
        ++at;
    // atoi stops at the first character that is not a digit, so "300 es" gives 300.
    return std::atoi(text.c_str() + at);
}

// position is input and result, and it moves even when the answer is false. From 0 in "a;", two
// line breaks and "b" it becomes 4.
bool SkipPastStatement(const EngineString& text, size_t& position)
{
    const size_t semicolon = text.find(';', position);
    if (semicolon == EngineString::npos)
    {
        position = text.size();
        return false;
    }
    position = semicolon + 1;
    while (position < text.size() && (text[position] == '\n' || text[position] == '\r'))
        ++position;
    return position < text.size();
}

void ReplaceAll(EngineString& text, const char* needle, const char* replacement, size_t start)
{
    const size_t needleLength = std::strlen(needle);
    if (needleLength == 0)
        return;
    const size_t replacementLength = std::strlen(replacement);
    // Going on behind the replacement keeps the loop finite when the replacement contains the
    // needle: "a" to "aa" turns "aa" into "aaaa".
    for (size_t at = text.find(needle, start); at != EngineString::npos; at = text.find(needle, at + replacementLength))
        text.replace(at, needleLength, replacement);
}

bool PatchShaderForFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool premultiplied)
{
    // Checked before the first edit, so a wrong mode leaves both texts as they were.
    if (fogMode < kFogLinear || fogMode > kFogExp2)
        return false;
    const int form = premultiplied ? 1 : 0;
    const size_t vertexStart = SkipPreprocessorLines(vertex, 0);
    const size_t fragmentStart = SkipPreprocessorLines(fragment, 0);
    const int version = GetGLSLVersion(premultiplied ? vertex : fragment, 0);
    const Declarations& declarations = kDeclarations[form][version >= kFirstInOutVersion ? 1 : 0];
    vertex.insert(vertexStart, declarations.vertex);
    fragment.insert(fragmentStart, declarations.fragment);

    size_t position = vertex.find("gl_Position");
    if (position == EngineString::npos || !SkipPastStatement(vertex, position))
        return false;
    // The factor is 1 without fog and 0 in full fog. At a depth of 100, linear with z = -0.01 and
    // w = 1.5 gives 0.5, and exponential with y = 0.01 gives exp2(-1) = 0.5. Squared with x = 0.01
    // gives 0.5 there too, but 0.0625 at 200.
    vertex.insert(position, kFogComputation[fogMode - 1][form]);

    const char* output = nullptr;
    for (const char* candidate : kFragmentOutputs)
    {
        if (fragment.find(candidate) != EngineString::npos)
        {
            output = candidate;
            break;
        }
    }
    if (output == nullptr)
        return false;

    const size_t main = fragment.find("main");
    const size_t open = main != EngineString::npos ? fragment.find('{', main) : EngineString::npos;
    if (open == EngineString::npos)
        return false;
    fragment.insert(open + 1, "\nlowp vec4 _patchFragColor;\n");
    ReplaceAll(fragment, output, "_patchFragColor", 0);

    // The closing brace of main: a text without one after the opening brace is not patched.
    const size_t close = fragment.rfind('}');
    if (close == EngineString::npos || close <= open + 1)
        return false;
    // Both forms blend alike: a factor of 0.25 keeps a quarter of the shader's colour and adds
    // three quarters of the fog's. Alpha is kept, as one form mixes rgb alone and the other has a
    // factor alpha of 1 and a fog alpha of 0.
    const EngineString ending =
        premultiplied ? EngineString("\n  ") + output + " = _patchFragColor * _tamso_FogVar + _tamso_FogColorPreMul;\n"
                      : EngineString("\n  _patchFragColor.rgb = mix (_tamso_FogColor.rgb, _patchFragColor.rgb, "
                                     "_tamso_FogVar); ") + output + " = _patchFragColor;\n";
    fragment.insert(close - 1, ending);
    return true;
}
}
