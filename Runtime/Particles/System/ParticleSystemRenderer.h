#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Particles/Data/ParticleRenderMode.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;

// The renderer that draws the particle system of its game object, together with the
// renderer-less particle systems among its descendants (a descendant with a renderer of its own
// draws itself and its subtree). Particles are drawn as camera-facing, stretched, horizontal or
// vertical quads, or as copies of up to four meshes, optionally sorted, in chunks of the
// device's dynamic vertex buffer; runs of quad renderers of one pass share chunks. The four
// meshes are cached compactly: only meshes of exactly one sub-mesh are used, their triangles
// kept as 16-bit triangle lists. Main thread only.
class ParticleSystemRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(ParticleSystemRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum { kMeshSlots = 4 };

    ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    // The deleted-mesh message and the render loops' batch routine for particle renderers.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // m_MaxParticleSize below 0 (or NaN) becomes 0; m_NormalDirection is clamped to [0, 1].
    void CheckConsistency() override;
    void Reset() override;

    // ---- the drawable interface ----
    // The base behaviour, then the particle system's visibility.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateLocalAABB() override;
    // Has something to draw exactly while the game object has a particle system.
    void UpdateRenderer() override;
    float GetSortingFudge() const override { return m_SortingFudge; }
    // Waits for the particle jobs and draws the merged particles with the current camera.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool RefusesBatching() const override { return m_RenderMode == kParticleRenderMesh; }
    // A run of particle renderers of one pass: groups of at most 5333 particles share a chunk.
    static void RenderBatch(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);

    // ---- bounds ----
    // Local bounds in the space of the rendering transform; queues the world bounds' refresh.
    void SetParticleBounds(const AABB& bounds);
    const AABB& GetParticleBounds() const { return m_ParticleBounds; }
    // The particle bounds moved by the rendering transform's position and rotation (no scale).
    AABB GetWorldParticleBounds() const;
    // The box of the system and of the renderer-less descendants this renderer draws, in the
    // space of the rendering transform (world-space systems converted without scale).
    void ComputeMergedBounds(const ParticleSystem& system, Vector3f& minimum, Vector3f& maximum) const;
    // The particles of the system and of the renderer-less descendants it draws.
    static size_t CountMergedParticles(const ParticleSystem& system, bool isTop = true);
    // Rotation axes on both particle sets of the system and of the descendants it draws.
    static void EnableRotationAxes(ParticleSystem& system, bool isTop = true);

    // ---- the mesh cache ----
    // Fills the slots compactly from the four mesh fields.
    void RebuildMeshCache();
    Mesh* GetCachedMesh(int slot) const { return m_MeshCache[slot].mesh; }
    const dynamic_array<uint16_t>& GetCachedIndices(int slot) const { return m_MeshCache[slot].indices; }

    // ---- settings ----
    ParticleRenderMode GetRenderMode() const { return static_cast<ParticleRenderMode>(m_RenderMode); }
    void SetRenderMode(ParticleRenderMode mode) { m_RenderMode = mode; }
    ParticleSortMode GetSortMode() const { return static_cast<ParticleSortMode>(m_SortMode); }
    void SetSortMode(ParticleSortMode mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float fraction) { m_MaxParticleSize = fraction; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float blend) { m_NormalDirection = blend; }
    void SetSortingFudge(float fudge) { m_SortingFudge = fudge; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }
    // Sets mesh field index; the cache follows at the next rebuild.
    void SetMeshField(int index, PPtr<Mesh> mesh) { m_Meshes[index] = mesh; }
    // The script setter of the first mesh: the field, then the cache at once.
    void SetMesh(PPtr<Mesh> mesh);

    // The game object's particle system, or null.
    ParticleSystem* GetParticleSystem() const;

private:
    struct MeshSlot
    {
        explicit MeshSlot(Object* owner) : node(owner) {}
        Mesh* mesh = nullptr;
        MeshUserNode node;
        dynamic_array<uint16_t> indices{kMemDynamicArray};
    };

    void ClearMeshCache();
    // One user node per cached mesh joins the mesh's users, so a mesh held by two slots tells
    // this renderer once of its deletion.
    void LinkSlots();
    static void OnDidModifyMeshDelete(Object* receiver, int messageID, MessageData& data);
    // The deleted mesh leaves every slot; the others move up so the cache stays compact.
    void ForgetMesh(const Mesh* mesh);

    int m_RenderMode = kParticleRenderBillboard;
    float m_MaxParticleSize = 0.5f;       // fraction of the view's width
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;         // stretch per unit of speed
    float m_LengthScale = 2.0f;           // stretch per unit of size
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;       // 0 along the corners .. 1 facing the camera
    int m_SortMode = kParticleSortNone;
    PPtr<Mesh> m_Meshes[kMeshSlots];

    AABB m_ParticleBounds = AABB::zero;
    MeshSlot m_MeshCache[kMeshSlots];
};

void RegisterParticleSystemRendererClass();
