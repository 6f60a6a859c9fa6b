#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

class AsyncOperation;
class PreloadLevelOperation;

// Level files: level 0 lives in "mainData", level n in the build's file for it ("level<n-1>"),
// the assets of level n in "sharedassets<n>.assets"; a level from a web stream or an asset
// bundle is the stream "BuildPlayer-<name>" with "BuildPlayer-<name>.sharedAssets".

struct LevelFileNames
{
    EngineString levelPath;
    EngineString assetsPath;
    int levelIndex = -1;
};

// A streamed level of that name wins; otherwise index -1 looks the name up in the build
// settings, and any other index ignores the name. False, with the build-settings error logged,
// when no such level file exists.
bool ResolveLevelFileNames(std::string_view name, int index, LevelFileNames& files);
bool IsStreamedLevelLoaded(std::string_view name);

// A new level operation of the kind (LevelLoadKind), queued; the caller owns the returned
// reference.
PreloadLevelOperation* CreatePreloadLevelOperation(const char* levelPath, const char* assetsPath, int levelIndex,
                                                   int kind, bool mustCompleteNextFrame);
// Done already, never queued: what scripts get when there is nothing to load.
PreloadLevelOperation* CreateCompletedLoadOperation();
// Queued; the caller owns the returned reference.
AsyncOperation* CreateUnloadUnusedAssetsOperation();
// The script entry of every level load: null, with the error logged, for an unknown level.
PreloadLevelOperation* LoadLevelAsync(std::string_view name, int index, bool additive, bool mustCompleteNextFrame);

// The player's loading steps: stopping the loading thread when a preload manager exists, and a
// level load that waits for every queued operation.
void StopPreloading();
void LoadLevelAndWait(const char* levelPath, const char* assetsPath, int levelIndex, int kind);
