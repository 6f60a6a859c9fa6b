#pragma once

#include "Runtime/NavMesh/Core/NavHeightQuery.h"
#include "Runtime/NavMesh/HeightmapData.h"
#include "Runtime/Utilities/dynamic_array.h"

// The precise ground height under a point of a ground polygon: the height mesh baked into the
// tile's detail arrays and the terrains the mesh was baked over, whichever lies closer to the
// raised point. No mutable state: the crowd's jobs share one.
class HeightMeshQuery : public NavHeightQuery
{
public:
    HeightMeshQuery() = default;

    // heightmaps may be null; the query point is raised by verticalOffset (metres) before the
    // search.
    void Init(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset);

    NavStatus GetHeight(const NavMeshTile* tile, const NavMeshPoly* poly, const float* pos, float* height) const override;

    float GetVerticalOffset() const { return m_VerticalOffset; }

private:
    const dynamic_array<HeightmapData>* m_Heightmaps = nullptr;
    float m_VerticalOffset = 0.0f;  // metres
};
