/*
 * Replaces the scene with a level whose objects already wait in an awake queue, or adds such a
 * level to it. A replacing switch shields the survivors with the don't-save flag, destroys the
 * other game objects and the level managers, records the new level, and then awakes the queued
 * objects and tells the scripts. Each kind of load registers the queued instance IDs before it
 * checks and awakes the objects. The first level replaces only the level managers, and an additive
 * one leaves the managers bound and merges its lightmaps last.
 */
#include "Runtime/Loading/LevelSwitch.h"

#include <chrono>
#include <iterator>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Loading/GarbageCollectSharedAssets.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Embedding/ScriptingGC.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Serialize/Remapping/Remapper.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const char* const kLightmapsModeNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};

bool IsDontSave(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontSave) != 0;
}

// Only the object's own flag: a game object would pass it on to its components, each of which
// is a survivor of its own with its own earlier flags.
void SetDontSave(Object& object, bool dontSave)
{
    const HideFlags flags = object.GetHideFlags();
    // The qualified call bypasses an override in a derived class, which is what keeps the flag
    // from spreading to components.
    object.Object::SetHideFlags(dontSave ? flags | kHideFlagDontSave : static_cast<HideFlags>(flags & ~kHideFlagDontSave));
}

// Every object reachable from a root through persistent pointers; targets not in memory end the
// walk there.
class ReferenceCollector : public GenerateIDFunctor
{
public:
    explicit ReferenceCollector(InstanceIDSet& found) : m_Found(found) {}

    // Works off a list of pending IDs instead of recursing, so long reference chains do not deepen
    // the stack. The found set is shared between roots, so what an earlier root reached is not
    // walked again.
    void Collect(Object& root)
    {
        Visit(root.GetInstanceID());
        while (!m_Pending.empty())
        {
            Object* object = Object::IDToPointer(m_Pending.back());
            m_Pending.pop_back();
            if (object == nullptr)
                continue;
            // The remapping transfer serves as a visitor here: it hands each persistent pointer of
            // the object to GenerateInstanceID.
            RemapPPtrTransfer transfer(kNoTransferOptions, false);
            transfer.SetGenerateIDFunctor(this);
            object->TransferRemapPPtr(transfer);
        }
    }

    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        Visit(instanceID);
        // The same ID goes back, so the walk leaves the object's pointers unchanged.
        return instanceID;
    }

private:
    void Visit(int instanceID)
    {
        // An ID is queued only when it is new to the set, which ends cycles: with A and B
        // referring to each other, A queues B, and B's pointer back to A is rejected. IDs of
        // objects not in memory still enter the set, so its readers must expect null lookups.
        if (instanceID != 0 && m_Found.insert(instanceID).second)
            m_Pending.push_back(instanceID);
    }

    InstanceIDSet& m_Found;
    dynamic_array<int> m_Pending{kMemTempAlloc};
};

// The objects marked to survive and everything they reference; marks of destroyed objects are
// dropped (the last mark takes the place of a dropped one).
void CollectSurvivors(InstanceIDSet& survivors)
{
    dynamic_array<int>& marked = GetLevelState().dontDestroyOnLoad;
    ReferenceCollector collector(survivors);
    size_t i = 0;
    while (i < marked.size())
    {
        Object* object = Object::IDToPointer(marked[i]);
        if (object == nullptr)
        {
            marked[i] = marked.back();
            marked.pop_back();
            // The index stays put, because the entry moved here has not been looked at yet. With
            // marks 7, 8, 9 and 7 destroyed, the list becomes 9, 8 and position 0 is examined
            // again.
            continue;
        }
        collector.Collect(*object);
        ++i;
    }
}

// Null for an object destroyed in the meantime, so callers can hold IDs across destruction and
// look them up at each turn.
Tamso::GameObject* FindGameObject(int instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(GameObject))
               ? static_cast<Tamso::GameObject*>(object)
               : nullptr;
}

// A game object without a transform does not count as a root and is left to the second destruction
// pass.
bool IsRoot(const Tamso::GameObject& gameObject)
{
    const Transform* transform = gameObject.GetTransform();
    return transform != nullptr && transform->GetParent() == nullptr;
}

void DestroyWithChecks(Object* object)
{
    DestroyObjectWithChecks(object, false);
}

void UpdateAfterLevelLoadDelayedCalls()
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(kDelayedCallAfterLevelLoad);
}

void AwakePhysicsManager()
{
    if (Object* physics = GetManagerPtrFromContext(kPhysicsManagerSlot))
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void ApplyQualityLevel()
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplyCurrentLevel(-1, false);
}

const char* LightmapsModeName(LightmapsMode mode)
{
    // A mode outside the table gives an empty name instead of a read past its ends.
    return mode >= 0 && mode < static_cast<int>(std::size(kLightmapsModeNames)) ? kLightmapsModeNames[mode] : "";
}
}

void LoadLevelIntoScene(int levelIndex, const char* levelPath, AwakeAfterLoadQueue& queue)
{
    GetApplicationLayerServices().HideKeyboard();

    InstanceIDSet survivors;
    CollectSurvivors(survivors);
    dynamic_array<int> flagged(kMemTempAlloc);
    for (const int instanceID : survivors)
    {
        Object* object = Object::IDToPointer(instanceID);
        // Only survivors that lacked the flag are noted. One that already had it keeps it after
        // the switch, because the restoring loop below never sees it.
        if (object != nullptr && !IsDontSave(*object))
        {
            flagged.push_back(instanceID);
            SetDontSave(*object, true);
        }
    }

    if (IAudio* audio = Seams::Get<IAudio>())
        audio->OnLevelLoad();
    DestroyWorldObjects();
    for (const int instanceID : flagged)
    {
        // Looked up anew, since a survivor may be gone by now: a level manager reached through
        // references is destroyed whatever its flag.
        if (Object* object = Object::IDToPointer(instanceID))
            SetDontSave(*object, false);
    }

    LevelState& state = GetLevelState();
    // Recorded before the new objects awake, so a script that asks for the loaded level while
    // awaking gets the new one.
    state.levelIndex = levelIndex;
    state.loadedByName = false;
    // A negative index stands for a streamed level, whose name was left pending when its files
    // were resolved. Clearing it keeps it from naming a later level.
    if (levelIndex < 0)
    {
        state.loadedByName = true;
        state.levelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }

    LoadLevelObjects(levelPath, queue);
    MessageData index = MessageData::FromInt(levelIndex);
    // Sent once the new objects are awake, so they receive it along with the survivors; for a
    // streamed level the index is -1.
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, index);
    GetGlobalCallbacks().didLoadLevel.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidFinishLoadingLevel();
}

void DestroyWorldObjects()
{
    const auto start = std::chrono::steady_clock::now();

    dynamic_array<int> gameObjects(kMemTempAlloc);
    // Collected as IDs, not pointers, because destroying one object also deletes others in the
    // list.
    Object::FindAllDerivedObjects(ClassID(GameObject), &gameObjects, 0);
    dynamic_array<int> doomed(kMemTempAlloc);
    for (const int instanceID : gameObjects)
    {
        const Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !object->IsPersistent() && !IsDontSave(*object))
            doomed.push_back(instanceID);
    }
    // Destroying a root takes its hierarchy with it; what is left is looked up again.
    for (const int instanceID : doomed)
    {
        Tamso::GameObject* gameObject = FindGameObject(instanceID);
        if (gameObject != nullptr && IsRoot(*gameObject))
            DestroyWithChecks(gameObject);
    }
    // Catches what the first pass left, such as a doomed child under a parent that survives, which
    // is no root. Objects that went with their root resolve to null and are skipped.
    for (const int instanceID : doomed)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyWithChecks(object);
    }
    dynamic_array<int> levelManagers(kMemTempAlloc);
    // Level managers are no game objects, so the passes above miss them; they are taken from the
    // context slots.
    CollectLevelManagerInstanceIDs(levelManagers);
    for (const int instanceID : levelManagers)
        DestroyWithChecks(Object::IDToPointer(instanceID));
    GetGlobalCallbacks().didDestroyWorld.Invoke();

    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    // Nanoseconds become seconds here and milliseconds in the print: 250000000 ns is 0.25 s and
    // prints as 250 ms.
    const float seconds = static_cast<float>(elapsed.count()) * 0.000000001f;
    PrintConsole("UnloadTime: %f ms\n", seconds * 1000.0f);
}

void LoadLevelObjects(const char* levelPath, AwakeAfterLoadQueue& queue)
{
    queue.RegisterObjectInstanceIDs();
    // Managers are bound before the level's other objects awake, so that awake code finds them in
    // their slots.
    RebuildManagerContextAfterLevelLoad(queue);
    LoadLevelFile(levelPath, queue);
    AfterLevelLoadCleanup();
}

void LoadLevelFile(const char* levelPath, AwakeAfterLoadQueue& queue)
{
    PersistentManager& manager = *GetPersistentManager();
    // Before the stream goes: the checks name the objects' file.
    manager.CheckQueuedObjects(queue, levelPath);
    // The objects are already in memory, so an ordinary level file can be closed before they
    // awake. A level that came as a stream stays open.
    if (!manager.IsStreamLoaded(levelPath))
        manager.UnloadStream(levelPath);
    manager.AwakeQueuedObjects(queue);
}

void LoadFirstLevelObjects(AwakeAfterLoadQueue& queue)
{
    // The old level managers go before the rebuild; otherwise it would find them beside those of
    // the new level, log duplicates and bind whichever has the lower instance ID.
    DestroyLevelManagers();
    queue.RegisterObjectInstanceIDs();
    RebuildManagerContextAfterLevelLoad(queue);
    LoadLevelFile("mainData", queue);
    AwakePhysicsManager();
    UpdateAfterLevelLoadDelayedCalls();
    ApplyQualityLevel();
    GetParticleSystemDriver().BeginUpdateAll();
    UpdateLegacyParticleEmitters();
    GetParticleSystemDriver().EndUpdateAll();
}

void LoadLevelAdditive(const char* levelPath, AwakeAfterLoadQueue& queue, const dynamic_array<int>& levelObjects)
{
    queue.RegisterObjectInstanceIDs();
    LoadLevelFile(levelPath, queue);
    // The managers are not rebuilt here, so the level's own lightmap settings are bound to no slot
    // and have to be merged into the current ones. The ID list confines the index shift to the
    // added level and leaves the existing scene alone.
    MergeAdditiveLightmaps(levelObjects);
}

void AfterLevelLoadCleanup()
{
    // The GUI's cached text layouts.
    TextMeshGenerator::Flush();
    CollectUnusedAssets();
    if (TempBufferManager* const pool = GetTempBufferManagerPtr())
        pool->ExpireUnused(0);
    // The device and the Mono runtime may each be absent, and their steps are then skipped.
    if (IsGfxDeviceAvailable())
        GetGfxDevice().InvalidateState();
    if (IsMonoRuntimeRunning())
        CollectScriptingGarbage();
    AwakePhysicsManager();
    UpdateAfterLevelLoadDelayedCalls();
    ApplyQualityLevel();
    GetParticleSystemDriver().BeginUpdateAll();
    UpdateLegacyParticleEmitters();
    GetParticleSystemDriver().EndUpdateAll();
}

void MergeAdditiveLightmaps(const dynamic_array<int>& levelObjects)
{
    LightmapSettings* loaded = nullptr;
    // The first lightmap settings among the level's objects are used; a level without them needs
    // no merge.
    for (const int instanceID : levelObjects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && object->GetClassID() == ClassID(LightmapSettings))
        {
            loaded = static_cast<LightmapSettings*>(object);
            break;
        }
    }
    if (loaded == nullptr)
        return;

    LightmapSettings* current = GetLightmapSettings();
    // With no lightmaps in the loaded settings there is nothing to shift or append, and just their
    // destruction remains.
    if (current != nullptr && current != loaded && !loaded->GetLightmaps().empty())
    {
        const LightmapsMode currentMode = current->GetLightmapsMode();
        const LightmapsMode loadedMode = loaded->GetLightmapsMode();
        // A difference in mode is reported but does not stop the merge; the current mode stays in
        // force.
        if (currentMode != loadedMode)
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. Current: %s. Loaded: %s. Will use: %s.",
                                       LightmapsModeName(currentMode), LightmapsModeName(loadedMode), LightmapsModeName(currentMode))
                              .c_str());
        // The offset is the number of current lightmaps and must be read before the append makes
        // it larger. With 3 current and 2 loaded lightmaps, the level's indices 0 and 1 become 3
        // and 4, and the list grows to 5.
        ShiftAdditiveLightmapIndices(levelObjects, static_cast<int>(current->GetLightmaps().size()));
        const dynamic_array<LightmapData>& lightmaps = loaded->GetLightmaps();
        current->AppendLightmaps(lightmaps.data(), static_cast<int>(lightmaps.size()));
    }
    // Comes after the append, because the lightmap list read there is a reference into these
    // settings.
    DestroyWithChecks(loaded);
}

void ShiftAdditiveLightmapIndices(const dynamic_array<int>& levelObjects, int offset)
{
    // With no lightmaps before them, the appended ones keep their positions and the indices are
    // right as they are.
    if (offset == 0)
        return;
    for (const int instanceID : levelObjects)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Renderer)))
            continue;
        // Renderer components carry the renderer interface as their second base.
        BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(object);
        // A renderer without a lightmap keeps its index, since adding the offset could turn it
        // into the index of a real lightmap.
        if (renderer != nullptr && renderer->IsLightmapped())
            renderer->SetLightmapIndexInt(renderer->GetLightmapIndexInt() + offset);
    }

    // Terrains are script components, not renderers, so the loop above does not reach them. They
    // are recognised by their script and get the offset as a message; without that script there is
    // none to tell.
    Object* terrainScript = FindBuiltinResource(ClassID(MonoScript), "Terrain");
    if (terrainScript == nullptr)
        return;
    for (const int instanceID : levelObjects)
    {
        Object* object = Object::IDToPointer(instanceID);
        // The exact class test must come first, since the cast after it relies on the object being
        // a MonoBehaviour.
        if (object == nullptr || object->GetClassID() != ClassID(MonoBehaviour) ||
            static_cast<MonoBehaviour*>(object)->GetScript().GetInstanceID() != terrainScript->GetInstanceID())
            continue;
        MessageData data = MessageData::FromInt(offset);
        SendMessageToObject(*object, kShiftLightmapIndex, data);
    }
}
