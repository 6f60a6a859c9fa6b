#include "Runtime/Misc/LevelLoadServices.h"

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
Object* NoResource(int, const char*) { return nullptr; }

constexpr LevelLoadServices kBuiltinServices = {
    .uploadQueuedTextures = &Nothing,
    .updateSubstanceGeneration = &NothingWithBool,
    .beginSubstanceLoad = &Nothing,
    .waitForLoadedSubstances = &NoWait,
    .hideKeyboard = &Nothing,
    .invalidateGfxState = &Nothing,
    .collectUnusedAssets = &Nothing,
    .getLightmapCount = &NoLightmaps,
    .getLightmapsMode = &NoLightmaps,
    .appendLightmaps = &NoAppend,
    .getLightmapIndex = &NoLightmapIndex,
    .setLightmapIndex = &NoSetLightmapIndex,
    .getBuiltinResource = &NoResource,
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
