#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class AwakeAfterLoadQueue;
class Object;

// A global manager stored in a serialized file.
struct ManagerInFile
{
    int classID;
    int instanceID;
};

// The objects of a file whose class derives from GlobalGameManager, sorted by class ID; empty
// when the file cannot be opened.
void CollectGlobalManagersInFile(const char* path, dynamic_array<ManagerInFile>& managers);
// The first manager with exactly the class ID, loaded on demand; null when there is none.
Object* FindManagerInFile(const dynamic_array<ManagerInFile>& managers, int classID);

// Puts the player, input, build, graphics and quality settings of "mainData" into their slots.
// Empty on success, else the preload error.
EngineString PreloadGlobalManagers(const char* path);
// Fills the seventeen global slots from the file, creating missing managers from code; each
// manager read from the file runs its consistency check. Empty on success, else
// "PlayerLoadGlobalManagers: %s\n" naming the missing or repeated managers.
EngineString PlayerLoadGlobalManagers(const char* path);
// After a level's objects are loaded: awakes its managers and fills every slot, with default
// managers where the level has none.
void RebuildManagerContextAfterLevelLoad(AwakeAfterLoadQueue& queue);

// The instance IDs of the level managers in the context.
void CollectLevelManagerInstanceIDs(dynamic_array<int>& instanceIDs);
void DestroyLevelManagers();

// The object of the instance ID, read from its file when it is not loaded.
Object* InstanceIDToObjectLoading(int instanceID);

// Told before the manager slots are rebound to the loaded managers: the player registers its
// global callbacks at engine initialisation; while none is registered nothing is told.
class IGlobalManagersRebind
{
public:
    virtual void WillRebindGlobalManagers() = 0;

protected:
    ~IGlobalManagersRebind() = default;
};
template<> Seam<IGlobalManagersRebind> Seams::Slot<IGlobalManagersRebind>;
