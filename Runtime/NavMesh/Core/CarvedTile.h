#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Core/CarvingPolygonMesh.h"

class TiledNavMesh;
struct NavMeshTile;

// A carving obstacle's box: the local-to-world matrix, the half extents, and the world bounds of
// the transformed box.
struct CarveShape
{
    Matrix4x4f matrix;
    Vector3f halfExtents = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMin = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
};

// The box around the 8 corners of the centred box of those half extents, transformed.
void CalculateCarveBounds(const Matrix4x4f& matrix, const Vector3f& halfExtents, Vector3f& boundsMin, Vector3f& boundsMax);

// The planes of the shape's box grown by the agent radius r sideways and its height h downwards,
// relative to the tile centre, plus the world bounds' planes on each world axis that no box axis
// covers within 10 degrees. False, with no hull, when a box axis has no length.
bool BuildCarvingHull(const CarveShape& shape, const Vector3f& tileCentre, float r, float h, CarvingHull& hull);

// New tile data from the tile and its carved polygon mesh (coordinates relative to tileCentre),
// one zero-filled allocation of exactly the size the counts give, without a tree. Null when it
// cannot be allocated.
uint8_t* BuildCarvedTileData(const NavMeshTile& tile, const CarvingPolygonMesh& mesh, const Vector3f& tileCentre, int& dataSize);

enum class CarveTileResult
{
    kUnchanged,  // no obstacle, no header, or nothing was cut: the tile stays as it is
    kRebuilt,
    kKeptBaked   // the rebuilt data could not be allocated, named or added: the baked tile is in place
};

// Rebuilds the tile in the slot with the shapes cut out. More polygons than the mesh's references
// can name keep the tile as it is; when the new data cannot be added after the old tile was
// removed, the baked tile from meshData goes back into the same slot.
CarveTileResult CarveTile(TiledNavMesh& mesh, int slot, const CarveShape* shapes, int shapeCount, const uint8_t* meshData,
                          size_t meshDataSize);

// Puts data (owned from here on) in place of the slot's tile at the same reference. When the mesh
// refuses the data, it is freed and the baked tile from meshData goes back into the slot.
CarveTileResult ReplaceCarvedTile(TiledNavMesh& mesh, int slot, uint8_t* data, int dataSize, const uint8_t* meshData,
                                  size_t meshDataSize);
