/*
 * Draws meshes for renderers, singly through Render or in batches through RenderMultiple, which
 * InitializeClass installs in the render loop. RenderMultiple cuts the instance list into runs: a
 * Find function measures how far a static or dynamic run reaches, and a Draw function submits it,
 * falling back to single draws. These paths get their mesh from GetMeshForRendering, which swaps
 * in a copy with the scale baked in when the transform is scaled non-uniformly. Mesh and transform
 * messages set the dirty flags that make this choice be taken anew at the next draw.
 */
#include "Runtime/Filters/MeshRenderer.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/BatchingCaps.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
// Scale matrices this close count as equal, so the scaled copy is not rebuilt for rounding noise.
constexpr float kScaleTolerance = 1e-5f;
// The first two limits hold for a whole run, the next two for one mesh within it.
constexpr uint32_t kMaxDynamicBatchVertices = 0xFFFF;
constexpr uint32_t kMaxDynamicBatchIndices = 32000;
constexpr uint32_t kMaxDynamicBatchMeshVertices = 300;
constexpr uint32_t kMaxDynamicBatchMeshAttributes = 900;
constexpr uint32_t kTangentChannelBit = 1u << kShaderChannelTangent;

bool IsStrip(GfxPrimitiveType topology)
{
    return topology == kPrimitiveTriangleStrip;
}

// What a run of batch instances needs of one instance, found once.
struct InstanceDraw
{
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    uint32_t indexCount = 0;  // plus one for a strip
    uint32_t bufferChannels = 0;

    // False when there is no mesh, no device buffer or no submesh. The later fields are then not
    // filled in, so callers must test the result before reading subMesh.
    bool Prepare(const BatchInstance& instance, uint32_t mask)
    {
        renderer = static_cast<MeshRenderer*>(instance.renderer);
        mesh = renderer->GetMeshForRendering();
        vbo = mesh != nullptr ? mesh->GetSharedVBO(mask) : nullptr;
        if (vbo == nullptr)
            return false;
        const int index = ClampSubsetIndex(*mesh, instance.subsetIndex);
        if (index < 0)
            return false;
        subMesh = &mesh->GetSubMesh(static_cast<uint32_t>(index));
        indexCount = subMesh->indexCount + (IsStrip(subMesh->GetTopology()) ? 1 : 0);
        // Only channels that the buffer has and the pass asks for; instances of one run must agree
        // on them.
        bufferChannels = mesh->GetChannelsInVBO() & mask;
        return true;
    }
    // Index count added by a further instance of a run.
    uint32_t FurtherIndexCount() const { return subMesh->indexCount + (IsStrip(subMesh->GetTopology()) ? 3 : 0); }
};

// Values fixed for one RenderMultiple call. It refers to the channels and properties without
// owning them, so it must not outlive that call.
struct RunState
{
    const ChannelAssigns& channels;
    uint32_t mask;
    const MaterialPropertyBlock* properties;
    float normalizeScale;
};

// Draws each instance with its own matrix. Instances that cannot be prepared are left out without
// stopping the others.
void DrawOneByOne(const BatchInstance* instances, size_t count, const RunState& state)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t i = 0; i < count; ++i)
    {
        InstanceDraw draw;
        if (!draw.Prepare(instances[i], state.mask))
            continue;
        if (state.properties != nullptr)
            draw.renderer->ApplyCustomProperties(device);
        // Set again for each instance, because a dynamic run earlier in the same call leaves the
        // device's value at 1.
        device.SetNormalizeScale(state.normalizeScale);
        SetupObjectMatrix(instances[i].xform, instances[i].transformType);
        DrawVBOSubmesh(*draw.vbo, *draw.mesh, state.channels, instances[i].subsetIndex);
    }
}

// Extends a static run from first; returns its length.
size_t FindStaticRun(const BatchInstance* instances, size_t count, const InstanceDraw& first, uint32_t mask)
{
    const int meshID = first.mesh->GetInstanceID();
    uint32_t indices = first.indexCount;
    size_t length = 1;
    for (; length < count; ++length)
    {
        const BatchInstance& instance = instances[length];
        // The whole run is submitted with the first instance's transform type, so a different type
        // ends it.
        if (instance.transformType != instances[0].transformType)
            break;
        const MeshRenderer* const renderer = static_cast<const MeshRenderer*>(instance.renderer);
        // Without subset indices the instance is not part of a static batch.
        if (renderer->GetSubsetIndices().empty())
            break;
        InstanceDraw next;
        // Prepare has to come first: when it fails, the short circuit keeps the null subMesh from
        // being read.
        if (!next.Prepare(instance, mask) || next.mesh->GetInstanceID() != meshID ||
            next.subMesh->topology != first.subMesh->topology || next.vbo != first.vbo ||
            next.bufferChannels != first.bufferChannels)
            break;
        indices += next.FurtherIndexCount();
        // Breaking here skips the increment, so the instance that went over the limit is not part
        // of the returned length.
        if (indices > GetMaxStaticBatchIndices())
            break;
    }
    return length;
}

void DrawStaticRun(const BatchInstance* instances, size_t length, const InstanceDraw& first, const RunState& state)
{
    IndexBufferData indexBuffer;
    first.mesh->GetIndexBufferInfo(indexBuffer);
    // A single instance gains nothing from batching, and without CPU-side index data there is
    // nothing to hand to StaticBatchMesh.
    if (length < 2 || indexBuffer.indices == nullptr || indexBuffer.count == 0)
    {
        DrawOneByOne(instances, length, state);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.BeginStaticBatching(state.channels, first.subMesh->GetTopology());
    for (size_t i = 0; i < length; ++i)
    {
        InstanceDraw draw;
        // FindStaticRun has already prepared these instances with the same mask, the first one
        // through its caller.
        draw.Prepare(instances[i], state.mask);
        device.StaticBatchMesh(draw.subMesh->firstVertex, draw.subMesh->vertexCount, indexBuffer,
                               draw.subMesh->firstByte, draw.subMesh->indexCount);
    }
    // The ranges collected above are drawn from the one shared buffer with a single matrix, that
    // of the first instance.
    device.EndStaticBatching(*first.vbo, instances[0].xform, instances[0].transformType);
    first.mesh->SetDeviceToken(device.GetFrameFlagA());
}

// The totals cover exactly the first length instances, and length is at least 1 so that the
// caller's loop moves on.
struct DynamicRun
{
    size_t length = 1;
    uint32_t vertices = 0;
    uint32_t indices = 0;
};

// Grows the run while instances share transform type, topology and buffer channels and the totals
// stay within the limits.
DynamicRun FindDynamicRun(const BatchInstance* instances, size_t count, const InstanceDraw& first, uint32_t mask)
{
    DynamicRun run;
    run.vertices = first.subMesh->vertexCount;
    run.indices = first.indexCount;
    for (; run.length < count; ++run.length)
    {
        const BatchInstance& instance = instances[run.length];
        if (instance.transformType != instances[0].transformType)
            break;
        const MeshRenderer* const renderer = static_cast<const MeshRenderer*>(instance.renderer);
        // An instance with subset indices belongs to a static run, which RenderMultiple starts
        // afresh from it.
        if (!renderer->GetSubsetIndices().empty())
            break;
        InstanceDraw next;
        if (!next.Prepare(instance, mask) || next.subMesh->topology != first.subMesh->topology ||
            !CanDynamicBatchMesh(*next.mesh, mask, next.subMesh->vertexCount))
            break;
        // Sums are tried out first and stored only once accepted. With 65000 vertices so far, a
        // mesh of 300 fits at 65300, but another 300 would give 65600, above 65535, and ends the
        // run.
        const uint32_t vertices = run.vertices + next.subMesh->vertexCount;
        // Strips need extra indices to be joined: a strip of 10 counts 11 as the first instance
        // and 13 as a further one. Other topologies count their indices as they are.
        const uint32_t indices = run.indices + next.FurtherIndexCount();
        if (vertices > kMaxDynamicBatchVertices || indices > kMaxDynamicBatchIndices ||
            next.bufferChannels != first.bufferChannels)
            break;
        run.vertices = vertices;
        run.indices = indices;
    }
    return run;
}

void DrawDynamicRun(const BatchInstance* instances, const DynamicRun& run, const InstanceDraw& first,
                    const RunState& state)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t token = device.GetFrameFlagB();
    // Announces the totals found by FindDynamicRun, so the meshes added below must be the same
    // instances that were counted.
    device.BeginDynamicBatching(state.channels, first.bufferChannels, run.vertices, run.indices,
                                first.subMesh->GetTopology());
    TransformType transformType = instances[0].transformType;
    for (size_t i = 0; i < run.length; ++i)
    {
        InstanceDraw draw;
        if (!draw.Prepare(instances[i], state.mask))
            continue;
        VertexBufferData vertices;
        // The first instance's channels serve for all, since FindDynamicRun admits only instances
        // with equal buffer channels.
        draw.mesh->GetVertexStreams(first.bufferChannels, vertices);
        IndexBufferData indices;
        draw.mesh->GetIndexBufferInfo(indices);
        draw.mesh->SetDeviceToken(token);
        device.DynamicBatchMesh(instances[i].xform, vertices, indices,
                                {.firstVertex = draw.subMesh->firstVertex,
                                 .vertexCount = draw.subMesh->vertexCount,
                                 .firstIndexByte = draw.subMesh->firstByte,
                                 .indexCount = draw.subMesh->indexCount});
        transformType = instances[i].transformType;
    }
    // The vertices are in world space: normals need no rescaling, only renormalizing.
    if ((transformType & TransformTypeUniformScale) != 0)
        transformType = (transformType & ~(TransformTypeUniformScale | TransformTypeNonUniformScale)) |
                        TransformTypeNonUniformScale;
    // This value stays on the device after the run, which is why DrawOneByOne sets its own.
    device.SetNormalizeScale(1.0f);
    device.EndDynamicBatching(transformType);
    device.GetFrameFlagA();
}
}

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    // The node is a member, so leaving it linked would keep a destroyed renderer in the mesh's
    // user list.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &MeshRenderer::OnTransformChanged, kMessageParamInt);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBounds, &MeshRenderer::OnDidModifyMeshBounds);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &MeshRenderer::OnDidModifyMeshDelete);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &MeshRenderer::OnDidModifyMesh);
    // The routines are read, changed in one entry and written back, so that those of other
    // renderer kinds survive.
    BatchRoutines routines = GetRenderLoopBatchRoutines();
    routines.meshes = &MeshRenderer::RenderMultiple;
    SetRenderLoopBatchRoutines(routines);
}

void MeshRenderer::CleanupClass()
{
    BatchRoutines routines = GetRenderLoopBatchRoutines();
    routines.meshes = nullptr;
    SetRenderLoopBatchRoutines(routines);
}

void MeshRenderer::OnTransformChanged(Object* receiver, int, MessageData& data)
{
    MeshRenderer* const renderer = static_cast<MeshRenderer*>(receiver);
    // The copy depends on scale alone; moving or rotating leaves it valid.
    if ((static_cast<uint32_t>(data.data) & TransformChangeScale) != 0)
        renderer->m_ScaledMeshDirty = true;
    renderer->TransformChanged();
}

// New bounds alone do not touch the vertices, so the scaled copy is not marked as stale.
void MeshRenderer::OnDidModifyMeshBounds(Object* receiver, int, MessageData&)
{
    MeshRenderer* const renderer = static_cast<MeshRenderer*>(receiver);
    renderer->SetTransformDirty();
    renderer->BoundsChanged();
}

void MeshRenderer::OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    // The mesh is going away, so the pointer must not be used again; GetMeshForRendering returns
    // null from here on until another mesh is set.
    static_cast<MeshRenderer*>(receiver)->m_CachedMesh = nullptr;
}

void MeshRenderer::OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MeshChanged();
}

// Both flags are needed: the dirty flag makes GetMeshForRendering look again, and the modified
// flag makes it refill the copy even though the scale is the same.
void MeshRenderer::MeshChanged()
{
    m_MeshWasModified = true;
    m_ScaledMeshDirty = true;
    SetTransformDirty();
    BoundsChanged();
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int index, int subset)
{
    Super::SetSubsetIndex(index, subset);
    // With subset indices set, GetMeshForRendering still returns an existing copy but does not
    // refresh it, so the copy has to go.
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// The caller has the object at hand, so the cache is set directly instead of through the
// reference.
void MeshRenderer::SetSharedMeshObject(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    SetCachedMesh(mesh);
}

void MeshRenderer::SetCachedMesh(Mesh* mesh)
{
    // Setting the same mesh again keeps the subset indices and the place in the user list.
    if (mesh == m_CachedMesh)
        return;
    // Subset indices refer to the submeshes of the old mesh. With no mesh cached before, as on the
    // first assignment after load, they are kept.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    MeshChanged();
    // The node can be in one list at a time, so it leaves the old mesh's users before it joins the
    // new ones.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetObjectUsers().PushBack(m_MeshNode);
}

// Returns the copy as it stands, without building or refreshing it.
Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : nullptr;
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    // The renderer owns the copy. It is destroyed while the record still holds its pointer.
    DestroyAndDeleteObject(m_ScaledMesh->mesh);
    m_ScaledMesh.reset();
    m_ScaledMeshDirty = false;
}

// Picks between the cached mesh and the scaled copy, and builds or refreshes the copy on demand.
// The result can change after a scale or mesh change, so it should be fetched for each draw.
Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // While nothing has changed, the last choice stands. Static batched renderers do not get a new
    // copy, as their draws must share one mesh and buffer.
    if (!m_ScaledMeshDirty || !GetSubsetIndices().empty())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Matrix4x4f world;
    Matrix4x4f scale;
    float uniformScale = 1.0f;
    const TransformType type = GetRenderingTransform().GetWorldMatrixWithScaleSplit(world, scale, uniformScale);
    // Uniform scale is left to the matrix: (2, 2, 2) draws the cached mesh, while (1, 2, 1) needs
    // a copy. A mesh without vertex data has nothing to copy from.
    if ((type & TransformTypeNonUniformScale) == 0 || !m_CachedMesh->HasVertexData())
    {
        FreeScaledMesh();
        m_MeshWasModified = false;
        return m_CachedMesh;
    }
    // The flag can be set by a change that leaves the scale as it was; the copy is then reused,
    // provided the source mesh is also unmodified.
    if (m_ScaledMesh != nullptr && !m_MeshWasModified &&
        Matrix4x4f::CompareApproximately(m_ScaledMesh->scaleMatrix, scale, kScaleTolerance))
        return m_ScaledMesh->mesh;
    if (m_ScaledMesh == nullptr)
    {
        // Made once and refilled on later changes. Being created in code, the mesh gets its
        // instance ID, defaults and awake call here, and flags that keep it hidden and unsaved.
        m_ScaledMesh = TAMSO_NEW_OWNED(ScaledMesh, kMemRenderer)();
        Mesh* const copy = TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        copy->AssignNewInstanceID();
        copy->Reset();
        copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        copy->SetHideFlags(kHideFlagHideAndDontSave);
        m_ScaledMesh->mesh = copy;
    }
    m_MeshWasModified = false;
    // Kept next to the vertices it produced, for the comparison at the next change.
    m_ScaledMesh->scaleMatrix = scale;
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    const Mesh* const mesh = m_CachedMesh;
    if (mesh == nullptr)
    {
        local = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // Without subset indices the renderer draws the whole mesh, so the mesh's own bounds apply.
    if (GetSubsetIndices().empty())
    {
        local = mesh->GetBounds();
        return;
    }
    // The indices come from the file: out of range reads the last submesh, as drawing does.
    const int slots = GetMaterialCount();
    // Also takes the case without submeshes, where the clamp gives -1, so the loop below can cast
    // its result to unsigned.
    if (slots <= 1 || mesh->GetSubMeshCount() == 0)
    {
        const int index = ClampSubsetIndex(*mesh, GetSubsetIndex(0));
        local = index >= 0 ? mesh->GetSubMesh(static_cast<uint32_t>(index)).localAABB
                           : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // An inverted infinite box, which the first submesh box replaces entirely.
    Vector3f minimum(kInfinity, kInfinity, kInfinity);
    Vector3f maximum(-kInfinity, -kInfinity, -kInfinity);
    for (int slot = 0; slot < slots; ++slot)
    {
        const AABB& box =
            mesh->GetSubMesh(static_cast<uint32_t>(ClampSubsetIndex(*mesh, GetSubsetIndex(slot)))).localAABB;
        minimum = Min(minimum, box.GetCenter() - box.GetExtent());
        maximum = Max(maximum, box.GetCenter() + box.GetExtent());
    }
    // Back from corners to centre and half size: boxes from 0 to 2 and from 4 to 10 on an axis
    // give centre 5 and extent 5.
    local = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* const mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    if (GetCustomProperties() != nullptr)
        ApplyCustomProperties(GetGfxDevice());
    DrawMeshSubmesh(channels, *mesh, subsetIndex);
}

void MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const MeshRenderer* const firstRenderer = static_cast<const MeshRenderer*>(instances[0].renderer);
    const MaterialPropertyBlock* const properties = firstRenderer->GetCustomProperties();
    // Applied once up front, because the batched draws do not apply properties themselves; the
    // first renderer's stand for the whole list.
    if (properties != nullptr)
        firstRenderer->ApplyCustomProperties(device);
    // The normalize scale is read before any run is drawn, since dynamic runs overwrite it.
    const RunState state{channels, channels.sourceMask, properties,
                         device.GetBuiltinParamValues().GetInstanceVectorParam().w};
    // Without build settings dynamic batching counts as enabled.
    const bool dynamicBatching = GetBuildSettingsPtr() == nullptr || GetBuildSettings().enableDynamicBatching;

    size_t position = 0;
    while (position < count)
    {
        const BatchInstance* const run = instances + position;
        const size_t left = count - position;
        InstanceDraw first;
        if (!first.Prepare(*run, state.mask))
        {
            ++position;
            continue;
        }
        if (!first.renderer->GetSubsetIndices().empty())
        {
            const size_t length = FindStaticRun(run, left, first, state.mask);
            DrawStaticRun(run, length, first, state);
            position += length;
            continue;
        }
        // Line strips are kept out of dynamic runs, and a mesh that alone reaches the index limit
        // is drawn singly.
        const bool qualifies = dynamicBatching && first.subMesh->topology != kPrimitiveLineStrip &&
                               CanDynamicBatchMesh(*first.mesh, state.mask, first.subMesh->vertexCount) &&
                               first.indexCount < kMaxDynamicBatchIndices;
        if (!qualifies)
        {
            DrawOneByOne(run, 1, state);
            ++position;
            continue;
        }
        const DynamicRun found = FindDynamicRun(run, left, first, state.mask);
        // A run without vertices or indices has nothing to draw, but its length must still be
        // stepped over.
        if (found.vertices == 0 || found.indices == 0)
        {
            position += found.length;
            continue;
        }
        const bool tangentsForbidden =
            GetBatchingCaps().forbidsDynamicBatchingTangents && (state.mask & kTangentChannelBit) != 0;
        // Where the device cannot batch tangents dynamically, the run found is still used, but
        // drawn instance by instance.
        if (found.length < 2 || tangentsForbidden)
            DrawOneByOne(run, found.length, state);
        else
            DrawDynamicRun(run, found, first, state);
        position += found.length;
    }
}

// 0 stands for no static batch, either because there is no mesh or because there are no subset
// indices.
int MeshRenderer::GetStaticBatchMeshID() const
{
    return m_CachedMesh != nullptr && !GetSubsetIndices().empty() ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetMeshID() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty())
        return false;
    // The second limit bounds vertices times channels: 300 vertices pass with 3 channels (900),
    // but with 4 channels at most 225 do.
    return vertexCount <= kMaxDynamicBatchMeshVertices &&
           vertexCount * static_cast<uint32_t>(std::popcount(channelMask)) <= kMaxDynamicBatchMeshAttributes;
}

// Returns the routine in a fresh set without installing it.
BatchRoutines GetMeshBatchRoutines()
{
    BatchRoutines routines;
    routines.meshes = &MeshRenderer::RenderMultiple;
    return routines;
}

void RegisterMeshRendererClass()
{
    // The cleanup routine takes the mesh entry out of the render loop again.
    RegisterClassImplementation<MeshRenderer>(&MeshRenderer::InitializeClass, nullptr, &MeshRenderer::CleanupClass);
}
