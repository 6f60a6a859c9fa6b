#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>
#include <set>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManagerInterface.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// A record unused for more frames than this is destroyed.
constexpr int kRendererRetentionFrames = 100;

std::set<const TerrainInstance*, std::less<const TerrainInstance*>, stl_allocator<const TerrainInstance*, kMemTerrain>>&
LiveInstances()
{
    static std::set<const TerrainInstance*, std::less<const TerrainInstance*>,
                    stl_allocator<const TerrainInstance*, kMemTerrain>>
        s_Live;
    return s_Live;
}

Camera* CurrentCamera()
{
    IRenderManager* const manager = GetIRenderManager();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

int RenderedFrameCount()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRenderedFrameCount() : 0;
}
}

TerrainInstance::TerrainInstance(Tamso::GameObject* gameObject) : m_GameObject(gameObject), m_Renderers(kMemDynamicArray)
{
    LiveInstances().insert(this);
}

TerrainInstance::~TerrainInstance()
{
    FlushRenderers();
    if (ITerrainManager* const manager = GetITerrainManager())
        manager->RemoveTerrain(*this);
    for (const TerrainInstance* other : LiveInstances())
    {
        TerrainInstance* const instance = const_cast<TerrainInstance*>(other);
        for (TerrainInstance** link : {&instance->m_LeftNeighbor, &instance->m_RightNeighbor,
                                       &instance->m_BottomNeighbor, &instance->m_TopNeighbor})
            if (*link == this)
                *link = nullptr;
    }
    LiveInstances().erase(this);
}

bool TerrainInstance::IsLive(const TerrainInstance* instance)
{
    return instance != nullptr && LiveInstances().count(instance) != 0;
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
    switch (side)
    {
    case kPatchSideLeft:
        return m_LeftNeighbor;
    case kPatchSideRight:
        return m_RightNeighbor;
    case kPatchSideTop:
        return m_TopNeighbor;
    default:
        return m_BottomNeighbor;
    }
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

void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom)
{
    m_LeftNeighbor = left;
    m_TopNeighbor = top;
    m_RightNeighbor = right;
    m_BottomNeighbor = bottom;
}

void TerrainInstance::SetLightmapIndex(int index)
{
    m_LightmapIndex = index;
    for (PerCameraRenderers& record : m_Renderers)
    {
        record.terrain->SetLightmapIndex(index);
        record.trees->SetLightmapIndex(index);
        record.details->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetDetailObjectDensity(float density)
{
    const float clamped = std::clamp(density, 0.0f, 1.0f);
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    for (PerCameraRenderers& record : m_Renderers)
        record.details->ReloadAllDetails();
}

float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    const TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return 0.0f;
    const Vector3f position = GetPosition();
    const Vector3f size = data->GetHeightmap().GetSize();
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
    if (patches.empty())
        return;
    data->GetTreeDatabase().RecalculateTreePositions();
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
    const bool hadTrees = !database.GetInstances().empty();
    database.AddTree(tree);
    for (PerCameraRenderers& record : m_Renderers)
    {
        if (hadTrees)
        {
            record.trees->InjectTree();
            continue;
        }
        TreeRenderer* const fresh = TAMSO_NEW(TreeRenderer, kMemTerrain)(database, GetPosition(), m_LightmapIndex);
        TAMSO_DELETE(record.trees, kMemTerrain);
        record.trees = fresh;
    }
}

void TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return;
    if (data->GetTreeDatabase().RemoveTrees(position, radius, prototypeIndex) == 0)
        return;
    for (PerCameraRenderers& record : m_Renderers)
        record.trees->RemoveTrees();
}

void TerrainInstance::OnTerrainChanged(int flags)
{
    if ((flags & TerrainData::kDetailsChanged) != 0)
        for (PerCameraRenderers& record : m_Renderers)
            record.details->ReloadDirtyDetails();
    if ((flags & TerrainData::kEverythingChanged) != 0)
        FlushRenderers();
    else
        m_PendingChanges |= flags;
}

void TerrainInstance::ApplyPendingChanges()
{
    const int flags = m_PendingChanges;
    if ((flags & TerrainData::kHeightmapChangedDeferredLOD) != 0)
        for (PerCameraRenderers& record : m_Renderers)
            record.terrain->ReloadPrecomputedError();
    if ((flags & (TerrainData::kHeightmapChanged | TerrainData::kTreesChanged)) != 0)
        for (PerCameraRenderers& record : m_Renderers)
            record.trees->ReloadTrees();
    if ((flags & TerrainData::kHeightmapChanged) != 0)
    {
        for (PerCameraRenderers& record : m_Renderers)
            record.details->ReloadAllDetails();
        for (PerCameraRenderers& record : m_Renderers)
            record.terrain->ReloadAll();
    }
    m_PendingChanges = 0;
}

TerrainInstance::PerCameraRenderers* TerrainInstance::GetRenderersForCurrentCamera()
{
    Camera* const camera = CurrentCamera();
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
        FlushRenderers();
        break;
    }
    TerrainData* const data = GetTerrainData();
    if (data == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    PerCameraRenderers record;
    record.camera = camera;
    record.terrain = TAMSO_NEW(TerrainRenderer, kMemTerrain)(m_TerrainData, position, m_LightmapIndex);
    record.trees = TAMSO_NEW(TreeRenderer, kMemTerrain)(data->GetTreeDatabase(), position, m_LightmapIndex);
    record.details = TAMSO_NEW(DetailRenderer, kMemTerrain)(m_TerrainData, position, m_LightmapIndex);
    record.lastUsedFrame = frame;
    m_Renderers.push_back(record);
    return &m_Renderers.back();
}

TerrainRenderer* TerrainInstance::FindTerrainRendererForCurrentCamera()
{
    Camera* const camera = CurrentCamera();
    if (camera == nullptr || (camera->GetCullingMask() & (1u << GetLayer())) == 0)
        return nullptr;
    for (PerCameraRenderers& record : m_Renderers)
        if (record.camera == camera)
            return record.terrain;
    return nullptr;
}

void TerrainInstance::DestroyRecord(PerCameraRenderers& record)
{
    TAMSO_DELETE(record.trees, kMemTerrain);
    TAMSO_DELETE(record.terrain, kMemTerrain);
    TAMSO_DELETE(record.details, kMemTerrain);
    record = PerCameraRenderers();
}

void TerrainInstance::GarbageCollectRenderers()
{
    const int frame = RenderedFrameCount();
    size_t kept = 0;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        PerCameraRenderers& record = m_Renderers[i];
        if (record.camera == nullptr || frame - record.lastUsedFrame > kRendererRetentionFrames)
        {
            DestroyRecord(record);
            continue;
        }
        m_Renderers[kept++] = record;
    }
    m_Renderers.resize_uninitialized(kept);
}

void TerrainInstance::FlushRenderers()
{
    for (PerCameraRenderers& record : m_Renderers)
        DestroyRecord(record);
    m_Renderers.clear();
    m_Renderers.shrink_to_fit();
}
