#include "Runtime/Player/EngineInitialization.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Registration/EngineClassRegistration.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerDevice.h"
#include "Runtime/Player/PlayerSubsystems.h"
#include "Runtime/Player/QualityTargets.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class GlobalManagersRebind final : public IGlobalManagersRebind
{
public:
    void WillRebindGlobalManagers() override { GetGlobalCallbacks().willRebindGlobalManagers.Invoke(); }
};

GlobalManagersRebind s_GlobalManagersRebind;

// Holds a persistent manager's lock for its scope; nothing without a manager.
class PersistentManagerLock
{
public:
    explicit PersistentManagerLock(PersistentManager* manager) : m_Manager(manager)
    {
        if (m_Manager != nullptr)
            m_Manager->Lock();
    }
    ~PersistentManagerLock()
    {
        if (m_Manager != nullptr)
            m_Manager->Unlock();
    }
    PersistentManagerLock(const PersistentManagerLock&) = delete;
    PersistentManagerLock& operator=(const PersistentManagerLock&) = delete;

private:
    PersistentManager* const m_Manager;
};

// Runs the action on each loaded object the filter accepts. The IDs are collected first and
// each is looked up again, because earlier actions remove other objects.
template<class Filter, class Action>
void ForEachLoadedObject(Filter filter, Action action)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(Object), &instanceIDs, 0);
    for (const int instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && filter(*object))
            action(object);
    }
}

bool IsGameObject(const Object& object)
{
    return Object::IsDerivedFromClassID(object.GetClassID(), ClassID(GameObject));
}

bool IsGameManager(const Object& object)
{
    return Object::IsDerivedFromClassID(object.GetClassID(), ClassID(GameManager));
}

bool IsDontSave(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontSave) != 0;
}
}

bool InitializeEngine()
{
    Thread::RecordCurrentThreadAsMain();
    SupplyEngineClassImplementations();
    RegisterAllClasses();
    RegisterModuleClasses(nullptr);
    Object::InitializeClassRegistry();

    CreateMessageHandler();
    InitializeManagerContext();
    Seams::Set<IGlobalManagersRebind>(&s_GlobalManagersRebind);
    CreateTempBufferManager();
    Object::CallInitializeClassCallbacks();
    PlayerQualityTargets::Install();
    PlayerSubsystems::InitializeGUI();
    InstallAssetBundleLoader();
    InstallCachingManager();
    return true;
}

void CleanupEngine()
{
    // The player stops its loading thread before this; a program that loaded through the
    // preload manager without the player's clean-up has it stopped here, while what its last
    // operations reach still stands.
    DestroyPreloadManager();
    WaitForScreenshotWriter();
    PlayerDevice::Call<&GfxDevice::FinishRendering>();
    UnloadAllObjects();
    Seams::Set<AssetBundleAccess>(nullptr);
    DestroyCachingManager();
    PlayerSubsystems::CleanupGUI();
    DestroyMessageIdentifierList();
    PlayerQualityTargets::Remove();
    Object::CallCleanupClassCallbacks();
    PlayerSubsystems::CleanupShaders();
    DestroyTempBufferManager();
    DestroyJobScheduler();
    Object::StaticDestroy();
    ReleaseScreenManager();
}

void UnloadAllObjects()
{
    // The layouts' meshes go with their generators, before the objects are deleted.
    PlayerSubsystems::FlushGUILayouts();
    const auto destroyWithChecks = [](Object* object) { DestroyObjectWithChecks(object, false); };
    ForEachLoadedObject([](const Object& o) { return IsGameObject(o) && !o.IsPersistent() && !IsDontSave(o); },
                        destroyWithChecks);
    ForEachLoadedObject([](const Object& o) { return IsGameObject(o) && !o.IsPersistent(); }, destroyWithChecks);

    // The managers are made unpersistent below, under the persistent manager's lock: it is taken
    // before the object-lifetime lock, in the order the loading code takes the two.
    PersistentManager* const persistentManager = GetPersistentManager();
    const PersistentManagerLock persistentLock(persistentManager);
    const ObjectLifetimeLock lock;
    if (TempBufferManager* const pool = GetTempBufferManagerPtr())
        pool->ReleaseAll();
    ShaderScript::ResetShaderScriptState();

    ForEachLoadedObject([](const Object& o) { return !IsGameManager(o) && !IsDontSave(o); }, &DeleteObjectInternal);
    ForEachLoadedObject([](const Object& o) { return !IsGameManager(o); }, &DeleteObjectInternal);

    // The player settings in slot 0 go with the last pass.
    for (int slot = kManagerContextSlotCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager == nullptr)
            continue;
        if (persistentManager != nullptr)
            persistentManager->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectInternal(manager);
        SetManagerPtrInContext(slot, nullptr);
    }

    ForEachLoadedObject([](const Object&) { return true; }, &DeleteObjectInternal);
}
