// Carving one tile: the hull of each obstacle box, the carved polygon mesh, and the new tile data.
#include "Runtime/NavMesh/Core/CarvedTile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// cos 10°: a box axis this close to a world axis bounds the box on that axis itself.
constexpr float kCoveredAxis = 0.9848077f;
// Mesh vertices are rounded to steps of 0.01 relative to the tile centre, so a vertex on the
// border can come back about 0.005 away from the header's bound.
constexpr float kBorderTolerance = 0.01f;
constexpr size_t kTileDataAlignment = 16;

// The high bit keeps these values apart from ordinary neighbour entries, which are a polygon index
// plus one, and from 0, which means no neighbour.
constexpr uint16_t kEdgeMaxX = 0x8000;
constexpr uint16_t kEdgeMaxZ = 0x8002;
constexpr uint16_t kEdgeMinX = 0x8004;
constexpr uint16_t kEdgeMinZ = 0x8006;

// The farthest point in direction n of the box [-r, r] x [-h, 0] x [-r, r].
Vector3f AgentSupport(const Vector3f& n, float r, float h)
{
    // For n = (0, -1, 0) the result is (r, -h, r). A zero component may take either side, because
    // it adds nothing to the dot product with n.
    return Vector3f(n.x >= 0.0f ? r : -r, n.y < 0.0f ? -h : 0.0f, n.z >= 0.0f ? r : -r);
}

void AddPlaneThrough(CarvingHull& hull, const Vector3f& normal, const Vector3f& point)
{
    // A point p is outside when Dot(normal, p) + offset is positive. Normal (1, 0, 0) through x =
    // 3 gives offset -3, so x = 5 yields 2 and is outside, while x = 1 yields -2 and is inside.
    hull.Add(normal, -Dot(normal, point));
}

// Moves the corners of count triangles by shift (a polygon that lost or gained vertices). A corner
// that would fall before the first vertex or past the last of the polygon's limit vertices is held
// at the nearest one instead of wrapping; the flags word becomes 0. Returns the corners so held.
int ShiftHeightMeshTriangles(uint16_t* triangles, uint32_t count, int shift, int limit)
{
    int clamped = 0;
    for (uint32_t t = 0; t < count; ++t)
    {
        uint16_t* triangle = triangles + 4 * t;
        for (int c = 0; c < 3; ++c)
        {
            const int shifted = triangle[c] + shift;
            // With shift -1 and limit 6, corner 5 becomes 4, while corner 0 would become -1 and is
            // held at 0; cast unheld, it would turn into 65535. The limit must be at least 1, as
            // std::clamp needs an ordered range.
            const int held = std::clamp(shifted, 0, limit - 1);
            clamped += held != shifted ? 1 : 0;
            triangle[c] = static_cast<uint16_t>(held);
        }
        triangle[3] = 0;
    }
    return clamped;
}

bool IsCarvedPolygon(const CarvingPolygonMesh& mesh, int index)
{
    return mesh.GetPolygon(index).carved != 0;
}

// The external edge value of an edge whose end points both lie on one tile border, else 0.
uint16_t BorderEdge(const Vector3f& a, const Vector3f& b, const NavMeshTileHeader& header)
{
    // The header's bounds are world coordinates, so a and b must be too; mesh vertices need the
    // tile centre added first.
    auto near = [](float u, float v) { return std::fabs(u - v) <= kBorderTolerance; };
    if (near(a.x, header.bmax[0]) && near(b.x, header.bmax[0]))
        return kEdgeMaxX;
    if (near(a.z, header.bmax[2]) && near(b.z, header.bmax[2]))
        return kEdgeMaxZ;
    if (near(a.x, header.bmin[0]) && near(b.x, header.bmin[0]))
        return kEdgeMinX;
    if (near(a.z, header.bmin[2]) && near(b.z, header.bmin[2]))
        return kEdgeMinZ;
    return 0;
}
}

void CalculateCarveBounds(const Matrix4x4f& matrix, const Vector3f& halfExtents, Vector3f& boundsMin, Vector3f& boundsMax)
{
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the corner number choose the side on x, y and z: corner 5 is (+x, -y,
        // +z).
        const Vector3f local((corner & 1) != 0 ? halfExtents.x : -halfExtents.x, (corner & 2) != 0 ? halfExtents.y : -halfExtents.y,
                             (corner & 4) != 0 ? halfExtents.z : -halfExtents.z);
        const Vector3f world = matrix.MultiplyPoint3(local);
        if (corner == 0)
        {
            // The first corner seeds both bounds, so whatever the caller's variables held before
            // does not count.
            boundsMin = boundsMax = world;
            continue;
        }
        boundsMin = Min(boundsMin, world);
        boundsMax = Max(boundsMax, world);
    }
}

bool BuildCarvingHull(const CarveShape& shape, const Vector3f& tileCentre, float r, float h, CarvingHull& hull)
{
    hull.count = 0;
    // The carving mesh stores its vertices relative to the same centre, so the planes have to be
    // expressed there as well.
    const Vector3f P = shape.matrix.GetPosition() - tileCentre;
    const Vector3f axes[3] = {shape.matrix.GetAxisX(), shape.matrix.GetAxisY(), shape.matrix.GetAxisZ()};
    const float extents[3] = {shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z};
    bool covered[3] = {false, false, false};
    for (int k = 0; k < 3; ++k)
    {
        const float lengthSquared = SqrMagnitude(axes[k]);
        // An axis shorter than 0.0001 gives no usable direction, and dividing by its length could
        // produce infinite or NaN planes.
        if (lengthSquared < 1e-8f)
        {
            hull.count = 0;
            return false;
        }
        const Vector3f n = axes[k] / std::sqrt(lengthSquared);
        // The face centre uses the unnormalised axis, so the matrix's scale counts, while n gives
        // only the direction. The support point then pushes the face outwards: for an upright box
        // the underside drops by h and the top stays, because the agent's box reaches from its
        // feet position upwards.
        AddPlaneThrough(hull, -n, P - axes[k] * extents[k] + AgentSupport(-n, r, h));
        AddPlaneThrough(hull, n, P + axes[k] * extents[k] + AgentSupport(n, r, h));
        covered[0] = covered[0] || std::fabs(n.x) > kCoveredAxis;
        covered[1] = covered[1] || std::fabs(n.y) > kCoveredAxis;
        covered[2] = covered[2] || std::fabs(n.z) > kCoveredAxis;
    }
    const Vector3f bmin = shape.boundsMin - tileCentre;
    const Vector3f bmax = shape.boundsMax - tileCentre;
    // Shifted faces that meet at an angle form tips reaching too far out. For a box turned 45
    // degrees about Y, the side faces meet 2r beyond the box's own tip; the world planes cut that
    // back to r.
    if (!covered[0])
    {
        // For a normal of -x the offset is the limit itself: -x + (bmin.x - r) <= 0 means x >=
        // bmin.x - r.
        hull.Add(Vector3f(-1.0f, 0.0f, 0.0f), bmin.x - r);
        hull.Add(Vector3f(1.0f, 0.0f, 0.0f), -(bmax.x + r));
    }
    if (!covered[1])
    {
        hull.Add(Vector3f(0.0f, -1.0f, 0.0f), bmin.y - h);
        hull.Add(Vector3f(0.0f, 1.0f, 0.0f), -bmax.y);
    }
    if (!covered[2])
    {
        hull.Add(Vector3f(0.0f, 0.0f, -1.0f), bmin.z - r);
        hull.Add(Vector3f(0.0f, 0.0f, 1.0f), -(bmax.z + r));
    }
    return true;
}

namespace
{
// The carved tile's header: the source's, with the counts of the carved polygons and vertices
// followed by the source's off-mesh connections, and detail triangles of a fan for each carved
// polygon of a tile without height mesh.
NavMeshTileHeader CarvedTileHeader(const NavMeshTile& tile, const CarvingPolygonMesh& mesh)
{
    const NavMeshTileHeader& source = *tile.header;
    const bool heightMesh = (source.flags & kNavTileHeightMesh) != 0;
    const int M = mesh.GetPolygonCount();
    const int V = mesh.GetVertexCount();
    const int O = source.offMeshConCount;
    // The bounds, agent sizes, flags and other fields not set below carry over from the source
    // tile.
    NavMeshTileHeader header = source;
    header.polyCount = M + O;
    header.vertCount = V + 2 * O;
    // Four links are reserved for each off-mesh connection and one for every polygon edge, added
    // in the loop. A triangle, a pentagon and one connection give 4 + 3 + 5 = 12.
    header.maxLinkCount = 4 * O;
    header.detailMeshCount = M;
    header.detailVertCount = 0;
    header.detailTriCount = 0;
    header.bvNodeCount = 0;
    header.offMeshConCount = O;
    header.offMeshBase = M;
    // These totals decide the size of the arrays that BuildCarvedTileData fills. Its loop must
    // make the same choice between fan and copied detail for each polygon, or it would write past
    // the arrays.
    for (int i = 0; i < M; ++i)
    {
        const CarvingPolygon& polygon = mesh.GetPolygon(i);
        header.maxLinkCount += polygon.vertexCount;
        const NavMeshPolyDetail& detail = tile.detailMeshes[mesh.GetSource(i)];
        if (!heightMesh && IsCarvedPolygon(mesh, i))
        {
            // A fan over n corners has n - 2 triangles and needs no detail vertices of its own.
            header.detailTriCount += polygon.vertexCount - 2;
            continue;
        }
        header.detailVertCount += detail.vertCount;
        header.detailTriCount += detail.triCount;
    }
    return header;
}

// A carved polygon with the area of the polygon it came from; an edge without neighbour is a
// border edge of the tile or a wall.
void WriteCarvedPoly(const CarvingPolygonMesh& mesh, int i, const NavMeshPoly& sourcePoly, const Vector3f& tileCentre,
                     const NavMeshTileHeader& header, NavMeshPoly& poly)
{
    const CarvingPolygon& polygon = mesh.GetPolygon(i);
    const int n = polygon.vertexCount;
    poly.vertCount = static_cast<uint8_t>(n);
    poly.SetArea(sourcePoly.GetArea());
    poly.SetType(kPolyTypeGround);
    poly.flags = NavAreaFlags(sourcePoly.GetArea());
    poly.firstLink = 0;
    for (int e = 0; e < n; ++e)
    {
        poly.verts[e] = polygon.vertices[e];
        poly.neis[e] = polygon.neighbours[e];
        // Neighbours inside the tile were already set by BuildNeighbours; only open edges are
        // tested against the border.
        if (poly.neis[e] != 0)
            continue;
        const Vector3f a = mesh.GetVertex(polygon.vertices[e]) + tileCentre;
        // Edge e runs from vertex e to the next one, and the modulo closes the polygon: in a
        // pentagon edge 4 runs from vertex 4 to vertex 0.
        const Vector3f b = mesh.GetVertex(polygon.vertices[(e + 1) % n]) + tileCentre;
        poly.neis[e] = BorderEdge(a, b, header);
    }
}

// The source's off-mesh connections after the carved polygons, their two vertices each after
// the carved vertices.
void CopyOffMeshConnections(const NavMeshTile& tile, int polygonCount, int vertexCount, const NavMeshTileArrays& out)
{
    for (int i = 0; i < tile.header->offMeshConCount; ++i)
    {
        const OffMeshConnection& connection = tile.offMeshCons[i];
        NavMeshPoly& poly = out.polys[polygonCount + i];
        // The whole polygon is copied first, which keeps its area, type and flags; then the fields
        // that depend on the new numbering are replaced. With 10 carved polygons and 30 vertices,
        // connection 1 becomes polygon 11 with vertices 32 and 33.
        poly = tile.polys[connection.poly];
        poly.firstLink = 0;
        poly.verts[0] = static_cast<uint16_t>(vertexCount + 2 * i);
        poly.verts[1] = static_cast<uint16_t>(vertexCount + 2 * i + 1);
        out.offMeshCons[i] = connection;
        // The connection refers back to its polygon by index, so it has to follow the polygon to
        // its new place.
        out.offMeshCons[i].poly = static_cast<uint16_t>(polygonCount + i);
    }
}
}

uint8_t* BuildCarvedTileData(const NavMeshTile& tile, const CarvingPolygonMesh& mesh, const Vector3f& tileCentre, int& dataSize)
{
    // Stays 0 on each failing path and is set only once the data is complete. The caller owns the
    // returned block, which was allocated under kMemNavigation.
    dataSize = 0;
    const NavMeshTileHeader& source = *tile.header;
    const bool heightMesh = (source.flags & kNavTileHeightMesh) != 0;
    const int M = mesh.GetPolygonCount();
    const int V = mesh.GetVertexCount();
    const int O = source.offMeshConCount;
    const NavMeshTileHeader header = CarvedTileHeader(tile, mesh);

    const int64_t size = NavMeshTileDataSize(header);
    // The size is returned through an int, so a larger tile is refused instead of truncated.
    if (size <= 0 || size > INT32_MAX)
        return nullptr;
    uint8_t* data = static_cast<uint8_t*>(
        MallocWithLabel(static_cast<size_t>(size), kTileDataAlignment, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory,
                        __FILE__, __LINE__));
    if (data == nullptr)
        return nullptr;
    std::memset(data, 0, static_cast<size_t>(size));
    // The header must be in place before the arrays are located, since that call gets nothing but
    // the block to work from.
    std::memcpy(data, &header, sizeof(header));
    const NavMeshTileArrays out = LocateNavMeshTileArrays(data);

    for (int v = 0; v < V; ++v)
    {
        const Vector3f p = mesh.GetVertex(v) + tileCentre;
        std::memcpy(out.verts + 3 * v, p.GetPtr(), sizeof(float) * 3);
    }
    // The source keeps its off-mesh vertices as the last 2 * O entries. They are already world
    // coordinates, so they are copied without adding the centre; six floats make one connection's
    // two points.
    std::memcpy(out.verts + 3 * V, tile.verts + 3 * (source.vertCount - 2 * O), sizeof(float) * 6 * static_cast<size_t>(O));

    // Running write positions in the shared detail arrays; each polygon records them as its bases
    // before they advance.
    uint32_t vertBase = 0;
    uint32_t triBase = 0;
    int clampedCorners = 0;
    for (int i = 0; i < M; ++i)
    {
        const NavMeshPoly& sourcePoly = tile.polys[mesh.GetSource(i)];
        WriteCarvedPoly(mesh, i, sourcePoly, tileCentre, header, out.polys[i]);
        const int n = mesh.GetPolygon(i).vertexCount;

        const NavMeshPolyDetail& sourceDetail = tile.detailMeshes[mesh.GetSource(i)];
        NavMeshPolyDetail& detail = out.detailMeshes[i];
        detail.vertBase = vertBase;
        detail.triBase = triBase;
        if (!heightMesh && IsCarvedPolygon(mesh, i))
        {
            detail.vertCount = 0;
            detail.triCount = static_cast<uint16_t>(n - 2);
            for (int k = 0; k < n - 2; ++k)
            {
                uint16_t* triangle = out.detailTris + 4 * (triBase + static_cast<uint32_t>(k));
                triangle[0] = 0;
                triangle[1] = static_cast<uint16_t>(k + 1);
                triangle[2] = static_cast<uint16_t>(k + 2);
                // The bits mark triangle edges that are also polygon edges: 4 for the middle edge
                // in each triangle, 1 for the first edge of the first triangle, 16 for the last
                // edge of the last. A quad gives 5 and 20, a lone triangle 21.
                triangle[3] = static_cast<uint16_t>(4 | (k == 0 ? 1 : 0) | (k == n - 3 ? 16 : 0));
            }
            triBase += static_cast<uint32_t>(n - 2);
            continue;
        }
        // Polygons that were not cut, and all polygons of a height-mesh tile, keep the detail of
        // the polygon they came from.
        detail.vertCount = sourceDetail.vertCount;
        detail.triCount = sourceDetail.triCount;
        std::memcpy(out.detailVerts + 3 * vertBase, tile.detailVerts + 3 * sourceDetail.vertBase,
                    sizeof(float) * 3 * sourceDetail.vertCount);
        std::memcpy(out.detailTris + 4 * triBase, tile.detailTris + 4 * sourceDetail.triBase,
                    sizeof(uint16_t) * 4 * sourceDetail.triCount);
        // A quad cut into a hexagon with 3 detail vertices shifts by 6 - 4 = 2 with a limit of 6 +
        // 3 = 9. This must run on the copy, as the source tile stays in use if carving is given
        // up.
        if (heightMesh)
            clampedCorners += ShiftHeightMeshTriangles(out.detailTris + 4 * triBase, sourceDetail.triCount,
                                                       n - sourcePoly.vertCount, n + sourceDetail.vertCount);
        vertBase += sourceDetail.vertCount;
        triBase += sourceDetail.triCount;
    }

    CopyOffMeshConnections(tile, M, V, out);
    if (clampedCorners > 0)
        ErrorString(FormatString("A carved navigation tile at (%d, %d) has %d height-mesh triangle corners outside their polygon; "
                           "they were moved to its nearest vertex.",
                           header.x, header.y, clampedCorners).c_str());
    dataSize = static_cast<int>(size);
    return data;
}

CarveTileResult CarveTile(TiledNavMesh& navMesh, int slot, const CarveShape* shapes, int shapeCount, const uint8_t* meshData,
                          size_t meshDataSize)
{
    NavMeshTile* tile = navMesh.GetTile(slot);
    if (shapeCount == 0 || tile == nullptr || tile->header == nullptr)
        return CarveTileResult::kUnchanged;
    const NavMeshTileHeader& header = *tile->header;
    const Vector3f centre((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                          (header.bmin[2] + header.bmax[2]) * 0.5f);
    const float h = header.walkableHeight;
    const float r = header.walkableRadius;

    dynamic_array<CarvingHull> hulls(kMemNavigation);
    for (int i = 0; i < shapeCount; ++i)
    {
        CarvingHull hull;
        // A box with a collapsed axis is skipped and the remaining shapes still carve.
        if (BuildCarvingHull(shapes[i], centre, r, h, hull))
            hulls.push_back(hull);
    }

    CarvingPolygonMesh mesh;
    mesh.Reserve(header.vertCount, header.polyCount);
    // Every vertex is added, in order and without merging duplicates, so the vertex numbers in the
    // tile's polygons remain valid in the mesh.
    for (int v = 0; v < header.vertCount; ++v)
        mesh.AddVertex(Vector3f(tile->verts + 3 * v) - centre);
    for (int p = 0; p < header.polyCount; ++p)
    {
        const NavMeshPoly& poly = tile->polys[p];
        // Off-mesh connections are left out of the carving and copied over later. The index p is
        // stored as the source, through which area and detail are found again.
        if (poly.GetType() == kPolyTypeGround)
            mesh.AddPolygon(poly.verts, poly.vertCount, p);
    }
    if (!mesh.CarveAll(hulls.data(), static_cast<int>(hulls.size())))
        return CarveTileResult::kUnchanged;
    // Removal renumbers the polygons, and neighbour links store polygon numbers, so the links have
    // to be built afterwards.
    mesh.RemoveDegenerate();
    mesh.BuildNeighbours();
    // Polygons that the mesh's references cannot name would alias others: the baked tile stays.
    const uint64_t nameable = navMesh.GetPolyBits() >= 32 ? (uint64_t(1) << 32) : (uint64_t(1) << navMesh.GetPolyBits());
    if (static_cast<uint64_t>(mesh.GetPolygonCount()) + static_cast<uint64_t>(header.offMeshConCount) > nameable)
        return CarveTileResult::kKeptBaked;

    int dataSize = 0;
    uint8_t* data = BuildCarvedTileData(*tile, mesh, centre, dataSize);
    // Without new data the restored baked tile simply stays.
    if (data == nullptr)
        return CarveTileResult::kKeptBaked;
    // Ownership of data passes on here. The header reference above must not be used after this
    // call, because the old tile is removed.
    return ReplaceCarvedTile(navMesh, slot, data, dataSize, meshData, meshDataSize);
}

CarveTileResult ReplaceCarvedTile(TiledNavMesh& navMesh, int slot, uint8_t* data, int dataSize, const uint8_t* meshData,
                                  size_t meshDataSize)
{
    const NavMeshTile* tile = navMesh.GetTile(slot);
    // The old tile has to leave its slot before the new one can enter, so from here until AddTile
    // or the restore succeeds the slot is empty. The tile pointer stays in use afterwards to
    // obtain the slot's reference.
    navMesh.RemoveTile(navMesh.GetTileRef(tile), nullptr, nullptr);
    // The kNavTileFreeData flag hands the block to the mesh when adding succeeds; after a failure
    // it is still owned here and is freed below.
    if (NavStatusFailed(navMesh.AddTile(data, dataSize, kNavTileFreeData, navMesh.GetTileRef(tile), nullptr)))
    {
        FreeWithLabel(data, kMemNavigation);
        if (NavStatusFailed(navMesh.RestoreTileFromSet(meshData, meshDataSize, slot)))
            ErrorString(FormatString("The navigation tile in slot %d could not be restored after carving; it stays empty.", slot).c_str());
        return CarveTileResult::kKeptBaked;
    }
    return CarveTileResult::kRebuilt;
}
