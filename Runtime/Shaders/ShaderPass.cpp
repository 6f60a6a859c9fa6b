#include "Runtime/Shaders/ShaderPass.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

ShaderTagID LightModeTag()
{
    static const ShaderTagID tag = GetShaderTagID("LIGHTMODE");
    return tag;
}

ShaderTagID RequireOptionsTag()
{
    static const ShaderTagID tag = GetShaderTagID("REQUIREOPTIONS");
    return tag;
}
}

const char* GetLightModeName(int mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : kLightModeNames[0];
}

Pass::Pass(PassKind kind) : m_Kind(kind), m_RefCount(1), m_LightModeAndOptions(0)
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
}
