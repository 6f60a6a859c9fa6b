#pragma once

#include <vector>

#include "NavMeshTestTiles.h"

// The checked-in two-tile set: tile (0, 0) with a tree, a blocked cell and a two-way connection
// across its +x border; tile (1, 0) without a tree.
inline NavTileGridDef TwoTileGrid()
{
    return NavTileGridDef();
}

inline std::vector<NavTileDef> TwoTileSetTiles()
{
    NavTileDef first = OpenTile(0, 0);
    first.cellAreas[1 * 4 + 1] = kNavBlockedCell;
    NavOffMeshLinkDef link;
    const float start[3] = {3.5f, 0.0f, 1.5f}, end[3] = {4.5f, 0.0f, 1.5f};
    std::memcpy(link.start, start, sizeof(start));
    std::memcpy(link.end, end, sizeof(end));
    link.area = 1;
    link.linkType = 2;
    first.offMeshLinks.push_back(link);
    NavTileDef second = OpenTile(1, 0);
    second.buildTree = false;
    return {first, second};
}
