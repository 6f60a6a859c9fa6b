// The level's navigation settings.
#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
void NavMeshUpdateHook()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->Update();
}
}

NavMeshSettings::NavMeshSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

NavMeshSettings::~NavMeshSettings()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
    GetPlayerLoopHooks().navMeshUpdate = &NavMeshUpdateHook;
}

void NavMeshSettings::CleanupClass()
{
    GetPlayerLoopHooks().navMeshUpdate = nullptr;
    DestroyNavMeshManager();
}

template<class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

void NavMeshSettings::AwakeAfterLoad(AwakeFromLoadMode)
{
    NavMeshManager* const manager = GetNavMeshManager();
    NavMesh* const navMesh = m_NavMesh;
    if (navMesh != nullptr)
    {
        navMesh->Create();
        if (manager != nullptr)
            manager->LoadNavMesh(navMesh->GetTiledNavMesh(), navMesh->GetHeightQuery());
        return;
    }
    if (manager != nullptr)
    {
        manager->UnloadNavMesh();
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

TiledNavMesh* NavMeshSettings::GetTiledNavMesh() const
{
    const NavMesh* const navMesh = m_NavMesh;
    return navMesh != nullptr ? navMesh->GetTiledNavMesh() : nullptr;
}

bool NavMeshSettings::BindOffMeshLink(PolyRef connection, int ownerInstanceID)
{
    TiledNavMesh* const mesh = GetTiledNavMesh();
    return mesh != nullptr &&
           mesh->SetOffMeshLinkUserId(connection, static_cast<uint32_t>(ownerInstanceID)) == kNavSuccess;
}

void NavMeshSettings::SetOffMeshLinkCostOverride(PolyRef connection, float cost)
{
    if (TiledNavMesh* const mesh = GetTiledNavMesh())
        mesh->SetOffMeshLinkCostOverride(connection, cost);
}

void NavMeshSettings::SetOffMeshLinkActivated(PolyRef connection, bool activated)
{
    if (TiledNavMesh* const mesh = GetTiledNavMesh())
        mesh->SetOffMeshLinkActivated(connection, activated ? 1 : 0);
}

NavMeshSettings* GetNavMeshSettingsPtr()
{
    return static_cast<NavMeshSettings*>(GetManagerPtrFromContext(kNavMeshSettingsSlot));
}

NavMeshSettings& GetNavMeshSettings()
{
    return *static_cast<NavMeshSettings*>(GetManagerFromContext(kNavMeshSettingsSlot));
}
