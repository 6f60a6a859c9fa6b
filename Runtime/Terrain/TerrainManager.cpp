/*
 * Runs the drawing of the active terrains for the camera being culled and owns the single terrain
 * manager. PrepareTerrainsForCamera works in passes over the terrains the mask lets through:
 * refresh and choose detail levels, link neighbours, even out the levels between them, then draw.
 * The lists hold plain pointers to terrains they do not own, so a terrain must leave through
 * RemoveTerrain before it dies. Other code reaches the manager through the ITerrainManager seam,
 * which is set on creation and cleared on destruction.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Trees and details closer than this are not drawn at all.
constexpr float kMinimumDrawDistance = 0.001f;

// The one owner of the manager; the seam holds only a plain pointer to it.
OwnedPtr<TerrainManager, kMemTerrain> s_TerrainManager;

bool DrawsTrees(const TerrainSettings& settings)
{
    return settings.HasRenderFlag(TerrainSettings::kRenderTrees) && settings.drawTreesAndFoliage &&
           settings.treeDistanceMetres > kMinimumDrawDistance;
}

bool DrawsDetails(const TerrainSettings& settings)
{
    return settings.HasRenderFlag(TerrainSettings::kRenderDetails) && settings.drawTreesAndFoliage &&
           settings.detailObjectDistanceMetres > kMinimumDrawDistance;
}

TerrainRenderer* CurrentRendererOf(TerrainInstance* terrain)
{
    // A neighbour that this camera does not draw, or has no record for yet, counts as no
    // neighbour.
    return terrain != nullptr ? terrain->FindTerrainRendererForCurrentCamera() : nullptr;
}
}

TerrainManager::TerrainManager() : m_VisibleTerrains(kMemTerrain), m_ActiveTerrains(kMemTerrain)
{
}

PhysicsKit::HeightField* TerrainManager::GetHeightfield(Heightmap& heightmap)
{
    return heightmap.GetHeightfield();
}

int TerrainManager::GetHeightfieldMaterialIndex(const Heightmap& heightmap) const
{
    return heightmap.GetDefaultPhysicMaterialIndex();
}

Vector3f TerrainManager::GetHeightmapSize(const Heightmap& heightmap) const
{
    return heightmap.GetSize();
}

bool TerrainManager::SampleHeightAt(const Object& terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                    float& height) const
{
    // The caller passes a plain Object, so its class is checked before the cast below.
    if (!Object::IsDerivedFromClassID(terrainData.GetClassID(), TerrainData::kClassID))
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData&>(terrainData).GetHeightmap();
    const Vector3f size = GetHeightmapSize(heightmap);
    const float u = (point.x - terrainPosition.x) * (1.0f / size.x);
    // Written as a negated range test so that a NaN is refused too. With the terrain at x = 100
    // and 200 wide, x = 150 gives u = 0.25, while x = 310 gives 1.05 and is off the terrain.
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const float v = (point.z - terrainPosition.z) * (1.0f / size.z);
    if (!(v >= 0.0f && v <= 1.0f))
        return false;
    // The terrain's own y is added here, unlike in TerrainInstance::SampleHeight; height is left
    // untouched when the point is refused.
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// Each pass needs the one before it to be finished for the whole visible list, because a terrain
// reads its neighbours' renderers. Merging the loops would link a terrain to neighbours whose
// records do not exist yet or whose levels are still those of an earlier cull.
void TerrainManager::PrepareTerrainsForCamera(uint32_t cullingMask)
{
    m_VisibleTerrains.clear();
    for (TerrainInstance* const terrain : m_ActiveTerrains)
    {
        if ((cullingMask & (1u << terrain->GetLayer())) == 0)
            continue;
        m_VisibleTerrains.push_back(terrain);
        const Vector3f position = terrain->GetPosition();
        // The renderers are built for a fixed position, so a move drops the records of every
        // camera and not just the current one.
        if (position != terrain->GetLastPosition())
        {
            terrain->SetLastPosition(position);
            terrain->FlushRenderers();
        }
        // Collection comes before the record is fetched, since erasing records moves the later
        // ones and would leave the pointer wrong.
        terrain->GarbageCollectRenderers();
        TerrainInstance::PerCameraRenderers* const record = terrain->GetRenderersForCurrentCamera();
        if (record == nullptr)
            continue;
        // Waiting changes are applied before SelectLOD, so the levels are chosen from the current
        // heights.
        TerrainInstance::ApplyPendingChanges(*record);
        if (TerrainData* const data = terrain->GetTerrainData())
            data->GetSplatDatabase().RecalculateBasemapIfDirty();
        const TerrainSettings& settings = terrain->GetSettings();
        if (settings.HasRenderFlag(TerrainSettings::kRenderHeightmap))
        {
            // When the heightmap is the only thing to be drawn, the base map distance is set to
            // the largest float in place of the setting.
            const float basemapDistance = settings.editorRenderFlags == TerrainSettings::kRenderHeightmap
                                              ? std::numeric_limits<float>::max()
                                              : settings.basemapDistanceMetres;
            record->terrain->SelectLOD(*record->camera, settings.heightmapMaximumLOD, settings.heightmapPixelError,
                                       basemapDistance);
        }
    }

    for (TerrainInstance* const terrain : m_VisibleTerrains)
    {
        TerrainRenderer* const renderer = terrain->FindTerrainRendererForCurrentCamera();
        if (renderer == nullptr || !terrain->GetSettings().HasRenderFlag(TerrainSettings::kRenderHeightmap))
            continue;
        renderer->SetNeighbors(CurrentRendererOf(terrain->GetNeighbor(kPatchSideLeft)),
                               CurrentRendererOf(terrain->GetNeighbor(kPatchSideTop)),
                               CurrentRendererOf(terrain->GetNeighbor(kPatchSideRight)),
                               CurrentRendererOf(terrain->GetNeighbor(kPatchSideBottom)));
    }
    // Runs only after the links are set on the whole list, as the restriction depends on them.
    for (TerrainInstance* const terrain : m_VisibleTerrains)
    {
        TerrainRenderer* const renderer = terrain->FindTerrainRendererForCurrentCamera();
        if (renderer != nullptr && terrain->GetSettings().HasRenderFlag(TerrainSettings::kRenderHeightmap))
            renderer->EnforceNeighbourRestriction();
    }

    dynamic_array<Light*> lights(kMemTempAlloc);
    for (TerrainInstance* const terrain : m_VisibleTerrains)
    {
        // Fetched again because the first pass kept no pointer; for a record that is already there
        // this also renews its last used frame.
        TerrainInstance::PerCameraRenderers* const record = terrain->GetRenderersForCurrentCamera();
        if (record == nullptr)
            continue;
        const int layer = terrain->GetLayer();
        // The array is shared by the terrains of this loop, so the lights found for the previous
        // terrain's layer must go first. Without a light manager it stays empty.
        lights.clear();
        if (const LightManager* const lightManager = GetLightManagerPtr())
            lightManager->GetLights(kLightDirectional, layer, lights);
        const TerrainSettings& settings = terrain->GetSettings();
        if (settings.HasRenderFlag(TerrainSettings::kRenderHeightmap))
            record->terrain->RenderPatches(*record->camera, layer, settings.castShadows, settings.materialTemplate);
        if (DrawsDetails(settings))
        {
            const uint64_t builtBefore = record->details->GetBuiltMeshCount();
            record->details->Render(*record->camera, settings.detailObjectDistanceMetres, layer,
                                    settings.detailObjectDensity);
            // The renderer's counter runs on over its life, so only the difference is added: 40
            // before and 43 after add 3.
            m_DetailMeshesBuilt += record->details->GetBuiltMeshCount() - builtBefore;
        }
        if (DrawsTrees(settings))
            record->trees->Render(*record->camera, lights, settings.treeBillboardDistanceMetres,
                                  settings.treeDistanceMetres, settings.treeCrossFadeLengthMetres,
                                  settings.treeMaximumFullLODCount, layer);
    }
}

void TerrainManager::SetLightmapIndexForAll(int index)
{
    for (TerrainInstance* const terrain : m_ActiveTerrains)
    {
        // A copy is changed and given back through SetSettings, which passes the index on to the
        // existing renderers. The density stays the same, so no details are rebuilt.
        TerrainSettings settings = terrain->GetSettings();
        settings.lightmapIndex = index;
        terrain->SetSettings(settings);
    }
}

void TerrainManager::AddTerrainAndSetActive(TerrainInstance& terrain)
{
    // Adding a terrain again does not list it twice, which would draw it twice, but it still
    // becomes the active one.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance& terrain)
{
    // The visible list keeps its pointers until the next camera is prepared, so the terrain has to
    // leave that list as well.
    for (dynamic_array<TerrainInstance*>* list : {&m_ActiveTerrains, &m_VisibleTerrains})
    {
        const auto found = std::find(list->begin(), list->end(), &terrain);
        if (found != list->end())
            list->erase(found);
    }
    // No other terrain takes its place: there is no active terrain until one is added again.
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::ReleaseTerrainVertexBuffers()
{
    // Goes through the records of all cameras, not only the current one, and keeps the records
    // themselves, so RestoreTerrainVertexBuffers can refill the same renderers.
    for (TerrainInstance* const terrain : m_ActiveTerrains)
    {
        for (const TerrainInstance::PerCameraRenderers& record : terrain->GetRenderers())
            record.terrain->UnloadVertexBuffers();
    }
}

void TerrainManager::RestoreTerrainVertexBuffers()
{
    for (TerrainInstance* const terrain : m_ActiveTerrains)
    {
        for (const TerrainInstance::PerCameraRenderers& record : terrain->GetRenderers())
            record.terrain->ReloadVertexBuffers();
    }
}

void TerrainManager::GatherTreeRenderNodes(CullResults& results)
{
    for (TerrainInstance* const terrain : m_ActiveTerrains)
    {
        if (!DrawsTrees(terrain->GetSettings()))
            continue;
        // The active list is not filtered by the camera's mask; this call does that and returns
        // null for a terrain the camera leaves out. It may also make the record if this is the
        // camera's first use of it.
        TerrainInstance::PerCameraRenderers* const record = terrain->GetRenderersForCurrentCamera();
        if (record != nullptr && record->trees != nullptr)
            record->trees->CollectTreeRenderers(results.terrainNodes, results.terrainBounds);
    }
}

void CreateTerrainManager()
{
    // A second call keeps the existing manager together with its registered terrains.
    if (s_TerrainManager != nullptr)
        return;
    s_TerrainManager = TAMSO_NEW_OWNED(TerrainManager, kMemTerrain)();
    Seams::Set<ITerrainManager>(s_TerrainManager.get());
}

void DestroyTerrainManager()
{
    // The seam is cleared only if it still names this manager, so another implementation installed
    // meanwhile stays. It is cleared before the manager is destroyed, so a terrain destroyed later
    // finds no manager and skips RemoveTerrain.
    if (Seams::Get<ITerrainManager>() == s_TerrainManager.get())
        Seams::Set<ITerrainManager>(nullptr);
    DestroyOwned(s_TerrainManager);
}
