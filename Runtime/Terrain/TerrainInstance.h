#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/PatchMesh.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class DetailRenderer;
class TerrainData;
class TerrainRenderer;
class TreeRenderer;
struct TreeInstance;
namespace Tamso
{
class GameObject;
class Material;
}

// The native side of a terrain in a scene (the managed Terrain script component holds it): the
// drawing settings, the neighbour links and one set of renderers per camera that draws it. It
// hears its asset's changes and drops or refreshes those renderers. Main thread only.
class TerrainInstance
{
public:
    // Parts drawn, as the editor render flags hold them.
    enum RenderFlags
    {
        kRenderHeightmap = 1,
        kRenderTrees = 2,
        kRenderDetails = 4,
        kRenderAll = 7
    };

    // The renderers of one camera; they belong to the record.
    struct PerCameraRenderers
    {
        Camera* camera = nullptr;
        TerrainRenderer* terrain = nullptr;
        TreeRenderer* trees = nullptr;
        DetailRenderer* details = nullptr;
        // The rendered-frame count when the record was last used.
        int lastUsedFrame = 0;
    };

    explicit TerrainInstance(Tamso::GameObject* gameObject);
    // Destroys the records, leaves the manager and clears the neighbours' links to it.
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    // Whether the pointer is an instance that exists: scripts hold raw pointers.
    static bool IsLive(const TerrainInstance* instance);

    // Joins (leaves) the asset's users when the asset resolves.
    void OnEnable();
    void OnDisable();
    // Details first, then everything (flush) or pending flags.
    void OnTerrainChanged(int flags);
    // Applies the pending flags to every record, then clears them.
    void ApplyPendingChanges();
    // The record of the current camera (made on its first use), or null when the camera's mask
    // excludes the layer or there is no asset.
    PerCameraRenderers* GetRenderersForCurrentCamera();
    TerrainRenderer* FindTerrainRendererForCurrentCamera();
    // Destroys the records unused for more than 100 rendered frames or without camera.
    void GarbageCollectRenderers();
    void FlushRenderers();
    dynamic_array<PerCameraRenderers>& GetRenderers() { return m_Renderers; }

    // Height in metres under the world point relative to the terrain's origin (its y is not
    // added); 0 without an asset.
    float SampleHeight(const Vector3f& worldPosition) const;
    void ApplyDelayedHeightmapModification();
    void AddTreeInstance(const TreeInstance& tree);
    // position (x, z) normalized, radius normalized; -1 for any prototype.
    void RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    // World position of the game object's transform.
    Vector3f GetPosition() const;

    Tamso::GameObject* GetGameObject() const { return m_GameObject; }
    // The game object's layer; 0 without one.
    int GetLayer() const;
    TerrainData* GetTerrainData() const;
    PPtr<TerrainData> GetTerrainDataPPtr() const { return m_TerrainData; }
    // Stores the reference only: the records keep drawing the asset they were made for.
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    const Vector3f& GetLastPosition() const { return m_Position; }
    void SetLastPosition(const Vector3f& position) { m_Position = position; }

    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float pixels) { m_HeightmapPixelError = pixels; }
    int GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int level) { m_HeightmapMaximumLOD = level; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float distance) { m_BasemapDistance = distance; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Also given to every record's renderers.
    void SetLightmapIndex(int index);
    // 1024 until a script sets it.
    int GetLightmapSize() const { return m_LightmapSize; }
    // Stored as given, for scripts to read back.
    void SetLightmapSize(int size) { m_LightmapSize = size; }
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float distance) { m_TreeDistance = distance; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float distance) { m_TreeBillboardDistance = distance; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float length) { m_TreeCrossFadeLength = length; }
    int GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int count) { m_TreeMaximumFullLODCount = count; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float distance) { m_DetailObjectDistance = distance; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Clamped to 0..1; a new value drops every record's built details.
    void SetDetailObjectDensity(float density);
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool draw) { m_DrawTreesAndFoliage = draw; }
    PPtr<Tamso::Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(PPtr<Tamso::Material> material) { m_MaterialTemplate = material; }
    int GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int flags) { m_EditorRenderFlags = flags; }
    int GetPendingChanges() const { return m_PendingChanges; }
    TerrainInstance* GetNeighbor(PatchSide side) const;

private:
    void DestroyRecord(PerCameraRenderers& record);

    PPtr<TerrainData> m_TerrainData;
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    Tamso::GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;  // metres
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;         // metres
    float m_TreeBillboardDistance = 50.0f;  // metres
    float m_TreeCrossFadeLength = 5.0f;     // metres
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;  // metres
    float m_DetailObjectDensity = 1.0f;    // a share of the painted details, 0 to 1
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    PPtr<Tamso::Material> m_MaterialTemplate;
    TerrainInstance* m_LeftNeighbor = nullptr;
    TerrainInstance* m_RightNeighbor = nullptr;
    TerrainInstance* m_BottomNeighbor = nullptr;
    TerrainInstance* m_TopNeighbor = nullptr;
    int m_EditorRenderFlags = kRenderAll;
    int m_PendingChanges = 0;
    dynamic_array<PerCameraRenderers> m_Renderers;
};
