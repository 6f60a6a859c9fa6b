#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class TerrainData;

// Draws the details (grass and small meshes) of one terrain for one camera. This renderer keeps
// what it was made from and draws no details yet: the patch meshes come with the detail drawing.
class DetailRenderer
{
public:
    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
        : m_TerrainData(terrainData), m_Position(position), m_LightmapIndex(lightmapIndex)
    {
    }
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    void Render(Camera&, float, int, float) {}
    // Drops every built patch.
    void ReloadAllDetails() {}
    // Drops the built patches the database marks dirty.
    void ReloadDirtyDetails() {}

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }

private:
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_Position;
    int m_LightmapIndex;
};
