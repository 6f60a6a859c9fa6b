/*
 * Fills the manager context, a table of slots, from a serialized file or from objects already in
 * memory. The two file loaders list the file's global managers as class and instance ID pairs,
 * then load the one each slot asks for by exact class. The full load afterwards drops those
 * bindings and rebinds from memory, which brings missing and repeated managers to light. A level
 * load rebuilds the table once more, and level managers are found for destruction through the same
 * slots.
 */
#include "Runtime/Loading/GlobalManagersLoading.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

template<> constinit Seam<IGlobalManagersRebind> Seams::Slot<IGlobalManagersRebind>{"IGlobalManagersRebind", SeamNeed::kRequired};

namespace
{
// The position in this list is the i of the preload error and the value is its #, so reordering
// the entries changes what that message reports.
constexpr int kPreloadedSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                                   kQualitySettingsSlot};
constexpr int kFirstLevelSlot = kFirstLevelManagerSlot;
constexpr AwakeFromLoadMode kLevelAwakeMode = kDidLoadFromDisk | kDidLoadThreaded;

const SeamListing s_RebindListing{Seams::Slot<IGlobalManagersRebind>};

// A class ID of -1 marks a slot without a class; such a slot ends up null.
int SlotClassID(int slot)
{
    return GetManagerContext().m_ManagerClassIDs[slot];
}

// Stands in for a manager that has no stored data: Reset supplies the defaults and must come
// before the awake, which works on them. Null when the class cannot be produced, and the callers
// then store that null in the slot.
Object* CreateManagerFromCode(int classID)
{
    Object* manager = Object::Produce(classID, 0, kMemManager, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager->SetName(Object::ClassIDToString(classID).c_str());
    return manager;
}

// Rebinds every slot to the one loaded object derived from its class; names the global
// managers that have none or several.
EngineString ResetManagerContextFromLoadedObjects()
{
    // Told before the loop below clears the first slot, while the old managers are still bound.
    if (IGlobalManagersRebind* const rebind = Seams::Get<IGlobalManagersRebind>())
        rebind->WillRebindGlobalManagers();
    dynamic_array<Object*> loaded(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameManager), &loaded, 0);

    EngineString errors;
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        // Cleared before the search, so a slot with no match or several stays null instead of
        // keeping a stale pointer.
        SetManagerPtrInContext(slot, nullptr);
        const int classID = SlotClassID(slot);
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* object : loaded)
        {
            // Derived classes count as matches here, unlike in the level rebuild, which compares
            // class IDs exactly. One object of the class and one of a subclass give a count of 2
            // and leave the slot null.
            if (Object::IsDerivedFromClassID(object->GetClassID(), classID))
            {
                found = object;
                ++count;
            }
        }
        // Only slots below the first level slot report an error. A level slot may stay empty at
        // this point, since the rebuild after a level load fills it.
        if (count == 1)
            SetManagerPtrInContext(slot, found);
        else if (slot < kFirstLevelSlot)
            errors += (count == 0 ? " Missing " : " Too many instances of ") + Object::ClassIDToString(classID);
    }
    return errors;
}
}

void CollectGlobalManagersInFile(const char* path, dynamic_array<ManagerInFile>& managers)
{
    managers.clear();
    PersistentManager& persistentManager = *GetPersistentManager();
    // The lock spans both the lookup of the file and the reading of its entries, because the file
    // pointer belongs to the persistent manager. The sort below touches just the caller's array
    // and needs no lock.
    persistentManager.Lock();
    if (SerializedFile* file = persistentManager.GetSerializedFile(path))
    {
        dynamic_array<int> pathIDs(kMemTempAlloc);
        file->GetAllFileIDs(pathIDs);
        for (const int pathID : pathIDs)
        {
            const int classID = file->GetClassID(pathID);
            if (Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)))
                managers.push_back({classID, persistentManager.GetInstanceIDFromPathAndFileID(path, pathID)});
        }
    }
    persistentManager.Unlock();
    // Stable, so managers of one class keep the order the file lists them in, and the lookup by
    // class takes the first of them.
    std::stable_sort(managers.begin(), managers.end(),
                     [](const ManagerInFile& a, const ManagerInFile& b) { return a.classID < b.classID; });
}

// Compares class IDs exactly, so a stored manager of a derived class is not found under its base
// class.
Object* FindManagerInFile(const dynamic_array<ManagerInFile>& managers, int classID)
{
    for (const ManagerInFile& manager : managers)
    {
        if (manager.classID == classID)
            return PPtrToObject(manager.instanceID);
    }
    return nullptr;
}

EngineString PreloadGlobalManagers(const char* path)
{
    dynamic_array<ManagerInFile> managers(kMemTempAlloc);
    CollectGlobalManagersInFile(path, managers);
    for (int i = 0; i < static_cast<int>(std::size(kPreloadedSlots)); ++i)
    {
        const int slot = kPreloadedSlots[i];
        const int classID = SlotClassID(slot);
        Object* manager = FindManagerInFile(managers, classID);
        SetManagerPtrInContext(slot, manager);
        // Stops at the first failure: earlier slots stay filled and later ones are untouched. If
        // the second entry fails, the message carries the input manager's slot and i=1. The class
        // is checked on the object itself, as until now just the file's listing gave it.
        if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), classID))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return EngineString();
}

EngineString PlayerLoadGlobalManagers(const char* path)
{
    dynamic_array<ManagerInFile> managers(kMemTempAlloc);
    CollectGlobalManagersInFile(path, managers);
    for (int slot = 0; slot < kFirstLevelSlot; ++slot)
    {
        const int classID = SlotClassID(slot);
        Object* manager = nullptr;
        if (classID != -1)
        {
            manager = FindManagerInFile(managers, classID);
            if (manager == nullptr)
            {
                manager = CreateManagerFromCode(classID);
                PrintConsole("Loading manager failed, creating from code %d\n", classID);
            }
            else
            {
                // Stored settings may be damaged: each manager brings its own into range.
                manager->CheckConsistency();
            }
        }
        // Also reached for a slot without a class, which is thereby set to null.
        SetManagerPtrInContext(slot, manager);
    }

    // Looks at everything in memory, not just this file, so a second manager loaded from elsewhere
    // is reported as well.
    const EngineString errors = ResetManagerContextFromLoadedObjects();
    if (!errors.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", errors.c_str());
    // Reached only without errors; a failed load leaves the instance ID counters as they were.
    GetPersistentManager()->AdvanceInstanceIDCounters();
    return EngineString();
}

void RebuildManagerContextAfterLevelLoad(AwakeAfterLoadQueue& queue)
{
    queue.AwakeBucket(AwakeAfterLoadQueue::kManagersQueue, kLevelAwakeMode);
    // The same queue is awakened again for the level's other objects; emptying this bucket keeps
    // the managers out of that pass.
    queue.ClearQueue(AwakeAfterLoadQueue::kManagersQueue);

    dynamic_array<Object*> loaded(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameManager), &loaded, 0);
    // By class, the lowest instance ID first.
    const auto classThenID = [](const Object* a, const Object* b) {
        return a->GetClassID() != b->GetClassID() ? a->GetClassID() < b->GetClassID() : a->GetInstanceID() < b->GetInstanceID();
    };
    // Sorting puts objects of one class side by side, so the search below finds the lowest
    // instance ID first and a look at the next element is enough to detect a duplicate.
    std::sort(loaded.begin(), loaded.end(), classThenID);

    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        SetManagerPtrInContext(slot, nullptr);
        const int classID = SlotClassID(slot);
        if (classID == -1)
            continue;
        Object* const* first = std::find_if(loaded.begin(), loaded.end(), [classID](const Object* o) { return o->GetClassID() == classID; });
        if (first == loaded.end())
        {
            SetManagerPtrInContext(slot, CreateManagerFromCode(classID));
            continue;
        }
        // A duplicate is logged but does not stop the load. With managers 12 and 40 of one class,
        // 12 takes the slot and 40 stays loaded without one.
        if (first + 1 != loaded.end() && first[1]->GetClassID() == classID)
            ErrorString(("Multiple managers are loaded of type: " + Object::ClassIDToString(classID)).c_str());
        SetManagerPtrInContext(slot, *first);
    }
}

// Appends without clearing the array, and reads the slots rather than memory: a level manager that
// is bound to no slot is not listed.
void CollectLevelManagerInstanceIDs(dynamic_array<int>& instanceIDs)
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        const Object* manager = GetManagerFromContext(slot);
        if (manager != nullptr && Object::IsDerivedFromClassID(manager->GetClassID(), ClassID(LevelGameManager)))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    // The IDs are gathered before the first destruction and resolved one at a time, so no object
    // pointer is held while other managers are deleted.
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    CollectLevelManagerInstanceIDs(instanceIDs);
    // A level manager is neither a component nor a game object: its guarded destruction is the
    // plain one.
    for (const int instanceID : instanceIDs)
        DestroyAndDeleteObject(Object::IDToPointer(instanceID));
}

// Memory is asked first, so the file is read just for an object that is not loaded yet.
Object* InstanceIDToObjectLoading(int instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr ? object : ReadObjectByInstanceID(instanceID);
}
