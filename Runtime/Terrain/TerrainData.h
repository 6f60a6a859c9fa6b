#pragma once

#include <set>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace Tamso
{
class GameObject;
}

// The terrain asset: the heightmap, the splat (texture layer) data, the detail (grass and small
// mesh) data and the trees, and the set of game objects that use it. Terrains and terrain
// colliders share it; every user hears of changes as "OnTerrainChanged" with the flags below.
class TerrainData final : public NamedObject
{
    TAMSO_OBJECT_CLASS(TerrainData, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What changed, as the users' "OnTerrainChanged" carries it: any combination of the bits.
    enum ChangedFlags : int
    {
        kHeightmapChanged = 1,
        kTreesChanged = 2,
        kHeightmapChangedDeferredLOD = 4,
        kEverythingChanged = 8,
        kDetailsChanged = 16,
        kTerrainDataDestroyed = 256
    };

    TerrainData(MemLabelId label, ObjectCreationMode mode);
    // The class's start-up makes the terrain manager and installs it; its cleanup frees it.
    static void InitializeClass();
    static void CleanupClass();
    // The users hear kTerrainDataDestroyed while every part is still whole.
    ~TerrainData() override;
    TerrainData(const TerrainData&) = delete;
    TerrainData& operator=(const TerrainData&) = delete;

    // On the loading thread: computes the base map without uploading it, marks the detail
    // prototypes for a refresh and packs the stored detail atlas.
    void AwakeAfterLoadThreaded() override;
    // Wakes the splats, refuses a damaged detail map, refreshes the detail prototypes of a
    // threaded load and the tree records, tells the users everything changed, makes the physics
    // heightfield and has the colliders build their shapes; last uploads the base map a threaded
    // load computed, or computes a dirty one.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    const TreeDatabase& GetTreeDatabase() const { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // Sends "OnTerrainChanged" with the flags to every user game object that still exists, in
    // ascending instance-ID order; the others are skipped and stay listed.
    void NotifyUsers(ChangedFlags flags);
    // Null counts as instance ID 0; a user already listed changes nothing.
    void AddUser(const Tamso::GameObject* gameObject);
    // How many were removed: 0 or 1.
    int RemoveUser(const Tamso::GameObject* gameObject);
    bool HasUser(const Tamso::GameObject* gameObject) const;
    const std::set<int, std::less<int>, stl_allocator<int, kMemTerrain>>& GetUsers() const { return m_Users; }

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int, std::less<int>, stl_allocator<int, kMemTerrain>> m_Users;
};

inline TerrainData::ChangedFlags operator|(TerrainData::ChangedFlags a, TerrainData::ChangedFlags b)
{
    return static_cast<TerrainData::ChangedFlags>(static_cast<int>(a) | static_cast<int>(b));
}

inline TerrainData::ChangedFlags& operator|=(TerrainData::ChangedFlags& a, TerrainData::ChangedFlags b)
{
    return a = a | b;
}

// Gives the engine class list the implementation of TerrainData.
void RegisterTerrainDataClass();
