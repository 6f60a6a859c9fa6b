#pragma once

#include <cstdint>
#include <vector>

// Writes navigation tiles and tile sets from grids of square cells: every walkable cell becomes
// one square polygon, so tests, benchmarks and bundles get navigation data of a known shape.

inline constexpr int kNavBlockedCell = -1;

struct NavOffMeshLinkDef
{
    float start[3] = {0.0f, 0.0f, 0.0f};
    float end[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.5f;
    bool bidirectional = true;
    uint8_t area = 0;
    uint16_t linkType = 0;
};

// One tile of the grid; a second floor over a cell is another tile of the same x, y with its
// own layer and floor height.
struct NavTileDef
{
    int x = 0;
    int y = 0;
    int layer = 0;
    float floorHeight = 0.0f;
    bool buildTree = true; // a bounding-volume tree over the ground polygons
    std::vector<int> cellAreas; // tileCells × tileCells, x fastest; an area 0..63 or kNavBlockedCell
    std::vector<NavOffMeshLinkDef> offMeshLinks;
};

struct NavTileGridDef
{
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float cellSize = 1.0f;
    int tileCells = 4;
    float walkableHeight = 2.0f;
    float walkableRadius = 0.5f;
    float walkableClimb = 0.25f;
    bool heightMesh = false;
    int maxTiles = 0; // 0: the number of tiles of the set
    int maxPolys = 0; // 0: the largest polygon count of a tile
};

// A tile block; incomingLinks reserves room for back links of other tiles' connections landing here.
std::vector<uint8_t> WriteNavMeshTile(const NavTileGridDef& grid, const NavTileDef& tile, int incomingLinks = 0);

// A tile set whose records come in slot order with references of salt 1.
std::vector<uint8_t> WriteNavMeshTileSet(const NavTileGridDef& grid, const std::vector<NavTileDef>& tiles);
