#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
constinit ManagerContext s_ManagerContext = {};

constexpr const char* kManagerClassNames[kManagerContextSlotCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",      "AudioManager",   "ScriptMapper",
    "MonoManager",      "GraphicsSettings",  "TimeManager",     "DelayedCallManager",
    "PhysicsManager",   "BuildSettings",     "QualitySettings", "ResourceManager",
    "NetworkManager",   "MasterServerInterface", "NavMeshLayers", "Physics2DSettings",
    "SceneSettings",    "RenderSettings",    "HaloManager",     "LightmapSettings", "NavMeshSettings"};
}

ManagerContext& GetManagerContext()
{
    return s_ManagerContext;
}

Object* GetManagerFromContext(int slot)
{
    return s_ManagerContext.m_Managers[slot];
}

Object* GetManagerPtrFromContext(int slot)
{
    return s_ManagerContext.m_Managers[slot];
}

void SetManagerPtrInContext(int slot, Object* manager)
{
    s_ManagerContext.m_Managers[slot] = manager;
}

void InitializeManagerContext()
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
        s_ManagerContext.m_ManagerClassIDs[slot] = Object::StringToClassID(kManagerClassNames[slot]);
}

bool IsGameWorldPlaying()
{
    // Nothing in the player stops the game world.
    return true;
}
