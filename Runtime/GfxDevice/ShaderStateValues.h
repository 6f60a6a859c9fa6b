#pragma once

#include "Runtime/GfxDevice/TextureRecord.h"

// A float that a shader pass stores as a literal or as a property reference (index -1: literal).
struct ShaderFloatValue
{
    float literal;
    int propertyIndex;
};

// Four float values, or (vector-property index other than -1) one whole vector property.
struct ShaderColorValue
{
    ShaderFloatValue components[4];
    int vectorPropertyIndex;
};

// One fixed-function texture stage of a shader pass (56 bytes).
struct FixedFunctionTextureStage
{
    int propertyName;
    int dimension;
    int colorCombiner;
    int alphaCombiner;
    ShaderColorValue constantColor;
    int reserved;
};
static_assert(sizeof(FixedFunctionTextureStage) == 56);

// The texture stages of a pass.
struct FixedFunctionTextureStages
{
    const FixedFunctionTextureStage* stages;
    int count;
};

// How the device reads shader properties: in the sheet in use, then in the global sheet, with
// built-in property indices answered from the device's built-in values. The shader system
// implements it over its property sheets.
class ShaderPropertyReader
{
public:
    virtual ~ShaderPropertyReader() = default;
    // The property's value, or null when neither sheet has it.
    virtual const float* FindFloat(int propertyIndex) const = 0;
    virtual const float* FindVector(int propertyIndex) const = 0;
    // Zeroes the record, then writes the texture property's texture, matrix and generation mode.
    virtual void PrepareTextureRecord(int propertyName, int dimension, TextureRecord& record) const = 0;
};

// Literal, or the float property (0 when missing).
float ResolveFloatValue(const ShaderFloatValue& value, const ShaderPropertyReader& properties);
// Per component, or the whole vector property (zeros when missing).
void ResolveColorValue(const ShaderColorValue& value, const ShaderPropertyReader& properties, float out[4]);
