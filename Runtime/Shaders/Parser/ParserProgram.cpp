/*
 * Reserves room for a variant's vector, matrix and texture parameters, so the first few are added
 * without reallocation.
 */
#include "Runtime/Shaders/Parser/ParserProgram.h"

namespace ShaderScript
{
ParserSubProgram::ParserSubProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}
}
