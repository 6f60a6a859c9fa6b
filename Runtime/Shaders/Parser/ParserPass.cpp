#include "Runtime/Shaders/Parser/ParserPass.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace ShaderScript
{
ParserPass::ParserPass(const ParserShaderState& passState) : ParserBasePass(kParserPassNormal), state(passState)
{
}

ParserPass::~ParserPass()
{
    for (ParserProgram* program : programs)
        TAMSO_DELETE(program, kMemShader);
}
}
