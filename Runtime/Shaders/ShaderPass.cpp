#include "Runtime/Shaders/ShaderPass.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/ShaderProgram.h"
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

const char* GetLightModeName(int mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : kLightModeNames[0];
}

Pass::Pass(PassKind kind) : m_Kind(kind), m_RefCount(1), m_LightModeAndOptions(0), m_Serial(s_NextPassSerial++)
{
}

void Pass::Release()
{
    if (--m_RefCount == 0)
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

bool Pass::IsSupported(const PropertySheet*) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    switch (m_Kind)
    {
        case kPassUse:
            return false;
        case kPassGrab:
            return caps.hasRenderToTexture && caps.npotRTSupport > 0;
        case kPassNormal:
        default:
        {
            const bool programs = m_State.GetProgram(1) != nullptr && m_State.GetProgram(2) != nullptr;
            return (caps.hasFixedFunction || programs) && m_State.IsSupported();
        }
    }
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
            bytes += static_cast<size_t>(variants[slot]->GetParameters(0).GetValuesSize());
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
            out = variant->GetParameters(0).PrepareValues(reader, out);
    }
    return MurmurHash2(buffer, static_cast<size_t>(out - buffer), kParameterHashSeed);
}
}
