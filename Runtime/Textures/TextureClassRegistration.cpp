#include "Runtime/GfxDevice/TextureClassRegistration.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/Cubemap.h"
#include "Runtime/GfxDevice/LightProbeGroup.h"
#include "Runtime/GfxDevice/LightmapSettings.h"

void RegisterTextureAndLightmapClasses()
{
    RegisterClassImplementation<Texture>();
    RegisterClassImplementation<Texture2D>();
    RegisterClassImplementation<Cubemap>();
    RegisterClassImplementation<LightmapSettings>();
    RegisterClassImplementation<LightProbeGroup>();
}
