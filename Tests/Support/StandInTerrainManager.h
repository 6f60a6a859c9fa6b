/*
 * Answers every terrain query as a scene without terrains would: null, zero, false or an empty
 * list. Calls that would change state do nothing, so a suite overrides just the ones it wants to
 * observe.
 */
#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"

// A terrain manager without terrains, for suites that check how the engine calls the seam; a
// suite overrides what it watches.
class StandInTerrainManager : public ITerrainManager
{
public:
    PhysicsKit::HeightField* GetHeightfield(Heightmap&) override { return nullptr; }
    int GetHeightfieldMaterialIndex(const Heightmap&) const override { return 0; }
    Vector3f GetHeightmapSize(const Heightmap&) const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    // The height reference is left unwritten; a caller may use it only after a true result.
    bool SampleHeightAt(const Object&, const Vector3f&, const Vector3f&, float&) const override { return false; }
    void PrepareTerrainsForCamera(uint32_t) override {}
    void SetLightmapIndexForAll(int) override {}
    // The terrain is not remembered: GetActiveTerrain still returns null afterwards.
    void AddTerrainAndSetActive(TerrainInstance&) override {}
    void RemoveTerrain(TerrainInstance&) override {}
    TerrainInstance* GetActiveTerrain() const override { return nullptr; }
    const dynamic_array<TerrainInstance*>& GetActiveTerrains() const override { return m_None; }
    void ReleaseTerrainVertexBuffers() override {}
    void RestoreTerrainVertexBuffers() override {}
    void GatherTreeRenderNodes(CullResults&) override {}
    uint64_t GetDetailMeshBuildCount() const override { return 0; }

private:
    // A member because GetActiveTerrains returns a reference, which must outlive the call. Nothing
    // adds to it.
    dynamic_array<TerrainInstance*> m_None;
};
