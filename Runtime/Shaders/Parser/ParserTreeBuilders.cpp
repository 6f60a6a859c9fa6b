/*
 * Turns the values the grammar has read into nodes of the parse tree: properties, channel
 * bindings, tags and the parameters of subprograms. Property builders share one step that sorts
 * attributes, then fill in the defaults of their type and append the result. Channel bindings are
 * written through one helper that keeps the table and its masks in step. Calls for a subprogram
 * depend on their order, because an added constant buffer receives the vector and matrix
 * parameters that follow it.
 */
#include "Runtime/Shaders/Parser/ParserTreeBuilders.h"

#include <algorithm>

#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
void CopyVector(float (&destination)[4], const float (&source)[4])
{
    std::copy(std::begin(source), std::end(source), std::begin(destination));
}

// Accepts 4 to 12: the entry for every coordinate set (4) and the eight single sets (5 to 12).
bool IsTexCoordTarget(int target)
{
    return target >= kVertexCompTexCoord && target < kVertexCompTexCoord0 + 8;
}

bool IsAttributeTarget(int target)
{
    return target >= kVertexCompAttrib0 && target < kVertexCompCount;
}

// The target is not range-checked: it must be 0 to 28, as it indexes the table and sets a bit of a
// 32-bit mask.
void SetBinding(ParserChannelBindings& bindings, int source, int target)
{
    bindings.source[target] = source;
    bindings.targetMask |= 1u << target;
    // Shifting a 32-bit value by 32 or more is undefined, so larger sources get no bit. A source
    // of -1 becomes 255 here and is skipped.
    const int sourceByte = source & 0xFF;
    if (sourceByte < 32)
        bindings.sourceMask |= 1u << sourceByte;
}
}

ParserProperty MakeParserProperty(const char* name, const char* description, ParserPropertyType type,
                                  const ParserStringList& attributes)
{
    // Starts from the member defaults (zero values, texture dimension 5), so each builder sets
    // just the fields its type uses.
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.type = type;
    for (const ParserString& attribute : attributes)
    {
        // Flags are combined with OR, so a repeated attribute changes nothing and both together
        // give 1 | 2 = 3.
        if (StrICmp(attribute.c_str(), "HideInInspector") == 0)
            property.flags |= kParserPropertyHideInInspector;
        else if (StrICmp(attribute.c_str(), "PerRendererData") == 0)
            property.flags |= kParserPropertyPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    return property;
}

void AddColorProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, const float (&color)[4])
{
    ParserProperty property = MakeParserProperty(name, description, kParserPropertyColor, attributes);
    CopyVector(property.defaultValue, color);
    properties.push_back(std::move(property));
}

void AddVectorProperty(ParserPropertyList& properties, const char* name, const char* description,
                       const ParserStringList& attributes, const float (&vector)[4])
{
    ParserProperty property = MakeParserProperty(name, description, kParserPropertyVector, attributes);
    CopyVector(property.defaultValue, vector);
    properties.push_back(std::move(property));
}

void AddFloatProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, float value)
{
    ParserProperty property = MakeParserProperty(name, description, kParserPropertyFloat, attributes);
    // Elements 1 to 3 keep their zeros.
    property.defaultValue[0] = value;
    properties.push_back(std::move(property));
}

void AddRangeProperty(ParserPropertyList& properties, const char* name, const char* description,
                      const ParserStringList& attributes, float value, float minimum, float maximum)
{
    ParserProperty property = MakeParserProperty(name, description, kParserPropertyRange, attributes);
    // The value is stored as given, without clamping to the limits: value 0.5 with limits 0 and 1
    // gives (0.5, 0, 1, 0).
    property.defaultValue[0] = value;
    property.defaultValue[1] = minimum;
    property.defaultValue[2] = maximum;
    properties.push_back(std::move(property));
}

void AddTextureProperty(ParserPropertyList& properties, const char* name, const char* description,
                        const ParserStringList& attributes, const ParserTextureOptions& options)
{
    ParserProperty property = MakeParserProperty(name, description, kParserPropertyTexture, attributes);
    property.textureMatrixName = options.matrixName;
    property.textureDefault = options.defaultTexture;
    property.textureDimension = options.dimension;
    property.texGenMode = options.texGenMode;
    properties.push_back(std::move(property));
}

bool IsValidChannelBinding(int source, int target, ShaderErrors* errors)
{
    // Attribute targets (13 to 28) pass before the source is looked at. A normal source bound to
    // target 3 passes, while the same source bound to target 1 fails.
    const bool valid = IsAttributeTarget(target) || (source == kShaderChannelVertex && target == kVertexCompVertex) ||
                       (source == kShaderChannelNormal && target == kVertexCompNormal) ||
                       (source == kShaderChannelColor && target == kVertexCompColor) ||
                       ((source == kShaderChannelTexCoord0 || source == kShaderChannelTexCoord1 ||
                         source == kShaderChannelTangent) &&
                        IsTexCoordTarget(target));
    // Without an error list the pair is still refused, just without a message.
    if (!valid && errors != nullptr)
        errors->AddShaderError(FormatString("Invalid channel binding (%d to %d)", source, target).c_str(), 0, false);
    return valid;
}

void AddChannelBinding(ParserChannelBindings& bindings, int source, int target, bool check)
{
    // An unchecked call skips validation altogether, so its caller must supply a target within the
    // table. A refused pair leaves the bindings as they were.
    if (check && !IsValidChannelBinding(source, target, GetShaderParseContext().errors))
        return;
    SetBinding(bindings, source, target);
}

void MergeChannelBindings(ParserChannelBindings& destination, const ParserChannelBindings& source)
{
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        // Unbound entries are passed over, so they never erase a binding. If the destination binds
        // targets 1 and 2 and the source binds 2 and 5, the result keeps 1, takes the source's 2
        // and gains 5.
        if (source.source[target] != -1)
            SetBinding(destination, source.source[target], target);
    }
}

void MergeTags(ParserTagMap& destination, const ParserTagMap& source)
{
    // emplace does nothing when the key exists, so the destination wins here, the reverse of
    // merging channel bindings.
    for (const auto& [key, value] : source)
        destination.emplace(key, value);
}

void SetSubProgramKeywords(ParserSubProgram& subProgram, const ParserStringList& keywords)
{
    // Starting from an empty set drops the earlier keywords, so an empty list clears them all.
    subProgram.keywords = ShaderKeywordSet();
    for (const ParserString& keyword : keywords)
        subProgram.keywords.Enable(GetOrCreateShaderKeyword(keyword.c_str()));
}

void AddConstantBuffer(ParserSubProgram& subProgram, const char* name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    // The new buffer becomes the last one, and later vector and matrix parameters land in it until
    // another is added.
    subProgram.constantBuffers.push_back(std::move(buffer));
}

void AddConstantBufferBinding(ParserSubProgram& subProgram, const char* name, int index)
{
    subProgram.constantBufferBindings.push_back(ParserBufferParam{ParserString(name), index});
}

void AddVectorParam(ParserSubProgram& subProgram, ParserVectorParamType type, int index, int dimension,
                    const char* name)
{
    // Parameters added before the first constant buffer stay in the subprogram's own list. After
    // buffers A and B are added in that order, they go to B, and A can no longer be reached this
    // way.
    ParserVector<ParserVectorParam>& params =
        subProgram.constantBuffers.empty() ? subProgram.vectorParams : subProgram.constantBuffers.back().vectorParams;
    params.push_back(ParserVectorParam{ParserString(name), type, index, dimension});
}

void AddMatrixParam(ParserSubProgram& subProgram, int index, const char* name, int rowCount)
{
    ParserVector<ParserMatrixParam>& params =
        subProgram.constantBuffers.empty() ? subProgram.matrixParams : subProgram.constantBuffers.back().matrixParams;
    params.push_back(ParserMatrixParam{ParserString(name), index, rowCount});
}

void AddTextureParam(ParserSubProgram& subProgram, int index, const char* name, int dimension, int samplerIndex)
{
    // The sampler index comes before the dimension in the record but after it in the arguments.
    // Both are integers, so a swap would compile unnoticed.
    subProgram.textureParams.push_back(ParserTextureParam{ParserString(name), index, samplerIndex, dimension});
}

void AddBufferParam(ParserSubProgram& subProgram, int index, const char* name)
{
    // Goes to the subprogram itself even when constant buffers exist, as texture parameters do.
    subProgram.bufferParams.push_back(ParserBufferParam{ParserString(name), index});
}
}
