/*
 * Copies a parsed render state into a runtime pass state, where a value is either a literal or the
 * index of a property to read, and notes which properties are read. Two records are kept side by
 * side: the usage of the pass with its byte total, and the subshader's list of distinct
 * properties. ConvertParsedState fills in all values first, records from the converted values
 * next, and creates the state blocks at the end, so that order must be kept.
 */
#include "Runtime/Shaders/Parser/ConvertParsedState.h"

#include <algorithm>

#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace ShaderScript
{
namespace
{
const int kFloatBytes = 4;
const int kVectorBytes = 16;

// All four parameters have the same type, so arguments in the wrong order would still compile;
// callers pass comparison, pass, fail, depth fail.
StencilFaceValues ToStencilFace(const ParserFloatValue& comp, const ParserFloatValue& pass, const ParserFloatValue& fail,
                                const ParserFloatValue& zFail)
{
    StencilFaceValues face;
    face.comp = ToFloatValue(comp);
    face.pass = ToFloatValue(pass);
    face.fail = ToFloatValue(fail);
    face.zFail = ToFloatValue(zFail);
    return face;
}
}

void RecordPropertyUse(dynamic_array<int>& subShaderProperties, PropertyUsage& usage, int nameID, int size)
{
    // The cast makes a negative index compare as a very large number, so the one comparison covers
    // both ends of the range.
    if (nameID == -1 || static_cast<uint32_t>(nameID) >= kShaderPropertyVectorTag)
        return;
    // The size is added only on first insertion: a property read as a whole vector by both color
    // and diffuse adds 16 bytes, not 32. The size seen first stands, even if a later read has
    // another size.
    if (usage.Insert(nameID))
        usage.totalSize += size;
    // Searched separately from the usage, because a property that is new to this pass may already
    // have been listed by another pass of the subshader.
    if (std::find(subShaderProperties.begin(), subShaderProperties.end(), nameID) == subShaderProperties.end())
        subShaderProperties.push_back(nameID);
}

void RecordVectorPropertyUse(dynamic_array<int>& subShaderProperties, PropertyUsage& usage, const VectorValue& value)
{
    // A whole-vector property replaces the components, so they are not examined.
    if (value.property != -1)
    {
        RecordPropertyUse(subShaderProperties, usage, value.property, kVectorBytes);
        return;
    }
    // Literal components carry -1 and are ignored by the callee, so a vector with one property and
    // three literals adds 4 bytes.
    for (const FloatValue& component : value.components)
        RecordPropertyUse(subShaderProperties, usage, component.property, kFloatBytes);
}

FloatValue ToFloatValue(const ParserFloatValue& value)
{
    return value.property == -1 ? FloatValue::Literal(value.value) : FloatValue::Property(value.property);
}

VectorValue ToVectorValue(const ParserVectorValue& value)
{
    // Starting from zeros gives the components defined values even when only the property is
    // filled in.
    VectorValue result = VectorValue::Literal(0.0f, 0.0f, 0.0f, 0.0f);
    if (value.property != -1)
    {
        result.property = value.property;
        return result;
    }
    for (int i = 0; i < 4; ++i)
        result.components[i] = ToFloatValue(value.components[i]);
    return result;
}

void ConvertParsedState(const ParserShaderState& parsed, PassState& state, dynamic_array<int>& subShaderProperties,
                        PropertyUsage& usage)
{
    state.alphaTestRef = ToFloatValue(parsed.alphaTestRef);
    state.shininess = ToFloatValue(parsed.shininess);
    state.color = ToVectorValue(parsed.color);
    state.diffuse = ToVectorValue(parsed.diffuse);
    state.ambient = ToVectorValue(parsed.ambient);
    state.specular = ToVectorValue(parsed.specular);
    state.emission = ToVectorValue(parsed.emission);
    state.stencilRef = ToFloatValue(parsed.stencilRef);
    state.lighting = parsed.lighting;
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = ToFloatValue(parsed.fogStart);
    state.fogEnd = ToFloatValue(parsed.fogEnd);
    state.fogDensity = ToFloatValue(parsed.fogDensity);
    state.fogColor = ToVectorValue(parsed.fogColor);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;

    state.srcBlend = ToFloatValue(parsed.srcBlend);
    state.dstBlend = ToFloatValue(parsed.dstBlend);
    state.srcBlendAlpha = ToFloatValue(parsed.srcBlendAlpha);
    state.dstBlendAlpha = ToFloatValue(parsed.dstBlendAlpha);
    state.blendOp = ToFloatValue(parsed.blendOp);
    state.blendOpAlpha = ToFloatValue(parsed.blendOpAlpha);
    state.colorMask = ToFloatValue(parsed.colorMask);
    state.alphaTestFunc = ToFloatValue(parsed.alphaTestFunc);
    state.alphaToMask = ToFloatValue(parsed.alphaToMask);
    state.zWrite = ToFloatValue(parsed.zWrite);
    state.zTest = ToFloatValue(parsed.zTest);
    state.cull = ToFloatValue(parsed.cull);
    // The names change here: offset units become the constant bias and the offset factor becomes
    // the slope-scaled one.
    state.depthBias = ToFloatValue(parsed.offsetUnits);
    state.slopeScaledDepthBias = ToFloatValue(parsed.offsetFactor);
    state.stencilReadMask = ToFloatValue(parsed.stencilReadMask);
    state.stencilWriteMask = ToFloatValue(parsed.stencilWriteMask);
    // The general, front and back settings are kept as three separate entries; none is derived
    // from another here.
    state.stencil[kStencilFaceGeneral] =
        ToStencilFace(parsed.stencilComp, parsed.stencilPass, parsed.stencilFail, parsed.stencilZFail);
    state.stencil[kStencilFaceFront] = ToStencilFace(parsed.stencilCompFront, parsed.stencilPassFront,
                                                     parsed.stencilFailFront, parsed.stencilZFailFront);
    state.stencil[kStencilFaceBack] = ToStencilFace(parsed.stencilCompBack, parsed.stencilPassBack,
                                                    parsed.stencilFailBack, parsed.stencilZFailBack);

    // Only the values in these two lists count towards the usage. Blend, depth, cull and similar
    // values may name properties too, but are not recorded, so a new value that should count must
    // be added here.
    for (const FloatValue* value : {&state.shininess, &state.alphaTestRef, &state.fogStart, &state.fogEnd,
                                    &state.fogDensity, &state.stencilRef})
        RecordPropertyUse(subShaderProperties, usage, value->property, kFloatBytes);
    for (const VectorValue* value : {&state.color, &state.diffuse, &state.ambient, &state.specular, &state.emission,
                                     &state.fogColor})
        RecordVectorPropertyUse(subShaderProperties, usage, *value);

    // Comes last because the blocks are created from the values assigned above, with the global
    // sheet supplying properties.
    state.CreateStateBlocks(0, GetGlobalProperties());
}
}
