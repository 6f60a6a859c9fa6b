/*
 * Turns an edge mask into a cached triangle strip, and a patch position into vertex data. On the
 * index side, GetPatchIndexBuffer looks up the mask's slot in a static table; if it is not built
 * yet, BuildStrip collects triangles from BuildPatchTriangles and hands them to Stripify. On the
 * vertex side, FillPatchVertices reads heights straight from the grid, while normals go through
 * GetNormalAcrossNeighbours and GetHeightAcrossNeighbours so that they can sample adjacent
 * terrains. The two sides meet only in the vertex numbering x * 17 + z, which must stay the same
 * in both.
 */
#include "Runtime/Terrain/PatchMesh.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct CachedStrip
{
    dynamic_array<uint16_t> indices{kMemTerrain};
    // Kept apart from the indices being empty, because a strip that Stripify refused is empty too
    // and must not be attempted again.
    bool built = false;
};

CachedStrip s_PatchStrips[kPatchEdgeMaskCount];

// The slots fill on demand, so there is no init callback; only the cleanup is registered.
const RegisterInitCleanupCallbacks s_PatchStripCallbacks(nullptr, &ReleasePatchIndexBuffers, 0);

class PatchTriangleWriter
{
public:
    explicit PatchTriangleWriter(dynamic_array<uint32_t>& out) : m_Out(out) {}
    void operator()(int x0, int z0, int x1, int z1, int x2, int z2)
    {
        m_Out.push_back(Index(x0, z0));
        m_Out.push_back(Index(x1, z1));
        m_Out.push_back(Index(x2, z2));
    }

private:
    // Column by column, the order in which FillPatchVertices stores the vertices: (1, 0) is 17 and
    // (16, 16) is 288.
    static uint32_t Index(int x, int z) { return uint32_t(x * kPatchVerticesASide + z); }
    dynamic_array<uint32_t>& m_Out;
};

bool IsFull(int mask, PatchSide side)
{
    return (mask & (1 << side)) != 0;
}

// Covers the one-cell band along a stitched side from 2 to 14; the corner functions take the rest.
// Each of the six rounds fills two cells with three triangles whose outer edge spans both cells.
// On the left with k = 0 that edge runs from (0, 2) to (0, 4) and the odd vertex (0, 3) is not
// used, so no crack opens against the coarser neighbour.
void AddStitchedEdge(PatchTriangleWriter& t, PatchSide side)
{
    for (int k = 0; k <= 10; k += 2)
    {
        switch (side)
        {
        case kPatchSideLeft:
            t(1, k + 2, 0, k + 2, 1, k + 3);
            t(0, k + 2, 0, k + 4, 1, k + 3);
            t(0, k + 4, 1, k + 4, 1, k + 3);
            break;
        case kPatchSideRight:
            t(15, k + 2, 15, k + 3, 16, k + 2);
            t(16, k + 2, 15, k + 3, 16, k + 4);
            t(16, k + 4, 15, k + 3, 15, k + 4);
            break;
        case kPatchSideTop:
            t(k + 2, 16, k + 3, 15, k + 2, 15);
            t(k + 3, 15, k + 2, 16, k + 4, 16);
            t(k + 4, 16, k + 4, 15, k + 3, 15);
            break;
        default:
            t(k + 2, 0, k + 2, 1, k + 3, 1);
            t(k + 3, 1, k + 4, 0, k + 2, 0);
            t(k + 4, 0, k + 3, 1, k + 4, 1);
            break;
        }
    }
}

// Here xFull stands for the left side and zFull for the top; they must not both be true, since
// such a corner belongs to the interior loop. With both stitched, four triangles around (1, 15)
// fill three cells and leave out (0, 15) and (1, 16). With one stitched, three triangles fill two
// cells.
void AddLeftTopCorner(PatchTriangleWriter& t, bool xFull, bool zFull)
{
    if (!xFull && !zFull)
    {
        t(0, 14, 1, 15, 1, 14);
        t(1, 15, 2, 16, 2, 15);
        t(0, 16, 1, 15, 0, 14);
        t(2, 16, 1, 15, 0, 16);
    }
    else if (xFull)
    {
        // Only the top is stitched: (0, 15) is used because the left side keeps its odd vertices,
        // while (1, 16) is skipped.
        t(0, 16, 1, 15, 0, 15);
        t(1, 15, 2, 16, 2, 15);
        t(2, 16, 1, 15, 0, 16);
    }
    else
    {
        t(1, 15, 1, 14, 0, 14);
        t(0, 16, 1, 15, 0, 14);
        t(1, 15, 0, 16, 1, 16);
    }
}

// The same scheme around (15, 15), with xFull for the right side: when both sides are stitched,
// (16, 15) and (15, 16) are left out.
void AddRightTopCorner(PatchTriangleWriter& t, bool xFull, bool zFull)
{
    if (!xFull && !zFull)
    {
        t(15, 15, 16, 14, 15, 14);
        t(14, 16, 15, 15, 14, 15);
        t(15, 15, 16, 16, 16, 14);
        t(15, 15, 14, 16, 16, 16);
    }
    else if (xFull)
    {
        t(15, 15, 16, 16, 16, 15);
        t(14, 16, 15, 15, 14, 15);
        t(15, 15, 14, 16, 16, 16);
    }
    else
    {
        t(15, 14, 15, 15, 16, 14);
        t(15, 15, 16, 16, 16, 14);
        t(16, 16, 15, 15, 15, 16);
    }
}

// Pivots on (1, 1), with xFull for the left side and zFull for the bottom; the odd border vertices
// are (0, 1) and (1, 0).
void AddLeftBottomCorner(PatchTriangleWriter& t, bool xFull, bool zFull)
{
    if (!xFull && !zFull)
    {
        t(1, 1, 0, 2, 1, 2);
        t(2, 0, 1, 1, 2, 1);
        t(1, 1, 0, 0, 0, 2);
        t(1, 1, 2, 0, 0, 0);
    }
    else if (xFull)
    {
        t(1, 1, 0, 0, 0, 1);
        t(2, 0, 1, 1, 2, 1);
        t(1, 1, 2, 0, 0, 0);
    }
    else
    {
        t(1, 2, 1, 1, 0, 2);
        t(1, 1, 0, 0, 0, 2);
        t(0, 0, 1, 1, 1, 0);
    }
}

// Pivots on (15, 1), with xFull for the right side and zFull for the bottom; the odd border
// vertices are (16, 1) and (15, 0).
void AddRightBottomCorner(PatchTriangleWriter& t, bool xFull, bool zFull)
{
    if (!xFull && !zFull)
    {
        t(16, 2, 15, 1, 15, 2);
        t(15, 1, 14, 0, 14, 1);
        t(16, 0, 15, 1, 16, 2);
        t(14, 0, 15, 1, 16, 0);
    }
    else if (xFull)
    {
        t(16, 0, 15, 1, 16, 1);
        t(15, 1, 14, 0, 14, 1);
        t(14, 0, 15, 1, 16, 0);
    }
    else
    {
        t(15, 1, 15, 2, 16, 2);
        t(16, 0, 15, 1, 16, 2);
        t(15, 1, 16, 0, 15, 0);
    }
}

void BuildStrip(int mask, CachedStrip& strip)
{
    // Set before the work so that a failure is remembered as well: later requests get the empty
    // strip instead of trying again.
    strip.built = true;
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    BuildPatchTriangles(mask, triangles);
    dynamic_array<uint32_t> stripIndices(kMemTempAlloc);
    if (!Stripify(triangles.data(), triangles.size(), stripIndices))
    {
        ErrorString(FormatString("The terrain patch mesh with edge mask %d could not be made into one triangle strip; "
                                 "patches with that edge mask are not drawn.",
                                 mask).c_str());
        return;
    }
    // Narrowing to 16 bits loses nothing, since the highest vertex index is 288.
    strip.indices.resize_uninitialized(stripIndices.size());
    for (size_t i = 0; i < stripIndices.size(); ++i)
        strip.indices[i] = uint16_t(stripIndices[i]);
}
}

// Mask 14 has only the left bit clear: 18 triangles stitch that side, its two corners add 3 each
// and the 15 x 16 interior cells add 480, which makes 504.
void BuildPatchTriangles(int edgeMask, dynamic_array<uint32_t>& triangles)
{
    const int mask = edgeMask & 15;
    triangles.clear();
    // The largest case, with no side stitched, so the array does not grow while it is filled.
    triangles.reserve(512 * 3);
    PatchTriangleWriter t(triangles);
    for (int side = 0; side < kPatchSideCount; ++side)
        if (!IsFull(mask, PatchSide(side)))
            AddStitchedEdge(t, PatchSide(side));

    const bool left = IsFull(mask, kPatchSideLeft);
    const bool right = IsFull(mask, kPatchSideRight);
    const bool top = IsFull(mask, kPatchSideTop);
    const bool bottom = IsFull(mask, kPatchSideBottom);
    if (!left || !top)
        AddLeftTopCorner(t, left, top);
    if (!right || !top)
        AddRightTopCorner(t, right, top);
    if (!left || !bottom)
        AddLeftBottomCorner(t, left, bottom);
    if (!right || !bottom)
        AddRightBottomCorner(t, right, bottom);

    // A stitched side takes its one-cell band out of the interior range; otherwise those cells
    // would be covered twice.
    const int zBegin = bottom ? 0 : 1;
    const int zEnd = top ? 16 : 15;
    const int xBegin = left ? 0 : 1;
    const int xEnd = right ? 16 : 15;
    for (int z = zBegin; z < zEnd; ++z)
        for (int x = xBegin; x < xEnd; ++x)
        {
            t(x, z, x, z + 1, x + 1, z + 1);
            t(x, z, x + 1, z + 1, x + 1, z);
        }
}

// Bits above the low four are dropped, so 31 selects slot 15 and the index stays inside the table.
// The returned pointer refers to the cache itself and is valid until ReleasePatchIndexBuffers.
PatchIndexStrip GetPatchIndexBuffer(int edgeMask)
{
    const int mask = edgeMask & 15;
    CachedStrip& strip = s_PatchStrips[mask];
    if (!strip.built)
        BuildStrip(mask, strip);
    return {strip.indices.data(), int(strip.indices.size())};
}

void ReleasePatchIndexBuffers()
{
    // A fresh slot also has built reset, so a later request builds the strip again instead of
    // returning an empty one.
    for (CachedStrip& strip : s_PatchStrips)
        strip = CachedStrip();
}

float GetHeightAcrossNeighbours(const Heightmap& heightmap, int x, int y, const TerrainRenderer* renderer)
{
    const Heightmap* current = &heightmap;
    // Moves to the neighbour on one side and makes it the renderer for the next move, which is how
    // a corner sample passes through two terrains. Without a renderer, a neighbour or its terrain
    // data it returns null and changes nothing.
    const auto step = [&](PatchSide side) -> const Heightmap* {
        const TerrainRenderer* const neighbour = renderer != nullptr ? renderer->GetNeighbor(side) : nullptr;
        TerrainData* const data = neighbour != nullptr ? neighbour->GetTerrainData() : nullptr;
        if (data == nullptr)
            return nullptr;
        renderer = neighbour;
        return &data->GetHeightmap();
    };
    if (x < 0)
        if (const Heightmap* next = step(kPatchSideLeft))
        {
            // Adjacent terrains share their border samples, so one step outside lands one sample
            // inside: with width 513, x = -1 becomes 511, not 512.
            x += next->GetWidth() - 1;
            current = next;
        }
    if (x >= current->GetWidth())
        if (const Heightmap* next = step(kPatchSideRight))
        {
            // Uses the width of the grid being left, so it must run before current changes: at
            // width 513, x = 513 becomes 1, because sample 0 is the shared border.
            x += 1 - current->GetWidth();
            current = next;
        }
    if (y < 0)
        if (const Heightmap* next = step(kPatchSideBottom))
        {
            y += next->GetLength() - 1;
            current = next;
        }
    if (y >= current->GetLength())
        if (const Heightmap* next = step(kPatchSideTop))
        {
            y += 1 - current->GetLength();
            current = next;
        }
    return current->GetHeight(x, y);
}

Vector3f GetNormalAcrossNeighbours(const Heightmap& heightmap, int x, int y, const TerrainRenderer* renderer)
{
    const auto h = [&](int sx, int sy) { return GetHeightAcrossNeighbours(heightmap, sx, sy, renderer); };
    const Vector3f& scale = heightmap.GetScale();
    const float dX = (h(x + 1, y - 1) + 2.0f * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x - 1, y) -
                      h(x - 1, y + 1)) / scale.x;
    const float dY = (h(x - 1, y + 1) + 2.0f * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x, y - 1) -
                      h(x + 1, y - 1)) / scale.z;
    // The weights 1, 2, 1 add up to 4 and the samples lie two apart, so dX and dY are eight times
    // the slope, which the 8 matches. A rise of 1 per unit along x gives (-8, 8, 0), a normal
    // tilted by 45 degrees.
    return Normalize(Vector3f(-dX, 8.0f, -dY));
}

// The output needs room for 289 vertices. The patch must lie inside the grid, since the raw
// heights are read without clamping.
void FillPatchVertices(const Heightmap& heightmap, int x, int y, int level, const TerrainRenderer* renderer,
                       PatchVertex* vertices)
{
    const Vector3f& scale = heightmap.GetScale();
    const float heightScale = scale.y / float(Heightmap::kMaxHeight);
    const float invWidth = 1.0f / float(heightmap.GetWidth() - 1);
    const float invLength = 1.0f / float(heightmap.GetLength() - 1);
    const int step = 1 << level;
    const dynamic_array<int16_t>& heights = heightmap.GetRawHeights();
    const size_t length = size_t(heightmap.GetLength());
    for (int i = 0; i < kPatchVerticesASide; ++i)
    {
        // Vertices are 2^level samples apart. With a patch size of 16, patch 1 of level 2 runs
        // from sample 64 to 128 and shares 128 with patch 2.
        const int sx = (Heightmap::kPatchSize * x + i) * step;
        for (int j = 0; j < kPatchVerticesASide; ++j)
        {
            const int sz = (Heightmap::kPatchSize * y + j) * step;
            PatchVertex& vertex = vertices[i * kPatchVerticesASide + j];
            const float h = float(heights[size_t(sz) + size_t(sx) * length]);
            vertex.position = Vector3f(float(sx) * scale.x, h * heightScale, float(sz) * scale.z);
            // The normal uses samples one apart whatever the level, so a grid sample has the same
            // normal in each level that contains it.
            vertex.normal = GetNormalAcrossNeighbours(heightmap, sx, sz, renderer);
            vertex.uv = Vector2f(float(sx) * invWidth, float(sz) * invLength);
        }
    }
}
