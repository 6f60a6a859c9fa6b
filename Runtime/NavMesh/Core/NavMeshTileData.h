#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

// The arrays of one tile data block, located from its header counts in their fixed order with
// no gap between them.
struct NavMeshTileArrays
{
    NavMeshTileHeader* header = nullptr;
    float* verts = nullptr;
    NavMeshPoly* polys = nullptr;
    NavMeshLink* links = nullptr;
    NavMeshPolyDetail* detailMeshes = nullptr;
    float* detailVerts = nullptr;
    uint16_t* detailTris = nullptr;
    NavMeshBVNode* bvTree = nullptr; // null when the tile has no tree
    OffMeshConnection* offMeshCons = nullptr;
};

// Byte size the header's counts give (header included), or -1 when a count is negative.
int64_t NavMeshTileDataSize(const NavMeshTileHeader& header);

// Points the arrays into a block whose counts have been checked.
NavMeshTileArrays LocateNavMeshTileArrays(uint8_t* data);

// Checks a tile block before the mesh takes it: magic, version, and that every count, index and
// range stays inside the block. Damage is logged and reported as an invalid parameter.
NavStatus ValidateNavMeshTileData(const uint8_t* data, int dataSize);
