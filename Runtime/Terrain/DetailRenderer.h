#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/DeferredOwnedObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Terrain/DetailDatabase.h"

class Camera;
class Mesh;
class MemoryPool;
class TerrainData;
namespace Tamso
{
class Material;
}

// One cached patch mesh of one render mode.
struct DetailPatchRender
{
    DeferredOwnedObject<Mesh> mesh;
    bool visible = false;
    bool isMeshNull = false;
    bool inited = false;
    int lastUsed = 0;
    int patchX = 0;
    int patchZ = 0;
};

// The pool the detail caches' map nodes come from: "mempoolalloc", one node a block, 32768-byte
// bubbles, made on first use and kept to the engine's clean-up. Main thread only.
MemoryPool& GetDetailPatchPool(int nodeSize);
// One node from the pool; more than one at a time from the labelled heap.
void* AllocateDetailPatchNodes(size_t nodeSize, size_t count);
void FreeDetailPatchNodes(void* nodes, size_t nodeSize, size_t count);

// A map-node allocator over the detail pool; more than one node at a time comes from the heap.
template<class T>
struct DetailPatchAllocator
{
    typedef T value_type;
    DetailPatchAllocator() = default;
    template<class U>
    DetailPatchAllocator(const DetailPatchAllocator<U>&) {}
    T* allocate(size_t count);
    void deallocate(T* pointer, size_t count);
    template<class U>
    bool operator==(const DetailPatchAllocator<U>&) const { return true; }
};

// Draws the details (grass and small meshes) of one terrain for one camera: the patch meshes of
// each render mode near the camera, made when first asked for and dropped in the frame that no
// longer asks, culled by distance and frustum and handed to the camera.
class DetailRenderer
{
public:
    typedef std::map<int, DetailPatchRender, std::less<int>, DetailPatchAllocator<std::pair<const int, DetailPatchRender>>>
        PatchMap;

    // Makes the three render-mode materials; missing detail shaders fall back to "Diffuse" with
    // one error.
    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    // Destroys the cached meshes and the materials.
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // The camera's patches within the distance, as intermediate renderers of the layer.
    void Render(Camera& camera, float detailDistance, int layer, float density);
    // The cached entry of patch (x, z) in the mode, its mesh made when new; marked used this frame.
    DetailPatchRender& GetOrCreatePatch(int x, int z, DetailRenderMode mode, float density);
    // Drops every cached mesh.
    void ReloadAllDetails();
    // Drops the cached meshes of the patches the database marks dirty.
    void ReloadDirtyDetails();

    void SetLightmapIndex(int index) { m_LightmapIndex = uint8_t(index); }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    Tamso::Material* GetMaterial(DetailRenderMode mode) const { return m_Materials[mode].get(); }
    const PatchMap& GetPatches(DetailRenderMode mode) const { return m_PatchMeshes[mode]; }
    int GetRenderCount() const { return m_RenderCount; }
    // The patch meshes this renderer has made that hold instances; empty patches make none.
    uint64_t GetBuiltMeshCount() const { return m_BuiltMeshCount; }
    float GetWindTime() const { return m_WindTime; }

private:
    static void Erase(PatchMap& patches, PatchMap::iterator entry);
    void CullPatches(DetailDatabase& database, const Vector3f& cameraPosition, float detailDistance, float density,
                     const Camera& camera);
    void AddPatchRenderers(const DetailDatabase& database, Camera& camera, const Vector3f& cameraPosition,
                           float detailDistance, int layer);

    DeferredOwnedObject<Tamso::Material> m_Materials[kDetailRenderModeCount];
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    uint8_t m_LightmapIndex;
    PatchMap m_PatchMeshes[kDetailRenderModeCount];
    Vector3f m_Position;
    int m_RenderCount = 0;
    uint64_t m_BuiltMeshCount = 0;
    float m_WindTime = 0.0f;
};

template<class T>
T* DetailPatchAllocator<T>::allocate(size_t count)
{
    return static_cast<T*>(AllocateDetailPatchNodes(sizeof(T), count));
}

template<class T>
void DetailPatchAllocator<T>::deallocate(T* pointer, size_t count)
{
    FreeDetailPatchNodes(pointer, sizeof(T), count);
}
