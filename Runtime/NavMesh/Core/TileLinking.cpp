// Links between polygons: inside a tile, across tile borders, and from and to off-mesh
// connections; with the per-tile polygon searches the linking passes use.
#include <cfloat>
#include <cmath>
#include <utility>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// The axis a border edge on the given side runs along: z for the x sides, x for the z sides,
// -1 for the diagonals.
int SlabAxis(int side)
{
    return (side == 0 || side == 4) ? 2 : (side == 2 || side == 6) ? 0 : -1;
}

// Flattens a border edge to two dimensions: [0] is the coordinate along the border, [1] the
// height. The points are ordered along the border, not by height: on side 0, (10, 1, 8) and (10,
// 2, 3) give bmin (3, 2) and bmax (8, 1). Diagonal sides give zeros.
void CalcSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side)
{
    const int axis = SlabAxis(side);
    if (axis < 0)
    {
        bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
        return;
    }
    const float* lo = va[axis] < vb[axis] ? va : vb;
    const float* hi = lo == va ? vb : va;
    bmin[0] = lo[axis];
    bmin[1] = lo[1];
    bmax[0] = hi[axis];
    bmax[1] = hi[1];
}

float GetSlabCoord(const float* va, int side)
{
    if (side == 0 || side == 4)
        return va[0];
    if (side == 2 || side == 6)
        return va[2];
    return 0.0f;
}

bool OverlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py)
{
    // Trimming px off both ends rejects edges that merely touch: spans 0 to 4 and 4 to 8 with px
    // 0.01 give 4.01 and 3.99. The zeros of a diagonal side fail here too. So does a zero-length
    // edge while px is above the rounding error, which keeps the divisors below from being zero.
    const float minx = std::fmax(amin[0] + px, bmin[0] + px);
    const float maxx = std::fmin(amax[0] - px, bmax[0] - px);
    if (minx > maxx)
        return false;
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    // Height gaps between the two lines at both ends of the shared span. Opposite signs mean the
    // edges cross; otherwise one gap of at most 2 × py is enough, so py 0.4 accepts about 0.8.
    const float dmin = (bd * minx + bk) - (ad * minx + ak);
    const float dmax = (bd * maxx + bk) - (ad * maxx + ak);
    if (dmin * dmax < 0.0f)
        return true;
    const float threshold = (py * 2.0f) * (py * 2.0f);
    return dmin * dmin <= threshold || dmax * dmax <= threshold;
}

// Maps 0 to 1 onto a byte by truncation, so 0.5 gives 127. Values outside are clamped, and the
// negated test sends NaN to 0.
uint8_t EdgeFraction(float t)
{
    if (!(t >= 0.0f))
        return 0;
    if (t > 1.0f)
        return 255;
    return static_cast<uint8_t>(t * 255.0f);
}

// Clamps before converting, because casting an out-of-range float to an integer is undefined; NaN
// gives 0.
uint16_t QuantizeBound(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(static_cast<int>(v));
}

bool EndIsLinked(const NavMeshTile* tile, const NavMeshPoly& poly)
{
    for (uint32_t k = poly.firstLink; k != kNavNullLink; k = tile->links[k].next)
        if (tile->links[k].edge == 1)
            return true;
    return false;
}
}

// Pops a link from the tile's free chain, which does not grow here; kNavNullLink means it is used
// up.
uint32_t TiledNavMesh::AllocLink(NavMeshTile* tile) const
{
    if (tile->linksFreeList == kNavNullLink)
        return kNavNullLink;
    const uint32_t link = tile->linksFreeList;
    tile->linksFreeList = tile->links[link].next;
    return link;
}

void TiledNavMesh::FreeLink(NavMeshTile* tile, uint32_t link) const
{
    tile->links[link].next = tile->linksFreeList;
    tile->linksFreeList = link;
}

// Puts a link in front of the polygon's chain. When the tile has no free link left, it is dropped
// without notice to the caller.
void TiledNavMesh::PushLink(NavMeshTile* tile, NavMeshPoly& poly, PolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin,
                            uint8_t bmax) const
{
    const uint32_t index = AllocLink(tile);
    if (index == kNavNullLink)
        return;
    NavMeshLink& link = tile->links[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = poly.firstLink;
    poly.firstLink = index;
}

// Links polygons that share an edge inside the tile. It clears the chain head of every polygon, so
// it has to run before the other linking passes, whose links would otherwise be lost.
void TiledNavMesh::ConnectIntLinks(NavMeshTile* tile)
{
    const PolyRef base = GetPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavMeshPoly& poly = tile->polys[i];
        poly.firstLink = kNavNullLink;
        if (poly.GetType() == kPolyTypeOffMeshConnection)
            continue;
        // Counting down makes up for PushLink adding in front: the finished chain runs from the
        // lowest edge to the highest.
        for (int j = poly.vertCount - 1; j >= 0; --j)
        {
            // Neighbours are stored one-based, so 5 means polygon 4. 0 and values with the top bit
            // set, negative as int16_t, are passed over.
            if (static_cast<int16_t>(poly.neis[j]) < 1)
                continue;
            PushLink(tile, poly, base | static_cast<PolyRef>(poly.neis[j] - 1), static_cast<uint8_t>(j), kNavSameTileSide, 0, 0);
        }
    }
}

// Attaches the tile's baked connections to its own polygons; an end in another tile is left to
// ConnectExtOffMeshLinks. A point with no polygon within con.rad stays unlinked, and a failed
// start does not stop the end from being tried.
void TiledNavMesh::BaseOffMeshLinks(NavMeshTile* tile)
{
    const PolyRef base = GetPolyRefBase(tile);
    for (int i = 0; i < tile->header->offMeshConCount; ++i)
    {
        const OffMeshConnection& con = tile->offMeshCons[i];
        NavMeshPoly& poly = tile->polys[con.poly];
        const float extents[3] = {con.rad, tile->header->walkableClimb, con.rad};
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && con.side != kNavSameTileSide)
                break;
            const float* point = &con.pos[end * 3];
            float nearest[3];
            const PolyRef ref = FindNearestPolyInTile(tile, point, extents, nearest);
            if (ref == 0 || NavDistanceSqr2D(nearest, point) > con.rad * con.rad)
                continue;
            // The stored vertex moves onto the polygon, so GetOffMeshConnectionPolyEndPoints later
            // reads the snapped position.
            float* vertex = &tile->verts[poly.verts[end] * 3];
            vertex[0] = nearest[0];
            vertex[1] = nearest[1];
            vertex[2] = nearest[2];
            PushLink(tile, poly, ref, static_cast<uint8_t>(end), kNavSameTileSide, 0, 0);
            if (end == 0 || (con.flags & kOffMeshConBidirectional) != 0)
                PushLink(tile, tile->polys[PolyIndexOf(ref)], base | con.poly, kNavOffMeshEdge, kNavSameTileSide, 0, 0);
        }
    }
}

// Stores links in tile alone; the way back needs a second call with the two tiles exchanged. side
// -1 accepts border edges of any direction, other values just the edges marked with that
// direction.
void TiledNavMesh::ConnectExtLinks(NavMeshTile* tile, NavMeshTile* target, int side)
{
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavMeshPoly& poly = tile->polys[i];
        const int nv = poly.vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if ((poly.neis[j] & kNavExternalLink) == 0)
                continue;
            const int dir = poly.neis[j] & 0xff;
            if (side != -1 && dir != side)
                continue;
            const float* va = &tile->verts[poly.verts[j] * 3];
            const float* vb = &tile->verts[poly.verts[(j + 1) % nv] * 3];
            PolyRef refs[kMaxConnectingPolys];
            float ranges[kMaxConnectingPolys * 2];
            // The target's matching edges face the other way: direction 0 here meets 4 there.
            const int found = FindConnectingPolys(va, vb, target, (dir + 4) & 7, refs, ranges, kMaxConnectingPolys);
            for (int k = 0; k < found; ++k)
            {
                uint8_t bmin = 0, bmax = 0;
                const int axis = SlabAxis(dir);
                if (axis >= 0)
                {
                    // Ranges are positions along the border and become fractions of this edge. For
                    // an edge from 8 down to 0, the range 2 to 4 gives 0.75 and 0.5; after the
                    // swap they are stored as 127 and 191.
                    float tmin = (ranges[k * 2 + 0] - va[axis]) / (vb[axis] - va[axis]);
                    float tmax = (ranges[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                    if (tmin > tmax)
                        std::swap(tmin, tmax);
                    bmin = EdgeFraction(tmin);
                    bmax = EdgeFraction(tmax);
                }
                PushLink(tile, poly, refs[k], static_cast<uint8_t>(j), static_cast<uint8_t>(dir), bmin, bmax);
            }
        }
    }
}

// Joins connections that start in target to an end polygon in tile. side is the direction from
// tile to target and con.side looks the other way, so side 0 takes connections with side 4. side
// -1 takes those marked kNavSameTileSide.
void TiledNavMesh::ConnectExtOffMeshLinks(NavMeshTile* tile, NavMeshTile* target, int side)
{
    const uint8_t opposite = side == -1 ? kNavSameTileSide : static_cast<uint8_t>((side + 4) & 7);
    const uint8_t backSide = side == -1 ? kNavSameTileSide : static_cast<uint8_t>(side);
    const PolyRef targetBase = GetPolyRefBase(target);
    for (int i = 0; i < target->header->offMeshConCount; ++i)
    {
        const OffMeshConnection& con = target->offMeshCons[i];
        if (con.side != opposite)
            continue;
        NavMeshPoly& poly = target->polys[con.poly];
        // BaseOffMeshLinks may have linked this end already; a second link would give the
        // connection two end polygons.
        if (side == -1 && EndIsLinked(target, poly))
            continue;
        const float extents[3] = {con.rad, target->header->walkableClimb, con.rad};
        const float* end = &con.pos[3];
        float nearest[3];
        const PolyRef ref = FindNearestPolyInTile(tile, end, extents, nearest);
        if (ref == 0 || NavDistanceSqr2D(nearest, end) > con.rad * con.rad)
            continue;
        float* vertex = &target->verts[poly.verts[1] * 3];
        vertex[0] = nearest[0];
        vertex[1] = nearest[1];
        vertex[2] = nearest[2];
        PushLink(target, poly, ref, 1, opposite, 0, 0);
        if ((con.flags & kOffMeshConBidirectional) != 0)
            PushLink(tile, tile->polys[PolyIndexOf(ref)], targetBase | con.poly, kNavOffMeshEdge, backSide, 0, 0);
    }
}

// Removes from tile the links that lead into target; links the other way need a call with the
// tiles exchanged. Links marked kNavSameTileSide are kept, whatever they lead to.
void TiledNavMesh::UnconnectExtLinks(NavMeshTile* tile, NavMeshTile* target)
{
    const uint32_t targetIndex = static_cast<uint32_t>(target - m_Tiles);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        NavMeshPoly& poly = tile->polys[i];
        uint32_t previous = kNavNullLink;
        uint32_t k = poly.firstLink;
        while (k != kNavNullLink)
        {
            const NavMeshLink& link = tile->links[k];
            // Read before FreeLink, which rewrites next.
            const uint32_t next = link.next;
            uint32_t salt, linkTile, linkPoly;
            DecodePolyId(link.ref, salt, linkTile, linkPoly);
            if (link.side != kNavSameTileSide && linkTile == targetIndex)
            {
                if (previous == kNavNullLink)
                    poly.firstLink = next;
                else
                    tile->links[previous].next = next;
                FreeLink(tile, k);
            }
            else
            {
                previous = k;
            }
            k = next;
        }
    }
}

// Collects the polygons of tile whose border edge on side overlaps the edge from va to vb, with
// the shared span of each in ranges. Results beyond capacity are dropped.
int TiledNavMesh::FindConnectingPolys(const float* va, const float* vb, const NavMeshTile* tile, int side, PolyRef* refs,
                                      float* ranges, int capacity) const
{
    if (tile == nullptr || tile->header == nullptr)
        return 0;
    float amin[2], amax[2];
    CalcSlabEndPoints(va, vb, amin, amax, side);
    const float apos = GetSlabCoord(va, side);
    const uint16_t wanted = static_cast<uint16_t>(kNavExternalLink | side);
    const PolyRef base = GetPolyRefBase(tile);
    int count = 0;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const NavMeshPoly& poly = tile->polys[i];
        const int nv = poly.vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if (poly.neis[j] != wanted)
                continue;
            const float* vc = &tile->verts[poly.verts[j] * 3];
            const float* vd = &tile->verts[poly.verts[(j + 1) % nv] * 3];
            if (std::fabs(apos - GetSlabCoord(vc, side)) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            CalcSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!OverlapSlabs(amin, amax, bmin, bmax, 0.01f, tile->header->walkableClimb))
                continue;
            if (count < capacity)
            {
                ranges[count * 2 + 0] = std::fmax(amin[0], bmin[0]);
                ranges[count * 2 + 1] = std::fmin(amax[0], bmax[0]);
                refs[count++] = base | static_cast<PolyRef>(i);
            }
            break;
        }
    }
    return count;
}

// Finds polygons whose bounds touch the box, through the bounding volume tree if the tile has one
// and by a scan otherwise. The polygon itself may still miss the box. Hits beyond capacity are
// dropped.
int TiledNavMesh::QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax, PolyRef* polys,
                                      int capacity) const
{
    const NavMeshTileHeader& header = *tile->header;
    const PolyRef base = GetPolyRefBase(tile);
    int count = 0;
    if (tile->bvTree != nullptr)
    {
        const float* tbmin = header.bmin;
        const float* tbmax = header.bmax;
        const float qfac = header.bvQuantFactor;
        uint16_t bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
        {
            const float lo = std::fmin(std::fmax(qmin[k], tbmin[k]), tbmax[k]) - tbmin[k];
            const float hi = std::fmin(std::fmax(qmax[k], tbmin[k]), tbmax[k]) - tbmin[k];
            // Rounding goes outwards, to even below and odd above, so quantizing widens the query
            // instead of shrinking it. With factor 10, a lower offset of 1.37 gives 13 and then
            // 12; an upper offset of 2.05 gives 21.5 and then 21.
            bmin[k] = static_cast<uint16_t>(QuantizeBound(qfac * lo) & 0xfffe);
            bmax[k] = static_cast<uint16_t>(QuantizeBound(qfac * hi + 1.0f) | 1);
        }
        int node = 0;
        const int end = header.bvNodeCount;
        while (node < end)
        {
            const NavMeshBVNode& n = tile->bvTree[node];
            const bool overlap = bmin[0] <= n.bmax[0] && bmax[0] >= n.bmin[0] && bmin[1] <= n.bmax[1] &&
                                 bmax[1] >= n.bmin[1] && bmin[2] <= n.bmax[2] && bmax[2] >= n.bmin[2];
            const bool leaf = n.i >= 0;
            if (leaf && overlap && count < capacity)
                polys[count++] = base | static_cast<PolyRef>(n.i);
            // A leaf or an overlapping node steps to the next one. A missed inner node holds minus
            // the distance past its subtree, so -5 at node 3 jumps to node 8.
            node += (overlap || leaf) ? 1 : -n.i;
        }
        return count;
    }
    for (int i = 0; i < header.polyCount; ++i)
    {
        const NavMeshPoly& poly = tile->polys[i];
        if (poly.GetType() == kPolyTypeOffMeshConnection)
            continue;
        float bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
            bmin[k] = bmax[k] = tile->verts[poly.verts[0] * 3 + k];
        for (int j = 1; j < poly.vertCount; ++j)
            for (int k = 0; k < 3; ++k)
            {
                bmin[k] = std::fmin(bmin[k], tile->verts[poly.verts[j] * 3 + k]);
                bmax[k] = std::fmax(bmax[k], tile->verts[poly.verts[j] * 3 + k]);
            }
        const bool overlap = qmin[0] <= bmax[0] && qmax[0] >= bmin[0] && qmin[1] <= bmax[1] && qmax[1] >= bmin[1] &&
                             qmin[2] <= bmax[2] && qmax[2] >= bmin[2];
        if (overlap && count < capacity)
            polys[count++] = base | static_cast<PolyRef>(i);
    }
    return count;
}

// Returns the candidate with the smallest 3D distance to center, or 0 with nearestPt untouched.
// The point may lie outside the box, so callers compare it with their radius. At most
// kMaxNearestCandidates polygons are weighed, and on a tie the first stays.
PolyRef TiledNavMesh::FindNearestPolyInTile(const NavMeshTile* tile, const float* center, const float* extents,
                                            float* nearestPt) const
{
    if (tile == nullptr || tile->header == nullptr)
        return 0;
    const float bmin[3] = {center[0] - extents[0], center[1] - extents[1], center[2] - extents[2]};
    const float bmax[3] = {center[0] + extents[0], center[1] + extents[1], center[2] + extents[2]};
    PolyRef polys[kMaxNearestCandidates];
    const int count = QueryPolygonsInTile(tile, bmin, bmax, polys, kMaxNearestCandidates);
    PolyRef nearest = 0;
    float nearestDistanceSqr = FLT_MAX;
    for (int i = 0; i < count; ++i)
    {
        float closest[3];
        ClosestPointOnPolyInTile(tile, static_cast<int>(PolyIndexOf(polys[i])), center, closest);
        const float d = NavDistanceSqr3D(center, closest);
        // A polygon without triangles reports FLT_MAX coordinates; their squared distance
        // overflows to infinity and fails this test.
        if (d < nearestDistanceSqr)
        {
            if (nearestPt != nullptr)
            {
                nearestPt[0] = closest[0];
                nearestPt[1] = closest[1];
                nearestPt[2] = closest[2];
            }
            nearestDistanceSqr = d;
            nearest = polys[i];
        }
    }
    return nearest;
}

void TiledNavMesh::ClosestPointOnPolyInTile(const NavMeshTile* tile, int polyIndex, const float* pos, float* closest) const
{
    const NavMeshPoly& poly = tile->polys[polyIndex];
    closest[0] = closest[1] = closest[2] = FLT_MAX;
    float bestSqr = FLT_MAX;
    const auto consider = [&](const float* a, const float* b, const float* c)
    {
        float point[3];
        ClosestPtPointTriangle(point, pos, a, b, c);
        const float d = NavDistanceSqr3D(pos, point);
        if (d < bestSqr)
        {
            bestSqr = d;
            closest[0] = point[0];
            closest[1] = point[1];
            closest[2] = point[2];
        }
    };
    const bool heightMesh = (tile->header->flags & kNavTileHeightMesh) != 0;
    // Height-mesh tiles and polygons without a detail mesh are covered by a fan from vertex 0:
    // five vertices give (0, 1, 2), (0, 2, 3), (0, 3, 4). Two vertices give no triangle, so
    // closest stays at FLT_MAX.
    if (heightMesh || polyIndex >= tile->header->detailMeshCount)
    {
        for (int i = 1; i + 1 < poly.vertCount; ++i)
            consider(&tile->verts[poly.verts[0] * 3], &tile->verts[poly.verts[i] * 3], &tile->verts[poly.verts[i + 1] * 3]);
        return;
    }
    const NavMeshPolyDetail& detail = tile->detailMeshes[polyIndex];
    for (int t = 0; t < detail.triCount; ++t)
    {
        const uint16_t* tri = &tile->detailTris[(detail.triBase + t) * 4];
        const float* v[3];
        // Indices below vertCount name the polygon's own corners, the rest detail vertices: with 6
        // corners, index 8 is detail vertex vertBase + 2.
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly.vertCount ? &tile->verts[poly.verts[tri[k]] * 3]
                                           : &tile->detailVerts[(detail.vertBase + (tri[k] - poly.vertCount)) * 3];
        consider(v[0], v[1], v[2]);
    }
}
