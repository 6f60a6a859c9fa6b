/*
 * Decides whether a raw tile block can be used in place, and turns its header counts into pointers
 * to its arrays. Validation works from the outside in: block length, magic and version, the signs
 * of the counts, the total size they imply, then the contents of the arrays. That order matters,
 * since each stage reads memory whose extent an earlier one has established. NavMeshTileDataSize
 * and LocateNavMeshTileArrays describe the same layout, one as a sum and one as a running pointer,
 * so a new array must be added to both at the same position.
 */
#include "Runtime/NavMesh/Core/NavMeshTileData.h"

#include <string>

#include "Runtime/Utilities/Log.h"

namespace
{
// Logs and builds the failure in one call, so a check can return its result directly. The
// wrong-magic and wrong-version results bypass it and are not logged.
NavStatus Damaged(const char* what)
{
    ErrorString(std::string("Navigation tile data is damaged: ") + what);
    return kNavFailure | kNavInvalidParam;
}

// offMeshBase is a polygon index, not an array length, but it is tested here too because
// ValidateConnections adds it to a count and checks only the upper end.
bool CountsAreNegative(const NavMeshTileHeader& h)
{
    return h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 ||
           h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 ||
           h.offMeshBase < 0;
}

NavStatus ValidatePolygons(const NavMeshTileArrays& tile)
{
    const NavMeshTileHeader& h = *tile.header;
    for (int i = 0; i < h.polyCount; ++i)
    {
        const NavMeshPoly& poly = tile.polys[i];
        if (poly.vertCount < 2 || poly.vertCount > kNavMeshMaxPolyVerts)
            return Damaged("a polygon has a vertex count outside 2 to 6");
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if (poly.verts[j] >= h.vertCount)
                return Damaged("a polygon names a vertex past the vertex array");
            const uint16_t nei = poly.neis[j];
            // Zero means no neighbour and other internal values are the polygon index plus one,
            // hence > and not >=: with 10 polygons, 10 names the last one and 11 is rejected.
            // Entries with the external bit are not indices into this tile.
            if (nei != 0 && (nei & kNavExternalLink) == 0 && nei > h.polyCount)
                return Damaged("a polygon names a neighbour past the polygon array");
        }
        // A ground polygon and its detail mesh share one index, so ground polygons have to come
        // within the first detailMeshCount entries.
        if (poly.GetType() == kPolyTypeGround && i >= h.detailMeshCount)
            return Damaged("a ground polygon has no detail mesh");
    }
    return kNavSuccess;
}

NavStatus ValidateDetail(const NavMeshTileArrays& tile)
{
    const NavMeshTileHeader& h = *tile.header;
    for (int i = 0; i < h.detailMeshCount; ++i)
    {
        const NavMeshPolyDetail& detail = tile.detailMeshes[i];
        // Widened to 64 bits because the 32-bit base comes from the data and could wrap past the
        // limit when the count is added.
        if (static_cast<int64_t>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
            static_cast<int64_t>(detail.triBase) + detail.triCount > h.detailTriCount)
            return Damaged("a detail mesh range lies outside the detail arrays");
        // Relies on ValidatePolygons having run, which bounds vertCount. A detail mesh without a
        // polygon has only its own vertices to name.
        const int polyVerts = i < h.polyCount ? tile.polys[i].vertCount : 0;
        for (int t = 0; t < detail.triCount; ++t)
        {
            const uint16_t* tri = &tile.detailTris[(detail.triBase + t) * 4];
            // Low indices name the polygon's corners and the following ones the detail vertices:
            // with 4 corners and 3 detail vertices, 0 to 6 are valid. The fourth value of each
            // triangle is not an index and is not checked.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= polyVerts + detail.vertCount)
                    return Damaged("a detail triangle names a vertex outside its polygon");
        }
    }
    return kNavSuccess;
}

NavStatus ValidateTree(const NavMeshTileArrays& tile)
{
    const NavMeshTileHeader& h = *tile.header;
    for (int n = 0; n < h.bvNodeCount; ++n)
    {
        const int32_t i = tile.bvTree[n].i;
        if (i >= 0 && i >= h.polyCount)
            return Damaged("a tree leaf names a polygon past the polygon array");
        // A negative i is a jump forward by its magnitude. Landing exactly on bvNodeCount is
        // allowed and ends the walk: node 3 with i = -5 leads to 8, valid in a tree of 8 nodes.
        // The 64-bit subtraction also copes with the lowest int32 value.
        if (i < 0 && static_cast<int64_t>(n) - static_cast<int64_t>(i) > h.bvNodeCount)
            return Damaged("a tree node escapes past the last node");
    }
    return kNavSuccess;
}

NavStatus ValidateConnections(const NavMeshTileArrays& tile)
{
    const NavMeshTileHeader& h = *tile.header;
    if (static_cast<int64_t>(h.offMeshBase) + h.offMeshConCount > h.polyCount)
        return Damaged("the off-mesh connections lie past the polygon array");
    for (int i = 0; i < h.offMeshConCount; ++i)
    {
        const uint16_t poly = tile.offMeshCons[i].poly;
        if (poly >= h.polyCount || tile.polys[poly].GetType() != kPolyTypeOffMeshConnection ||
            tile.polys[poly].vertCount != 2)
            return Damaged("an off-mesh connection names no connection polygon");
    }
    return kNavSuccess;
}
}

int64_t NavMeshTileDataSize(const NavMeshTileHeader& h)
{
    if (CountsAreNegative(h))
        return -1;
    // Vertices take 12 bytes (three floats) and detail triangles 8 (four 16-bit values). A tile
    // with 4 vertices, 1 polygon and nothing else needs 104 + 48 + 36 = 188 bytes.
    return static_cast<int64_t>(sizeof(NavMeshTileHeader)) + 12 * static_cast<int64_t>(h.vertCount) +
           static_cast<int64_t>(sizeof(NavMeshPoly)) * h.polyCount +
           static_cast<int64_t>(sizeof(NavMeshLink)) * h.maxLinkCount +
           static_cast<int64_t>(sizeof(NavMeshPolyDetail)) * h.detailMeshCount + 12 * static_cast<int64_t>(h.detailVertCount) +
           8 * static_cast<int64_t>(h.detailTriCount) + static_cast<int64_t>(sizeof(NavMeshBVNode)) * h.bvNodeCount +
           static_cast<int64_t>(sizeof(OffMeshConnection)) * h.offMeshConCount;
}

// Nothing is copied: the pointers alias the block and last as long as it does. Each record size is
// a multiple of 4, so the arrays keep the block's 4-byte alignment.
NavMeshTileArrays LocateNavMeshTileArrays(uint8_t* data)
{
    NavMeshTileArrays tile;
    tile.header = reinterpret_cast<NavMeshTileHeader*>(data);
    const NavMeshTileHeader& h = *tile.header;
    uint8_t* at = data + sizeof(NavMeshTileHeader);
    tile.verts = reinterpret_cast<float*>(at);
    at += 12 * static_cast<size_t>(h.vertCount);
    tile.polys = reinterpret_cast<NavMeshPoly*>(at);
    at += sizeof(NavMeshPoly) * static_cast<size_t>(h.polyCount);
    tile.links = reinterpret_cast<NavMeshLink*>(at);
    at += sizeof(NavMeshLink) * static_cast<size_t>(h.maxLinkCount);
    tile.detailMeshes = reinterpret_cast<NavMeshPolyDetail*>(at);
    at += sizeof(NavMeshPolyDetail) * static_cast<size_t>(h.detailMeshCount);
    tile.detailVerts = reinterpret_cast<float*>(at);
    at += 12 * static_cast<size_t>(h.detailVertCount);
    tile.detailTris = reinterpret_cast<uint16_t*>(at);
    at += 8 * static_cast<size_t>(h.detailTriCount);
    tile.bvTree = h.bvNodeCount > 0 ? reinterpret_cast<NavMeshBVNode*>(at) : nullptr;
    at += sizeof(NavMeshBVNode) * static_cast<size_t>(h.bvNodeCount);
    tile.offMeshCons = reinterpret_cast<OffMeshConnection*>(at);
    return tile;
}

NavStatus ValidateNavMeshTileData(const uint8_t* data, int dataSize)
{
    // sizeof is cast to int so that a negative dataSize compares as negative instead of becoming a
    // huge unsigned value.
    if (data == nullptr || dataSize < static_cast<int>(sizeof(NavMeshTileHeader)))
        return Damaged("the block is shorter than a tile header");
    const NavMeshTileHeader& header = *reinterpret_cast<const NavMeshTileHeader*>(data);
    if (header.magic != kNavMeshMagic)
        return kNavFailure | kNavWrongMagic;
    if (header.version != kNavMeshVersion)
        return kNavFailure | kNavWrongVersion;
    // Has to precede the size test: a negative count makes NavMeshTileDataSize return -1, which
    // would pass as not greater than dataSize.
    if (CountsAreNegative(header))
        return Damaged("the header holds a negative count");
    if (NavMeshTileDataSize(header) > dataSize)
        return Damaged("the header counts run past the end of the block");

    const NavMeshTileArrays tile = LocateNavMeshTileArrays(const_cast<uint8_t*>(data));
    NavStatus status = ValidatePolygons(tile);
    if (!NavStatusFailed(status))
        status = ValidateDetail(tile);
    if (!NavStatusFailed(status))
        status = ValidateTree(tile);
    if (!NavStatusFailed(status))
        status = ValidateConnections(tile);
    return status;
}
