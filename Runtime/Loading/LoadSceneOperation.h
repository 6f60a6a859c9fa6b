#pragma once

#include <atomic>

#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class PersistentManager;

enum LevelLoadKind
{
    kLoadLevelReplacingScene = 0,
    kLoadLevelAdditive = 1,
    kLoadFirstLevel = 2,  // level 0 from "mainData"
    kLoadObjectList = 3   // the preload instance IDs only (asset bundles)
};

// The path IDs of the objects a level load of the kind reads from the level file, in file order:
// never a global manager, and in an additive load no level manager but the lightmap settings.
// False when the file cannot be opened.
bool ChooseLevelObjects(PersistentManager& manager, const char* levelPath, int kind, dynamic_array<int>& pathIDs);

// A level load in two halves. On the loading thread: the preload list of the level's shared
// assets, the whole shared-assets file and then the level file's objects (global managers never,
// level managers only when the scene is replaced, except the lightmap settings) with fresh
// instance IDs, parked in the awake queue; progress climbs to 0.9. On the main thread, once scene
// activation is allowed: the level switch of its kind; progress 1 and done. A level file that
// cannot be read leaves the scene as it is: the error is logged and the operation completes.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const char* levelPath, const char* assetsPath, int levelIndex, int kind, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Filled by the creator of an object-list load before it is queued.
    dynamic_array<int>& GetPreloadInstanceIDs() { return m_PreloadInstanceIDs; }
    // Used for an operation that is never queued.
    void MarkCompleted() { Complete(1.0f); }

private:
    void ReadPreloadData(PersistentManager& manager);
    void ReadLevelObjects(PersistentManager& manager, const dynamic_array<int>& pathIDs, struct LoadProgress& progress);

    std::atomic<bool> m_AllowSceneActivation{true};
    dynamic_array<int> m_PreloadInstanceIDs{kMemSerialization};
    int m_LevelIndex;
    EngineString m_LevelPath;
    EngineString m_AssetsPath;
    int m_Kind;
    bool m_MustCompleteNextFrame;
    AwakeAfterLoadQueue m_AwakeQueue{kMemSerialization};
    // The level's objects in file order, as the awake queue holds them.
    dynamic_array<int> m_LevelObjectIDs{kMemSerialization};
    bool m_LevelFileUnreadable = false;
};

// Collects the unused assets on the main thread in a later frame's preload step; its progress
// goes from 0 straight to 1.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
};
