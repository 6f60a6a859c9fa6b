#pragma once

#include <cstddef>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Shaders/Parser/ParserShader.h"

class ShaderErrors;

namespace ShaderScript
{
// The state every parse starts from: depth test LEqual and write on, back faces culled, blending
// One Zero, all colour channels written, stencil Always / Keep with full masks, fog from the
// global fog properties.
void SetInitialParserShaderState(ParserShaderState& state);

// One parse of a shader text. Construction sets the parse context up (renderer, the initial
// state as the only scope, the error list, an empty tree, a 32 KiB "ALLOC_TEMP_STRINGS" stack
// allocator for the token strings) and starts the scanner; Run parses; destruction takes the
// context down again and destroys the tree unless it was released. One parse at a time, on the
// thread that parses shaders.
class ShaderTextParse
{
public:
    ShaderTextParse(const char* text, size_t length, int renderer, ShaderErrors& errors);
    ~ShaderTextParse();
    ShaderTextParse(const ShaderTextParse&) = delete;
    ShaderTextParse& operator=(const ShaderTextParse&) = delete;

    // 0 when the text was one complete shader, 1 after a syntax error, 2 when memory ran out (the
    // parser stack's limit, or the scanner's memory).
    int Run();

    ParserShader& GetShader() { return *m_Shader; }
    // Hands the tree to the caller.
    ParserOwned<ParserShader> ReleaseShader();
    const StackAllocator& GetStringAllocator() const { return m_Strings; }

private:
    StackAllocator m_Strings;
    ParserOwned<ParserShader> m_Shader;
    bool m_Scanning;
};

// Parses the text (a leading UTF-8 byte order mark is skipped) into a tree, or null when the
// parse failed; the messages go to the error list.
ParserOwned<ParserShader> ParseShaderText(const char* text, size_t length, int renderer, ShaderErrors& errors);
}
