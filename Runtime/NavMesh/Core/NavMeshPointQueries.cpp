// Questions about single points: the nearest polygon, closest points, surface heights, flags.
#include <cfloat>
#include <cstdint>
#include <cmath>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavHeightQuery.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

// State of one search, passed from tile to tile: the best hit so far and a box that shrinks around
// the centre as hits get nearer.
struct NearestPolyQuery
{
    float centre[3];
    float nearestPt[3];
    float bmin[3];
    float bmax[3];
    float nearestDistanceSqr;
    PolyRef nearestRef;
    const QueryFilter* filter;
};

namespace
{
// Clamps to the 16-bit range before the cast, since converting a float that does not fit is
// undefined. The negated comparison sends NaN to 0 as well.
uint16_t QuantiseBound(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(static_cast<int>(v));
}

// Closest point of a polygon's outline to pos (pos itself when inside in 2D), heights interpolated.
void ClosestPointOnOutline(const float* verts, int count, const float* pos, float* closest)
{
    float edgeDistances[kNavMeshMaxPolyVerts];
    float edgeParams[kNavMeshMaxPolyVerts];
    if (DistancePtPolyEdgesSqr(pos, verts, count, edgeDistances, edgeParams))
    {
        NavCopy3(closest, pos);
        return;
    }
    // Edge i runs from vertex i to the next, wrapping at the end, so edge 3 of a quad leads back
    // to vertex 0. On a tie the lower edge wins.
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (edgeDistances[i] < edgeDistances[nearest])
            nearest = i;
    NavLerp3(closest, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], edgeParams[nearest]);
}
}

// Picks the height source in a fixed order: the two ends for an off-mesh connection, then the
// height query if one is set, then the detail triangles. A failing height query is not followed by
// a try of the triangles. height may be null when just the status matters.
NavStatus NavMeshQuery::PolyHeight(const NavMeshTile* tile, const NavMeshPoly* poly, const float* pos, float* height) const
{
    if (poly->GetType() == kPolyTypeOffMeshConnection)
    {
        const float* a = &tile->verts[poly->verts[0] * 3];
        const float* b = &tile->verts[poly->verts[1] * 3];
        const float d0 = NavDistance3D(pos, a);
        const float d1 = NavDistance3D(pos, b);
        if (height != nullptr)
            *height = d0 + d1 > 0.0f ? a[1] + (b[1] - a[1]) * d0 / (d0 + d1) : a[1];
        return kNavSuccess;
    }
    if (m_HeightQuery != nullptr)
    {
        float h = pos[1];
        const NavStatus status = m_HeightQuery->GetHeight(tile, poly, pos, &h);
        if (height != nullptr && !NavStatusFailed(status))
            *height = h;
        return status;
    }
    // Without a height query, a tile with this flag gives no height from its detail triangles;
    // ClosestPointOnGroundPoly has its own fallback for this case.
    if ((tile->header->flags & kNavTileHeightMesh) != 0)
        return kNavFailure;

    const int polyIndex = static_cast<int>(poly - tile->polys);
    if (polyIndex >= tile->header->detailMeshCount)
        return kNavFailure | kNavInvalidParam;
    const NavMeshPolyDetail& detail = tile->detailMeshes[polyIndex];
    for (int t = 0; t < detail.triCount; ++t)
    {
        const uint16_t* tri = &tile->detailTris[(detail.triBase + t) * 4];
        const float* v[3];
        // Indices below vertCount mean the polygon's own corners, higher ones its extra detail
        // vertices. With 4 corners and a vertBase of 10, index 6 reads detail vertex 10 + (6 - 4)
        // = 12.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount ? &tile->verts[poly->verts[tri[k]] * 3]
                                            : &tile->detailVerts[(detail.vertBase + (tri[k] - poly->vertCount)) * 3];
        float h = 0.0f;
        if (ClosestHeightPointTriangle(pos, v[0], v[1], v[2], h))
        {
            if (height != nullptr)
                *height = h;
            return kNavSuccess;
        }
    }
    return kNavFailure | kNavInvalidParam;
}

// Settles x and z on the outline first and then looks up the height at that place, so the height
// belongs to the point returned and not to pos. If no source gives a height, the one from the
// outline step stays.
void NavMeshQuery::ClosestPointOnGroundPoly(const NavMeshTile* tile, const NavMeshPoly* poly, PolyRef, const float* pos,
                                            float* closest) const
{
    float verts[kNavMeshMaxPolyVerts * 3];
    const int count = NavGatherPolyVerts(tile, poly, verts);
    ClosestPointOnOutline(verts, count, pos, closest);

    float h = 0.0f;
    if (!NavStatusFailed(PolyHeight(tile, poly, closest, &h)))
    {
        closest[1] = h;
        return;
    }
    if ((tile->header->flags & kNavTileHeightMesh) == 0)
        return;
    // Falls back to the flat polygon, split as a fan around vertex 0: a quad gives the triangles
    // 0, 1, 2 and 0, 2, 3.
    for (int i = 2; i < count; ++i)
        if (ClosestHeightPointTriangle(closest, &verts[0], &verts[(i - 1) * 3], &verts[i * 3], h))
        {
            closest[1] = h;
            return;
        }
}

NavStatus NavMeshQuery::ClosestPointOnPoly(PolyRef ref, const float* pos, float* closest) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return kNavFailure | kNavInvalidParam;
    if (poly->GetType() == kPolyTypeOffMeshConnection)
    {
        const float* a = &tile->verts[poly->verts[0] * 3];
        const float* b = &tile->verts[poly->verts[1] * 3];
        // A connection has no area to project onto, so the answer is the nearer of its two ends,
        // the first on a tie.
        NavCopy3(closest, NavDistanceSqr3D(pos, a) <= NavDistanceSqr3D(pos, b) ? a : b);
        return kNavSuccess;
    }
    ClosestPointOnGroundPoly(tile, poly, ref, pos, closest);
    return kNavSuccess;
}

// Works on the corner vertices alone: the height is interpolated along the nearest edge, and a
// position inside in 2D comes back unchanged.
NavStatus NavMeshQuery::ClosestPointOnPolyBoundary(PolyRef ref, const float* pos, float* closest) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return kNavFailure | kNavInvalidParam;
    float verts[kNavMeshMaxPolyVerts * 3];
    const int count = NavGatherPolyVerts(tile, poly, verts);
    ClosestPointOnOutline(verts, count, pos, closest);
    return kNavSuccess;
}

NavStatus NavMeshQuery::GetPolyHeight(PolyRef ref, const float* pos, float* height) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return kNavFailure | kNavInvalidParam;
    return PolyHeight(tile, poly, pos, height);
}

// A reference that does not resolve yields 0xffff, not 0, so the result alone does not tell that
// the lookup failed.
uint32_t NavMeshQuery::GetPolyFlags(PolyRef ref) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    if (NavStatusFailed(m_NavMesh->GetTileAndPolyByRef(ref, tile, poly)))
        return 0xffff;
    return poly->flags;
}

// Tests the tile's candidates against the best hit so far and tightens the box for the tiles that
// follow. The hit may come from an earlier tile; a polygon replaces it just by being strictly
// nearer.
void NavMeshQuery::FindNearestInTile(const NavMeshTile* tile, NearestPolyQuery& query) const
{
    const PolyRef base = m_NavMesh->GetPolyRefBase(tile);
    const auto test = [&](int polyIndex)
    {
        const NavMeshPoly* poly = &tile->polys[polyIndex];
        if ((poly->flags & query.filter->includeMask) == 0)
            return;
        float closest[3];
        ClosestPointOnGroundPoly(tile, poly, base | static_cast<PolyRef>(polyIndex), query.centre, closest);
        const float d = NavDistanceSqr3D(query.centre, closest);
        if (d < query.nearestDistanceSqr)
        {
            NavCopy3(query.nearestPt, closest);
            query.nearestDistanceSqr = d;
            query.nearestRef = base | static_cast<PolyRef>(polyIndex);
        }
    };

    const NavMeshTileHeader& header = *tile->header;
    if (tile->bvTree != nullptr)
    {
        uint16_t bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
        {
            // The box is clamped to the tile and made relative to its corner before scaling, as
            // the tree stores its bounds in whole steps from there.
            const float lo = std::fmin(std::fmax(query.bmin[k], header.bmin[k]), header.bmax[k]) - header.bmin[k];
            const float hi = std::fmin(std::fmax(query.bmax[k], header.bmin[k]), header.bmax[k]) - header.bmin[k];
            // Rounding goes outwards, so quantising cannot lose a polygon at the border: a scaled
            // minimum of 7.6 becomes 7 and then 6, a scaled maximum of 13.3 becomes 14 and then
            // 15.
            bmin[k] = static_cast<uint16_t>(QuantiseBound(header.bvQuantFactor * lo) & 0xfffe);
            bmax[k] = static_cast<uint16_t>(QuantiseBound(header.bvQuantFactor * hi + 1.0f) | 1);
        }
        int node = 0;
        while (node < header.bvNodeCount)
        {
            const NavMeshBVNode& n = tile->bvTree[node];
            const bool overlap = bmin[0] <= n.bmax[0] && bmax[0] >= n.bmin[0] && bmin[1] <= n.bmax[1] &&
                                 bmax[1] >= n.bmin[1] && bmin[2] <= n.bmax[2] && bmax[2] >= n.bmin[2];
            const bool leaf = n.i >= 0;
            if (leaf && overlap)
                test(n.i);
            // The tree lies flat in depth-first order and needs no stack. A leaf holds a polygon
            // index, an inner node the negated size of its subtree: on a miss, -5 jumps five nodes
            // ahead, past everything below it.
            node += (overlap || leaf) ? 1 : -n.i;
        }
    }
    else
    {
        // Off-mesh connections are skipped because the test treats its polygon as a ground area.
        for (int i = 0; i < header.polyCount; ++i)
            if (tile->polys[i].GetType() != kPolyTypeOffMeshConnection)
                test(i);
    }

    if (query.nearestRef != 0)
    {
        // A nearer point can differ from the centre by at most r on each axis. The box is cut to
        // that and never grows.
        const float r = std::sqrt(query.nearestDistanceSqr);
        for (int k = 0; k < 3; ++k)
        {
            query.bmin[k] = std::fmax(query.bmin[k], query.centre[k] - r);
            query.bmax[k] = std::fmin(query.bmax[k], query.centre[k] + r);
        }
    }
}

// Searches the tiles of the centre's own cell first, because an early hit shrinks the box and may
// spare the other cells. With no hit the reference is 0 and the point is the centre itself; either
// output may be null.
void NavMeshQuery::FindNearestPoly(const float* center, const float* extents, const QueryFilter* filter, PolyRef* nearestRef,
                                   float* nearestPt) const
{
    NearestPolyQuery query;
    NavCopy3(query.centre, center);
    NavCopy3(query.nearestPt, center);
    for (int k = 0; k < 3; ++k)
    {
        query.bmin[k] = center[k] - extents[k];
        query.bmax[k] = center[k] + extents[k];
    }
    query.nearestDistanceSqr = FLT_MAX;
    query.nearestRef = 0;
    query.filter = filter;

    NavMeshTile* tiles[TiledNavMesh::kMaxTilesPerCell];
    int cx = 0, cy = 0;
    m_NavMesh->CalcTileLoc(center, cx, cy);
    int count = m_NavMesh->GetTilesAt(cx, cy, tiles, TiledNavMesh::kMaxTilesPerCell);
    for (int i = 0; i < count; ++i)
        FindNearestInTile(tiles[i], query);

    // Taken after the first cell was searched, so the range reflects the box as already shrunk.
    int minx = 0, miny = 0, maxx = 0, maxy = 0;
    m_NavMesh->CalcTileLoc(query.bmin, minx, miny);
    m_NavMesh->CalcTileLoc(query.bmax, maxx, maxy);
    if (minx != maxx || miny != maxy)
    {
        // Divided, not multiplied: the product of two wide ranges overflows.
        const int64_t cellLimit = static_cast<int64_t>(m_NavMesh->GetMaxTiles()) * 4 + 64;
        const int64_t across = static_cast<int64_t>(maxx) - minx + 1, down = static_cast<int64_t>(maxy) - miny + 1;
        // With 16 tile slots the limit is 128 cells: 10 by 12 passes, as 12 <= 128 / 10, while 10
        // by 13 goes to the walk over the tiles.
        if (across > 0 && down > 0 && across <= cellLimit && down <= cellLimit / across)
        {
            // The 64-bit counters can step past the largest int, where an int counter would
            // overflow at the end of the range.
            for (int64_t y = miny; y <= maxy; ++y)
                for (int64_t x = minx; x <= maxx; ++x)
                {
                    if (x == cx && y == cy)
                        continue;
                    count = m_NavMesh->GetTilesAt(static_cast<int>(x), static_cast<int>(y), tiles, TiledNavMesh::kMaxTilesPerCell);
                    for (int i = 0; i < count; ++i)
                        FindNearestInTile(tiles[i], query);
                }
        }
        else
        {
            // A box over far more cells than the mesh has tiles: the tiles themselves are walked.
            for (int slot = 0; slot < m_NavMesh->GetMaxTiles(); ++slot)
            {
                const NavMeshTile* tile = m_NavMesh->GetTile(slot);
                // A slot without a header holds no tile.
                if (tile->header == nullptr)
                    continue;
                const int x = tile->header->x, y = tile->header->y;
                if (x < minx || x > maxx || y < miny || y > maxy || (x == cx && y == cy))
                    continue;
                FindNearestInTile(tile, query);
            }
        }
    }

    if (nearestRef != nullptr)
        *nearestRef = query.nearestRef;
    if (nearestPt != nullptr)
        NavCopy3(nearestPt, query.nearestPt);
}
