#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/dynamic_array.h"

struct VertexChannelBindings;

namespace ShaderScript
{
class Program;
class PropertySheet;
class SubProgram;

// A pass value written as a literal or as a shader property (property -1: the literal).
struct FloatValue
{
    float value = 0.0f;
    int property = -1;

    static FloatValue Literal(float value) { return FloatValue{value, -1}; }
    static FloatValue Property(int property) { return FloatValue{0.0f, property}; }
    bool IsLiteral(float literal) const { return property == -1 && value == literal; }
};

// Four values, or one whole-vector property (then the components are literal zeros).
struct VectorValue
{
    FloatValue components[4];
    int property = -1;

    static VectorValue Literal(float x, float y, float z, float w)
    {
        return VectorValue{{FloatValue::Literal(x), FloatValue::Literal(y), FloatValue::Literal(z), FloatValue::Literal(w)},
                           -1};
    }
};

// The literal, or the property's float as the sheet resolves it (built-in, sheet, global, 0).
float ResolveValue(const FloatValue& value, const PropertySheet* sheet);

// One face of the stencil test.
struct StencilFaceValues
{
    FloatValue comp = FloatValue::Literal(8.0f);  // Always
    FloatValue pass;
    FloatValue fail;
    FloatValue zFail;

    // Always, Keep, Keep, Keep, all literal.
    bool IsDefault() const;
};

enum StencilFace
{
    kStencilFaceGeneral = 0,
    kStencilFaceFront = 1,
    kStencilFaceBack = 2,
    kStencilFaceCount = 3
};

enum
{
    kPassProgramSlotCount = 6  // by program kind: 1 vertex .. 5 domain; slot 0 stays empty
};

// The render state of one normal pass: fixed-function values, fog, and the blend, depth, raster
// and stencil values, each a literal or a property, turned into the device's state blocks once
// per state hash and cached; and the pass's programs.
class PassState
{
public:
    // The device's state blocks for one set of property values.
    struct StateBlocks
    {
        int key;
        const DeviceBlendState* blend;
        const DeviceDepthState* depth;
        const DeviceRasterState* raster;
        const DeviceStencilState* stencil;
    };

    // Literal zeros, except opaque colours (alpha 1; the fog colour stays zero), fog end and
    // density 1, full stencil masks and Always stencil comparisons.
    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // Device descriptions of the values resolved against the sheet, clamped to the device's ranges.
    GfxBlendState ToBlendDesc(const PropertySheet* sheet) const;
    GfxDepthState ToDepthDesc(const PropertySheet* sheet) const;
    GfxRasterState ToRasterDesc(const PropertySheet* sheet) const;
    // The general face goes to the back face under front culling, else to the front face; a face
    // left at its defaults does not enable the stencil.
    GfxStencilState ToStencilDesc(const PropertySheet* sheet, const GfxRasterState& raster) const;

    // Makes sure the cache holds blocks for the key, built against the sheet.
    void CreateStateBlocks(int key, const PropertySheet* sheet);
    // The blocks of the key, else the first blocks (built at conversion); null before any.
    const StateBlocks* FindStateBlocks(int key) const;
    int GetStateBlockCount() const { return static_cast<int>(m_StateBlocks.size()); }

    // Lists the non-built-in properties the state blocks read (adding them to the shader's list)
    // and notes whether any is missing from the shader's defaults.
    void CollectStateProperties(const PropertySheet& defaults, dynamic_array<int>& shaderStateProperties);
    const dynamic_array<int>& GetStateProperties() const { return m_StateProperties; }
    bool UsesUndeclaredStateProperty() const { return m_UsesUndeclaredStateProperty; }
    // 0 without state properties; else the hash of their float values as the sheet resolves them.
    uint32_t ComputeStateHash(const PropertySheet* sheet) const;

    // Stores a valid program with a new reference and returns its source channels; an invalid one
    // is not stored and makes the pass unsupported. 0 without a stored program.
    int SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    void ReleasePrograms();
    bool HasInvalidProgram() const { return m_HasInvalidProgram; }
    // No invalid program, and the device blends as the first state blocks ask.
    bool IsSupported() const;
    bool UsesShadowKeywords() const;

    // Sets the pass up on the current device before a draw: fog, the programs' variants for the
    // active keywords, lighting, material and colour, and the state blocks of the key (rehashed
    // against the sheet when the state reads properties the shader does not declare). Returns the
    // vertex variant's channel bindings, null without a vertex program.
    const VertexChannelBindings* Apply(int key, const PropertySheet* sheet);

    FloatValue alphaTestRef;
    FloatValue shininess;
    VectorValue color;
    VectorValue diffuse;
    VectorValue ambient;
    VectorValue specular;
    VectorValue emission;
    FloatValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    FloatValue fogStart;
    FloatValue fogEnd;
    FloatValue fogDensity;
    VectorValue fogColor;
    FogMode fogMode = kFogDisabled;  // kFogUnknown: the scene's fog mode
    int colorMaterial = 0;

    FloatValue srcBlend;
    FloatValue dstBlend;
    FloatValue srcBlendAlpha;
    FloatValue dstBlendAlpha;
    FloatValue blendOp;
    FloatValue blendOpAlpha;
    FloatValue colorMask;
    FloatValue alphaTestFunc;
    FloatValue alphaToMask;
    FloatValue zWrite;
    FloatValue zTest;
    FloatValue cull;
    FloatValue depthBias;           // the Offset command's units
    FloatValue slopeScaledDepthBias;  // the Offset command's factor
    FloatValue stencilReadMask;
    FloatValue stencilWriteMask;
    StencilFaceValues stencil[kStencilFaceCount];

private:
    dynamic_array<StateBlocks> m_StateBlocks;
    Program* m_Programs[kPassProgramSlotCount] = {};
    bool m_HasInvalidProgram = false;
    dynamic_array<int> m_StateProperties;
    bool m_UsesUndeclaredStateProperty = false;
};

// Hands the device the six variants (null for empty slots) with their parameter values resolved
// against the sheet: a threadable device gets each variant's parameters for the current fog mode
// with the values prepared; another device reads the sheet itself.
void SetShadersWithProperties(GfxDevice& device, SubProgram* const subPrograms[kPassProgramSlotCount],
                              const PropertySheet* sheet);

// 0 for an empty list; else the hash of the properties' float values as the sheet resolves them
// (the key of the state blocks built for that sheet).
uint32_t ComputeStatePropertyHash(const dynamic_array<int>& properties, const PropertySheet* sheet);
}
