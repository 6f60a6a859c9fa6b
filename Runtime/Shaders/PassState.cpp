/*
 * Holds the render state of a shader pass, whose values are literals or material properties, and
 * puts it on the device. SetProgram fills the program slots, CollectStateProperties notes the
 * properties that the state blocks depend on, and CreateStateBlocks resolves the values against a
 * sheet and caches device blocks by key. Apply then sets fog, shaders, material, colour and the
 * blocks found for the key. SetShadersWithProperties, which Apply uses, hands the programs and
 * their parameter values to either kind of device.
 */
#include "Runtime/Shaders/PassState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/Hash.h"

namespace ShaderScript
{
namespace
{
const uint32_t kStateHashSeed = 0x9747b28c;
// The stack buffer holds 1985 / 4 = 496 whole words, or 1984 bytes. A list of 496 properties still
// fits; one of 497 needs 1988 bytes and goes to the heap.
const size_t kStackHashBytes = 1985;

// The value truncated toward zero, held to the int range.
int ToInt(float value)
{
    // Only NaN differs from itself. It and the out-of-range values are settled before the cast,
    // which is undefined for them.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

// Truncates first and clamps after: for a blend factor held to 0..10, 10.7 and 99 both give 10 and
// -3 gives 0. A property can hold any number, so the limit is applied here.
int ResolveClamped(const FloatValue& value, const PropertySheet* sheet, int low, int high)
{
    return std::clamp(ToInt(ResolveValue(value, sheet)), low, high);
}

bool IsUndeclaredCandidate(int property)
{
    return property != -1 && (static_cast<uint32_t>(property) & kShaderPropertyTagMask) == 0;
}

// Keeps the order of first appearance, which matters because the state hash runs over the values
// in list order.
template<class T>
void AppendOnce(dynamic_array<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}
}

float ResolveValue(const FloatValue& value, const PropertySheet* sheet)
{
    return value.property == -1 ? value.value : ResolveFloatProperty(sheet, value.property);
}

namespace
{
// A property on the whole vector supplies all four components; otherwise each is resolved by
// itself, so literals and float properties can be mixed.
void ResolveVector(const VectorValue& value, const PropertySheet* sheet, float out[4])
{
    if (value.property != -1)
    {
        const Vector4f& found = ResolveVectorProperty(sheet, value.property);
        for (int i = 0; i < 4; ++i)
            out[i] = found.GetPtr()[i];
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = ResolveValue(value.components[i], sheet);
}
}

// 8 and 0 are the scanner's values for "Always" and "Keep". Such a face passes every pixel and
// leaves the buffer alone, so ToStencilDesc does not enable the stencil test for it.
bool StencilFaceValues::IsDefault() const
{
    return comp.IsLiteral(8.0f) && pass.IsLiteral(0.0f) && fail.IsLiteral(0.0f) && zFail.IsLiteral(0.0f);
}

PassState::PassState()
    : color(VectorValue::Literal(0, 0, 0, 1)), diffuse(VectorValue::Literal(0, 0, 0, 1)),
      ambient(VectorValue::Literal(0, 0, 0, 1)), specular(VectorValue::Literal(0, 0, 0, 1)),
      emission(VectorValue::Literal(0, 0, 0, 1)), fogEnd(FloatValue::Literal(1.0f)),
      fogDensity(FloatValue::Literal(1.0f)), fogColor(VectorValue::Literal(0, 0, 0, 0)),
      stencilReadMask(FloatValue::Literal(255.0f)), stencilWriteMask(FloatValue::Literal(255.0f)),
      m_StateBlocks(kMemDynamicArray), m_StateProperties(kMemDynamicArray)
{
}

PassState::~PassState()
{
    ReleasePrograms();
}

// The ranges follow the scanner's values, such as 0..10 for factors and 0..20 for operations. The
// alpha reference is not included: Apply passes it beside the block, so changing it needs no new
// block.
GfxBlendState PassState::ToBlendDesc(const PropertySheet* sheet) const
{
    GfxBlendState desc = {};
    desc.srcBlend = ResolveClamped(srcBlend, sheet, 0, 10);
    desc.dstBlend = ResolveClamped(dstBlend, sheet, 0, 10);
    desc.srcBlendAlpha = ResolveClamped(srcBlendAlpha, sheet, 0, 10);
    desc.dstBlendAlpha = ResolveClamped(dstBlendAlpha, sheet, 0, 10);
    desc.blendOp = ResolveClamped(blendOp, sheet, 0, 20);
    desc.blendOpAlpha = ResolveClamped(blendOpAlpha, sheet, 0, 20);
    // Held to the range, not masked: 16 becomes 15, all four bits, rather than 0.
    desc.renderTargetWriteMask = ResolveClamped(colorMask, sheet, 0, 15);
    desc.alphaTest = ResolveClamped(alphaTestFunc, sheet, 0, 8);
    // The device has no alpha-to-coverage: the switch travels in the field it ignores.
    desc.reserved = ResolveValue(alphaToMask, sheet) != 0.0f ? 1 : 0;
    return desc;
}

GfxDepthState PassState::ToDepthDesc(const PropertySheet* sheet) const
{
    GfxDepthState desc = {};
    // Compared without truncation, so 0.5 turns depth writes on, where ToInt would have made it 0.
    desc.depthWrite = ResolveValue(zWrite, sheet) != 0.0f ? 1 : 0;
    desc.depthFunc = ResolveClamped(zTest, sheet, 0, 8);
    return desc;
}

GfxRasterState PassState::ToRasterDesc(const PropertySheet* sheet) const
{
    GfxRasterState desc = {};
    desc.cullMode = ResolveClamped(cull, sheet, 0, 2);
    desc.depthBias = ToInt(ResolveValue(depthBias, sheet));
    desc.slopeScaledDepthBias = ResolveValue(slopeScaledDepthBias, sheet);
    return desc;
}

// Takes the resolved raster state because the general values need a side: they replace the back
// face's values when front faces are culled, and the front face's in the other cull modes.
GfxStencilState PassState::ToStencilDesc(const PropertySheet* sheet, const GfxRasterState& raster) const
{
    GfxStencilState desc = {};
    // Keeps the low eight bits instead of clamping, so 256 becomes 0 and -1 becomes 255.
    desc.readMask = static_cast<uint8_t>(ToInt(ResolveValue(stencilReadMask, sheet)) & 0xFF);
    desc.writeMask = static_cast<uint8_t>(ToInt(ResolveValue(stencilWriteMask, sheet)) & 0xFF);
    // A default face is not filled in below, so when the other face enables the test this one must
    // already pass every pixel; its operations stay at the 0 of "Keep".
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncAlways;

    const StencilFaceValues* front = &stencil[kStencilFaceFront];
    const StencilFaceValues* back = &stencil[kStencilFaceBack];
    if (!stencil[kStencilFaceGeneral].IsDefault())
    {
        if (raster.cullMode == kCullFront)
            back = &stencil[kStencilFaceGeneral];
        else
            front = &stencil[kStencilFaceGeneral];
    }
    if (!front->IsDefault())
    {
        desc.stencilEnable = 1;
        desc.stencilFuncFront = ResolveClamped(front->comp, sheet, 0, 8);
        desc.stencilPassOpFront = ResolveClamped(front->pass, sheet, 0, 7);
        desc.stencilFailOpFront = ResolveClamped(front->fail, sheet, 0, 7);
        desc.stencilZFailOpFront = ResolveClamped(front->zFail, sheet, 0, 7);
    }
    if (!back->IsDefault())
    {
        desc.stencilEnable = 1;
        desc.stencilFuncBack = ResolveClamped(back->comp, sheet, 0, 8);
        desc.stencilPassOpBack = ResolveClamped(back->pass, sheet, 0, 7);
        desc.stencilFailOpBack = ResolveClamped(back->fail, sheet, 0, 7);
        desc.stencilZFailOpBack = ResolveClamped(back->zFail, sheet, 0, 7);
    }
    return desc;
}

// The first call for a key decides its blocks: a later call with that key returns at once, even if
// the sheet has changed, so a key must stand for the resolved values. The blocks made first are
// also the ones IsSupported examines.
void PassState::CreateStateBlocks(int key, const PropertySheet* sheet)
{
    for (const StateBlocks& blocks : m_StateBlocks)
    {
        if (blocks.key == key)
            return;
    }
    const GfxBlendState blend = ToBlendDesc(sheet);
    const GfxDepthState depth = ToDepthDesc(sheet);
    const GfxRasterState raster = ToRasterDesc(sheet);
    const GfxStencilState stencilDesc = ToStencilDesc(sheet, raster);
    GfxDevice& device = GetGfxDevice();
    StateBlocks blocks;
    blocks.key = key;
    blocks.blend = device.CreateBlendState(blend);
    blocks.depth = device.CreateDepthState(depth);
    blocks.raster = device.CreateRasterState(raster);
    blocks.stencil = device.CreateStencilState(stencilDesc);
    m_StateBlocks.push_back(blocks);
}

// An unknown key gets the first blocks made, so null means that none exist yet: with blocks made
// for 0 and then 77, asking for 5 gives those of 0. The pointer leads into the list, which a later
// CreateStateBlocks may move.
const PassState::StateBlocks* PassState::FindStateBlocks(int key) const
{
    for (const StateBlocks& blocks : m_StateBlocks)
    {
        if (blocks.key == key)
            return &blocks;
    }
    return m_StateBlocks.empty() ? nullptr : &m_StateBlocks[0];
}

// Starts this pass's list anew but only adds to the caller's, so one list can gather the
// properties of several passes without duplicates.
void PassState::CollectStateProperties(const PropertySheet& defaults, dynamic_array<int>& shaderStateProperties)
{
    m_StateProperties.clear();
    m_UsesUndeclaredStateProperty = false;
    // The values that feed the four state descriptions. alphaTestRef and stencilRef are left out
    // because Apply resolves them on each call. A new value used in a description belongs here
    // too, or a change of its property would not change the hash and old blocks would be reused.
    const FloatValue* const values[] = {
        &alphaTestFunc, &srcBlend, &dstBlend, &srcBlendAlpha, &dstBlendAlpha, &colorMask, &alphaToMask, &blendOp,
        &blendOpAlpha, &zWrite, &zTest, &cull, &depthBias, &slopeScaledDepthBias, &stencilReadMask, &stencilWriteMask,
        &stencil[0].comp, &stencil[0].pass, &stencil[0].fail, &stencil[0].zFail,
        &stencil[1].comp, &stencil[1].pass, &stencil[1].fail, &stencil[1].zFail,
        &stencil[2].comp, &stencil[2].pass, &stencil[2].fail, &stencil[2].zFail,
    };
    for (const FloatValue* value : values)
    {
        if (!IsUndeclaredCandidate(value->property))
            continue;
        AppendOnce(m_StateProperties, value->property);
        if (defaults.FindFloat(value->property) == nullptr)
            m_UsesUndeclaredStateProperty = true;
    }
    for (int property : m_StateProperties)
        AppendOnce(shaderStateProperties, property);
}

uint32_t PassState::ComputeStateHash(const PropertySheet* sheet) const
{
    return ComputeStatePropertyHash(m_StateProperties, sheet);
}

// Hashes the resolved values, not the ids, so two sheets that resolve to the same values get the
// same key. With no properties the state cannot vary, and the key is 0.
uint32_t ComputeStatePropertyHash(const dynamic_array<int>& properties, const PropertySheet* sheet)
{
    if (properties.empty())
        return 0;
    const size_t bytes = properties.size() * sizeof(uint32_t);
    uint32_t stackWords[kStackHashBytes / sizeof(uint32_t)];
    dynamic_array<uint32_t> heapWords(kMemTempAlloc);
    uint32_t* words = stackWords;
    if (bytes >= kStackHashBytes)
    {
        heapWords.resize_uninitialized(properties.size());
        words = heapWords.data();
    }
    for (size_t i = 0; i < properties.size(); ++i)
    {
        const float value = ResolveFloatProperty(sheet, properties[i]);
        std::memcpy(&words[i], &value, sizeof(value));
    }
    return MurmurHash2(words, bytes, kStateHashSeed);
}

// Returns the program's source channels, or 0 when it is not taken. A null program or a slot out
// of range changes nothing; an invalid program leaves the slot as it was but makes IsSupported
// fail.
int PassState::SetProgram(int slot, Program* program)
{
    if (program == nullptr || slot < 0 || slot >= kPassProgramSlotCount)
        return 0;
    if (!program->IsValid())
    {
        m_HasInvalidProgram = true;
        return 0;
    }
    // The new reference is taken before the old one is given up: if the same program is set again,
    // releasing first could drop its last reference.
    program->AddRef();
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release();
    m_Programs[slot] = program;
    return program->GetSourceChannels();
}

// Clearing each slot makes a second call do nothing, so the destructor can follow an explicit
// release.
void PassState::ReleasePrograms()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

// The capability tests look at the first state blocks only; before any are created, the answer
// rests on the programs alone.
bool PassState::IsSupported() const
{
    if (m_HasInvalidProgram)
        return false;
    if (m_StateBlocks.empty())
        return true;
    const GfxBlendState& blend = m_StateBlocks[0].blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // These pairs multiply a colour by itself, for example SrcColor as the source factor, and have
    // a capability of their own.
    const bool colorFactors = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                              blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (colorFactors && !caps.hasBlendColorFactorPairs)
        return false;
    if (!caps.hasSeparateAlphaBlend && (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
                                        blend.blendOpAlpha != blend.blendOp))
        return false;
    const auto isSubtract = [](int op) { return op == kBlendOpSub || op == kBlendOpRevSub; };
    const auto isMinMax = [](int op) { return op == kBlendOpMin || op == kBlendOpMax; };
    if ((isSubtract(blend.blendOp) || isSubtract(blend.blendOpAlpha)) && !caps.hasBlendSub)
        return false;
    if ((isMinMax(blend.blendOp) || isMinMax(blend.blendOpAlpha)) && !caps.hasBlendMinMax)
        return false;
    // The logical operations (LogicalClear .. LogicalOrInverted) follow the arithmetic ones.
    if (blend.blendOp >= kBlendOpCount && !caps.hasBlendLogicOps)
        return false;
    return true;
}

// Fog is set before the shaders because SetShadersWithProperties reads the device's fog mode to
// choose variants. Returns the channels of slot 1, or null when that slot is empty or has no
// matching variant.
const VertexChannelBindings* PassState::Apply(int key, const PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    const bool recording = device.IsRecording();

    const FogMode mode = fogMode == kFogUnknown ? GetSceneFogMode() : fogMode;
    if (mode != kFogDisabled)
    {
        GfxFogParams fog;
        fog.mode = mode;
        ResolveVector(fogColor, sheet, fog.color);
        fog.start = ResolveValue(fogStart, sheet);
        fog.end = ResolveValue(fogEnd, sheet);
        fog.density = ResolveValue(fogDensity, sheet);
        if (recording)
            device.RecordEnableFog(fog);
        else
            device.EnableFog(fog);
    }
    else
    {
        device.DisableFog();
    }

    SubProgram* variants[kPassProgramSlotCount] = {};
    for (int slot = 0; slot < kPassProgramSlotCount; ++slot)
    {
        if (m_Programs[slot] != nullptr)
            variants[slot] = m_Programs[slot]->GetMatchingSubProgram();
    }
    SetShadersWithProperties(device, variants, sheet);

    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    if (lighting || m_Programs[1] != nullptr)
    {
        float ambientColor[4], diffuseColor[4], specularColor[4], emissionColor[4];
        ResolveVector(ambient, sheet, ambientColor);
        ResolveVector(diffuse, sheet, diffuseColor);
        ResolveVector(specular, sheet, specularColor);
        ResolveVector(emission, sheet, emissionColor);
        const float shine = ResolveValue(shininess, sheet);
        if (recording)
            device.RecordSetMaterial(ambientColor, diffuseColor, specularColor, emissionColor, shine);
        else
            device.SetMaterial(ambientColor, diffuseColor, specularColor, emissionColor, shine);
        FixedFunctionMaterialProperties sources;
        sources.ambient = ambient.property;
        sources.diffuse = diffuse.property;
        sources.specular = specular.property;
        sources.emission = emission.property;
        device.SetMaterialColorProperties(sources);
    }
    float constantColor[4];
    ResolveVector(color, sheet, constantColor);
    if (recording)
        device.RecordSetColor(constantColor);
    else
        device.SetColor(constantColor);
    device.SetColorProperty(color.property);

    // The key is computed from the sheet in use. With zTest bound to such a property, values of 4
    // and 8 give two hashes and two sets of blocks, and going back to 4 finds the first set again.
    // The blocks must exist before FindStateBlocks runs, or it would return the fallback.
    if (m_UsesUndeclaredStateProperty)
    {
        key = static_cast<int>(ComputeStateHash(sheet));
        CreateStateBlocks(key, sheet);
    }
    if (const StateBlocks* blocks = FindStateBlocks(key))
    {
        const float alphaRef = ResolveValue(alphaTestRef, sheet);
        if (recording)
            device.RecordSetBlendState(blocks->blend, alphaRef);
        else
            device.SetBlendState(blocks->blend, alphaRef);
        device.SetDepthState(blocks->depth);
        device.SetRasterState(blocks->raster);
        if (IsStencilStateEnabled())
            device.SetStencilState(blocks->stencil, ToInt(ResolveValue(stencilRef, sheet)));
    }
    return variants[1] != nullptr ? variants[1]->GetChannels() : nullptr;
}

bool PassState::UsesShadowKeywords() const
{
    for (const Program* program : m_Programs)
    {
        if (program != nullptr && program->UsesShadowKeywords())
            return true;
    }
    return false;
}

// A device that is not threadable gets the subprograms with the sheet reader; a threadable one
// gets parameter values already gathered into byte buffers.
void SetShadersWithProperties(GfxDevice& device, SubProgram* const subPrograms[kPassProgramSlotCount],
                              const PropertySheet* sheet)
{
    const PropertySheetReader reader(sheet);
    if (!device.IsThreadable())
    {
        GpuSubProgram* programs[kShaderTypeCount] = {};
        for (int slot = 0; slot < kPassProgramSlotCount; ++slot)
            programs[slot] = subPrograms[slot];
        device.SetShadersMainThread(programs, reader);
        return;
    }
    GfxThreadableDevice& threadable = static_cast<GfxThreadableDevice&>(device);
    const int renderer = device.GetRenderer();
    const bool fogVariants = renderer == 0 || renderer == 8 || renderer == 10 || renderer == 11;
    // Other renderers are always given kFogDisabled here, and std::max raises any mode below
    // kFogDisabled to it.
    const FogMode fogMode = fogVariants ? std::max(device.GetFogParams().mode, kFogDisabled) : kFogDisabled;

    GpuProgram* programs[kShaderTypeCount] = {};
    GpuProgramParameters* parameters[kShaderTypeCount] = {};
    const uint8_t* values[kShaderTypeCount] = {};
    // Declared outside the loop because values points into them until the call at the end; they
    // are released on return.
    dynamic_array<uint8_t> buffers[kShaderTypeCount];
    for (int slot = 0; slot < kPassProgramSlotCount; ++slot)
    {
        SubProgram* const subProgram = subPrograms[slot];
        if (subProgram == nullptr)
            continue;
        // The device makes (once) the variant for the fog mode and says whose parameters it uses;
        // a list being ready says nothing about the device's variant here.
        GpuProgramParameters* const list = &subProgram->GetParameters(threadable.CreateShaderParameters(subProgram, fogMode));
        programs[slot] = subProgram->GetGpuProgram();
        parameters[slot] = list;
        if (list->GetValuesSize() > 0)
        {
            // The label is set before the first allocation so that the bytes come from the
            // temporary allocator.
            buffers[slot].set_label(kMemTempAlloc);
            buffers[slot].resize_uninitialized(static_cast<size_t>(list->GetValuesSize()));
            list->PrepareValues(reader, buffers[slot].data());
            values[slot] = buffers[slot].data();
        }
    }
    // Slots without a subprogram arrive as null in all three arrays.
    threadable.SetShadersThreadable(programs, parameters, values);
}
}
