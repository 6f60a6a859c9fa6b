#include "Runtime/Shaders/Parser/ParserProgram.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace ShaderScript
{
ParserSubProgram::ParserSubProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

ParserProgram::~ParserProgram()
{
    for (ParserSubProgram* subProgram : subPrograms)
        TAMSO_DELETE(subProgram, kMemShader);
}
}
