#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Parser/ParserTypes.h"

namespace ShaderScript
{
// A state value written either as a literal or as a bracketed property name: a literal has
// property -1; a property reference has value 0 and the property's name index. Enumerations
// (comparison functions, blend factors, ...) are stored as floats of their integer value.
// A plain aggregate: the grammar carries it on its value stack.
struct ParserFloatValue
{
    float value;
    int property;

    static ParserFloatValue Literal(float value) { return ParserFloatValue{value, -1}; }
    static ParserFloatValue Property(int property) { return ParserFloatValue{0.0f, property}; }
    bool operator==(const ParserFloatValue& other) const { return value == other.value && property == other.property; }
};

// Four components (x or r first), each a literal or a property, or one property for the whole
// vector (property -1: none).
struct ParserVectorValue
{
    ParserFloatValue components[4];
    int property;

    static ParserVectorValue Literal(float x, float y, float z, float w)
    {
        return ParserVectorValue{{ParserFloatValue::Literal(x), ParserFloatValue::Literal(y),
                                  ParserFloatValue::Literal(z), ParserFloatValue::Literal(w)},
                                 -1};
    }
    static ParserVectorValue WholeProperty(int property)
    {
        ParserVectorValue result = Literal(0.0f, 0.0f, 0.0f, 0.0f);
        result.property = property;
        return result;
    }
};

// Vertex inputs a mesh channel can feed, the targets of channel bindings.
enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,    // every texture coordinate set
    kVertexCompTexCoord0 = 5,   // .. kVertexCompTexCoord7 = 12
    kVertexCompAttrib0 = 13,    // .. kVertexCompAttrib15 = 28
    kVertexCompCount = 29
};

// Which source channel ("VERTEX" 0 .. "TANGENT" 5) each vertex input is bound to.
struct ParserChannelBindings
{
    ParserChannelBindings();

    bool operator==(const ParserChannelBindings& other) const;

    int source[kVertexCompCount];  // -1: not bound; entry 0 is never bound
    uint32_t targetMask;           // bit t: target t is bound
    uint32_t sourceMask;           // bit s: source s (below 32) is bound
};

// The render state in effect at one point of the block structure. Every scope starts from a copy of
// the state around it; the commands of the scope change the copy.
struct ParserShaderState
{
    ParserShaderState();

    ParserString name;
    ParserFloatValue zTest;
    ParserFloatValue zWrite;
    ParserFloatValue alphaTestFunc;
    ParserFloatValue alphaTestRef;
    ParserFloatValue shininess;
    ParserFloatValue cull;
    ParserFloatValue offsetFactor;
    ParserFloatValue offsetUnits;
    bool lighting;
    ParserFloatValue alphaToMask;
    ParserFloatValue srcBlend;
    ParserFloatValue dstBlend;
    ParserFloatValue srcBlendAlpha;
    ParserFloatValue dstBlendAlpha;
    ParserFloatValue blendOp;
    ParserFloatValue blendOpAlpha;
    ParserFloatValue colorMask;
    ParserVectorValue color;
    ParserVectorValue diffuse;
    ParserVectorValue ambient;
    ParserVectorValue specular;
    ParserVectorValue emission;
    bool separateSpecular;
    ParserFloatValue stencilPass;
    ParserFloatValue stencilFail;
    ParserFloatValue stencilZFail;
    ParserFloatValue stencilComp;
    ParserFloatValue stencilPassFront;
    ParserFloatValue stencilFailFront;
    ParserFloatValue stencilZFailFront;
    ParserFloatValue stencilCompFront;
    ParserFloatValue stencilPassBack;
    ParserFloatValue stencilFailBack;
    ParserFloatValue stencilZFailBack;
    ParserFloatValue stencilCompBack;
    ParserFloatValue stencilReadMask;
    ParserFloatValue stencilWriteMask;
    ParserFloatValue stencilRef;
    ParserFloatValue fogStart;
    ParserFloatValue fogEnd;
    ParserFloatValue fogDensity;
    ParserVectorValue fogColor;
    FogMode fogMode;
    int colorMaterial;
    ParserChannelBindings channels;
    ParserTagMap tags;
    int lod;
};
}
