// The navigation-mesh asset's queries: paths, corners, rays, sampling, walls and triangles. They
// report failure by their results and the empty hit; none logs.
#include <cmath>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"

namespace
{
// Step limit for the single UpdateSlicedFindPath call, which runs the search within one query
// instead of spreading it over several frames.
constexpr int kMaxPathIterations = 65535;

// The filter's mask with the project's layer costs.
QueryFilter WithProjectCosts(const QueryFilter& filter)
{
    QueryFilter result = filter;
    // Without project layers the filter's own costs stay in force.
    if (const NavMeshLayers* layers = GetNavMeshLayersPtr())
        for (int layer = 0; layer < QueryFilter::kAreaCount; ++layer)
            result.areaCost[layer] = layers->GetLayer(layer).cost;
    return result;
}
}

PolyRef NavMesh::FindNearestPolygon(const Vector3f& point, const Vector3f& extents, const QueryFilter& filter,
                                    Vector3f& nearest) const
{
    PolyRef ref = 0;
    float found[3] = {point.x, point.y, point.z};
    m_Query->FindNearestPoly(point.GetPtr(), extents.GetPtr(), &filter, &ref, found);
    nearest = Vector3f(found);
    return ref;
}

PolyRef NavMesh::StartHitQuery(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter, Vector3f& start) const
{
    // Emptied before any test, so a caller that gets 0 and returns false hands back an empty hit.
    // The 0 covers both a missing query and no polygon within the extents.
    hit = NavMeshHit::Empty();
    return m_Query != nullptr ? FindNearestPolygon(source, m_QueryExtents, filter, start) : 0;
}

// The returns before the search leave path as it was. Once the search has run, path is overwritten
// even on failure, and its status tells whether it can be used.
int NavMesh::CalculatePolygonPath(NavMeshPathData& path, const Vector3f& source, const Vector3f& target,
                                  const QueryFilter& filter) const
{
    if (m_Query == nullptr)
        return 0;
    Vector3f targetPoint;
    Vector3f sourcePoint;
    const PolyRef targetRef = FindNearestPolygon(target, m_QueryExtents, filter, targetPoint);
    if (targetRef == 0)
        return 0;
    const PolyRef sourceRef = FindNearestPolygon(source, m_QueryExtents, filter, sourcePoint);
    if (sourceRef == 0)
        return 0;

    // The project costs steer only the search; the two nearest-polygon lookups above use the
    // filter as given.
    const QueryFilter costs = WithProjectCosts(filter);
    int count = 0;
    NavStatus status = m_Query->InitSlicedFindPath(sourceRef, targetRef, sourcePoint.GetPtr(), targetPoint.GetPtr(), &costs);
    if (!NavStatusFailed(status))
        status = m_Query->UpdateSlicedFindPath(kMaxPathIterations, nullptr);
    if (!NavStatusFailed(status))
        status = m_Query->FinalizeSlicedFindPath(path.polygons, &count, NavMeshPathData::kMaxPolygons);

    path.versionStamp = static_cast<int32_t>(m_TiledMesh->GetChangeStamp());
    path.polygonCount = count;
    path.sourcePosition = sourcePoint;
    path.targetPosition = targetPoint;
    // Refusing a count of 0 also guarantees that polygons[count - 1] exists in the partial case.
    if (NavStatusFailed(status) || count == 0)
    {
        path.status = kPathInvalid;
        return 0;
    }
    // The polygons stop short of the target, so the end is pulled back to the point of the last
    // polygon closest to it. If the target lies across a gap, the path then ends on the near side,
    // and its end agrees with its polygons.
    if ((status & kNavPartialResult) != 0)
    {
        float closest[3];
        if (NavStatusFailed(m_Query->ClosestPointOnPoly(path.polygons[count - 1], targetPoint.GetPtr(), closest)))
        {
            path.status = kPathInvalid;
            return 0;
        }
        path.status = kPathPartial;
        path.targetPosition = Vector3f(closest);
        return count;
    }
    path.status = kPathComplete;
    return count;
}

int NavMesh::CalculatePathCorners(Vector3f* corners, int capacity, const NavMeshPathData& path) const
{
    if (m_Query == nullptr || path.polygonCount <= 0)
        return 0;
    int count = 0;
    const NavStatus status =
        m_Query->FindStraightPath(path.sourcePosition.GetPtr(), path.targetPosition.GetPtr(), path.polygons, path.polygonCount,
                                  corners[0].GetPtr(), nullptr, nullptr, &count, capacity);
    // Compared for equality, not with NavStatusFailed: a status that carries further bits beside
    // success gives 0 corners too.
    return status == kNavSuccess ? count : 0;
}

bool NavMesh::Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target, const QueryFilter& filter) const
{
    Vector3f start;
    const PolyRef startRef = StartHitQuery(hit, source, filter, start);
    if (startRef == 0)
        return false;
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mask = 0;
    float height = 0.0f;
    if (NavStatusFailed(m_Query->Raycast(startRef, start.GetPtr(), target.GetPtr(), &filter, &t, normal, &mask, nullptr, &height)))
        return false;
    // t is the fraction of the way from the snapped start to the target: from x = 0 to x = 8, t =
    // 0.25 stops at x = 2. A t of 1 or more means the target was reached. The height comes from
    // the query, and the distance is measured from the unsnapped source.
    const bool stopped = t < 1.0f;
    Vector3f position = stopped ? start + (target - start) * t : target;
    position.y = height;
    hit.position = position;
    hit.normal = Vector3f(normal);
    hit.distance = Magnitude(position - source);
    hit.mask = stopped ? static_cast<int32_t>(mask) : 0;
    hit.hit = stopped ? 1 : 0;
    return stopped;
}

bool NavMesh::SamplePosition(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter, float maxDistance) const
{
    hit = NavMeshHit::Empty();
    if (m_Query == nullptr)
        return false;
    Vector3f nearest;
    // The search region is a box, the limit a sphere, so the distance is tested again below. With
    // maxDistance 2, a point off by 1.5 on each axis is inside the box but about 2.6 away, and is
    // refused.
    const PolyRef ref = FindNearestPolygon(source, Vector3f(maxDistance, maxDistance, maxDistance), filter, nearest);
    if (ref == 0)
        return false;
    const float distance = Magnitude(nearest - source);
    if (distance > maxDistance)
        return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = static_cast<int32_t>(m_Query->GetPolyFlags(ref));
    hit.hit = 1;
    return true;
}

bool NavMesh::DistanceToEdge(NavMeshHit& hit, const Vector3f& source, const QueryFilter& filter) const
{
    Vector3f start;
    const PolyRef startRef = StartHitQuery(hit, source, filter, start);
    if (startRef == 0)
        return false;
    uint32_t mask = 0;
    float normal[3];
    float position[3];
    if (NavStatusFailed(m_Query->FindDistanceToWall(startRef, start.GetPtr(), &filter, &mask, normal, position)))
        return false;
    hit.position = Vector3f(position);
    hit.normal = Vector3f(normal);
    hit.mask = static_cast<int32_t>(mask);
    // Measured from the source as given, not from the snapped start: a source 1 above a flat mesh
    // with the wall 3 to the side gets about 3.16.
    hit.distance = Magnitude(hit.position - source);
    hit.hit = 1;
    return true;
}

// Vertices are shared within a polygon but not between polygons, so a corner where several
// polygons meet is written once for each of them.
void NavMesh::Triangulate(dynamic_array<int32_t>& layers, dynamic_array<int32_t>& indices, dynamic_array<Vector3f>& vertices) const
{
    indices.clear();
    vertices.clear();
    if (m_TiledMesh == nullptr || m_Query == nullptr)
        return;
    for (int slot = 0; slot < m_TiledMesh->GetMaxTiles(); ++slot)
    {
        const NavMeshTile* tile = m_TiledMesh->GetTile(slot);
        if (tile->header == nullptr || tile->header->polyCount == 0)
            continue;
        const PolyRef base = m_TiledMesh->GetPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const NavMeshPoly& poly = tile->polys[p];
            // Fewer than three vertices span no triangle.
            if (poly.vertCount < 3)
                continue;
            const PolyRef ref = base | static_cast<PolyRef>(p);
            int32_t added[kNavMeshMaxPolyVerts];
            for (int v = 0; v < poly.vertCount; ++v)
            {
                added[v] = -1;
                // A repeated vertex reuses the index of its earlier copy: for vertices 7, 8, 9, 9
                // the fourth entry takes the third's index and nothing is pushed.
                for (int earlier = 0; earlier < v; ++earlier)
                    if (poly.verts[earlier] == poly.verts[v])
                        added[v] = added[earlier];
                if (added[v] != -1)
                    continue;
                Vector3f vertex = Vector3f(&tile->verts[poly.verts[v] * 3]);
                float height = vertex.y;
                // Moves the vertex to the height the query finds on the polygon; if that fails,
                // the stored height stays.
                if (!NavStatusFailed(m_Query->GetPolyHeight(ref, vertex.GetPtr(), &height)))
                    vertex.y = height;
                added[v] = static_cast<int32_t>(vertices.size());
                vertices.push_back(vertex);
            }
            // Fans out from the first vertex, n vertices giving n - 2 triangles: five give
            // (0,1,2), (0,2,3) and (0,3,4). Each triangle pushes three indices and one layer.
            for (int v = 2; v < poly.vertCount; ++v)
            {
                indices.push_back(added[0]);
                indices.push_back(added[v - 1]);
                indices.push_back(added[v]);
                layers.push_back(poly.GetArea());
            }
        }
    }
}
