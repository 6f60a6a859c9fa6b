/*
 * Turns a level's name or index into its two files and queues the operation that loads them.
 * Script loads pass through the resolution, which refuses an unknown level, while the player's
 * blocking load brings its own paths and drains the queue. A streamed level leaves its name in the
 * level state, because the operation carries only paths and the index -1.
 */
#include "Runtime/Loading/LevelLoading.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
EngineString StreamName(std::string_view name)
{
    return "BuildPlayer-" + EngineString(name.data(), name.size());
}
}

bool IsStreamedLevelLoaded(std::string_view name)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsStreamLoaded(StreamName(name).c_str());
}

bool ResolveLevelFileNames(std::string_view name, int index, LevelFileNames& files)
{
    files = LevelFileNames();
    if (index == -1)
    {
        // Streams are tried before the build settings, and just for index -1. For "Boss" the files
        // become "BuildPlayer-Boss" and "BuildPlayer-Boss.sharedAssets", while levelIndex keeps
        // the -1 of the reset, by which the later switch recognises a streamed level.
        if (IsStreamedLevelLoaded(name))
        {
            files.levelPath = StreamName(name);
            files.assetsPath = files.levelPath + ".sharedAssets";
            GetLevelState().pendingLevelName = EngineString(name.data(), name.size());
            return true;
        }
        const BuildSettings* buildSettings = GetBuildSettingsPtr();
        index = buildSettings != nullptr ? buildSettings->GetLevelIndexByName(name) : -1;
    }

    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    const EngineString file = buildSettings != nullptr ? buildSettings->GetLevelFileName(index) : EngineString();
    // The build must name a file and that file must exist; the shared assets file is not checked.
    // Index 3 gives "sharedassets3.assets". Without build settings the name is empty and the error
    // below follows.
    if (!file.empty() && FileExists(file))
    {
        files.levelPath = file;
        files.levelIndex = index;
        files.assetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    const EngineString levelName(name.data(), name.size());
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                             "To add a level to the build settings use the menu File->Build Settings...",
                             levelName.c_str(), index)
                    .c_str());
    ++GetLevelState().failedLoadCount;
    return false;
}

PreloadLevelOperation* CreatePreloadLevelOperation(const char* levelPath, const char* assetsPath, int levelIndex,
                                                   int kind, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        TAMSO_NEW(PreloadLevelOperation, kMemAsyncOperation)(levelPath, assetsPath, levelIndex, kind, mustCompleteNextFrame);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* CreateCompletedLoadOperation()
{
    // The empty paths are never opened, because the operation does not enter the queue; marking it
    // completed is what lets a waiting caller go on.
    PreloadLevelOperation* operation =
        TAMSO_NEW(PreloadLevelOperation, kMemAsyncOperation)("", "", -1, kLoadLevelReplacingScene, false);
    operation->MarkCompleted();
    return operation;
}

AsyncOperation* CreateUnloadUnusedAssetsOperation()
{
    UnloadUnusedAssetsOperation* operation = TAMSO_NEW(UnloadUnusedAssetsOperation, kMemAsyncOperation)();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* LoadLevelAsync(std::string_view name, int index, bool additive, bool mustCompleteNextFrame)
{
    LevelFileNames files;
    if (!ResolveLevelFileNames(name, index, files))
        return nullptr;
    return CreatePreloadLevelOperation(files.levelPath.c_str(), files.assetsPath.c_str(), files.levelIndex,
                                       additive ? kLoadLevelAdditive : kLoadLevelReplacingScene, mustCompleteNextFrame);
}

void StopPreloading()
{
    if (PreloadManager* manager = GetPreloadManagerPtr())
        manager->Stop();
}

void LoadLevelAndWait(const char* levelPath, const char* assetsPath, int levelIndex, int kind)
{
    PreloadLevelOperation* operation = CreatePreloadLevelOperation(levelPath, assetsPath, levelIndex, kind, true);
    // Completes the operations queued earlier too, not just this one. The reference from the
    // creation is given up afterwards, so the operation stays valid during the wait.
    GetPreloadManager().CompleteAllOperations();
    operation->Release();
}
