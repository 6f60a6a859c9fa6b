#include "Runtime/Shaders/Parser/ShaderParseContext.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace ShaderScript
{
namespace
{
ShaderParseContext* s_Context = nullptr;
}

ShaderParseContext& GetShaderParseContext()
{
    // Kept until the process ends, like the other name tables of the shader layer.
    if (s_Context == nullptr)
        s_Context = TAMSO_NEW(ShaderParseContext, kMemShader)();
    return *s_Context;
}

ParserShaderState& GetCurrentParserState()
{
    return *GetShaderParseContext().states.back();
}

void PushParserState()
{
    ParserStateStack& states = GetShaderParseContext().states;
    states.push_back(TAMSO_NEW(ParserShaderState, kMemShader)(*states.back()));
}

void PopParserState()
{
    ParserStateStack& states = GetShaderParseContext().states;
    TAMSO_DELETE(states.back(), kMemShader);
    states.pop_back();
}

void ClearParserPrograms(bool deletePrograms)
{
    for (ParserProgram*& program : GetShaderParseContext().programs)
    {
        if (deletePrograms)
            TAMSO_DELETE(program, kMemShader);
        program = nullptr;
    }
}
}
