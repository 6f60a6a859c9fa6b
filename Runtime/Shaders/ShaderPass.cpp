#include "Runtime/Shaders/ShaderPass.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Parser/ParserShaderState.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Hash.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
const uint32_t kParameterHashSeed = 0x9747b28c;
const size_t kStackHashBytes = 1985;

uint32_t s_NextPassSerial = 1;

const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

ShaderTagID LightModeTag()
{
    return GetShaderTagID("LIGHTMODE");
}

ShaderTagID RequireOptionsTag()
{
    return GetShaderTagID("REQUIREOPTIONS");
}
}

const char* GetLightModeName(LightMode mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : kLightModeNames[0];
}

Pass::Pass(PassKind kind) : m_Kind(kind), m_RefCount(1), m_LightModeAndOptions(0), m_Serial(s_NextPassSerial++)
{
}

void Pass::Release()
{
    if (--m_RefCount != 0)
        return;
    DestroyDeviceState();
    TAMSO_DELETE(this, kMemShader);
}

LightMode Pass::ParseLightMode()
{
    LightMode mode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    const auto lightMode = m_Tags.find(LightModeTag());
    if (lightMode != m_Tags.end())
    {
        const char* const value = GetShaderTagName(lightMode->second);
        mode = kLightModeAlways;
        bool known = false;
        for (int candidate = 0; candidate < kLightModeCount && !known; ++candidate)
        {
            if (StrICmp(value, kLightModeNames[candidate]) == 0)
            {
                mode = static_cast<LightMode>(candidate);
                known = true;
            }
        }
        if (!known)
            ErrorString(FormatString("Invalid lightMode: %s", value).c_str());
    }
    int softVegetation = 0;
    const auto options = m_Tags.find(RequireOptionsTag());
    if (options != m_Tags.end())
    {
        EngineString value = GetShaderTagName(options->second);
        for (char& c : value)
        {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        softVegetation = value.find("SOFTVEGETATION") != EngineString::npos ? 1 : 0;
    }
    m_LightModeAndOptions = (static_cast<int>(mode) << 16) | softVegetation;
    return mode;
}

bool Pass::HasLightModeTag(const char* name) const
{
    const auto lightMode = m_Tags.find(LightModeTag());
    return lightMode != m_Tags.end() && lightMode->second == GetShaderTagID(name);
}

bool Pass::IsSupported(const PropertySheet* sheet)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    switch (m_Kind)
    {
        case kPassUse:
            return false;
        case kPassGrab:
            return RenderTexturesSupported() && caps.npotRTSupport > 0 && caps.hasGrabPass;
        case kPassNormal:
        default:
        {
            const bool programs = m_State.GetProgram(1) != nullptr && m_State.GetProgram(2) != nullptr;
            if (!(caps.hasFixedFunction || programs) || !m_State.IsSupported())
                return false;
            return EnsureDeviceState(sheet) != nullptr;
        }
    }
}

DeviceShaderState* Pass::EnsureDeviceState(const PropertySheet* sheet)
{
    if (m_DeviceState != nullptr || !IsGfxDeviceAvailable())
        return m_DeviceState.get();
    m_DeviceStages.clear();
    m_DeviceStages.reserve(m_TextureStages.size());
    for (const TextureStage& stage : m_TextureStages)
    {
        int texGen = -1;
        int dimension = -1;
        ResolveTextureTexGen(sheet, stage.texture, texGen, dimension);
        FixedFunctionTextureStage deviceStage = {};
        deviceStage.propertyName = stage.texture;
        deviceStage.dimension = dimension != -1 ? dimension : kTexDim2D;
        deviceStage.colorCombiner = static_cast<int>(stage.colorCombiner);
        deviceStage.alphaCombiner = static_cast<int>(stage.alphaCombiner);
        for (int i = 0; i < 4; ++i)
        {
            deviceStage.constantColor.components[i].literal = stage.constantColor.components[i].value;
            deviceStage.constantColor.components[i].propertyIndex = stage.constantColor.components[i].property;
        }
        deviceStage.constantColor.vectorPropertyIndex = stage.constantColor.property;
        m_DeviceStages.push_back(deviceStage);
    }
    const bool needsVertexInput = m_State.lighting || m_State.GetProgram(1) != nullptr ||
                                  m_Channels.sourceOfTarget[kVertexCompColor] != 255 || m_State.colorMaterial != 0;
    const PropertySheetReader reader(sheet);
    m_DeviceState = GetGfxDevice().CreateShaderState(static_cast<int>(m_DeviceStages.size()), m_DeviceStages.data(),
                                                     reader, needsVertexInput, m_State.separateSpecular);
    return m_DeviceState.get();
}

void Pass::DestroyDeviceState()
{
    m_DeviceState.reset();
}

void Pass::ReleaseGpuResources()
{
    m_State.ReleasePrograms();
    DestroyDeviceState();
}

int Pass::GetChannels(const PropertySheet* sheet)
{
    const Program* const vertexProgram = m_State.GetProgram(1);
    if (m_Channels.targetMask == 0)
    {
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (m_State.lighting)
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (m_State.colorMaterial != 0)
            m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
        // A texture read at a unit takes texture coordinates 0, or normals for the modes that
        // generate coordinates from them; the modes from positions need neither.
        const auto bindUnit = [&](int unit, int textureName) {
            int texGen = -1;
            int dimension = -1;
            ResolveTextureTexGen(sheet, textureName, texGen, dimension);
            switch (texGen)
            {
                case 2: break;
                case 1:
                case 4:
                case 5: m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal); break;
                default: m_Channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0 + unit); break;
            }
        };
        for (int unit = 0; unit < static_cast<int>(m_TextureStages.size()); ++unit)
            bindUnit(unit, m_TextureStages[unit].texture);
        const Program* const fragmentProgram = m_State.GetProgram(2);
        if (fragmentProgram != nullptr && vertexProgram == nullptr)
        {
            for (int variant = 0; variant < fragmentProgram->GetSubProgramCount(); ++variant)
            {
                for (const auto& texture : fragmentProgram->GetSubProgram(variant)->GetParameters(kFogDisabled).GetTextureParams())
                    bindUnit(texture.index, texture.nameID);
            }
        }
    }
    else if (vertexProgram != nullptr)
    {
        m_Channels.Unbind(kVertexCompTexCoord);
    }
    else
    {
        const int generic = m_Channels.sourceOfTarget[kVertexCompTexCoord];
        if (generic != 255)
        {
            for (int unit = 0; unit < static_cast<int>(m_TextureStages.size()); ++unit)
            {
                int texGen = -1;
                int dimension = -1;
                ResolveTextureTexGen(sheet, m_TextureStages[unit].texture, texGen, dimension);
                if (texGen == 0)
                    m_Channels.Bind(generic, kVertexCompTexCoord0 + unit);
            }
            m_Channels.Unbind(kVertexCompTexCoord);
        }
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    return static_cast<int>(m_Channels.sourceMask) | m_ProgramSourceChannels;
}

const VertexChannelBindings* Pass::ApplyPass(int stateHash, const PropertySheet* sheet)
{
    if (m_Kind == kPassGrab)
    {
        ApplyGrabPass(m_GrabTextureName);
        return nullptr;
    }
    if (m_Kind != kPassNormal)
        return nullptr;
    const VertexChannelBindings* const programChannels = m_State.Apply(stateHash, sheet);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive())
    {
        // This device takes shaders on the main thread: a fixed-function pass binds its stages.
        if (const DeviceShaderState* const state = EnsureDeviceState(sheet))
        {
            const PropertySheetReader reader(sheet);
            device.SetTextures(FixedFunctionTextureStages{state->stages, state->texCoordCount}, reader);
        }
    }
    return programChannels != nullptr ? programChannels : &m_Channels;
}

uint32_t Pass::ComputeParameterHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet) const
{
    SubProgram* variants[kPassProgramSlotCount] = {};
    size_t bytes = 3 * sizeof(uint32_t);
    for (int slot = 0; slot < kPassProgramSlotCount; ++slot)
    {
        if (Program* program = m_State.GetProgram(slot))
            variants[slot] = program->GetMatchingSubProgram();
        // Each variant writes at most its parameters' value size.
        if (variants[slot] != nullptr)
            bytes += static_cast<size_t>(variants[slot]->GetParameters(kFogDisabled).GetValuesSize());
    }
    uint8_t stackBuffer[kStackHashBytes];
    dynamic_array<uint8_t> heapBuffer(kMemTempAlloc);
    uint8_t* buffer = stackBuffer;
    if (bytes >= kStackHashBytes)
    {
        heapBuffer.resize_uninitialized(bytes);
        buffer = heapBuffer.data();
    }
    const uint32_t identity[3] = {m_Serial, keywords.low, keywords.high};
    std::memcpy(buffer, identity, sizeof(identity));
    uint8_t* out = buffer + sizeof(identity);
    const PropertySheetReader reader(sheet);
    for (SubProgram* variant : variants)
    {
        if (variant != nullptr)
            out = variant->GetParameters(kFogDisabled).PrepareValues(reader, out);
    }
    return MurmurHash2(buffer, static_cast<size_t>(out - buffer), kParameterHashSeed);
}
}
