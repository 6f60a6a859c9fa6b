#pragma once

#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Terrain/PatchMesh.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHandle.h"
#include "Runtime/Terrain/TerrainSettings.h"

class Camera;
class DetailRenderer;
class TerrainRenderer;
class TreeRenderer;
struct TreeInstance;
namespace Tamso
{
class GameObject;
}

// The native side of a terrain in a scene (the managed Terrain script component holds its
// handle): the drawing settings, the neighbour links and one set of renderers per camera that
// draws it. It hears its asset's changes and drops or refreshes those renderers. Main thread only.
class TerrainInstance
{
public:
    // The renderers of one camera, owned by the record.
    struct PerCameraRenderers
    {
        Camera* camera = nullptr;
        OwnedPtr<TerrainRenderer, kMemTerrain> terrain;
        OwnedPtr<TreeRenderer, kMemTerrain> trees;
        OwnedPtr<DetailRenderer, kMemTerrain> details;
        // The rendered-frame count when the record was last used.
        int lastUsedFrame = 0;
        // Changes not yet applied to these renderers: they are applied when their own camera
        // culls, never from another camera's cull, which may run from inside this camera's
        // pass while its queue still holds what it culled of them.
        TerrainData::ChangedFlags pendingChanges = TerrainData::ChangedFlags();
    };
    typedef std::vector<PerCameraRenderers, stl_allocator<PerCameraRenderers, kMemDynamicArray>> RendererRecords;

    // Registers the state: its handle names it until it is destroyed.
    explicit TerrainInstance(Tamso::GameObject* gameObject);
    // Destroys the records, leaves the manager and the registry.
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    TerrainHandle GetHandle() const { return m_Handle; }

    const TerrainSettings& GetSettings() const { return m_Settings; }
    // Takes the settings, the density clamped to 0..1 first. A new density drops every record's
    // built details; a new lightmap index is given to every record's renderers. Settings that
    // are not valid are refused with an error (false), nothing changed.
    bool SetSettings(const TerrainSettings& settings);

    // Joins (leaves) the asset's users when the asset resolves.
    void OnEnable();
    void OnDisable();
    // Details first, then everything (flush) or pending flags.
    void OnTerrainChanged(TerrainData::ChangedFlags flags);
    // Applies the record's pending flags to its renderers, then clears them.
    static void ApplyPendingChanges(PerCameraRenderers& record);
    // The record of the current camera (made on its first use), or null when the camera's mask
    // excludes the layer or there is no asset.
    PerCameraRenderers* GetRenderersForCurrentCamera();
    TerrainRenderer* FindTerrainRendererForCurrentCamera();
    // Destroys the records unused for more than 100 rendered frames or without camera.
    void GarbageCollectRenderers();
    void FlushRenderers();
    const RendererRecords& GetRenderers() const { return m_Renderers; }

    // Height in metres under the world point relative to the terrain's origin (its y is not
    // added); 0 without an asset.
    float SampleHeight(const Vector3f& worldPosition) const;
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& tree);
    // position (x, z) normalized, radius normalized; -1 for any prototype.
    void RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    // Null for none; a neighbour destroyed later reads as none.
    void SetNeighbors(const TerrainInstance* left, const TerrainInstance* top, const TerrainInstance* right,
                      const TerrainInstance* bottom);
    TerrainInstance* GetNeighbor(PatchSide side) const;
    // World position of the game object's transform.
    Vector3f GetPosition() const;

    Tamso::GameObject* GetGameObject() const { return m_GameObject; }
    // The game object's layer; 0 without one.
    int GetLayer() const;
    TerrainData* GetTerrainData() const;
    PPtr<TerrainData> GetTerrainDataPPtr() const { return m_TerrainData; }
    // Stores the reference only: the records keep drawing the asset they were made for.
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    // The transform's position when the renderers were last compared with it.
    const Vector3f& GetLastPosition() const { return m_Position; }
    void SetLastPosition(const Vector3f& position) { m_Position = position; }
    // The changes some record has not applied yet.
    TerrainData::ChangedFlags GetPendingChanges() const;

    // Destroys the trees', then the heightmap's, then the details' renderer.
    static void DestroyRenderers(PerCameraRenderers& record);

private:
    // Destroys the record's renderers, or while destruction is deferred (a camera draws), when
    // the deferral ends.
    static void RetireRenderers(PerCameraRenderers& record);
    // While destruction is deferred, reloading the records in place would free patch meshes,
    // tree renderers and cells a camera's queue may hold: every record is retired instead, and
    // each camera's next culling makes its record afresh from the changed asset. True when it
    // retired them; false (nothing done) outside a deferral or without records.
    bool RetireRenderersWhileDeferred();

    const TerrainHandle m_Handle;
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    Tamso::GameObject* m_GameObject;
    TerrainSettings m_Settings;
    // Indexed by PatchSide.
    TerrainHandle m_Neighbors[kPatchSideCount];
    RendererRecords m_Renderers;
};
