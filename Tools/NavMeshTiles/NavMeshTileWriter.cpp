#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

static_assert(std::endian::native == std::endian::little, "the records are written in host order");

namespace
{
// Polygon edges of a cell square, in the winding the mesh treats as inside: the vertex order
// (x0, z0), (x0, z1), (x1, z1), (x1, z0); edge j faces the direction of kEdgeSide[j].
const int kCornerX[4] = {0, 0, 1, 1};
const int kCornerZ[4] = {0, 1, 1, 0};
const int kEdgeSide[4] = {4, 2, 0, 6};
const int kEdgeDx[4] = {-1, 0, 1, 0};
const int kEdgeDz[4] = {0, 1, 0, -1};

struct TileBounds
{
    float bmin[3];
    float bmax[3];
};

TileBounds BoundsOf(const NavTileGridDef& grid, const NavTileDef& tile)
{
    const float width = grid.cellSize * static_cast<float>(grid.tileCells);
    TileBounds bounds;
    bounds.bmin[0] = grid.origin[0] + static_cast<float>(tile.x) * width;
    bounds.bmin[1] = tile.floorHeight;
    bounds.bmin[2] = grid.origin[2] + static_cast<float>(tile.y) * width;
    bounds.bmax[0] = bounds.bmin[0] + width;
    bounds.bmax[1] = tile.floorHeight + grid.walkableHeight;
    bounds.bmax[2] = bounds.bmin[2] + width;
    return bounds;
}

bool Walkable(const NavTileGridDef& grid, const NavTileDef& tile, int cx, int cz)
{
    if (cx < 0 || cz < 0 || cx >= grid.tileCells || cz >= grid.tileCells)
        return false;
    const size_t index = static_cast<size_t>(cz) * grid.tileCells + cx;
    return index < tile.cellAreas.size() && tile.cellAreas[index] != kNavBlockedCell;
}

struct TreeItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int poly;
};

void Subdivide(std::vector<TreeItem>& items, int imin, int imax, std::vector<NavMeshBVNode>& nodes)
{
    const int index = static_cast<int>(nodes.size());
    nodes.push_back(NavMeshBVNode());
    NavMeshBVNode node;
    if (imax - imin == 1)
    {
        std::memcpy(node.bmin, items[imin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[imin].bmax, sizeof(node.bmax));
        node.i = items[imin].poly;
        nodes[index] = node;
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        node.bmin[k] = items[imin].bmin[k];
        node.bmax[k] = items[imin].bmax[k];
        for (int i = imin + 1; i < imax; ++i)
        {
            node.bmin[k] = std::min(node.bmin[k], items[i].bmin[k]);
            node.bmax[k] = std::max(node.bmax[k], items[i].bmax[k]);
        }
    }
    const int spanX = node.bmax[0] - node.bmin[0];
    const int spanY = node.bmax[1] - node.bmin[1];
    const int spanZ = node.bmax[2] - node.bmin[2];
    const int axis = (spanY > spanX && spanY >= spanZ) ? 1 : (spanZ > spanX ? 2 : 0);
    std::stable_sort(items.begin() + imin, items.begin() + imax, [axis](const TreeItem& a, const TreeItem& b)
                     { return a.bmin[axis] + a.bmax[axis] < b.bmin[axis] + b.bmax[axis]; });
    const int split = imin + (imax - imin) / 2;
    Subdivide(items, imin, split, nodes);
    Subdivide(items, split, imax, nodes);
    node.i = -(static_cast<int>(nodes.size()) - index);
    nodes[index] = node;
}

template<class T>
void Append(std::vector<uint8_t>& out, const T* items, size_t count)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T) * count);
    if (count > 0)
        std::memcpy(out.data() + at, items, sizeof(T) * count);
}

uint32_t Log2OfNextPow2(uint32_t v)
{
    return v <= 1 ? 0 : static_cast<uint32_t>(std::bit_width(v - 1));
}
}

namespace
{
// What a tile's records are made from: the vertices, the polygons (the ground ones, one a
// walkable cell, then one per off-mesh link), the connections and the links to reserve.
struct TileGeometry
{
    std::vector<float> verts;
    std::vector<NavMeshPoly> polys;
    std::vector<OffMeshConnection> connections;
    int groundCount = 0;
    int linkCount = 0;
};

// A square polygon per walkable cell over shared corner vertices; each edge names the
// neighbouring cell's polygon, or is an external link at the tile's border.
void AddGroundPolys(const NavTileGridDef& grid, const NavTileDef& tile, const TileBounds& bounds, TileGeometry& geometry)
{
    const int cells = grid.tileCells;
    std::vector<int> polyOfCell(static_cast<size_t>(cells) * cells, -1);
    std::vector<int> vertOfCorner(static_cast<size_t>(cells + 1) * (cells + 1), -1);
    for (int cz = 0; cz < cells; ++cz)
        for (int cx = 0; cx < cells; ++cx)
            if (Walkable(grid, tile, cx, cz))
                polyOfCell[static_cast<size_t>(cz) * cells + cx] = geometry.groundCount++;

    for (int cz = 0; cz < cells; ++cz)
        for (int cx = 0; cx < cells; ++cx)
        {
            if (!Walkable(grid, tile, cx, cz))
                continue;
            NavMeshPoly poly = {};
            poly.firstLink = kNavNullLink;
            poly.vertCount = 4;
            for (int j = 0; j < 4; ++j)
            {
                const int gx = cx + kCornerX[j];
                const int gz = cz + kCornerZ[j];
                int& vertex = vertOfCorner[static_cast<size_t>(gz) * (cells + 1) + gx];
                if (vertex < 0)
                {
                    vertex = static_cast<int>(geometry.verts.size() / 3);
                    geometry.verts.push_back(bounds.bmin[0] + grid.cellSize * static_cast<float>(gx));
                    geometry.verts.push_back(tile.floorHeight);
                    geometry.verts.push_back(bounds.bmin[2] + grid.cellSize * static_cast<float>(gz));
                }
                poly.verts[j] = static_cast<uint16_t>(vertex);

                const int nx = cx + kEdgeDx[j];
                const int nz = cz + kEdgeDz[j];
                if (nx < 0 || nz < 0 || nx >= cells || nz >= cells)
                {
                    poly.neis[j] = static_cast<uint16_t>(kNavExternalLink | kEdgeSide[j]);
                    geometry.linkCount += TiledNavMesh::kMaxConnectingPolys;
                }
                else if (Walkable(grid, tile, nx, nz))
                {
                    poly.neis[j] = static_cast<uint16_t>(polyOfCell[static_cast<size_t>(nz) * cells + nx] + 1);
                    geometry.linkCount += 1;
                }
            }
            const int area = tile.cellAreas[static_cast<size_t>(cz) * cells + cx] & 0x3f;
            poly.flags = NavAreaFlags(static_cast<uint32_t>(area));
            poly.SetArea(static_cast<uint8_t>(area));
            poly.SetType(kPolyTypeGround);
            geometry.polys.push_back(poly);
        }
}

// A two-vertex polygon and a connection per off-mesh link of the tile.
void AddOffMeshLinks(const NavTileDef& tile, const TileBounds& bounds, TileGeometry& geometry)
{
    for (const NavOffMeshLinkDef& link : tile.offMeshLinks)
    {
        NavMeshPoly poly = {};
        poly.firstLink = kNavNullLink;
        poly.vertCount = 2;
        const int first = static_cast<int>(geometry.verts.size() / 3);
        geometry.verts.insert(geometry.verts.end(), link.start, link.start + 3);
        geometry.verts.insert(geometry.verts.end(), link.end, link.end + 3);
        poly.verts[0] = static_cast<uint16_t>(first);
        poly.verts[1] = static_cast<uint16_t>(first + 1);
        poly.verts[5] = link.linkType;
        poly.flags = NavAreaFlags(link.area & 0x3fu);
        poly.SetArea(link.area);
        poly.SetType(kPolyTypeOffMeshConnection);

        OffMeshConnection connection = {};
        std::memcpy(&connection.pos[0], link.start, sizeof(link.start));
        std::memcpy(&connection.pos[3], link.end, sizeof(link.end));
        connection.rad = link.radius;
        connection.costOverride = -1.0f;
        connection.poly = static_cast<uint16_t>(geometry.polys.size());
        connection.flags = link.bidirectional ? kOffMeshConBidirectional : 0;
        connection.side = ClassifyOffMeshPoint(link.end, bounds.bmin, bounds.bmax);
        geometry.connections.push_back(connection);
        geometry.polys.push_back(poly);
        geometry.linkCount += 4; // both ends of the connection and the links back onto it
    }
}

// The bounding-volume tree of the ground polygons, in cells from the tile's lower corner.
std::vector<NavMeshBVNode> BuildPolyTree(const TileGeometry& geometry, const TileBounds& bounds, float quantFactor)
{
    std::vector<NavMeshBVNode> nodes;
    std::vector<TreeItem> items;
    for (int i = 0; i < geometry.groundCount; ++i)
    {
        TreeItem item;
        const NavMeshPoly& poly = geometry.polys[i];
        for (int k = 0; k < 3; ++k)
        {
            float lo = geometry.verts[poly.verts[0] * 3 + k];
            float hi = lo;
            for (int j = 1; j < 4; ++j)
            {
                lo = std::min(lo, geometry.verts[poly.verts[j] * 3 + k]);
                hi = std::max(hi, geometry.verts[poly.verts[j] * 3 + k]);
            }
            item.bmin[k] = static_cast<uint16_t>(std::floor((lo - bounds.bmin[k]) * quantFactor));
            item.bmax[k] = static_cast<uint16_t>(std::ceil((hi - bounds.bmin[k]) * quantFactor));
        }
        item.poly = i;
        items.push_back(item);
    }
    Subdivide(items, 0, geometry.groundCount, nodes);
    return nodes;
}
}

std::vector<uint8_t> WriteNavMeshTile(const NavTileGridDef& grid, const NavTileDef& tile, int incomingLinks)
{
    const TileBounds bounds = BoundsOf(grid, tile);
    TileGeometry geometry;
    AddGroundPolys(grid, tile, bounds, geometry);
    AddOffMeshLinks(tile, bounds, geometry);
    geometry.linkCount += incomingLinks;
    const int groundCount = geometry.groundCount;
    const int linkCount = geometry.linkCount;

    // Each ground square is two triangles of its own vertices.
    std::vector<NavMeshPolyDetail> details(static_cast<size_t>(groundCount));
    std::vector<uint16_t> detailTris;
    for (int i = 0; i < groundCount; ++i)
    {
        details[i].vertBase = 0;
        details[i].triBase = static_cast<uint32_t>(2 * i);
        details[i].vertCount = 0;
        details[i].triCount = 2;
        const uint16_t fan[8] = {0, 1, 2, 0, 0, 2, 3, 0};
        detailTris.insert(detailTris.end(), fan, fan + 8);
    }

    const float quantFactor = 1.0f / grid.cellSize;
    const std::vector<NavMeshBVNode> nodes =
        tile.buildTree && groundCount > 0 ? BuildPolyTree(geometry, bounds, quantFactor) : std::vector<NavMeshBVNode>();

    NavMeshTileHeader header = {};
    header.magic = kNavMeshMagic;
    header.version = kNavMeshVersion;
    header.x = tile.x;
    header.y = tile.y;
    header.layer = tile.layer;
    header.polyCount = static_cast<int32_t>(geometry.polys.size());
    header.vertCount = static_cast<int32_t>(geometry.verts.size() / 3);
    header.maxLinkCount = linkCount;
    header.detailMeshCount = groundCount;
    header.detailVertCount = 0;
    header.detailTriCount = static_cast<int32_t>(detailTris.size() / 4);
    header.bvNodeCount = static_cast<int32_t>(nodes.size());
    header.offMeshConCount = static_cast<int32_t>(geometry.connections.size());
    header.offMeshBase = groundCount;
    header.flags = grid.heightMesh ? kNavTileHeightMesh : 0;
    header.walkableHeight = grid.walkableHeight;
    header.walkableRadius = grid.walkableRadius;
    header.walkableClimb = grid.walkableClimb;
    std::memcpy(header.bmin, bounds.bmin, sizeof(header.bmin));
    std::memcpy(header.bmax, bounds.bmax, sizeof(header.bmax));
    header.bvQuantFactor = quantFactor;

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(NavMeshTileDataSize(header)));
    Append(out, &header, 1);
    Append(out, geometry.verts.data(), geometry.verts.size());
    Append(out, geometry.polys.data(), geometry.polys.size());
    std::vector<NavMeshLink> links(static_cast<size_t>(linkCount), NavMeshLink{0, kNavNullLink, 0, 0, 0, 0});
    Append(out, links.data(), links.size());
    Append(out, details.data(), details.size());
    Append(out, detailTris.data(), detailTris.size());
    Append(out, nodes.data(), nodes.size());
    Append(out, geometry.connections.data(), geometry.connections.size());
    return out;
}

std::vector<uint8_t> WriteNavMeshTileSet(const NavTileGridDef& grid, const std::vector<NavTileDef>& tiles)
{
    const float width = grid.cellSize * static_cast<float>(grid.tileCells);
    std::vector<int> incoming(tiles.size(), 0);
    for (const NavTileDef& from : tiles)
    {
        const TileBounds bounds = BoundsOf(grid, from);
        for (const NavOffMeshLinkDef& link : from.offMeshLinks)
        {
            if (!link.bidirectional || ClassifyOffMeshPoint(link.end, bounds.bmin, bounds.bmax) == kNavSameTileSide)
                continue;
            const int ex = static_cast<int>(std::floor((link.end[0] - grid.origin[0]) / width));
            const int ey = static_cast<int>(std::floor((link.end[2] - grid.origin[2]) / width));
            for (size_t k = 0; k < tiles.size(); ++k)
                if (tiles[k].x == ex && tiles[k].y == ey)
                    ++incoming[k];
        }
    }

    std::vector<std::vector<uint8_t>> blocks;
    int largestPolyCount = 1;
    for (size_t k = 0; k < tiles.size(); ++k)
    {
        blocks.push_back(WriteNavMeshTile(grid, tiles[k], incoming[k]));
        const NavMeshTileHeader* header = reinterpret_cast<const NavMeshTileHeader*>(blocks.back().data());
        largestPolyCount = std::max(largestPolyCount, static_cast<int>(header->polyCount));
    }

    NavMeshSetHeader set = {};
    set.magic = kNavMeshSetMagic;
    set.version = kNavMeshSetVersion;
    set.tileCount = static_cast<int32_t>(tiles.size());
    std::memcpy(set.params.orig, grid.origin, sizeof(set.params.orig));
    set.params.tileWidth = width;
    set.params.tileHeight = width;
    set.params.maxTiles = grid.maxTiles > 0 ? grid.maxTiles : std::max(1, static_cast<int>(tiles.size()));
    set.params.maxPolys = grid.maxPolys > 0 ? grid.maxPolys : largestPolyCount;
    const uint32_t tileBits = Log2OfNextPow2(static_cast<uint32_t>(set.params.maxTiles));
    const uint32_t polyBits = Log2OfNextPow2(static_cast<uint32_t>(set.params.maxPolys));

    std::vector<uint8_t> out;
    Append(out, &set, 1);
    for (size_t k = 0; k < blocks.size(); ++k)
    {
        NavMeshSetTileHeader record;
        record.tileRef = (1u << (tileBits + polyBits)) | (static_cast<uint32_t>(k) << polyBits);
        record.dataSize = static_cast<int32_t>(blocks[k].size());
        Append(out, &record, 1);
        Append(out, blocks[k].data(), blocks[k].size());
    }
    return out;
}
