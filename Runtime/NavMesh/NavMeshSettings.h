#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class TiledNavMesh;

// The level's navigation manager (manager-context slot 21): names the level's navigation-mesh
// asset, builds it when the level is loaded and hands its mesh to the navigation manager.
class NavMeshSettings : public LevelGameManager
{
    TAMSO_OBJECT_CLASS(NavMeshSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshSettings(MemLabelId label, ObjectCreationMode mode);
    ~NavMeshSettings() override;

    // Creates and destroys the navigation manager.
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override {}
    // Rebuilds the named asset and loads its mesh into the manager; without one, no crowd.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    PPtr<NavMesh> GetNavMesh() const { return m_NavMesh; }
    void SetNavMesh(PPtr<NavMesh> navMesh) { m_NavMesh = navMesh; }

    // The level's tiled mesh, null when the reference does not resolve or the asset has none.
    TiledNavMesh* GetTiledNavMesh() const;
    // True when the mesh exists and the connection took the owner.
    bool BindOffMeshLink(PolyRef connection, int ownerInstanceID);
    void SetOffMeshLinkCostOverride(PolyRef connection, float cost);
    void SetOffMeshLinkActivated(PolyRef connection, bool activated);

private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettingsPtr();
NavMeshSettings& GetNavMeshSettings();
