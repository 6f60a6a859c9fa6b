#include "Runtime/Misc/LevelLoadServices.h"

#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

namespace
{
constexpr int kNoLightmap = 255;

void Nothing() {}
void NothingWithBool(bool) {}
void NoWait(LoadProgress*) {}
int NoLightmaps(Object&) { return 0; }
void NoAppend(Object&, Object&) {}
int NoLightmapIndex(Object&) { return kNoLightmap; }
void NoSetLightmapIndex(Object&, int) {}

constexpr LevelLoadServices kBuiltinServices = {
    .uploadQueuedTextures = &Nothing,
    .updateSubstanceGeneration = &NothingWithBool,
    .beginSubstanceLoad = &Nothing,
    .waitForLoadedSubstances = &NoWait,
    .hideKeyboard = &Nothing,
    .invalidateGfxState = &Nothing,
    .collectUnusedAssets = &CollectUnusedAssets,
    .getLightmapCount = &NoLightmaps,
    .getLightmapsMode = &NoLightmaps,
    .appendLightmaps = &NoAppend,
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
