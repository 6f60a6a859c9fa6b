/*
 * Hands the implementations of the texture classes, and of the lightmap settings, light probe
 * group and sprite classes, to the engine's class list in one fixed sequence that starts with the
 * base class Texture; it keeps no state of its own.
 */
#include "Runtime/Textures/TextureClassRegistration.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/LightProbeGroup.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture3D.h"

void RegisterTextureAndLightmapClasses()
{
    RegisterClassImplementation<Texture>();
    RegisterClassImplementation<Texture2D>();
    RegisterClassImplementation<Cubemap>();
    RegisterClassImplementation<Texture3D>();
    RegisterClassImplementation<RenderTexture>();
    RegisterClassImplementation<LightmapSettings>();
    RegisterClassImplementation<LightProbeGroup>();
    RegisterClassImplementation<Sprite>();
}
