#pragma once

#include "Runtime/Allocator/BlockAllocator.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/DeferredOwnedObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeCell.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
class Mesh;
class TerrainData;
class TreeDatabase;
class TreeImposters;
struct Plane;
struct SceneNode;
namespace Tamso
{
class Material;
}

// The distances one frame of trees is drawn with: meshes up to meshDistance, cross-fading to the
// billboard look over fadeLength, nothing beyond drawDistance (horizontal metres).
struct TreeDrawDistances
{
    float meshDistance;
    float fadeLength;
    float drawDistance;
};
// With imposters: meshes up to min(billboard, tree), the fade at most what is left up to the
// tree distance (0 for a negative cross-fade), drawing up to the tree distance. Without: the
// billboard distance for both, no fade.
TreeDrawDistances ComputeTreeDrawDistances(bool impostersAvailable, float billboardDistance, float treeDistance,
                                           float crossFadeLength);

// The first node of a tree's mesh renderers and how many there are; first -1 for none.
struct TreeRendererRange
{
    int first;
    int count;
};

// Draws the trees of one terrain for one camera: near trees as their prefab meshes through one
// renderer per sub-mesh made when the trees are (re)loaded and handed to the camera's culling;
// far trees as camera-facing billboards from the imposter texture, a mesh per distant leaf cell
// and one for the loose trees between; nothing beyond the tree distance. A terrain whose
// prototypes have no material at all gets an inactive renderer that draws nothing.
class TreeRenderer
{
public:
    static constexpr int kMaxTreesPerCell = 500;
    static constexpr int kMaxLooseBillboardsPerMesh = 16384;

    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // After the database added its last instance.
    void InjectTree();
    // After trees were removed.
    void RemoveTrees() { ReloadTrees(); }
    // After the trees or the heights changed: the cells and the mesh renderers are made again.
    void ReloadTrees();
    // One frame for the camera; the maximum full-LOD count does not limit the mesh trees.
    void Render(Camera& camera, const dynamic_array<Light*>& lights, float billboardDistance, float treeDistance,
                float crossFadeLength, int maximumFullLODCount, int layer);
    // Appends the renderers and bounds of this frame's mesh trees.
    void CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) const;

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Whether the renderer draws a database: not when no prototype has materials, nor once the
    // asset that holds the database is gone (found at the next operation).
    bool IsActive() const { return m_Database != nullptr; }
    const Vector3f& GetPosition() const { return m_Position; }

    // What the last Render found, for inspection.
    const TreeDrawDistances& GetDistances() const { return m_Distances; }
    const dynamic_array<int>& GetMeshTrees() const { return m_MeshTrees; }
    const dynamic_array<TreeCell*>& GetBillboardCells() const { return m_BillboardCells; }
    const dynamic_array<int>& GetLooseBillboards() const { return m_LooseBillboards; }
    const TreeCell* GetRootCell() const { return m_RootCell.get(); }
    const dynamic_array<TreeRendererRange>& GetRendererRanges() const { return m_RendererRanges; }
    const dynamic_array<SceneNode>& GetRendererNodes() const { return m_RendererNodes; }
    const TreeImposters* GetImposters() const { return m_Imposters.get(); }
    Tamso::Material* GetBillboardMaterial() const { return m_BillboardMaterial.get(); }
    // At most kMaxLooseBillboardsPerMesh trees each, so that 16-bit indices never wrap.
    const TerrainVector<DeferredOwnedObject<Mesh>>& GetLooseBillboardMeshes() const { return m_LooseBillboardMeshes; }

private:
    TreePlacement Placement() const { return TreePlacement{m_Position, m_TerrainSize}; }
    void BuildCells();
    void CreateTreeRenderers(int tree);
    void DeleteTreeRenderers();
    void CullCell(TreeCell* cell, const Plane* planes, const Vector3f& cameraPosition);
    void UpdateCellBillboardMesh(TreeCell& cell);
    void SetTreeLights(const dynamic_array<Light*>& lights) const;
    void SetBillboardCameraProperties(const Vector3f& cameraPosition);
    void DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera);
    void DrawLooseBillboards(int layer, Camera& camera);
    // The per-tree properties of the mesh trees, set on their renderers (TreeShading.cpp).
    void ShadeMeshTrees(const Camera& camera, int layer);
    void SetImposterTexture();
    // Whether the database is there to draw; when its asset went, drops the cells, the mesh
    // renderers and the imposters made from it and becomes inactive.
    bool CheckDatabase();

    // Used only after CheckDatabase found m_TerrainData, its holder, still there.
    TreeDatabase* m_Database = nullptr;
    PPtr<TerrainData> m_TerrainData;
    MaterialPropertyBlock m_PropertyBlock;
    DeferredOwnedObject<Tamso::Material> m_BillboardMaterial;
    Vector3f m_TerrainSize = Vector3f::zero;
    Vector3f m_Position;
    OwnedPtr<TreeCell, kMemTerrain> m_RootCell;
    TreeDrawDistances m_Distances = {0.0f, 0.0f, 0.0f};
    float m_SqrDrawDistance = 0.0f;
    float m_SqrCrossFadeEndDistance = 0.0f;
    int m_LightmapIndex;
    TerrainVector<DeferredOwnedObject<Mesh>> m_LooseBillboardMeshes;
    dynamic_array<int> m_MeshTrees;
    dynamic_array<TreeCell*> m_BillboardCells;
    dynamic_array<int> m_LooseBillboards;
    OwnedPtr<TreeImposters, kMemTerrain> m_Imposters;
    BlockAllocator m_RendererAllocator;
    dynamic_array<SceneNode> m_RendererNodes;
    dynamic_array<AABB> m_RendererBounds;
    dynamic_array<TreeRendererRange> m_RendererRanges;
};
