/*
 * Creates the shared parse context on first use and manages its scope stack and program slots.
 * Reading, pushing or popping a state needs one on the stack already, as nothing here checks for
 * an empty stack.
 */
#include "Runtime/Shaders/Parser/ShaderParseContext.h"

namespace ShaderScript
{
namespace
{
constinit ParserOwned<ShaderParseContext> s_ParseContext;
}

ShaderParseContext& GetShaderParseContext()
{
    // Kept until the process ends, like the other name tables of the shader layer.
    if (s_ParseContext == nullptr)
        s_ParseContext = TAMSO_NEW_OWNED(ShaderParseContext, kMemShader)();
    return *s_ParseContext;
}

ParserShaderState& GetCurrentParserState()
{
    return *GetShaderParseContext().states.back();
}

void PushParserState()
{
    ParserStateStack& states = GetShaderParseContext().states;
    states.push_back(TAMSO_NEW_OWNED(ParserShaderState, kMemShader)(*states.back()));
}

void PopParserState()
{
    GetShaderParseContext().states.pop_back();
}

void ClearParserPrograms()
{
    // Slots are emptied in place, so a program kind still indexes its own slot.
    for (ParserOwned<ParserProgram>& program : GetShaderParseContext().programs)
        program.reset();
}
}
