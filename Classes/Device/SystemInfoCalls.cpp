#include "Classes/Device/SystemInfoCalls.h"

#include <cstring>

#include "Classes/Device/DeviceInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// The device side of image effects: programmable shading, which every OpenGL ES 2.0 device has.
int ImageEffectCapability()
{
    return GetGraphicsCaps().hasGlslPrograms ? 1 : 0;
}
}

bool ScriptSystemSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return ScriptSystemSupportsRenderTextureFormat(kRTFormatDepth) && caps.shaderCaps >= 20 &&
           caps.hasNativeShadowMap && ImageEffectCapability() > 0;
}

bool ScriptSystemSupportsRenderToCubemap()
{
    return RenderTexturesSupported() && GetGraphicsCaps().hasRenderToCubemap;
}

bool ScriptSystemSupportsImageEffects()
{
    return RenderTexturesSupported() && ImageEffectCapability() > 0;
}

int ScriptSystemRenderTargetCount()
{
    return RenderTexturesSupported() ? GetGraphicsCaps().maxMRTs : 0;
}

bool ScriptSystemSupportsRenderTextureFormat(RenderTextureFormat format)
{
    return RenderTexturesSupported() && GetGraphicsCaps().SupportsRenderTextureFormat(format);
}

bool ScriptSystemSupportsVibration()
{
    static const bool s_Vibrates = [] {
        const char* const model = GetDeviceModel();
        return model != nullptr && std::strncmp(model, "iPhone", 6) == 0;
    }();
    return s_Vibrates;
}
