// Heights from the baked height mesh and from terrains.
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Utilities/Seam.h"

// Keeps the pointer, not a copy, so the array must outlive this object or the next Init. NavMesh
// passes the address of its own member.
void HeightMeshQuery::Init(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset)
{
    m_Heightmaps = heightmaps;
    m_VerticalOffset = verticalOffset;
}

// Finds the height-mesh surface nearest to the raised point, above or below it, and the highest
// terrain strictly below it, then answers with the nearer of the two.
NavStatus HeightMeshQuery::GetHeight(const NavMeshTile* tile, const NavMeshPoly* poly, const float* pos, float* height) const
{
    const float p[3] = {pos[0], pos[1] + m_VerticalOffset, pos[2]};

    bool meshFound = false;
    float meshHeight = 0.0f;
    float meshDistance = std::numeric_limits<float>::infinity();
    const int polyIndex = static_cast<int>(poly - tile->polys);
    if (tile->header != nullptr && polyIndex >= 0 && polyIndex < tile->header->detailMeshCount)
    {
        const NavMeshPolyDetail& detail = tile->detailMeshes[polyIndex];
        for (int t = 0; t < detail.triCount; ++t)
        {
            // triBase counts triangles, not values, hence the factor 4. With vertCount 5, corner
            // index 3 is the polygon's fourth vertex and index 7 is detail vertex vertBase + 2.
            const uint16_t* tri = &tile->detailTris[(detail.triBase + static_cast<uint32_t>(t)) * 4];
            const float* v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = tri[k] < poly->vertCount ? &tile->verts[poly->verts[tri[k]] * 3]
                                                : &tile->detailVerts[(detail.vertBase + (tri[k] - poly->vertCount)) * 3];
            float h = 0.0f;
            if (!ClosestHeightPointTriangle(p, v[0], v[1], v[2], h))
                continue;
            const float distance = std::fabs(p[1] - h);
            if (distance < meshDistance)
            {
                meshDistance = distance;
                meshHeight = h;
                meshFound = true;
            }
        }
    }

    bool terrainFound = false;
    float terrainHeight = -std::numeric_limits<float>::infinity();
    const ITerrainManager* const terrain = Seams::Get<ITerrainManager>();
    if (m_Heightmaps != nullptr && terrain != nullptr)
    {
        const Vector3f point(p[0], p[1], p[2]);
        for (const HeightmapData& heightmap : *m_Heightmaps)
        {
            const Object* data = InstanceIDToObjectThreadSafe(heightmap.terrainData.GetInstanceID());
            float h = 0.0f;
            if (data == nullptr || !terrain->SampleHeightAt(*data, heightmap.position, point, h))
                continue;
            // Terrain at or above the raised point is ignored; among the rest the highest is the
            // nearest.
            if (h < p[1] && h > terrainHeight)
            {
                terrainHeight = h;
                terrainFound = true;
            }
        }
    }

    // A tie goes to the terrain. With the raised point at 2.4, a mesh hit at 2.0 (distance 0.4)
    // loses to terrain at 2.2 (distance 0.2).
    if (meshFound && (!terrainFound || meshDistance < std::fabs(p[1] - terrainHeight)))
        *height = meshHeight;
    else if (terrainFound)
        *height = terrainHeight;
    else
    {
        *height = pos[1];
        // The output is written even on failure: the caller gets back its own height, without the
        // offset.
        return kNavFailure;
    }
    return kNavSuccess;
}
