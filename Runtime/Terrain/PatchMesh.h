#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Heightmap;
class TerrainRenderer;

// The mesh of one heightmap patch: 17 x 17 vertices, vertex (x, z) at index x * 17 + z with x
// along world x and z along world z. Each side is either drawn at full resolution or stitched to
// a neighbour one level coarser, whose shared edge has only the even vertices. Bit i of an edge
// mask is set when side i is at full resolution.
enum PatchSide
{
    kPatchSideLeft = 0,    // x = 0
    kPatchSideRight = 1,   // x = 16
    kPatchSideTop = 2,     // z = 16
    kPatchSideBottom = 3,  // z = 0
    kPatchSideCount = 4
};

inline constexpr int kPatchVerticesASide = 17;
inline constexpr int kPatchVertexCount = kPatchVerticesASide * kPatchVerticesASide;
inline constexpr int kPatchEdgeMaskCount = 16;

// One patch vertex: 32 bytes. Texture coordinate 1 reads the bytes of texture coordinate 0.
struct PatchVertex
{
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
};
static_assert(sizeof(PatchVertex) == 32, "the patch vertex layout the device reads");

// The patch's triangles for the mask (its low four bits): stitched edges in side order, then the
// corners next to a stitched side, then the interior cells, every triangle wound as the interior
// ones and every cell covered once. 512 triangles with no side stitched, 480 with all four.
void BuildPatchTriangles(int edgeMask, dynamic_array<uint32_t>& triangles);

// The cached triangle strip of the mask's triangles, built on first use and kept until exit.
// A strip the stripifier refuses stays empty (an error naming the mask, logged once).
struct PatchIndexStrip
{
    const uint16_t* indices;
    int count;
};
PatchIndexStrip GetPatchIndexBuffer(int edgeMask);
// Frees every cached strip.
void ReleasePatchIndexBuffers();

// The 289 vertices of patch (x, y) of the level, relative to the terrain's origin: heights from
// the heightmap, normals continuing into the neighbouring terrains of the renderer (null: none),
// texture coordinates the terrain-wide normalized position.
void FillPatchVertices(const Heightmap& heightmap, int x, int y, int level, const TerrainRenderer* renderer,
                       PatchVertex* vertices);

// The height of sample (x, y), reaching one step across the borders into the renderer's
// neighbouring terrains (left, right, bottom, top in that order, so a corner goes through two);
// clamped to the grid reached. Without a renderer, clamped to this grid.
float GetHeightAcrossNeighbours(const Heightmap& heightmap, int x, int y, const TerrainRenderer* renderer);
// The sample's normal from the heights across the borders.
Vector3f GetNormalAcrossNeighbours(const Heightmap& heightmap, int x, int y, const TerrainRenderer* renderer);
