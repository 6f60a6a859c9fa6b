/*
 * Runs a level load in two halves that share the operation's members. Perform reads on the loading
 * thread and leaves instance IDs and the awake queue behind; IntegrateMainThread later hands them
 * to the level switch of the load's kind. No lock guards these members, because the preload
 * manager runs the halves strictly one after the other. m_LevelFileUnreadable carries a failed
 * read across, so the scene is changed only after the level file was read.
 */
#include "Runtime/Loading/LoadSceneOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/GarbageCollectSharedAssets.h"
#include "Runtime/Loading/LevelSwitch.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Serialize/Files/LoadProgress.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kPreloadDataPathID = 1;
constexpr float kProgressBeforeActivation = 0.9f;
}

PreloadLevelOperation::PreloadLevelOperation(const char* levelPath, const char* assetsPath, int levelIndex, int kind,
                                             bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_AssetsPath(assetsPath), m_Kind(kind),
      m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

// When the object is absent or of another class, the preload list stays as it was and the load
// simply continues without it.
void PreloadLevelOperation::ReadPreloadData(PersistentManager& manager)
{
    const int instanceID = manager.GetInstanceIDFromPathAndFileID(m_AssetsPath.c_str(), kPreloadDataPathID);
    // The object may already be in memory, so the file is read only when the lookup finds nothing.
    Object* object = Object::IDToPointerThreadSafe(instanceID);
    if (object == nullptr)
        object = manager.ReadObjectThreaded(instanceID);
    if (object == nullptr || object->GetClassID() != ClassID(PreloadData))
        return;
    for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
        m_PreloadInstanceIDs.push_back(asset.GetInstanceID());
}

bool ChooseLevelObjects(PersistentManager& manager, const char* levelPath, int kind, dynamic_array<int>& pathIDs)
{
    // The lock is held until the last use of the file pointer, not just for the lookup.
    manager.Lock();
    SerializedFile* file = manager.GetSerializedFile(levelPath);
    if (file != nullptr)
    {
        dynamic_array<int> all(kMemTempAlloc);
        file->GetAllFileIDs(all);
        for (const int pathID : all)
        {
            const int classID = file->GetClassID(pathID);
            if (Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)))
                continue;
            // In an additive load the lightmap settings must pass, because MergeAdditiveLightmaps
            // searches for them among the level's objects. In the other kinds the level managers
            // are all kept.
            if (Object::IsDerivedFromClassID(classID, ClassID(LevelGameManager)) && kind == kLoadLevelAdditive &&
                classID != ClassID(LightmapSettings))
                continue;
            pathIDs.push_back(pathID);
        }
    }
    manager.Unlock();
    return file != nullptr;
}

void PreloadLevelOperation::ReadLevelObjects(PersistentManager& manager, const dynamic_array<int>& pathIDs,
                                             LoadProgress& progress)
{
    // One lock spans the read and the extraction, so the queue taken below is the one this read
    // filled.
    manager.Lock();
    // The load receives a raw pointer and a count, so the list needs its full size beforehand: 70
    // path IDs need 70 slots.
    m_LevelObjectIDs.resize_initialized(pathIDs.size(), 0);
    if (!manager.LoadFileCompletelyThreaded(m_LevelPath.c_str(), pathIDs.data(), m_LevelObjectIDs.data(),
                                            static_cast<int>(pathIDs.size()), kLoadLevelMode, &progress))
    {
        m_LevelFileUnreadable = true;
        m_LevelObjectIDs.clear();
    }
    // Also done after a failed read; IntegrateMainThread then clears the queue without awaking
    // anything in it.
    manager.ExtractAwakeAfterLoadQueue(m_AwakeQueue);
    manager.Unlock();
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& manager = *GetPersistentManager();
    SubstanceSystem* const substances = GetSubstanceSystemPtr();
    if (substances != nullptr)
        substances->BeginLoadBatch();
    if (!m_AssetsPath.empty())
        ReadPreloadData(manager);

    dynamic_array<int> levelPathIDs(kMemTempAlloc);
    if (!m_LevelPath.empty())
        m_LevelFileUnreadable = !ChooseLevelObjects(manager, m_LevelPath.c_str(), m_Kind, levelPathIDs);

    LoadProgress progress;
    progress.target = &m_Progress;
    progress.fraction = kProgressBeforeActivation;
    // Both counts go into one total, so 30 preloaded assets and 70 level objects share a single
    // progress range of 100 steps.
    progress.total = static_cast<float>(m_PreloadInstanceIDs.size() + levelPathIDs.size());
    manager.LoadObjectsThreaded(m_PreloadInstanceIDs.data(), static_cast<int>(m_PreloadInstanceIDs.size()), &progress);

    if (m_LevelPath.empty())
    {
        manager.AllowIntegrationAndWait();
        if (substances != nullptr)
            substances->WaitUntilIdle(&progress);
        // HasIntegrateMainThread is false for an empty level path, so no main-thread half will
        // follow and the operation has to complete here.
        Complete(1.0f);
        return;
    }
    // The null lists with a count of -1 ask for the whole file instead of chosen objects.
    if (!m_AssetsPath.empty())
        manager.LoadFileCompletelyThreaded(m_AssetsPath.c_str(), nullptr, nullptr, -1, kLoadAssetMode, &progress);
    manager.AllowIntegrationAndWait();
    if (!m_LevelFileUnreadable)
        ReadLevelObjects(manager, levelPathIDs, progress);
    if (substances != nullptr)
        substances->WaitUntilIdle(&progress);
    // Stored outright, so a load that skipped its level file also stands at 0.9 while it waits for
    // activation.
    m_Progress.store(kProgressBeforeActivation, std::memory_order_relaxed);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    // The step that calls this uploads textures before it integrates objects; this second upload
    // covers textures queued in between, before the new level is switched in.
    Texture2D::UploadQueuedTextures();
    if (m_LevelFileUnreadable)
    {
        ErrorString(FormatString("Level '%s' couldn't be loaded because its file could not be read.", m_LevelPath.c_str()).c_str());
        ++GetLevelState().failedLoadCount;
    }
    else
    {
        switch (m_Kind)
        {
            case kLoadLevelReplacingScene:
                LoadLevelIntoScene(m_LevelIndex, m_LevelPath.c_str(), m_AwakeQueue);
                break;
            case kLoadLevelAdditive:
                LoadLevelAdditive(m_LevelPath.c_str(), m_AwakeQueue, m_LevelObjectIDs);
                break;
            case kLoadFirstLevel:
                LoadFirstLevelObjects(m_AwakeQueue);
                break;
            default:
                break;
        }
    }
    // The operation is reference counted and can outlive the load, so the lists give back their
    // memory now.
    m_PreloadInstanceIDs.clear_dealloc();
    m_LevelObjectIDs.clear_dealloc();
    m_AwakeQueue.Clear();
    Complete(1.0f);
}

// The loading thread is blocked on the integration semaphore meanwhile, so it reads no objects
// during the collection.
void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    CollectUnusedAssets();
    Complete(1.0f);
}
