#include "Runtime/Misc/LevelLoadServices.h"

#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace
{
constexpr int kNoLightmap = 255;

// The loader hands over objects of class 157; anything else answers as settings without maps.
LightmapSettings* AsLightmapSettings(Object& object)
{
    return dynamic_cast<LightmapSettings*>(&object);
}

int LightmapCount(Object& object)
{
    const LightmapSettings* const settings = AsLightmapSettings(object);
    return settings != nullptr ? static_cast<int>(settings->GetLightmaps().size()) : 0;
}

int LightmapsMode(Object& object)
{
    const LightmapSettings* const settings = AsLightmapSettings(object);
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

void AppendLightmaps(Object& current, Object& loaded)
{
    LightmapSettings* const target = AsLightmapSettings(current);
    const LightmapSettings* const source = AsLightmapSettings(loaded);
    if (target == nullptr || source == nullptr)
        return;
    const dynamic_array<LightmapData>& lightmaps = source->GetLightmaps();
    target->AppendLightmaps(lightmaps.data(), static_cast<int>(lightmaps.size()));
}

int NoLightmapIndex(Object&) { return kNoLightmap; }
void NoSetLightmapIndex(Object&, int) {}

constexpr LevelLoadServices kBuiltinServices = {
    .collectUnusedAssets = &CollectUnusedAssets,
    .getLightmapCount = &LightmapCount,
    .getLightmapsMode = &LightmapsMode,
    .appendLightmaps = &AppendLightmaps,
    .getLightmapIndex = &NoLightmapIndex,
    .setLightmapIndex = &NoSetLightmapIndex,
    .getBuiltinResource = &FindBuiltinResource,
};

constinit LevelLoadServices s_Services = kBuiltinServices;
}

LevelLoadServices& GetLevelLoadServices()
{
    return s_Services;
}

void ResetLevelLoadServices()
{
    s_Services = kBuiltinServices;
}
