/*
 * Ties a particle system to the renderer framework: it holds the draw settings and bounds and
 * passes draws on to DrawParticles and RenderParticleBatch. A renderer also covers descendant
 * systems without a renderer of their own; counting, bounds and rotation axes share one walk over
 * that set, so they agree on its members. The mesh fields are turned into a packed cache of
 * triangle lists, whose slots are linked into the meshes' user lists. The cache follows the fields
 * only when it is rebuilt, on load and in SetMesh, and drops a mesh when a message reports it
 * changed or deleted.
 */
#include "Runtime/Particles/System/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Particles/Rendering/ParticleDraw.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// The names identify the fields in serialized data, so data saved under an old name would no
// longer match a renamed one.
const char* const kMeshFieldNames[ParticleSystemRenderer::kMeshSlots] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};

ParticleSystem* ParticleSystemOn(const Tamso::GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponentExactType(ClassID(ParticleSystem)))
                                 : nullptr;
}

// Calls visit(system) for the system and every renderer-less descendant system it draws, the
// system first and the children in order.
template<class System, class Visit>
void ForEachMergedSystem(System& system, bool isTop, Visit&& visit)
{
    const Tamso::GameObject* const gameObject = system.GetGameObject();
    if (gameObject == nullptr)
        return;
    // A descendant with its own renderer ends the walk for its whole branch, since that renderer
    // covers the systems below it. Without this check they would be counted and drawn twice. The
    // top system is exempt, as it normally has a renderer.
    if (!isTop && gameObject->QueryComponentExactType(ClassID(ParticleSystemRenderer)) != nullptr)
        return;
    visit(system);
    const Transform* const transform = gameObject->GetTransform();
    if (transform == nullptr)
        return;
    for (int c = 0; c < transform->GetChildrenCount(); ++c)
    {
        const Transform* const child = transform->GetChild(c);
        ParticleSystem* const childSystem = child != nullptr ? ParticleSystemOn(child->GetGameObject()) : nullptr;
        // A child without a particle system also ends its branch; systems further down are not
        // reached through it.
        if (childSystem != nullptr)
            ForEachMergedSystem(*childSystem, false, visit);
    }
}

// The sub-mesh's indices as a triangle list: lists copied, strips expanded, others empty.
void CopyTriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out)
{
    // Cleared first, so a missing buffer or another topology leaves an empty list rather than old
    // indices.
    out.clear();
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint16_t* const source = mesh.GetSubMeshBuffer(0);
    if (source == nullptr)
        return;
    if (subMesh.topology == kPrimitiveTriangles)
    {
        out.assign(source, source + subMesh.indexCount);
    }
    else if (subMesh.topology == kPrimitiveTriangleStrip)
    {
        // The buffer is sized from the triangle count alone, so that count must agree with what
        // Destripify writes.
        out.resize_uninitialized(3 * CountTrianglesInStrip(source, subMesh.indexCount));
        Destripify(source, subMesh.indexCount, out.data());
    }
}
}

// Each slot gets this renderer, so that a mesh's user list can lead back to it. The renderer
// starts out not visible; UpdateRenderer can switch it on once a particle system is there.
ParticleSystemRenderer::ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode), m_MeshCache{MeshSlot(this), MeshSlot(this), MeshSlot(this), MeshSlot(this)}
{
    SetVisible(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // The list nodes are part of this object, so they have to leave the meshes' lists before its
    // memory goes.
    ClearMeshCache();
}

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    for (int i = 0; i < kMeshSlots; ++i)
        transfer.Transfer(m_Meshes[i], kMeshFieldNames[i]);
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ParticleSystemRenderer::OnDidModifyMeshDelete);
    // The routines are read, changed in one entry and set again, which keeps the entries of other
    // renderer kinds.
    BatchRoutines routines = GetRenderLoopBatchRoutines();
    routines.particleSystems = &ParticleSystemRenderer::RenderBatch;
    SetRenderLoopBatchRoutines(routines);
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Transfer fills only the mesh fields, so the cache must be built from them after loading.
    RebuildMeshCache();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that a NaN fails the comparison and becomes 0, like a negative size.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    // Clamps to 0..1; a NaN passes the first test, and std::fmin then returns 1.
    m_NormalDirection = m_NormalDirection < 0.0f ? 0.0f : std::fmin(1.0f, m_NormalDirection);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    // The mesh fields and their cache are not among the values reset here.
    m_RenderMode = kParticleRenderBillboard;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_SortMode = kParticleSortNone;
    m_ParticleBounds = AABB::zero;
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    return ParticleSystemOn(GetGameObject());
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (ParticleSystem* const system = GetParticleSystem())
        system->OnBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* const system = GetParticleSystem())
        system->OnBecameInvisible();
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    SetLocalAABB(m_ParticleBounds);
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (GetParticleSystem() != nullptr)
    {
        if (!HasContent())
            SetVisible(true);
        BoundsChanged();
    }
    else
    {
        SetTransformChangePending(false);
    }
    Super::UpdateRenderer();
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    // The jobs must be finished before the particles are counted, or the total could differ from
    // what is drawn.
    GetParticleSystemDriver().SyncJobs();
    ParticleSystem* const system = GetParticleSystem();
    if (system == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const size_t total = CountMergedParticles(*system);
    if (total == 0)
        return;
    // The null output makes DrawParticles take and draw its own vertex chunks.
    DrawParticles(*system, *this, channels, nullptr, total);
}

void ParticleSystemRenderer::RenderBatch(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    RenderParticleBatch(instances, count, channels);
}

void ParticleSystemRenderer::SetParticleBounds(const AABB& bounds)
{
    // Stored before BoundsChanged, because UpdateLocalAABB reads this field when the bounds are
    // worked out again.
    m_ParticleBounds = bounds;
    BoundsChanged();
    const Tamso::GameObject* const gameObject = GetGameObject();
    SetTransformChangePending(gameObject != nullptr && gameObject->IsActive());
}

AABB ParticleSystemRenderer::GetWorldParticleBounds() const
{
    const Transform& transform = GetRenderingTransform();
    AABB world;
    // Only position and rotation are applied, not scale, which mirrors the inverse used in
    // ComputeMergedBounds.
    TransformAABBByPositionRotation(m_ParticleBounds, transform.GetPosition(), transform.GetRotation(), world);
    return world;
}

void ParticleSystemRenderer::ComputeMergedBounds(const ParticleSystem& system, Vector3f& minimum, Vector3f& maximum) const
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first system's box replaces it whole. If the walk visits
    // nothing, because the system has no game object, the caller gets these infinities back.
    minimum = Vector3f(infinity, infinity, infinity);
    maximum = Vector3f(-infinity, -infinity, -infinity);
    const Transform& rendering = GetRenderingTransform();
    const Vector3f origin = rendering.GetPosition();
    const Quaternionf rotation = rendering.GetRotation();
    ForEachMergedSystem(system, true, [&](const ParticleSystem& each) {
        const ParticleSystemRuntime& runtime = each.GetRuntime();
        // The box takes a centre and half extents: -1 to 3 becomes centre 1, extent 2.
        AABB box((runtime.boundsMin + runtime.boundsMax) * 0.5f, (runtime.boundsMax - runtime.boundsMin) * 0.5f);
        // A system that does not move with its transform has world-space bounds, so they are
        // brought into the rendering transform's space before merging. The others are merged as
        // they are.
        if (!each.GetSettings().moveWithTransform)
        {
            AABB local;
            InverseTransformAABBByPositionRotation(box, origin, rotation, local);
            box = local;
        }
        minimum = Min(minimum, box.GetMin());
        maximum = Max(maximum, box.GetMax());
    });
}

size_t ParticleSystemRenderer::CountMergedParticles(const ParticleSystem& system, bool isTop)
{
    size_t total = 0;
    ForEachMergedSystem(system, isTop, [&](const ParticleSystem& each) { total += each.GetParticles().count(); });
    return total;
}

void ParticleSystemRenderer::EnableRotationAxes(ParticleSystem& system, bool isTop)
{
    ForEachMergedSystem(system, isTop, [](ParticleSystem& each) {
        // Staged particles are switched along with the live ones, so the two arrays agree on
        // having an axis; arrays that already have one are left alone.
        for (ParticleArrays* particles : {&each.GetParticles(), &each.GetStagedParticles()})
        {
            if (!particles->usesRotationAxis())
                particles->setUsesRotationAxis();
        }
    });
}

void ParticleSystemRenderer::SetMesh(PPtr<Mesh> mesh)
{
    // Only the first field changes; the other mesh fields stay and are cached again by the
    // rebuild.
    m_Meshes[0] = mesh;
    RebuildMeshCache();
}

void ParticleSystemRenderer::ClearMeshCache()
{
    for (MeshSlot& slot : m_MeshCache)
    {
        slot.mesh = nullptr;
        // The node must be unlinked along with the mesh pointer, or the mesh would still list this
        // renderer as a user.
        slot.node.RemoveFromList();
        slot.indices.clear_dealloc();
    }
}

void ParticleSystemRenderer::RebuildMeshCache()
{
    ClearMeshCache();
    int next = 0;
    for (const PPtr<Mesh>& field : m_Meshes)
    {
        Mesh* const mesh = field;
        // Null meshes and those without exactly one sub-mesh are skipped, as CopyTriangleList
        // reads sub-mesh 0 only. next advances only for accepted meshes, so used slots stay at the
        // front: null, A, a mesh of two sub-meshes, B gives A, B and two empty slots.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        MeshSlot& slot = m_MeshCache[next++];
        slot.mesh = mesh;
        CopyTriangleList(*mesh, slot.indices);
    }
    LinkSlots();
}

void ParticleSystemRenderer::LinkSlots()
{
    for (int i = 0; i < kMeshSlots; ++i)
    {
        MeshSlot& slot = m_MeshCache[i];
        slot.node.RemoveFromList();
        // A mesh held by several slots is linked through the first one only, so its user list
        // names this renderer once. For A, B, A slots 0 and 1 are linked and slot 2 is not.
        const bool seen = std::any_of(m_MeshCache, m_MeshCache + i, [&](const MeshSlot& earlier) { return earlier.mesh == slot.mesh; });
        if (slot.mesh != nullptr && !seen)
            slot.mesh->GetObjectUsers().PushBack(slot.node);
    }
}

void ParticleSystemRenderer::ForgetMesh(const Mesh* mesh)
{
    // Removes the mesh and closes the gaps in order: forgetting A in A, B, A, C leaves B, C and
    // two empty slots. The serialized fields are not touched, so a later rebuild reads them again.
    int next = 0;
    for (int i = 0; i < kMeshSlots; ++i)
    {
        MeshSlot& slot = m_MeshCache[i];
        if (slot.mesh == nullptr || slot.mesh == mesh)
        {
            slot.mesh = nullptr;
            slot.indices.clear_dealloc();
            continue;
        }
        if (next != i)
        {
            // next is below i only after an earlier slot was emptied or moved, so the target is
            // free. Swapping hands the index storage over without a copy.
            MeshSlot& target = m_MeshCache[next];
            target.mesh = slot.mesh;
            target.indices.swap(slot.indices);
            slot.mesh = nullptr;
            slot.indices.clear_dealloc();
        }
        ++next;
    }
    // Nodes stay with their slots while meshes move between them, so the links must be made anew.
    LinkSlots();
}

void ParticleSystemRenderer::OnDidModifyMeshDelete(Object* receiver, int, MessageData& data)
{
    // The cast holds because InitializeClass registers this callback for this class's ID.
    static_cast<ParticleSystemRenderer*>(receiver)->ForgetMesh(data.GetPointer<Mesh>());
}

void RegisterParticleSystemRendererClass()
{
    RegisterClassImplementation<ParticleSystemRenderer>(&ParticleSystemRenderer::InitializeClass);
}
