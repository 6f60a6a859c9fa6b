#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Utilities/dynamic_array.h"

// The terrain module's single object and the engine's terrain manager: the enabled terrains in
// enabling order and the most recently enabled one, each camera's terrain work, and the height
// and physics answers about terrain assets. Main thread only, but for SampleHeightAt.
class TerrainManager final : public ITerrainManager
{
public:
    TerrainManager();
    TerrainManager(const TerrainManager&) = delete;
    TerrainManager& operator=(const TerrainManager&) = delete;

    PhysicsKit::HeightField* GetHeightfield(Heightmap& heightmap) override;
    int GetHeightfieldMaterialIndex(const Heightmap& heightmap) const override;
    Vector3f GetHeightmapSize(const Heightmap& heightmap) const override;
    bool SampleHeightAt(const Object& terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                        float& height) const override;
    // For every listed terrain on a layer of the mask: a moved terrain flushes its renderers,
    // old records go, pending changes apply and the camera's record selects its patches; then the
    // neighbours are linked and stitched; then patches, details and trees are drawn.
    void PrepareTerrainsForCamera(uint32_t cullingMask) override;
    void SetLightmapIndexForAll(int index) override;
    void AddTerrainAndSetActive(TerrainInstance& terrain) override;
    void RemoveTerrain(TerrainInstance& terrain) override;
    TerrainInstance* GetActiveTerrain() const override { return m_ActiveTerrain; }
    const dynamic_array<TerrainInstance*>& GetActiveTerrains() const override { return m_ActiveTerrains; }
    void ReleaseTerrainVertexBuffers() override;
    void RestoreTerrainVertexBuffers() override;
    void GatherTreeRenderNodes(CullResults& results) override;
    uint64_t GetDetailMeshBuildCount() const override { return m_DetailMeshesBuilt; }

private:
    dynamic_array<TerrainInstance*> m_VisibleTerrains;
    dynamic_array<TerrainInstance*> m_ActiveTerrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
    uint64_t m_DetailMeshesBuilt = 0;
};

// Creates the manager and installs it as the engine's terrain manager; the cleanup frees it and
// installs none.
void CreateTerrainManager();
void DestroyTerrainManager();
