#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

// Tiles of open floor for the mesh tests: 4 × 4 cells of size 1 per tile.
inline NavTileDef OpenTile(int x, int y, int layer = 0, float floorHeight = 0.0f)
{
    NavTileDef tile;
    tile.x = x;
    tile.y = y;
    tile.layer = layer;
    tile.floorHeight = floorHeight;
    tile.cellAreas.assign(16, 0);
    return tile;
}

// Cells of half the size, eight to a tile, so a tile spans as much as an open tile.
inline NavTileGridDef HalfCellGrid()
{
    NavTileGridDef grid;
    grid.cellSize = 0.5f;
    grid.tileCells = 8;
    return grid;
}

// The half-cell tile at (1, 0) with its cell (0, 1) blocked: beside a tile of unit cells at
// (0, 0), the border edge of that tile's cell (3, 0) is covered for z 0 .. 0.5 only.
inline NavTileDef HalfCoveredBorderTile()
{
    NavTileDef tile = OpenTile(1, 0);
    tile.cellAreas.assign(64, 0);
    tile.cellAreas[1 * 8 + 0] = kNavBlockedCell;
    return tile;
}

inline NavMeshParams GridParams(const NavTileGridDef& grid, int maxTiles, int maxPolys)
{
    NavMeshParams params = {};
    std::memcpy(params.orig, grid.origin, sizeof(params.orig));
    params.tileWidth = params.tileHeight = grid.cellSize * static_cast<float>(grid.tileCells);
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    return params;
}

// A copy of a tile block in mesh-owned memory, as the set loader makes them.
inline uint8_t* NavCopy(const std::vector<uint8_t>& bytes)
{
    uint8_t* copy = static_cast<uint8_t*>(TAMSO_MALLOC(kMemNavigation, bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

// Adds a tile the mesh owns; the copy is released here when the mesh refuses it.
inline NavStatus AddOwnedTile(TiledNavMesh& mesh, const std::vector<uint8_t>& bytes, PolyRef lastRef = 0, PolyRef* ref = nullptr)
{
    uint8_t* copy = NavCopy(bytes);
    const NavStatus status = mesh.AddTile(copy, static_cast<int>(bytes.size()), kNavTileFreeData, lastRef, ref);
    if (NavStatusFailed(status))
        TAMSO_FREE(kMemNavigation, copy);
    return status;
}

inline std::vector<const NavMeshLink*> LinksOf(const NavMeshTile& tile, const NavMeshPoly& poly)
{
    std::vector<const NavMeshLink*> links;
    for (uint32_t k = poly.firstLink; k != kNavNullLink; k = tile.links[k].next)
        links.push_back(&tile.links[k]);
    return links;
}
