/*
 * Builds a normal pass around its own copy of the given state, so later changes to the source do
 * not reach it.
 */
#include "Runtime/Shaders/Parser/ParserPass.h"

namespace ShaderScript
{
ParserPass::ParserPass(const ParserShaderState& passState) : ParserBasePass(kParserPassNormal), state(passState)
{
}
}
