#pragma once

#include <cstdint>
#include <vector>

#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

// A navigation set of 8 × 8 tiles of 8 × 8 cells, 64 × 64 cells in all, crossed by the walls a
// predicate of the cell (x, z) draws.
constexpr int kTilesAcross = 8;
constexpr int kCellsPerTile = 8;
constexpr int kCellsAcross = kTilesAcross * kCellsPerTile;

// The written set; trees gives every tile its bounding-volume tree.
inline std::vector<uint8_t> WalledTileSet(bool (*blocked)(int x, int z), bool trees)
{
    NavTileGridDef grid;
    grid.tileCells = kCellsPerTile;
    std::vector<NavTileDef> tiles;
    for (int ty = 0; ty < kTilesAcross; ++ty)
        for (int tx = 0; tx < kTilesAcross; ++tx)
        {
            NavTileDef tile;
            tile.x = tx;
            tile.y = ty;
            tile.buildTree = trees;
            for (int cz = 0; cz < kCellsPerTile; ++cz)
                for (int cx = 0; cx < kCellsPerTile; ++cx)
                    tile.cellAreas.push_back(blocked(tx * kCellsPerTile + cx, ty * kCellsPerTile + cz) ? kNavBlockedCell : 0);
            tiles.push_back(tile);
        }
    return WriteNavMeshTileSet(grid, tiles);
}
