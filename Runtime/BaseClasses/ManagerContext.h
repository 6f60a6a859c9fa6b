#pragma once

class Object;

// The manager slots every subsystem reaches the game managers by: 0-16 global managers, 17-21
// managers of the loaded level.
enum ManagerContextSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshLayersSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,
    kManagerContextSlotCount = 22,
    kFirstLevelManagerSlot = kSceneSettingsSlot
};

// One static instance, zero at program start.
struct ManagerContext
{
    Object* m_Managers[kManagerContextSlotCount];
    // The class ID expected in each slot; -1 when that class is not registered.
    int m_ManagerClassIDs[kManagerContextSlotCount];
};

ManagerContext& GetManagerContext();
Object* GetManagerFromContext(int slot);
Object* GetManagerPtrFromContext(int slot);
void SetManagerPtrInContext(int slot, Object* manager);

// Resolves each slot's class ID from its class name, after class registration.
void InitializeManagerContext();

// True from program start; play-time work asks it.
bool IsGameWorldPlaying();
