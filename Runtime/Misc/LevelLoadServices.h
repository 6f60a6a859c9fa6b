#pragma once

class Object;

// The scene-level lookups of the level switch, each entry set to the engine's function: the
// unused-asset collection, the level's lightmap settings and the renderers' lightmap indices,
// and the built-in resources. Tests put stand-ins in their place. Main thread only.
struct LevelLoadServices
{
    // The unused-asset collection.
    void (*collectUnusedAssets)();

    // Lightmap settings (class 157); any other object answers as settings without lightmaps.
    int (*getLightmapCount)(Object& lightmapSettings);
    int (*getLightmapsMode)(Object& lightmapSettings);
    void (*appendLightmaps)(Object& current, Object& loaded);
    // Renderers (derived from class 25): no renderer class is built, so no index is kept.
    int (*getLightmapIndex)(Object& renderer);  // 255 when the renderer has none
    void (*setLightmapIndex)(Object& renderer, int index);

    // A built-in resource by class ID and name, or null.
    Object* (*getBuiltinResource)(int classID, const char* name);
};

LevelLoadServices& GetLevelLoadServices();
// Every entry back to its built-in function.
void ResetLevelLoadServices();
