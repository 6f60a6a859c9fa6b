#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/DeviceOwners.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Terrain/PatchMesh.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Heightmap;
class SplatMaterials;
class TerrainData;
class VBO;
namespace Tamso
{
class Material;
}

// One patch of the heightmap's quadtree as one camera draws it.
struct QuadTreeNode
{
    enum State
    {
        kUnused = 0,
        kSplit = 1,
        kDrawn = 2
    };
    enum Flags : uint8_t
    {
        kNear = 1,            // within the base-map distance
        kVerticesDirty = 2,
        kIndicesDirty = 4
    };

    // Present only while the node is drawn; one of its renderer's buffers.
    VBO* vertexBuffer = nullptr;
    // The strip in the buffer: its index count; drawn from index 0 over kPatchVertexCount vertices.
    int indexCount = 0;
    int vertexCount = 0;
    // Relative to the terrain's origin; refreshed when the node starts being drawn.
    AABB localBounds;
    // The strip's edge mask; -1 before the first build.
    int edgeMask = -1;
    // The patch's error; +infinity while deferred.
    float maxError = 1.0f;
    State state = kUnused;
    State prevState = kUnused;
    int x = 0;
    int y = 0;
    int level = 0;
    AABB worldBounds;
    uint8_t flags = 0;

    bool IsNear() const { return (flags & kNear) != 0; }
};

// Draws one terrain's heightmap for one camera: every frame it picks the patches to draw from the
// camera's distance and a screen-space error budget, keeps drawn neighbours (across neighbouring
// terrains too) at most one level apart, and hands every drawn patch to the camera as patch
// renderers, with the splat materials near and the base-map material far. Patch vertex buffers
// are recycled through a pool. Main thread only.
class TerrainRenderer
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    // Destroys the splat materials and deletes every vertex buffer on the device.
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // The renderers of the neighbouring terrains for the same camera; null for none.
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    TerrainRenderer* GetNeighbor(PatchSide side) const { return m_Neighbors[side]; }

    // The frame's steps, for every visible terrain in this order. maxLOD outside 0..levels is
    // clamped; pixelError in pixels; basemapDistance in world units.
    void SelectLOD(const Camera& camera, int maxLOD, float pixelError, float basemapDistance);
    void EnforceNeighbourRestriction();
    void RenderPatches(Camera& camera, int layer, bool castShadows, Tamso::Material* materialTemplate);

    // Everything made again from the heightmap: nodes, states, splat materials.
    void ReloadAll();
    // Every node's error, or everything made again (ReloadAll) when the heightmap's levels or
    // patch count are no longer those the nodes were built for.
    void ReloadPrecomputedError();
    // The world bounds of every node, or everything made again as above; local bounds follow
    // when a node is next rebuilt.
    void ReloadBounds();
    // Releases every buffer to the device; drawn nodes get new ones when next drawn.
    void UnloadVertexBuffers();
    // Buffers are made again lazily: nothing to do.
    void ReloadVertexBuffers() {}
    // The last released buffer, or a new one from the device, owned by the renderer.
    VBO* AcquireVertexBuffer();

    // Patch (x, y) of the level, following one step across a border into a neighbour (which is
    // expected to share the resolution); null outside.
    QuadTreeNode* FindNode(int x, int y, int level);
    QuadTreeNode* FindNodeAndRenderer(int x, int y, int level, TerrainRenderer*& owner);

    // Null once the asset is gone.
    TerrainData* GetTerrainData() const;
    PPtr<TerrainData> GetTerrainDataPPtr() const { return m_TerrainData; }
    int GetLevels() const { return m_Levels; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    const Vector3f& GetPosition() const { return m_Position; }
    const dynamic_array<QuadTreeNode>& GetNodes() const { return m_Nodes; }
    size_t GetPooledVertexBufferCount() const { return m_FreeVertexBuffers.size(); }

private:
    QuadTreeNode& Root() { return m_Nodes.back(); }
    QuadTreeNode* GetChild(const QuadTreeNode& node, int child);
    QuadTreeNode* GetNeighbourNodeAndRenderer(const QuadTreeNode& node, PatchSide side, TerrainRenderer*& owner);
    QuadTreeNode* GetParent(const QuadTreeNode& node);
    void BuildNodes();
    void ResetNodeStates();
    void SelectNode(QuadTreeNode& node);
    void SetSubtreeState(QuadTreeNode& node, QuadTreeNode::State state);
    void SetNear(QuadTreeNode& node) const;
    void RestrictNode(QuadTreeNode& node);
    void SplitParent(QuadTreeNode& node);
    int ComputeEdgeMask(const QuadTreeNode& node);
    void UpdateNode(QuadTreeNode& node);
    void ReleaseSubtree(QuadTreeNode& node);
    void RebuildNode(QuadTreeNode& node);
    void ReleaseVertexBuffer(QuadTreeNode& node);
    void RenderNode(QuadTreeNode& node);
    AABB WorldBoundsOf(const AABB& local) const;
    // ReloadAll when the nodes were built for other levels or another patch count; whether it ran.
    bool RebuildIfStale(const Heightmap& heightmap);

    TerrainRenderer* m_Neighbors[kPatchSideCount] = {};
    Vector3f m_Scale;
    dynamic_array<QuadTreeNode> m_Nodes;
    int m_Levels = 0;
    OwnedPtr<SplatMaterials, kMemTerrain> m_SplatMaterials;
    Vector3f m_Position;
    // The frame's settings.
    bool m_CastShadows = true;
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int m_MaxLOD = 0;
    float m_LODDistanceScale = 1.0f;
    float m_SqrBasemapDistance = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Tamso::Material* m_BaseMapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Tamso::Material* const* m_SplatMaterialArray = nullptr;

    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex;
    // Every buffer made for the nodes, drawn or free; the free ones, last released last.
    std::vector<VBOPtr, stl_allocator<VBOPtr, kMemTerrain>> m_VertexBuffers;
    dynamic_array<VBO*> m_FreeVertexBuffers;
};
