/*
 * Checks the triangle lists, cached strips and vertices of a terrain patch, a grid of 17 by 17
 * vertices, and the pool that serves its node renderers. Triangles() fetches the list for one edge
 * mask, and the small helpers turn indices into grid points, so that count, winding, coverage and
 * border vertices can be judged in exact integer geometry. The strip test then takes the same
 * lists as its reference for GetPatchIndexBuffer(). The vertex test needs a real heightmap and
 * runs on a TerrainTest fixture, while the others need no terrain asset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Geometry/TriangleStrips.h"
#include "Runtime/Terrain/PatchMesh.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "TerrainTestSupport.h"

namespace
{
struct GridPoint
{
    int x;
    int z;
};

GridPoint PointOf(uint32_t index)
{
    // Indices run along z first, so the quotient is x and the remainder is z: with 17 vertices a
    // side, index 33 is the point (1, 16).
    return {int(index) / kPatchVerticesASide, int(index) % kPatchVerticesASide};
}

// Twice the signed area in the (x, z) plane.
int SignedArea2(const GridPoint& a, const GridPoint& b, const GridPoint& c)
{
    // The sign gives the winding. (0,0), (0,1), (1,0) yields 0 * 0 - 1 * 1 = -1, the negative turn
    // that the winding test asks of each triangle. Zero means the three points lie on one line.
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Whether the point (in quarter units) lies strictly inside the triangle.
bool Contains(const GridPoint& a, const GridPoint& b, const GridPoint& c, int px4, int pz4)
{
    const auto side = [&](const GridPoint& p, const GridPoint& q) {
        // The corners are scaled by 4 to match the quarter units of the point, which keeps the
        // test in integers and free of rounding.
        return (q.x * 4 - p.x * 4) * (pz4 - p.z * 4) - (q.z * 4 - p.z * 4) * (px4 - p.x * 4);
    };
    const int s0 = side(a, b);
    const int s1 = side(b, c);
    const int s2 = side(c, a);
    // Both signs are accepted, so the answer does not depend on winding. A zero fails both halves:
    // a point on an edge belongs to neither neighbour.
    return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
}

std::vector<uint32_t> Triangles(int mask)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    BuildPatchTriangles(mask, triangles);
    // Copied out of the temporary allocation, so a test can hold several lists for as long as it
    // likes.
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

// A triangle as its three indices rotated to start at the smallest, so winding is kept.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // Rotation keeps the cyclic order: (5, 2, 9) becomes (2, 9, 5), while the mirrored (5, 9, 2)
    // becomes (2, 5, 9), so a flipped triangle still compares as different.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::multiset<std::array<uint32_t, 3>> TriangleSet(const std::vector<uint32_t>& list)
{
    // A multiset, because a plain set would hide a triangle that is listed twice.
    std::multiset<std::array<uint32_t, 3>> set;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        set.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return set;
}

bool UsesVertex(const std::vector<uint32_t>& triangles, int x, int z)
{
    // The inverse of PointOf(): (1, 16) is looked up as 1 * 17 + 16 = 33.
    return std::find(triangles.begin(), triangles.end(), uint32_t(x * kPatchVerticesASide + z)) != triangles.end();
}
}

TEST(PatchMesh, EachFullSideAddsEightTrianglesToTheFullyStitchedFourHundredAndEighty)
{
    for (int mask = 0; mask < kPatchEdgeMaskCount; ++mask)
    {
        const int fullSides = __builtin_popcount(unsigned(mask));
        // A set bit stands for a full side. Mask 5 has two of them and gives 480 + 16 = 496
        // triangles; mask 15 gives 512, two for each of the 16 * 16 cells.
        EXPECT_EQ(Triangles(mask).size() / 3, size_t(480 + 8 * fullSides)) << "mask " << mask;
    }
    EXPECT_EQ(Triangles(15).size() / 3, 512u);
    // Only the low four bits count.
    EXPECT_EQ(Triangles(16 + 15), Triangles(15));
}

TEST(PatchMesh, EveryMaskCoversEachCellOnceWithTheInteriorWinding)
{
    for (int mask = 0; mask < kPatchEdgeMaskCount; ++mask)
    {
        const std::vector<uint32_t> triangles = Triangles(mask);
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const int area = SignedArea2(PointOf(triangles[i]), PointOf(triangles[i + 1]), PointOf(triangles[i + 2]));
            // Strictly below zero, so a degenerate triangle of zero area fails as well as a
            // flipped one.
            ASSERT_LT(area, 0) << "mask " << mask << " triangle " << i / 3;
        }
        // Four points inside every cell, off every edge and diagonal, each in exactly one triangle.
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (const auto& [dx, dz] : {std::pair{1, 2}, std::pair{3, 2}, std::pair{2, 1}, std::pair{2, 3}})
                {
                    // The whole list is searched for each point, since a stitched triangle reaches
                    // over more than one cell. A count of 0 is a hole, and 2 is an overlap.
                    int covering = 0;
                    for (size_t i = 0; i < triangles.size(); i += 3)
                        covering += Contains(PointOf(triangles[i]), PointOf(triangles[i + 1]), PointOf(triangles[i + 2]),
                                             x * 4 + dx, z * 4 + dz);
                    ASSERT_EQ(covering, 1) << "mask " << mask << " cell " << x << "," << z;
                }
    }
}

TEST(PatchMesh, StitchedSidesUseOnlyTheEvenVerticesOfTheirEdge)
{
    const std::vector<uint32_t> allStitched = Triangles(0);
    // Odd k are the vertices halfway between those a neighbour of half the density has. Using one
    // would open a crack along that side.
    for (int k = 1; k < 16; k += 2)
    {
        EXPECT_FALSE(UsesVertex(allStitched, 0, k)) << k;
        EXPECT_FALSE(UsesVertex(allStitched, 16, k)) << k;
        EXPECT_FALSE(UsesVertex(allStitched, k, 0)) << k;
        EXPECT_FALSE(UsesVertex(allStitched, k, 16)) << k;
    }
    // Only the left side stitched: its odd vertices go, the other sides keep theirs.
    const std::vector<uint32_t> leftStitched = Triangles(15 & ~(1 << kPatchSideLeft));
    EXPECT_FALSE(UsesVertex(leftStitched, 0, 3));
    EXPECT_FALSE(UsesVertex(leftStitched, 0, 15));
    EXPECT_FALSE(UsesVertex(leftStitched, 0, 1));
    EXPECT_TRUE(UsesVertex(leftStitched, 1, 16));
    EXPECT_TRUE(UsesVertex(leftStitched, 16, 3));
    // The corners take the rows of a stitched x side and a full z side.
    const std::set<std::array<uint32_t, 3>> expectedCorner = {
        Canonical(1 * 17 + 15, 1 * 17 + 14, 0 * 17 + 14), Canonical(0 * 17 + 16, 1 * 17 + 15, 0 * 17 + 14),
        Canonical(1 * 17 + 15, 0 * 17 + 16, 1 * 17 + 16)};
    const auto all = TriangleSet(leftStitched);
    for (const auto& triangle : expectedCorner)
        EXPECT_EQ(all.count(triangle), 1u);
}

TEST(PatchMesh, EachCachedStripDrawsExactlyItsMasksTriangles)
{
    for (int mask = 0; mask < kPatchEdgeMaskCount; ++mask)
    {
        const PatchIndexStrip strip = GetPatchIndexBuffer(mask);
        ASSERT_GT(strip.count, 0) << "mask " << mask;
        // DestripifyTo32() writes through a bare pointer, so the vector must have its full size,
        // three indices a triangle, beforehand.
        std::vector<uint32_t> fromStrip(CountTrianglesInStrip(strip.indices, size_t(strip.count)) * 3);
        DestripifyTo32(strip.indices, size_t(strip.count), fromStrip.data());
        // Compared as canonical sets, since a strip may give the triangles in another order and
        // start them at another corner.
        EXPECT_EQ(TriangleSet(fromStrip), TriangleSet(Triangles(mask))) << "mask " << mask;
        // Built once: the same storage on the next call.
        EXPECT_EQ(GetPatchIndexBuffer(mask).indices, strip.indices);
    }
}

class PatchVertices : public TerrainTest
{
};

TEST_F(PatchVertices, APatchHoldsItsSamplesPositionsNormalsAndTerrainWideCoordinates)
{
    TerrainData& data = NewTerrainData(65);
    Heightmap& heightmap = data.GetHeightmap();
    // 65 samples span 64 steps, so this size puts samples 2 units apart along x and 1 along z.
    heightmap.SetSize(Vector3f(128.0f, 10.0f, 64.0f));
    std::vector<float> ramp(65 * 65);
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
            ramp[size_t(x + z * 65)] = float(x) / 64.0f;
    heightmap.SetHeights(0, 0, 65, 65, ramp.data(), false);

    std::vector<PatchVertex> vertices(kPatchVertexCount);
    // Patch (1, 0) of level 1: samples 32 .. 64 along x, 0 .. 32 along z, two apart.
    FillPatchVertices(heightmap, 1, 0, 1, nullptr, vertices.data());
    const PatchVertex& corner = vertices[0];
    // Vertex 0 is sample (32, 0): x is 32 * 2 = 64, the height 32 / 64 * 10 = 5, and u is 32 / 64,
    // measured over the whole terrain and not the patch.
    EXPECT_FLOAT_EQ(corner.position.x, 64.0f);
    EXPECT_FLOAT_EQ(corner.position.z, 0.0f);
    EXPECT_NEAR(corner.position.y, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(corner.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(corner.uv.y, 0.0f);
    // Vertex (i, j) at i * 17 + j: i along x.
    const PatchVertex& far = vertices[16 * 17 + 8];
    // Sample 32 + 16 * 2 = 64 along x and 8 * 2 = 16 along z, hence position (128, 10, 16) and v =
    // 16 / 64 = 0.25.
    EXPECT_FLOAT_EQ(far.position.x, 128.0f);
    EXPECT_FLOAT_EQ(far.position.z, 16.0f);
    EXPECT_NEAR(far.position.y, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(far.uv.x, 1.0f);
    EXPECT_FLOAT_EQ(far.uv.y, 0.25f);
    // The ramp rises along x: normals lean towards -x and are unit length.
    const Vector3f normal = vertices[8 * 17 + 8].normal;
    EXPECT_LT(normal.x, 0.0f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
}

TEST(QuadTreeNodeRendererPool, BlocksOfOneRendererInSixtyFourKilobyteBubbles)
{
    MemoryPool& pool = GetQuadTreeNodeRendererPool();
    EXPECT_GE(pool.GetBlockSize(), int(sizeof(QuadTreeNodeRenderer)));
    // Integer division: whatever is left of the 64 KB after the last whole block does not count.
    EXPECT_EQ(pool.GetBlocksPerBubble(), 65536 / pool.GetBlockSize());
    // The accessor must hand out one shared pool, not a new one at each call.
    EXPECT_EQ(&GetQuadTreeNodeRendererPool(), &pool);
}
