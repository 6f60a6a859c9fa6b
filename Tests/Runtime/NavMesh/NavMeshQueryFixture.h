#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "NavMeshTestTiles.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// A mesh loaded from written tiles (slot k holds tile k) and a query over it.
class QueryMesh
{
public:
    QueryMesh(const NavTileGridDef& grid, const std::vector<NavTileDef>& tiles, int maxNodes = 256) : m_Tiles(tiles)
    {
        const std::vector<uint8_t> set = WriteNavMeshTileSet(grid, tiles);
        EXPECT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
        query = NavMeshQuery::Create(&mesh, maxNodes);
        EXPECT_NE(query, nullptr);
    }
    QueryMesh(const QueryMesh&) = delete;
    QueryMesh& operator=(const QueryMesh&) = delete;

    // The polygon of cell (cx, cz) of tile slot k; 0 for a blocked cell.
    PolyRef Cell(int slot, int cx, int cz) const
    {
        const NavTileDef& tile = m_Tiles[static_cast<size_t>(slot)];
        const int across = CellsAcross(tile);
        int index = 0;
        for (int i = 0; i < cz * across + cx; ++i)
            index += tile.cellAreas[static_cast<size_t>(i)] != kNavBlockedCell ? 1 : 0;
        if (tile.cellAreas[static_cast<size_t>(cz * across + cx)] == kNavBlockedCell)
            return 0;
        return mesh.GetPolyRefBase(mesh.GetTile(slot)) | static_cast<PolyRef>(index);
    }

    // The k-th connection polygon of tile slot k (they follow the ground polygons).
    PolyRef Connection(int slot, int k) const
    {
        const NavMeshTile* tile = mesh.GetTile(slot);
        return mesh.GetPolyRefBase(tile) | static_cast<PolyRef>(tile->header->offMeshBase + k);
    }

    TiledNavMesh mesh;
    NavMeshQueryPtr query;

private:
    static int CellsAcross(const NavTileDef& tile)
    {
        int across = 1;
        while (static_cast<size_t>(across * across) < tile.cellAreas.size())
            ++across;
        return across;
    }

    std::vector<NavTileDef> m_Tiles;
};

// A tile drawn as rows of text, row 0 at the lowest z: '.' walkable area 0, '#' blocked, a digit
// that area.
inline NavTileDef DrawnTile(int x, int y, const std::vector<std::string>& rows, int layer = 0, float floorHeight = 0.0f)
{
    NavTileDef tile = OpenTile(x, y, layer, floorHeight);
    tile.cellAreas.clear();
    for (const std::string& row : rows)
        for (const char c : row)
            tile.cellAreas.push_back(c == '#' ? kNavBlockedCell : (c == '.' ? 0 : c - '0'));
    return tile;
}

inline NavOffMeshLinkDef OffMeshLink(float sx, float sz, float ex, float ez, uint8_t area = 0, float y = 0.0f)
{
    NavOffMeshLinkDef link;
    link.start[0] = sx, link.start[1] = y, link.start[2] = sz;
    link.end[0] = ex, link.end[1] = y, link.end[2] = ez;
    link.area = area;
    return link;
}

// Three coordinates each within the tolerance of the expected ones.
inline ::testing::AssertionResult Near3(const float* v, float x, float y, float z, float tolerance)
{
    const float expected[3] = {x, y, z};
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(v[k] - expected[k]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << v[0] << ", " << v[1] << ", " << v[2] << ") is not (" << x << ", "
                                                 << y << ", " << z << ")";
    return ::testing::AssertionSuccess();
}

#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, tolerance) EXPECT_TRUE(Near3((actual), (ex), (ey), (ez), (tolerance)))
