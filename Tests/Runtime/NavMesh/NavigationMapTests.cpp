/*
 * Takes a navigation map from text to a mesh that can be queried: ParseNavigationMap fills a
 * NavigationMap, WriteNavigationMapTileSet turns it into a tile set, and the mesh loads that set.
 * The first two tests stop at the parser and check its values, defaults and exact error texts. The
 * last one runs the whole path on the corridor map and looks up cells by world position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Tools/NavMeshTiles/NavigationMap.h"

namespace
{
// Two tiles of 2 × 2 cells: a corridor along x with a blocked cell and a Jump cell, and a
// connection over the blocked cell.
const char* const kCorridor =
    "# a corridor\n"
    "cell 0.5\n"
    "tile 2\n"
    "agent 0.2 1.5 0.3\n"
    "floor 1.25\n"
    "origin 10 -2\n"
    "polygons 64\n"
    "row .#.2\n"
    "row ....\n"
    "link 10.25 1.25 -1.75  11.25 1.25 -1.75  0.3 0 2\n";

// A link line holds the start, the end, the radius, the direction and the area, so "0.3 0 2" is
// radius 0.3, one way, area 2. The second part shows that a single row is a complete map and that
// the other settings have defaults.
TEST(NavigationMap, TheTextGivesTheGridTheRowsAndTheConnections)
{
    NavigationMap map;
    std::string error;
    ASSERT_TRUE(ParseNavigationMap(kCorridor, map, error)) << error;
    EXPECT_EQ(map.grid.cellSize, 0.5f);
    EXPECT_EQ(map.grid.tileCells, 2);
    EXPECT_EQ(map.grid.walkableRadius, 0.2f);
    EXPECT_EQ(map.grid.walkableHeight, 1.5f);
    EXPECT_EQ(map.grid.walkableClimb, 0.3f);
    EXPECT_EQ(map.floorHeight, 1.25f);
    // The origin line gives x and z only, so its second number lands in origin[2].
    EXPECT_EQ(map.grid.origin[0], 10.0f);
    EXPECT_EQ(map.grid.origin[2], -2.0f);
    EXPECT_EQ(map.grid.maxPolys, 64);
    EXPECT_EQ(map.rows, (std::vector<std::string>{".#.2", "...."}));
    ASSERT_EQ(map.links.size(), 1u);
    EXPECT_EQ(map.links[0].end[0], 11.25f);
    EXPECT_EQ(map.links[0].radius, 0.3f);
    EXPECT_FALSE(map.links[0].bidirectional);
    EXPECT_EQ(map.links[0].area, 2);

    NavigationMap defaults;
    ASSERT_TRUE(ParseNavigationMap("row .\n", defaults, error)) << error;
    EXPECT_EQ(defaults.grid.cellSize, 1.0f);
    EXPECT_EQ(defaults.grid.tileCells, 4);
    EXPECT_FALSE(defaults.grid.heightMesh);
    EXPECT_EQ(defaults.grid.maxPolys, 0);
}

// The first bad line ends the parse, and the message is compared in full, so a change of wording
// has to be made here too.
TEST(NavigationMap, AMalformedLineIsRefusedWithItsNumber)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"row ..\nrow .x\n", "line 2: a row is one word of '.', '#' and the digits 0 to 9"},
        {"\n# note\nwall 3\nrow .\n", "line 3: unknown keyword 'wall'"},
        {"cell 0\nrow .\n", "line 1: cell takes one positive number"},
        {"cell 1 2\n", "line 1: cell takes one positive number"},
        {"tile 65\n", "line 1: a tile is 1 to 64 cells"},
        {"tile four\n", "line 1: tile takes one whole number"},
        {"agent 0.5 0 1\n", "line 1: agent takes the radius, height and climb (the height positive, none negative)"},
        {"floor nan\n", "line 1: floor takes one number"},
        {"row .\nlink 0 0 0 1 1\n", "line 2: a link takes two points (x y z each), then optionally its radius, direction and area"},
        {"row .\nlink 0 0 0 1 0 1 0.5 2\n", "line 2: a link's direction is 1 (both ways) or 0 (one way)"},
        {"row .\nlink 0 0 0 1 0 1 0.5 1 64\n", "line 2: a link's area is a whole number from 0 to 63"},
        {"heightmesh 2\n", "line 1: heightmesh is 0 or 1"},
        {"polygons -1\n", "line 1: polygons is 0 to 65536"},
        {"cell 1\n\n", "line 2: the map has no row"},
    };
    for (const Case& c : cases)
    {
        NavigationMap map;
        std::string error;
        EXPECT_FALSE(ParseNavigationMap(c.text, map, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Two cells of 0.5 make a tile 1 wide, so from origin x 10 the west tile covers 10 to 11 and the
// east tile 11 to 12.
TEST(NavigationMap, TheTileSetHoldsAPolygonPerWalkableCellAndTheConnection)
{
    NavigationMap map;
    std::string error;
    ASSERT_TRUE(ParseNavigationMap(kCorridor, map, error)) << error;
    const std::vector<uint8_t> set = WriteNavigationMapTileSet(map);
    TiledNavMesh mesh;
    ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    ASSERT_EQ(mesh.GetTileCount(), 2);
    const NavMeshTile* west = mesh.GetTileAt(0, 0, 0);
    const NavMeshTile* east = mesh.GetTileAt(1, 0, 0);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    // The west tile: three walkable cells and the connection; the east tile four cells.
    EXPECT_EQ(west->header->polyCount, 4);
    EXPECT_EQ(west->header->offMeshConCount, 1);
    EXPECT_EQ(east->header->polyCount, 4);
    // The lower corner joins the map's origin with its floor height, 1.25.
    EXPECT_FLOAT_EQ(west->header->bmin[0], 10.0f);
    EXPECT_FLOAT_EQ(west->header->bmin[1], 1.25f);
    EXPECT_FLOAT_EQ(west->header->bmin[2], -2.0f);
    EXPECT_FLOAT_EQ(west->header->walkableRadius, 0.2f);

    // The Jump cell (row 0, x 3) carries area 2.
    const NavMeshQueryPtr query = NavMeshQuery::Create(&mesh, 64);
    ASSERT_NE(query, nullptr);
    // Cell 3 of row 0 spans x from 10 + 3 × 0.5 = 11.5 to 12 and z from -2 to -1.5, so its centre
    // is (11.75, -1.75). The extents of 0.1 keep the search box inside the cell.
    const float centre[3] = {11.75f, 1.25f, -1.75f};
    const float extents[3] = {0.1f, 0.5f, 0.1f};
    QueryFilter filter;
    PolyRef ref = 0;
    float nearest[3];
    query->FindNearestPoly(centre, extents, &filter, &ref, nearest);
    ASSERT_NE(ref, 0u);
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    ASSERT_TRUE(NavStatusSucceeded(mesh.GetTileAndPolyByRef(ref, tile, poly)));
    EXPECT_EQ(poly->GetArea(), 2);

    // A blocked cell has no polygon: the nearest point lies on a neighbour's edge.
    const float blocked[3] = {10.75f, 1.25f, -1.75f};
    // Cleared so that the Jump cell's reference cannot pass for a result of this search.
    ref = 0;
    query->FindNearestPoly(blocked, extents, &filter, &ref, nearest);
    // Finding nothing is accepted as well. If a polygon is found, its nearest point must be at
    // least half a cell, 0.25, from the blocked centre; 1e-5 allows for float rounding.
    if (ref != 0)
    {
        EXPECT_GE(std::hypot(nearest[0] - blocked[0], nearest[2] - blocked[2]), 0.25f - 1e-5f);
    }
}
}
