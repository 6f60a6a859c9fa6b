#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class AwakeAfterLoadQueue;

// The main-thread half of a level load: replacing or extending the running scene with the
// objects the loading thread read, the survivors of level changes, the destruction of the old
// scene and the clean-up after a load. The queue's objects are not registered yet. Main thread
// only.

// Replaces the scene: objects marked DontDestroyOnLoad survive with everything they reference;
// the new level's objects are awoken, then every active game object is sent
// "OnLevelWasLoaded" with the level index.
void LoadLevelIntoScene(int levelIndex, const char* levelPath, AwakeAfterLoadQueue& queue);
// Adds a level to the scene and merges its lightmaps; levelObjects are the instance IDs of the
// level's objects. The level state stays, nothing is destroyed and no message is sent.
void LoadLevelAdditive(const char* levelPath, AwakeAfterLoadQueue& queue, const dynamic_array<int>& levelObjects);
// Level 0 from "mainData" at start-up: the old level managers go, the scene stays.
void LoadFirstLevelObjects(AwakeAfterLoadQueue& queue);

// Destroys every game object that is neither persistent nor marked do-not-save, roots first,
// then the level managers; prints "UnloadTime: %f ms\n".
void DestroyWorldObjects();
// Registers and awakes a new level, with the manager context bound to its level managers.
void LoadLevelObjects(const char* levelPath, AwakeAfterLoadQueue& queue);
// A level file read from disk is closed; the queue is awoken.
void LoadLevelFile(const char* levelPath, AwakeAfterLoadQueue& queue);
// Unused assets, caches, the device state, the managed heap, particles and transforms, the
// physics manager, the after-load delayed calls and the quality level.
void AfterLevelLoadCleanup();

// The first lightmap settings among the level's objects join the current ones: the level's
// renderers (and terrains) shift their lightmap indices past the current lightmaps, the loaded
// lightmaps are appended and the loaded settings destroyed.
void MergeAdditiveLightmaps(const dynamic_array<int>& levelObjects);
// Moves the index of each lightmapped renderer among the level's objects up by the offset, and
// sends "ShiftLightmapIndex" with the offset to the level's script components of the built-in
// "Terrain" script.
void ShiftAdditiveLightmapIndices(const dynamic_array<int>& levelObjects, int offset);
