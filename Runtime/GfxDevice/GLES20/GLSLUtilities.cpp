/*
 * Takes GLSL text through to a linked program whose uniforms the engine can set. Text is split
 * into sections and compiled, attribute names are tied to fixed locations, the program is linked,
 * and its active uniforms are then read back and registered as parameters. The order matters: GL
 * applies attribute bindings only at the next link, so the binding functions must run before
 * LinkGlslProgram, and FillGlslUniformParameters needs a program that has already linked.
 */
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"

#include <cstring>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlslBuiltinUniforms.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct FixedAttribute
{
    const char* name;
    int location;         // -1: never bound
    const char* channel;  // mesh channel name, empty when none
    int input;            // program input slot
};

// Locations are packed while input slots are not: the first three rows have input = location + 1,
// and the texture coordinates have input = location + 2, because slot 4 takes no location.
// _glesMultiTexCoord0, for example, is location 3 and input 5.
const FixedAttribute kFixedAttributes[] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", -1, "", 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};

const char kTangentAttribute[] = "_glesTANGENT";
const int kFirstTangentInput = 7;
const int kLastTangentInput = 11;
const int kTangentLocationOffset = 2;  // input s binds location s - 2

const int kInfoLogSize = 4096;
const int kMaxUniformArraySize = 99;

// The unsigned casts reject -1 together with locations that are too high, since -1 becomes the
// largest unsigned value.
bool LocationFits(int location)
{
    return static_cast<unsigned>(location) < static_cast<unsigned>(GetGraphicsCaps().maxVertexAttribs);
}

// Counts matches that don't overlap, anywhere in the text, comments included. The word must not be
// empty, or the search would never advance.
int CountOccurrences(const char* text, const char* word)
{
    int count = 0;
    const size_t length = std::strlen(word);
    for (const char* at = std::strstr(text, word); at != nullptr; at = std::strstr(at + length, word))
        ++count;
    return count;
}

// End of the leading white space and preprocessor lines.
size_t PreprocessorHeadLength(const EngineString& text)
{
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        {
            ++at;
            continue;
        }
        if (c != '#')
            break;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
    }
    return at;
}

void ReadActiveVariable(GLuint program, bool attribute, int index, GlslActiveVariable& variable)
{
    const GLES2Api& gl = GetGLES2Api();
    // Cleared first because a failing GL query writes nothing; the caller then sees an empty name
    // and size 0 rather than stack contents.
    variable.name[0] = '\0';
    variable.size = 0;
    variable.type = 0;
    GLsizei length = 0;
    if (attribute)
        gl.GetActiveAttrib(program, static_cast<GLuint>(index), GlslActiveVariable::kAttributeNameSize, &length,
                           &variable.size, &variable.type, variable.name);
    else
        gl.GetActiveUniform(program, static_cast<GLuint>(index), GlslActiveVariable::kUniformNameSize, &length,
                            &variable.size, &variable.type, variable.name);
}

int ActiveCount(GLuint program, GLenum list)
{
    GLint count = 0;
    GetGLES2Api().GetProgramiv(program, list, &count);
    return count;
}
}

int GetGlslActiveUniformCount(GLuint program)
{
    return ActiveCount(program, GL_ACTIVE_UNIFORMS);
}

void ReadGlslActiveUniform(GLuint program, int index, GlslActiveVariable& variable)
{
    ReadActiveVariable(program, false, index, variable);
}

void AddGlslValueParameter(GpuProgramParameters& parameters, GLenum type, int location, const char* name,
                           PropertyNameSet* usedNames)
{
    switch (type)
    {
    case GL_INT: parameters.AddVectorParam(location, kShaderParamInt, 1, name, usedNames); break;
    case GL_FLOAT: parameters.AddVectorParam(location, kShaderParamFloat, 1, name, usedNames); break;
    case GL_FLOAT_VEC2: parameters.AddVectorParam(location, kShaderParamFloat, 2, name, usedNames); break;
    case GL_FLOAT_VEC3: parameters.AddVectorParam(location, kShaderParamFloat, 3, name, usedNames); break;
    case GL_FLOAT_VEC4: parameters.AddVectorParam(location, kShaderParamFloat, 4, name, usedNames); break;
    case GL_INT_VEC2: parameters.AddVectorParam(location, kShaderParamInt, 2, name, usedNames); break;
    case GL_INT_VEC3: parameters.AddVectorParam(location, kShaderParamInt, 3, name, usedNames); break;
    case GL_INT_VEC4: parameters.AddVectorParam(location, kShaderParamInt, 4, name, usedNames); break;
    case GL_BOOL: parameters.AddVectorParam(location, kShaderParamBool, 1, name, usedNames); break;
    case GL_BOOL_VEC2: parameters.AddVectorParam(location, kShaderParamBool, 2, name, usedNames); break;
    case GL_BOOL_VEC3: parameters.AddVectorParam(location, kShaderParamBool, 3, name, usedNames); break;
    case GL_BOOL_VEC4: parameters.AddVectorParam(location, kShaderParamBool, 4, name, usedNames); break;
    case GL_FLOAT_MAT3: parameters.AddMatrixParam(location, name, 3, 3, usedNames); break;
    case GL_FLOAT_MAT4: parameters.AddMatrixParam(location, name, 4, 4, usedNames); break;
    default: break;
    }
}

namespace
{
// kTexDimNone doubles as the answer "not a sampler", which FillGlslUniformParameters uses to
// choose between a texture and a value parameter.
int SamplerDimension(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW_EXT: return kTexDim2D;
    case GL_SAMPLER_CUBE: return kTexDimCUBE;
    default: return kTexDimNone;
    }
}
}

// With tag V, "#ifdef V\na\n#endif\nb" gives the section "\na\n" and the rest "b". The section
// starts right behind the tag, so it keeps that line's break. The section must not be the same
// string as the text, because it is cleared before the text is read.
void ExtractShaderSection(const char* tag, const EngineString& text, EngineString& section, EngineString& rest)
{
    section.clear();
    rest = text;
    const EngineString opening = EngineString("#ifdef ") + tag;
    const size_t start = text.find(opening);
    if (start == EngineString::npos)
        return;
    const size_t sectionStart = start + opening.size();
    size_t at = sectionStart;
    int depth = 1;
    while (depth > 0)
    {
        const size_t endif = text.find("#endif", at);
        if (endif == EngineString::npos)
            return;
        // "#if" also matches "#ifdef" and "#ifndef" but not "#endif". Whichever of the two comes
        // first decides the step: an opening raises the depth, so the next "#endif" closes the
        // nested block and not the section.
        const size_t nestedIf = text.find("#if", at);
        if (nestedIf != EngineString::npos && nestedIf < endif)
        {
            ++depth;
            at = nestedIf + 1;
            continue;
        }
        --depth;
        at = endif + 1;
        if (depth == 0)
        {
            section = text.substr(sectionStart, endif - sectionStart);
            // The extra 1 skips the line break after "#endif". The minimum keeps the index inside
            // the text when "#endif" is its very end.
            const size_t after = std::min(text.size(), endif + std::strlen("#endif") + 1);
            rest = text.substr(0, start) + text.substr(after);
        }
    }
}

bool CompileGlslShader(GLuint shader, GlslObjectKind kind, const char* text)
{
    const GLES2Api& gl = GetGLES2Api();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != 0)
        return true;
    PrintGlslErrors(shader, kind, text);
    return false;
}

// GLSL ES gives fragment shaders no default float precision, so one must be declared before floats
// are used, yet #version and #extension lines have to stay ahead of it. "#version 100\nvoid
// main()" becomes "#version 100\nprecision mediump float;\nvoid main()". The widened text is also
// what a failure prints, so line numbers in the GL log match it.
bool CompileGlslFragmentShader(GLuint shader, const EngineString& text)
{
    const size_t headLength = PreprocessorHeadLength(text);
    EngineString source = text.substr(0, headLength);
    // A last directive without a line break must not swallow the precision line.
    if (!source.empty() && source.back() != '\n' && source.back() != '\r')
        source += '\n';
    source += GetGraphicsCaps().isAdrenoGPU ? "precision highp float;\n" : "precision mediump float;\n";
    source.append(text, headLength, EngineString::npos);
    return CompileGlslShader(shader, kGlslFragmentShader, source.c_str());
}

void PrintGlslErrors(GLuint object, int kind, const char* text)
{
    const GLES2Api& gl = GetGLES2Api();
    char log[kInfoLogSize];
    log[0] = '\0';
    GLsizei length = 0;
    if (kind == kGlslProgram)
        gl.GetProgramInfoLog(object, kInfoLogSize, &length, log);
    else if (kind == kGlslVertexShader || kind == kGlslFragmentShader)
        gl.GetShaderInfoLog(object, kInfoLogSize, &length, log);
    else
    {
        ErrorString("Unknown error type");
        return;
    }
    // Keeps the terminator inside the buffer whatever length was reported: a negative length
    // writes at 0, and 5000 writes at 4095.
    log[std::min(std::max(length, 0), kInfoLogSize - 1)] = '\0';
    if (log[0] == '\0')
        return;
    if (text != nullptr)
    {
        ErrorString(FormatString("-------- failed compiling %s:\n",
                                 kind == kGlslVertexShader ? "vertex program" : "fragment shader").c_str());
        PrintConsoleLines(text);
    }
    ErrorString(FormatString("-------- GLSL error: %s\n\n", log).c_str());
}

// Names are found by plain text search, so a mention in a comment counts as use. Slots already
// taken in channels on entry stay taken for the tangent search, which has to follow the loop
// because the loop fills the slots it tests.
void BindVertexAttributesFromSource(GLuint program, const char* vertexText, VertexChannelBindings& channels)
{
    const GLES2Api& gl = GetGLES2Api();
    for (const FixedAttribute& attribute : kFixedAttributes)
    {
        if (std::strstr(vertexText, attribute.name) == nullptr)
            continue;
        if (!LocationFits(attribute.location))
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return;
        }
        gl.BindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
        const int channel = GetShaderChannelFromName(attribute.channel);
        if (channel != kShaderChannelNone)
            channels.Bind(channel, attribute.input);
    }
    // One mention is only a declaration; the second shows that the tangent is used.
    if (CountOccurrences(vertexText, "TANGENT") < 2)
        return;
    for (int input = kFirstTangentInput; input <= kLastTangentInput; ++input)
    {
        // 255 marks an input without a source. The tangent borrows the location of an unused
        // texture coordinate: if input 7 is free it binds location 5, which otherwise belongs to
        // _glesMultiTexCoord2.
        if (channels.sourceOfTarget[input] != 255)
            continue;
        channels.Bind(kShaderChannelTangent, input);
        gl.BindAttribLocation(program, static_cast<GLuint>(input - kTangentLocationOffset), kTangentAttribute);
        return;
    }
}

// The plain program must be linked already, since only a link produces active attributes. Once the
// new program is linked as well, shared names have equal locations and the same vertex setup fits
// both.
void CopyVertexAttributeLocations(GLuint program, GLuint plainProgram)
{
    const GLES2Api& gl = GetGLES2Api();
    const int count = ActiveCount(plainProgram, GL_ACTIVE_ATTRIBUTES);
    for (int i = 0; i < count; ++i)
    {
        GlslActiveVariable attribute;
        ReadActiveVariable(plainProgram, true, i, attribute);
        const GLint location = gl.GetAttribLocation(plainProgram, attribute.name);
        if (location != -1)
            gl.BindAttribLocation(program, static_cast<GLuint>(location), attribute.name);
    }
}

// GL accepts bindings for names a shader doesn't declare, so no source text is needed. Rows that
// don't fit are skipped without an error, and the tangent is not among them.
void BindAllFixedVertexAttributes(GLuint program)
{
    const GLES2Api& gl = GetGLES2Api();
    for (const FixedAttribute& attribute : kFixedAttributes)
    {
        if (LocationFits(attribute.location))
            gl.BindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
    }
}

void FillGlslUniformParameters(GLuint program, GpuProgramParameters& parameters, PropertyNameSet* usedNames)
{
    const GLES2Api& gl = GetGLES2Api();
    // glUniform1i writes to the program in use, so this one must be current before sampler units
    // are assigned below.
    GetRealGLES20Device().UseGLProgramCached(program);
    const int count = GetGlslActiveUniformCount(program);
    for (int i = 0; i < count; ++i)
    {
        GlslActiveVariable uniform;
        ReadGlslActiveUniform(program, i, uniform);
        const char* name = uniform.name;
        const GLenum type = uniform.type;
        GLint arraySize = uniform.size;
        if (std::strcmp(name, "_tamso_FogParams") == 0 || std::strcmp(name, "_tamso_FogColor") == 0 ||
            BeginsWith(name, "gl_"))
            continue;
        const char* builtinName = MapGlslBuiltinName(name);
        const char* registrationName = builtinName != nullptr ? builtinName : name;
        // GL knows the uniform only by its own name, so the lookup uses that one even when the
        // parameter is registered under a built-in name.
        const GLint location = gl.GetUniformLocation(program, name);

        const int dimension = SamplerDimension(type);
        if (dimension != kTexDimNone)
        {
            // The next unit is the number of textures already registered, so units run on from
            // whatever parameters held on entry.
            const int unit = static_cast<int>(parameters.GetTextureParams().size());
            gl.Uniform1i(location, unit);
            parameters.AddTextureParam(unit, -1, registrationName, dimension, usedNames);
            continue;
        }

        bool endsWithIndex = false;
        if (!IsGlslArrayUniform(name, std::strlen(name), arraySize, endsWithIndex))
        {
            AddGlslValueParameter(parameters, type, location, registrationName, usedNames);
            continue;
        }
        // Larger arrays are cut and not dropped: a size of 120 still registers elements 0 to 98.
        if (arraySize > kMaxUniformArraySize)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            arraySize = kMaxUniformArraySize;
        }
        EngineString baseName(name);
        // Drops the "[0]" that GL reports. "_Lights[0]" with size 4 becomes "_Lights"; the loop
        // then looks up "_Lights[0]" to "_Lights[3]" and registers them as "_Lights0" to
        // "_Lights3".
        if (endsWithIndex)
            baseName.resize(baseName.size() - 3);
        for (int element = 0; element < arraySize; ++element)
        {
            const EngineString elementName = FormatString("%s[%d]", baseName.c_str(), element);
            const EngineString parameterName = FormatString("%s%d", baseName.c_str(), element);
            AddGlslValueParameter(parameters, type, gl.GetUniformLocation(program, elementName.c_str()),
                              parameterName.c_str(), usedNames);
        }
    }
}

// With room for 8 varying vectors, 6 declarations pass (6 + 2 = 8) and 7 fail.
bool CheckGlslVaryingRoom(const char* vertexText)
{
    return CountOccurrences(vertexText, "varying ") + 2 <= GetGraphicsCaps().maxVaryingVectors;
}

// The suffix test catches arrays of one element, which the size alone can't tell from a plain
// uniform. nameLength must be the full length of name, as the comparison runs to its terminator.
bool IsGlslArrayUniform(const char* name, size_t nameLength, int arraySize, bool& endsWithIndex)
{
    endsWithIndex = nameLength >= 4 && std::strcmp(name + nameLength - 3, "[0]") == 0;
    return arraySize > 1 || endsWithIndex;
}

// Prints nothing on failure; the caller can still fetch the reason through PrintGlslErrors with
// kGlslProgram.
bool LinkGlslProgram(GLuint program)
{
    const GLES2Api& gl = GetGLES2Api();
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}
