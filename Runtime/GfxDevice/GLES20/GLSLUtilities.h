#pragma once

#include <cstddef>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Utilities/EngineString.h"

class GpuProgramParameters;
class PropertyNameSet;
struct VertexChannelBindings;

// Kinds of GL object whose info log PrintGlslErrors reads.
enum GlslObjectKind
{
    kGlslVertexShader = 0,
    kGlslFragmentShader = 1,
    kGlslProgram = 2
};

// The section between "#ifdef <tag>" and its matching "#endif" (nested #if blocks stay inside);
// rest receives the text without that section and without the character after the "#endif".
// A missing tag or an unmatched block gives an empty section and the text unchanged.
void ExtractShaderSection(const char* tag, const EngineString& text, EngineString& section, EngineString& rest);

// Sets the source, compiles and reads the status; a failure prints the log with the text.
bool CompileGlslShader(GLuint shader, GlslObjectKind kind, const char* text);
// Compiles the text with the device's default float precision inserted after its leading
// preprocessor lines.
bool CompileGlslFragmentShader(GLuint shader, const EngineString& text);
// Logs the object's info log (nothing when it is empty); with a text, the text first.
void PrintGlslErrors(GLuint object, int kind, const char* text);

// Binds every fixed attribute the text names to its location, and its mesh channel to its
// program input; a tangent named twice takes the first free input among 7..11. Stops with an
// error at the first attribute beyond the device's attribute count.
void BindVertexAttributesFromSource(GLuint program, const char* vertexText, VertexChannelBindings& channels);
// Binds every active attribute of the plain program to its location in the new one.
void CopyVertexAttributeLocations(GLuint program, GLuint plainProgram);
// Binds every fixed attribute whose location the device has, used or not.
void BindAllFixedVertexAttributes(GLuint program);

// One entry of a linked program's active uniforms or attributes.
struct GlslActiveVariable
{
    enum
    {
        kUniformNameSize = 1024,
        kAttributeNameSize = 256
    };
    char name[kUniformNameSize];
    GLint size;
    GLenum type;
};
int GetGlslActiveUniformCount(GLuint program);
void ReadGlslActiveUniform(GLuint program, int index, GlslActiveVariable& variable);
// Registers a vector or matrix uniform by its GL type; other types add nothing.
void AddGlslValueParameter(GpuProgramParameters& parameters, GLenum type, int location, const char* name,
                           PropertyNameSet* usedNames);

// Registers the active uniforms of a linked program: vectors, matrices (arrays element by
// element) and samplers, which get texture units in GL's order.
void FillGlslUniformParameters(GLuint program, GpuProgramParameters& parameters, PropertyNameSet* usedNames);

// Whether two more varyings fit beside those the vertex text declares.
bool CheckGlslVaryingRoom(const char* vertexText);
// True when the uniform is an array: size above 1, or a name of 4 or more characters ending in
// "[0]" (endsWithIndex tells which).
bool IsGlslArrayUniform(const char* name, size_t nameLength, int arraySize, bool& endsWithIndex);

// Links the program and reads its link status.
bool LinkGlslProgram(GLuint program);
