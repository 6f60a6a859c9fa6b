/*
 * Gives a fresh render state its starting values and compares channel binding tables. Float and
 * vector values begin as literal zeros that refer to no property, and all channels begin unbound.
 * Nested scopes copy the state around them, so these defaults show through wherever no outer scope
 * set a value.
 */
#include "Runtime/Shaders/Parser/ParserShaderState.h"

#include <algorithm>

namespace ShaderScript
{
ParserChannelBindings::ParserChannelBindings() : targetMask(0), sourceMask(0)
{
    // Source 0 is a real channel, so an unbound target needs -1.
    std::fill(std::begin(source), std::end(source), -1);
}

bool ParserChannelBindings::operator==(const ParserChannelBindings& other) const
{
    return targetMask == other.targetMask && sourceMask == other.sourceMask &&
           std::equal(std::begin(source), std::end(source), std::begin(other.source));
}

namespace
{
const ParserFloatValue kZero = ParserFloatValue::Literal(0.0f);
const ParserVectorValue kZeroParserVector = ParserVectorValue::Literal(0.0f, 0.0f, 0.0f, 0.0f);
}

// ParserFloatValue and ParserVectorValue have no default initialisers: a new member of these types
// left out of this list would hold an indeterminate value.
ParserShaderState::ParserShaderState()
    : zTest(kZero), zWrite(kZero), alphaTestFunc(kZero), alphaTestRef(kZero), shininess(kZero), cull(kZero),
      offsetFactor(kZero), offsetUnits(kZero), lighting(false), alphaToMask(kZero), srcBlend(kZero), dstBlend(kZero),
      srcBlendAlpha(kZero), dstBlendAlpha(kZero), blendOp(kZero), blendOpAlpha(kZero), colorMask(kZero),
      color(kZeroParserVector), diffuse(kZeroParserVector), ambient(kZeroParserVector), specular(kZeroParserVector), emission(kZeroParserVector),
      separateSpecular(false), stencilPass(kZero), stencilFail(kZero), stencilZFail(kZero), stencilComp(kZero),
      stencilPassFront(kZero), stencilFailFront(kZero), stencilZFailFront(kZero), stencilCompFront(kZero),
      stencilPassBack(kZero), stencilFailBack(kZero), stencilZFailBack(kZero), stencilCompBack(kZero),
      stencilReadMask(kZero), stencilWriteMask(kZero), stencilRef(kZero), fogStart(kZero), fogEnd(kZero),
      fogDensity(kZero), fogColor(kZeroParserVector), fogMode(kFogDisabled), colorMaterial(0), lod(0)
{
}
}
