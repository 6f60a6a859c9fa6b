#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DeviceOwners.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderStateValues.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/ParserTypes.h"
#include "Runtime/Shaders/PassState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/EngineString.h"

struct DeviceShaderState;

namespace ShaderScript
{
class PropertySheet;

enum PassKind
{
    kPassNormal = 0,
    kPassUse = 1,  // a pass of another shader, resolved at conversion; never runs
    kPassGrab = 2
};

// The LIGHTMODE tag values, in table order.
enum LightMode : int
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10
};

// The upper-case name of a light mode ("ALWAYS" .. "SHADOWCOLLECTOR").
const char* GetLightModeName(LightMode mode);

typedef ParserTagMap ShaderTagMap;

// One "SetTexture" stage of a fixed-function pass: the texture and matrix properties, the packed
// combiner words and the constant colour.
struct TextureStage
{
    int texture = -1;
    int matrix = -1;
    uint32_t colorCombiner = 0x01010000;  // "combine texture"
    uint32_t alphaCombiner = 0x01050004;  // texture alpha
    VectorValue constantColor = VectorValue::Literal(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasConstantColor = false;
};

// One pass of a subshader, shared by reference count between the shaders that fall back to it or
// use it (main thread only).
class Pass
{
public:
    explicit Pass(PassKind kind);
    // Passes go through Release.
    ~Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // Destroys the pass with its last reference.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    PassKind GetKind() const { return m_Kind; }
    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }
    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    // The BindChannels bindings (none bound: the channels follow from the pass's needs).
    VertexChannelBindings& GetChannelBindings() { return m_Channels; }
    const VertexChannelBindings& GetChannelBindings() const { return m_Channels; }
    // The source channels the pass's programs read.
    int GetProgramSourceChannels() const { return m_ProgramSourceChannels; }
    void AddProgramSourceChannels(int channels) { m_ProgramSourceChannels |= channels; }
    dynamic_array<TextureStage>& GetTextureStages() { return m_TextureStages; }
    const dynamic_array<TextureStage>& GetTextureStages() const { return m_TextureStages; }
    // A grab pass's texture property; -1: the unnamed grab texture.
    int GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int name) { m_GrabTextureName = name; }
    // The properties the pass's state, stages and programs read, with their value bytes.
    PropertyNameSet& GetProgramProperties() { return m_ProgramProperties; }
    const PropertyNameSet& GetProgramProperties() const { return m_ProgramProperties; }

    // Reads the LIGHTMODE tag (without one: vertex when lighting is on, else always; an unknown
    // value logs "Invalid lightMode: <value>" and gives always) and the REQUIREOPTIONS tag.
    LightMode ParseLightMode();
    LightMode GetLightMode() const { return static_cast<LightMode>(m_LightModeAndOptions >> 16); }
    bool RequiresSoftVegetation() const { return (m_LightModeAndOptions & 1) != 0; }
    // The options the pass requires, as bits (bit 0: soft vegetation).
    int GetRequiredOptions() const { return m_LightModeAndOptions & 0xFFFF; }
    // The pass's LIGHTMODE tag value is the name (in any letter case); false without the tag.
    bool HasLightModeTag(const char* name) const;

    // Use passes never run; grab passes need render textures of any size; normal passes need
    // fixed function or both a vertex and a fragment program, a state the device supports, and a
    // fixed-function state the device can make (made here once, against the sheet).
    bool IsSupported(const PropertySheet* sheet);

    // Fills the bindings from what the pass needs when BindChannels gave none (position; normals
    // for lighting and for texture coordinates generated from normals; colours for colour
    // material; texture coordinates 0 for every stage that reads them), or completes the given
    // ones; returns the source channels bound or read by the programs.
    int GetChannels(const PropertySheet* sheet);

    // Sets the pass up on the device before a draw. A normal pass applies its state, then its
    // fixed-function state when no program is active, and returns the channel bindings of its
    // vertex program, else its own; a grab pass grabs the screen (null).
    const VertexChannelBindings* ApplyPass(int stateHash, const PropertySheet* sheet);
    // Drops the programs and the device's fixed-function state.
    void ReleaseGpuResources();
    DeviceShaderState* GetDeviceState() const { return m_DeviceState.get(); }

    // The hash a material keeps for its shadow passes: the pass's serial, the material's keywords
    // and the packed parameter values of each program's variant for the active keywords, as the
    // sheet resolves them.
    uint32_t ComputeParameterHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet) const;
    // A number no other pass of this process has.
    uint32_t GetSerial() const { return m_Serial; }

private:
    // The device's fixed-function state, made on first need; null when the device cannot.
    DeviceShaderState* EnsureDeviceState(const PropertySheet* sheet);
    void DestroyDeviceState();

    PassState m_State;
    VertexChannelBindings m_Channels;
    int m_ProgramSourceChannels = 0;
    EngineString m_Name;
    PassKind m_Kind;
    int m_RefCount;
    int m_LightModeAndOptions;  // light mode in bits 16 and up, bit 0: soft vegetation required
    uint32_t m_Serial;
    dynamic_array<TextureStage> m_TextureStages{kMemShader};
    dynamic_array<FixedFunctionTextureStage> m_DeviceStages{kMemShader};  // what the device state points to
    DeviceShaderStatePtr m_DeviceState;
    int m_GrabTextureName = -1;
    PropertyNameSet m_ProgramProperties;
    ShaderTagMap m_Tags;
};
}
