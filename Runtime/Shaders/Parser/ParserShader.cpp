/*
 * Destroying a shader destroys its subshaders, and each of those destroys its passes, so the tree
 * goes from its root down.
 */
#include "Runtime/Shaders/Parser/ParserShader.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace ShaderScript
{
ParserSubShader::~ParserSubShader()
{
    for (ParserBasePass* pass : passes)
        TAMSO_DELETE(pass, kMemShader);
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        TAMSO_DELETE(subShader, kMemShader);
}
}
