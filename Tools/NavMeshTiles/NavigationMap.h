#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

// The text form of a navigation map, from which bundles get their navigation data:
//
//     # comment
//     cell 1                   the side of a square cell (1)
//     tile 4                   cells along a tile's side (4)
//     agent 0.4 2 0.5          walkable radius, height and climb of the baked agent (0.5 2 0.25)
//     floor 0                  the height of the floor (0)
//     origin 0 0               x and z of the corner of cell (0, 0) (0 0)
//     heightmesh 1             whether the tiles carry their height mesh (0)
//     polygons 64              polygon references per tile, room for connections placed at run
//                              time beside the tile's own polygons (0: the largest polygon count)
//     row ..##..               the cells of one row along x, the first row at the smallest z:
//                              '.' walkable (area 0), '#' blocked, '0' to '9' walkable of that area
//     link 1 0 2  5 0 2  0.5 1 2
//                              an off-mesh connection from one point to another (x y z each),
//                              then, each optional, its radius (0.5), 1 both ways or 0 one way
//                              (1) and its area (0); it belongs to the tile of its start
//
// Cells beyond a short row, or beyond the last row up to the tile border, are blocked.
struct NavigationMap
{
    NavTileGridDef grid;
    float floorHeight = 0.0f;
    std::vector<std::string> rows;
    std::vector<NavOffMeshLinkDef> links;
};

// False, with "line N: fault" in error, for a line the format does not allow or a map without rows.
bool ParseNavigationMap(std::string_view text, NavigationMap& map, std::string& error);

// The map's tiles as one tile set; every tile that holds a walkable cell or a connection.
std::vector<uint8_t> WriteNavigationMapTileSet(const NavigationMap& map);
