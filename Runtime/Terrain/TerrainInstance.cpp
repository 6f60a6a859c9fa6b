/*
 * Keeps one set of renderers for each camera that draws a terrain, and keeps those sets in step
 * with the terrain's settings and asset. A set is made when its camera first asks for it, goes
 * stale through pending flags, and is dropped when it is long unused or when everything changed.
 * Edits go to the asset's databases first and to the renderers second. While destruction is
 * deferred, records are moved to a shared retired list and destroyed when the deferral ends, so
 * they can outlive the terrain that made them.
 */
#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A record unused for more frames than this is destroyed.
constexpr int kRendererRetentionFrames = 100;

Camera* CurrentCamera()
{
    RenderManager* const manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

// Records dropped while a camera draws (destruction is deferred then): its render queues may
// still hold the renderers' patches and meshes, so they go when the camera's pass ends.
TerrainInstance::RendererRecords& RetiredRecords()
{
    static TerrainInstance::RendererRecords s_Retired;
    return s_Retired;
}

void ReleaseRetiredRecords(int)
{
    // The list is emptied before anything is destroyed, so the shared list is not changed while it
    // is being walked. If the callback runs more than once, the later runs find nothing to do.
    TerrainInstance::RendererRecords retired;
    retired.swap(RetiredRecords());
    for (TerrainInstance::PerCameraRenderers& record : retired)
        TerrainInstance::DestroyRenderers(record);
}

int RenderedFrameCount()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRenderedFrameCount() : 0;
}
}

TerrainInstance::TerrainInstance(Tamso::GameObject* gameObject)
    : m_Handle(TerrainRegistry::Add(*this)), m_GameObject(gameObject)
{
}

TerrainInstance::~TerrainInstance()
{
    // The renderers go while the terrain is still whole. The manager then forgets its pointers to
    // this object, and the handle stops resolving last. The manager may already be gone at
    // shutdown, hence the test.
    FlushRenderers();
    if (ITerrainManager* const manager = Seams::Get<ITerrainManager>())
        manager->RemoveTerrain(*this);
    TerrainRegistry::Remove(m_Handle);
}

bool TerrainInstance::SetSettings(const TerrainSettings& settings)
{
    TerrainSettings taken = settings;
    // A density of 1.5 is taken as 1 and is no error. A NaN passes through the clamp unchanged and
    // is left to IsValid.
    taken.detailObjectDensity = std::clamp(settings.detailObjectDensity, 0.0f, 1.0f);
    if (!taken.IsValid())
    {
        ErrorString("Terrain settings that are not numbers are ignored.");
        return false;
    }
    const bool newDensity = taken.detailObjectDensity != m_Settings.detailObjectDensity;
    m_Settings = taken;
    // The settings are stored before this point, so records made after a retirement start with the
    // new lightmap index. A change of the lightmap index alone is applied in place, even during a
    // deferral.
    if (newDensity && RetireRenderersWhileDeferred())
        return true;
    for (PerCameraRenderers& record : m_Renderers)
    {
        record.terrain->SetLightmapIndex(taken.lightmapIndex);
        record.trees->SetLightmapIndex(taken.lightmapIndex);
        record.details->SetLightmapIndex(taken.lightmapIndex);
        if (newDensity)
            record.details->ReloadAllDetails();
    }
    return true;
}

TerrainData* TerrainInstance::GetTerrainData() const
{
    return m_TerrainData;
}

int TerrainInstance::GetLayer() const
{
    return m_GameObject != nullptr ? int(m_GameObject->GetLayer()) : 0;
}

Vector3f TerrainInstance::GetPosition() const
{
    const Transform* const transform = m_GameObject != nullptr ? m_GameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

TerrainInstance* TerrainInstance::GetNeighbor(PatchSide side) const
{
    return TerrainRegistry::Resolve(m_Neighbors[side]);
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* const data = GetTerrainData())
        data->AddUser(m_GameObject);
}

void TerrainInstance::OnDisable()
{
    if (TerrainData* const data = GetTerrainData())
        data->RemoveUser(m_GameObject);
}

void TerrainInstance::SetNeighbors(const TerrainInstance* left, const TerrainInstance* top,
                                   const TerrainInstance* right, const TerrainInstance* bottom)
{
    const auto handleOf = [](const TerrainInstance* neighbor) {
        return neighbor != nullptr ? neighbor->GetHandle() : TerrainHandle();
    };
    m_Neighbors[kPatchSideLeft] = handleOf(left);
    m_Neighbors[kPatchSideTop] = handleOf(top);
    m_Neighbors[kPatchSideRight] = handleOf(right);
    m_Neighbors[kPatchSideBottom] = handleOf(bottom);
}

float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    const TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return 0.0f;
    const Vector3f position = GetPosition();
    const Vector3f size = data->GetHeightmap().GetSize();
    // The heightmap is sampled in 0..1 across the terrain: with the terrain at x = 100 and 500
    // wide, world x = 350 gives (350 - 100) / 500 = 0.5.
    return data->GetHeightmap().GetInterpolatedHeight((worldPosition.x - position.x) / size.x,
                                                      (worldPosition.z - position.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return;
    dynamic_array<int> patches(kMemTempAlloc);
    data->GetHeightmap().ApplyDeferredErrors(patches);
    // Without a changed patch the tree positions and the renderers are still right and are left
    // alone.
    if (patches.empty())
        return;
    // The asset is brought up to date before the renderers are touched, since a retired record is
    // rebuilt from the asset alone.
    data->GetTreeDatabase().RecalculateTreePositions();
    if (RetireRenderersWhileDeferred())
        return;
    for (PerCameraRenderers& record : m_Renderers)
    {
        record.terrain->ReloadPrecomputedError();
        record.terrain->ReloadBounds();
        record.details->ReloadAllDetails();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return;
    TreeDatabase& database = data->GetTreeDatabase();
    // Must be read before AddTree, after which the list would no longer show whether it had been
    // empty.
    const bool hadTrees = !database.GetInstances().empty();
    database.AddTree(tree);
    if (RetireRenderersWhileDeferred())
        return;
    for (PerCameraRenderers& record : m_Renderers)
    {
        if (hadTrees)
        {
            // A renderer made when there were already trees takes in the new one; one made for an
            // empty database is replaced as a whole below.
            record.trees->InjectTree();
            continue;
        }
        // The new renderer is made before the old one goes.
        record.trees = TAMSO_NEW_OWNED(TreeRenderer, kMemTerrain)(database, GetPosition(), m_Settings.lightmapIndex);
    }
}

void TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return;
    // The order of the two tests matters: the trees are removed from the database in any case, and
    // the records are retired only if at least one tree went.
    if (data->GetTreeDatabase().RemoveTrees(position, radius, prototypeIndex) == 0 || RetireRenderersWhileDeferred())
        return;
    for (PerCameraRenderers& record : m_Renderers)
        record.trees->RemoveTrees();
}

// Detail changes reach the renderers at once, while the other flags wait in each record for its
// own camera. If the first step retires the records, the second finds an empty list and does
// nothing, because fresh records are built from the changed asset.
void TerrainInstance::OnTerrainChanged(TerrainData::ChangedFlags flags)
{
    if ((flags & TerrainData::kDetailsChanged) != 0 && !RetireRenderersWhileDeferred())
        for (PerCameraRenderers& record : m_Renderers)
            record.details->ReloadDirtyDetails();
    if ((flags & TerrainData::kEverythingChanged) != 0)
        FlushRenderers();
    else
        for (PerCameraRenderers& record : m_Renderers)
            record.pendingChanges |= flags;
}

// A change of the heights also moves trees and details, so it reloads them too. For example, flags
// 1 | 4 = 5 reload the error values, the trees, the details and the whole terrain, while flag 2
// reloads the trees only.
void TerrainInstance::ApplyPendingChanges(PerCameraRenderers& record)
{
    const TerrainData::ChangedFlags flags = record.pendingChanges;
    if ((flags & TerrainData::kHeightmapChangedDeferredLOD) != 0)
        record.terrain->ReloadPrecomputedError();
    if ((flags & (TerrainData::kHeightmapChanged | TerrainData::kTreesChanged)) != 0)
        record.trees->ReloadTrees();
    if ((flags & TerrainData::kHeightmapChanged) != 0)
    {
        record.details->ReloadAllDetails();
        record.terrain->ReloadAll();
    }
    record.pendingChanges = TerrainData::ChangedFlags();
}

TerrainData::ChangedFlags TerrainInstance::GetPendingChanges() const
{
    TerrainData::ChangedFlags flags = TerrainData::ChangedFlags();
    for (const PerCameraRenderers& record : m_Renderers)
        flags |= record.pendingChanges;
    return flags;
}

// The returned pointer points into m_Renderers: making, collecting or flushing records may move or
// destroy what it points to, so callers should fetch it again and not keep it.
TerrainInstance::PerCameraRenderers* TerrainInstance::GetRenderersForCurrentCamera()
{
    Camera* const camera = CurrentCamera();
    // A layer is one bit of the mask: layer 8 is drawn only if bit 0x100 is set.
    if (camera == nullptr || (camera->GetCullingMask() & (1u << GetLayer())) == 0)
        return nullptr;
    const int frame = RenderedFrameCount();
    for (PerCameraRenderers& record : m_Renderers)
    {
        if (record.camera != camera)
            continue;
        if (record.terrain->GetTerrainData() != nullptr)
        {
            record.lastUsedFrame = frame;
            return &record;
        }
        // The asset this record was made for is gone. The flush empties the vector being walked,
        // so the loop must end at once; a new record follows below if the terrain now has another
        // asset.
        FlushRenderers();
        break;
    }
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    const int lightmap = m_Settings.lightmapIndex;
    PerCameraRenderers& record = m_Renderers.emplace_back();
    record.camera = camera;
    record.terrain = TAMSO_NEW_OWNED(TerrainRenderer, kMemTerrain)(m_TerrainData, position, lightmap);
    record.trees = TAMSO_NEW_OWNED(TreeRenderer, kMemTerrain)(data->GetTreeDatabase(), position, lightmap);
    record.details = TAMSO_NEW_OWNED(DetailRenderer, kMemTerrain)(m_TerrainData, position, lightmap);
    record.lastUsedFrame = frame;
    return &record;
}

// Unlike GetRenderersForCurrentCamera, this makes no record and does not count as a use, so
// looking up a neighbour does not keep its renderers from being collected.
TerrainRenderer* TerrainInstance::FindTerrainRendererForCurrentCamera()
{
    Camera* const camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << GetLayer())) == 0)
        return nullptr;
    for (PerCameraRenderers& record : m_Renderers)
        if (record.camera == camera)
            return record.terrain.get();
    return nullptr;
}

void TerrainInstance::DestroyRenderers(PerCameraRenderers& record)
{
    record.trees.reset();
    record.terrain.reset();
    record.details.reset();
}

void TerrainInstance::GarbageCollectRenderers()
{
    const int frame = RenderedFrameCount();
    for (RendererRecords::iterator record = m_Renderers.begin(); record != m_Renderers.end();)
    {
        // A record last used in frame 200 is kept in frame 300 and dropped in frame 301.
        if (record->camera != nullptr && frame - record->lastUsedFrame <= kRendererRetentionFrames)
        {
            ++record;
            continue;
        }
        // The renderers must be handed over before the erase, which would otherwise destroy them
        // with the record even during a deferral.
        RetireRenderers(*record);
        record = m_Renderers.erase(record);
    }
}

void TerrainInstance::FlushRenderers()
{
    for (PerCameraRenderers& record : m_Renderers)
        RetireRenderers(record);
    m_Renderers.clear();
    // Returns the vector's memory as well; pointers and references to its records are invalid from
    // here on.
    m_Renderers.shrink_to_fit();
}

bool TerrainInstance::RetireRenderersWhileDeferred()
{
    // Without records the answer is false, and the callers' loops over the records then have
    // nothing to do.
    if (!IsDestructionDeferred() || m_Renderers.empty())
        return false;
    FlushRenderers();
    return true;
}

void TerrainInstance::RetireRenderers(PerCameraRenderers& record)
{
    if (!IsDestructionDeferred())
    {
        DestroyRenderers(record);
        return;
    }
    // The move leaves the record without renderers, so the caller can erase it without destroying
    // anything a queue still holds.
    RetiredRecords().push_back(std::move(record));
    CallWhenDestructionAllowed(&ReleaseRetiredRecords, 0);
}
