#pragma once

class Object;
struct LoadProgress;

// What background loading and the level switch call in subsystems that live elsewhere. Every
// entry is set: until its subsystem installs its own function at start-up, an entry does
// nothing and answers as a missing subsystem would. Main thread only, except the two
// procedural-material entries that the loading thread calls.
struct LevelLoadServices
{
    // Textures the loading thread queued for upload.
    void (*uploadQueuedTextures)();
    // Procedural materials: the main thread's generation step of the preload step (nothing
    // while the system is busy), and the loading thread's count of loads in progress and its
    // wait for the materials of a load.
    void (*updateSubstanceGeneration)(bool forceIntegrate);
    void (*beginSubstanceLoad)();
    void (*waitForLoadedSubstances)(LoadProgress* progress);
    void (*hideKeyboard)();
    void (*invalidateGfxState)();
    // The unused-asset collection.
    void (*collectUnusedAssets)();

    // Lightmap settings (class 157) and renderers (derived from class 25).
    int (*getLightmapCount)(Object& lightmapSettings);
    int (*getLightmapsMode)(Object& lightmapSettings);
    void (*appendLightmaps)(Object& current, Object& loaded);
    int (*getLightmapIndex)(Object& renderer);  // 255 when the renderer has none
    void (*setLightmapIndex)(Object& renderer, int index);

    // A built-in resource by class ID and name, or null.
    Object* (*getBuiltinResource)(int classID, const char* name);
};

LevelLoadServices& GetLevelLoadServices();
// Every entry back to its built-in function.
void ResetLevelLoadServices();
