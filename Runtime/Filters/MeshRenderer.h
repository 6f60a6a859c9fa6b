#pragma once

#include <cstddef>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"

// The renderer that draws the mesh its game object's mesh filter hands it: material slot i
// draws submesh GetSubsetIndex(i), clamped to the last submesh. It follows the mesh's change,
// bounds and deletion messages; a non-uniformly scaled transform draws a private copy of the
// mesh with the scale baked in (rebuilt only when the scale or the mesh changes). Runs of
// consecutive draws of one pass are drawn as a static batch (submeshes of one combined mesh) or
// a dynamic batch (small meshes transformed on the CPU into one buffer). Main thread only.
class MeshRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(MeshRenderer, Renderer)

public:
    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    // The four mesh and transform message handlers, and the render loops' batch routine for
    // mesh renderers (removed again at clean-up).
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int index, int subset) override;

    // Draws one submesh now, with the device's current matrices.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool RefusesBatching() const override { return false; }
    // The run of instances (one pass, one channel binding) as static and dynamic batches, or
    // one by one.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);

    // The cached mesh's instance ID while statically batched, else 0.
    int GetStaticBatchMeshID() const;
    // The static batch is the combined mesh it draws from.
    int GetStaticBatchIndex() const override { return GetStaticBatchMeshID(); }
    // The cached mesh's mesh ID, 0 without a mesh.
    int GetMeshID() const;

    void SetSharedMesh(PPtr<Mesh> mesh);
    // The same for a mesh in hand, which is not looked up again.
    void SetSharedMeshObject(Mesh* mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh every draw uses: the cached mesh or its scaled copy, built or freed as the
    // rendering transform's scale asks.
    Mesh* GetMeshForRendering();
    // The scaled copy's mesh, null when there is none.
    Mesh* GetScaledMesh() const;
    void FreeScaledMesh();

private:
    struct ScaledMesh
    {
        Matrix4x4f scaleMatrix;
        Mesh* mesh = nullptr;
    };

    void UpdateCachedMesh() { SetCachedMesh(m_Mesh); }
    void SetCachedMesh(Mesh* mesh);
    void MeshChanged();
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMeshBounds(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMeshDelete(Object* receiver, int messageID, MessageData& data);
    static void OnDidModifyMesh(Object* receiver, int messageID, MessageData& data);

    MeshUserNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    OwnedPtr<ScaledMesh, kMemRenderer> m_ScaledMesh;
    bool m_ScaledMeshDirty = true;
    bool m_MeshWasModified = false;
};

// Whether a submesh of vertexCount vertices of the mesh may join a dynamic batch under the
// pass's source channels: no stream compression, has indices, at most 300 vertices and at most
// 900 vertex attributes.
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

// The mesh renderer's batch routine for the render loops' batch collector.
BatchRoutines GetMeshBatchRoutines();

void RegisterMeshRendererClass();
