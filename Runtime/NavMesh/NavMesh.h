#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/HeightmapData.h"
#include "Runtime/NavMesh/NavMeshRecords.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class HeightMeshQuery;
class NavMeshQuery;
class TiledNavMesh;
struct QueryFilter;

// A level's baked navigation data: the tile set bytes and the terrains the mesh was baked over.
// Loading builds the runtime mesh, its query and, when precise heights are needed, a height query.
class NavMesh : public NamedObject
{
    TAMSO_OBJECT_CLASS(NavMesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kQueryNodes = 2048;

    NavMesh(MemLabelId label, ObjectCreationMode mode);
    ~NavMesh() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // Rebuilds the runtime objects from the bytes; damaged bytes log "Creating NavMesh failed".
    void Create();
    // Tells the navigation manager, then frees the runtime objects.
    void Cleanup();

    TiledNavMesh* GetTiledNavMesh() const { return m_TiledMesh.get(); }
    NavMeshQuery* GetQuery() const { return m_Query.get(); }
    const HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery.get(); }
    // Metres: the walkable radius, height and radius.
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    const dynamic_array<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }
    void SetMeshData(const uint8_t* data, size_t size);
    void SetHeightmaps(const HeightmapData* heightmaps, size_t count);

    // Queries on the asset's own query, the start polygon found within the query extents; without
    // a runtime mesh they answer 0 or false (the hit queries with the empty hit). None logs.
    //
    // The polygon count of a search (at most 65535 iterations) with the project's layer costs and
    // the filter's mask; 0 leaves the path untouched when an end has no polygon, else marks it invalid.
    int CalculatePolygonPath(NavMeshPathData& path, const Vector3f& source, const Vector3f& target,
                             const QueryFilter& filter) const;
    // The path's straight corners, their count only when they fit capacity.
    int CalculatePathCorners(Vector3f* corners, int capacity, const NavMeshPathData& path) const;
    // True when the ray over the surface stops before the target.
    bool Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target, const QueryFilter& filter) const;
    // The nearest point within maxDistance on every axis and in distance.
    bool SamplePosition(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter, float maxDistance) const;
    // The nearest wall.
    bool DistanceToEdge(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter) const;
    // Every polygon as a fan of its own vertex copies at surface height; layers are appended to.
    void Triangulate(dynamic_array<int32_t>& layers, dynamic_array<int32_t>& indices, dynamic_array<Vector3f>& vertices) const;

private:
    PolyRef FindNearestPolygon(const Vector3f& point, const Vector3f& extents, const QueryFilter& filter,
                               Vector3f& nearest) const;
    // The empty hit, then the start polygon within the query extents (0 without a query).
    PolyRef StartHitQuery(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter, Vector3f& start) const;

    Vector3f m_QueryExtents;
    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    OwnedPtr<TiledNavMesh, kMemNavigation> m_TiledMesh;
    OwnedPtr<NavMeshQuery, kMemNavigation> m_Query;
    OwnedPtr<HeightMeshQuery, kMemNavigation> m_HeightQuery;
};
