/*
 * Runs index lists through the stripifier and checks the strips both literally and by drawing them
 * back into triangles. Stripify wraps the Init and Compute sequence, ListOfStrip expands the
 * result as a renderer would, and CanonicalTriangles makes two lists comparable whatever their
 * face order. Further tests cover 16-bit input, refused input and empty input. The last one looks
 * at the adjacency links between faces directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Geometry/TriangleAdjacency.h"
#include "Runtime/Geometry/TriangleStripifier.h"
#include "Tests/LogCapture.h"

namespace
{
typedef std::vector<uint32_t> Indices;

// Each triangle rotated to start at its smallest index: equal triangles with equal winding match.
std::vector<Indices> CanonicalTriangles(const Indices& list)
{
    std::vector<Indices> triangles;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
    {
        Indices t = {list[i], list[i + 1], list[i + 2]};
        // Rotation keeps the winding: (2, 1, 3) becomes (1, 3, 2), which still differs from (1, 2,
        // 3).
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        triangles.push_back(t);
    }
    // Sorting takes the order of the faces out of the comparison; a face that is lost or drawn
    // twice still shows, as duplicates are kept.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// The triangles a strip draws: degenerate ones skipped, every odd one flipped.
Indices ListOfStrip(const Indices& strip)
{
    Indices list;
    for (size_t i = 0; i + 2 < strip.size(); ++i)
    {
        const uint32_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        // Parity comes from the position in the strip, so skipped degenerate triangles count too.
        // In {2, 0, 1, 1, 5, 5, 5, 3, 4} five of them fill positions 1 to 5, and (5, 3, 4) lands
        // on the even position 6 unflipped.
        if (i % 2 == 0)
            list.insert(list.end(), {a, b, c});
        else
            list.insert(list.end(), {b, a, c});
    }
    return list;
}

bool Stripify(const Indices& list, Indices& strip)
{
    TriangleStripifier stripifier;
    // The fields are the face count, the 32-bit list and the 16-bit list; a null 16-bit list
    // leaves the 32-bit one in use.
    const StripifierCreateInfo info = {uint32_t(list.size() / 3), list.data(), nullptr};
    if (!stripifier.Init(info))
        return false;
    StripifierResult result;
    if (!stripifier.Compute(result))
        return false;
    EXPECT_EQ(1u, result.stripCount);
    // Copied while the local stripifier is still alive, so the caller's vector does not depend on
    // its memory.
    strip.assign(result.stripIndices, result.stripIndices + result.stripLengths[0]);
    return true;
}

// A grid of quads, each split into two counter-clockwise triangles.
Indices GridMesh(uint32_t columns, uint32_t rows)
{
    Indices list;
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x)
        {
            // A row has columns + 1 vertices. For a 1 by 1 grid a, b, c, d are 0, 1, 2, 3, giving
            // (0, 1, 3) and (0, 3, 2), which run along the shared edge 0-3 in opposite directions.
            const uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            list.insert(list.end(), {a, b, d, a, d, c});
        }
    return list;
}
}

TEST(TriangleStripifier, SmallListsGiveTheirKnownStrips)
{
    struct Case
    {
        Indices list;
        Indices strip;
    };
    // The expected order of indices is exact, not just the triangles drawn. {3, 2, 1, 0} draws (3,
    // 2, 1) and then (2, 1, 0) flipped to (1, 2, 0), which are rotations of the two input faces.
    const Case cases[] = {
        {{0, 1, 2}, {2, 0, 1}},
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {{0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
        // The second face is wound against the first: the strip stops at the shared edge.
        {{0, 1, 2, 1, 2, 3}, {2, 0, 1, 1, 3, 3, 3, 1, 2}},
    };
    for (const Case& c : cases)
    {
        Indices strip;
        ASSERT_TRUE(Stripify(c.list, strip));
        EXPECT_EQ(c.strip, strip);
    }
}

TEST(TriangleStripifier, StripDrawsEveryTriangleWithItsWinding)
{
    const Indices meshes[] = {
        GridMesh(1, 1), GridMesh(2, 1), GridMesh(3, 3), GridMesh(7, 2), GridMesh(16, 16),
        // A fan round vertex 0 and a closed box.
        {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6},
        {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7},
    };
    for (const Indices& list : meshes)
    {
        Indices strip;
        ASSERT_TRUE(Stripify(list, strip));
        EXPECT_EQ(CanonicalTriangles(list), CanonicalTriangles(ListOfStrip(strip))) << list.size() / 3 << " faces";
    }
}

TEST(TriangleStripifier, SixteenBitIndicesAreUsedWhenGiven)
{
    const std::vector<uint16_t> list16 = {0, 1, 2, 2, 1, 3};
    // Nothing but degenerate faces, so the expected strip can come only from the 16-bit list.
    const Indices unused = {9, 9, 9, 9, 9, 9};
    TriangleStripifier stripifier;
    ASSERT_TRUE(stripifier.Init(StripifierCreateInfo{2, unused.data(), list16.data()}));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    EXPECT_EQ((Indices{3, 2, 1, 0}), Indices(result.stripIndices, result.stripIndices + result.stripLengths[0]));
}

TEST(TriangleStripifier, RefusesEdgesOfThreeFacesAndComputeWithoutInit)
{
    TriangleStripifier stripifier;
    StripifierResult result;
    EXPECT_FALSE(stripifier.Compute(result));

    // All three faces contain the edge 0-1. A refused Init must leave Compute refusing as well.
    const Indices fin = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_FALSE(stripifier.Init(StripifierCreateInfo{3, fin.data(), nullptr}));
    EXPECT_FALSE(stripifier.Compute(result));

    LogCapture capture;
    EXPECT_FALSE(stripifier.Init(StripifierCreateInfo{2, nullptr, nullptr}));
    EXPECT_TRUE(capture.Contains("no index array"));
}

TEST(TriangleStripifier, NoFacesGiveOneEmptyStrip)
{
    TriangleStripifier stripifier;
    // Null arrays are accepted here because there are no faces to read; with two faces the same
    // arrays make Init fail.
    ASSERT_TRUE(stripifier.Init(StripifierCreateInfo{0, nullptr, nullptr}));
    StripifierResult result;
    ASSERT_TRUE(stripifier.Compute(result));
    EXPECT_EQ(1u, result.stripCount);
    EXPECT_EQ(0u, result.stripLengths[0]);
}

TEST(TriangleAdjacency, LinksNameTheNeighbourAndItsEdge)
{
    // Face 0 = (0, 1, 2), face 1 = (2, 1, 3): edge {1, 2} is edge 2 of face 0 and edge 0 of face 1.
    const Indices list = {0, 1, 2, 2, 1, 3};
    TriangleAdjacency adjacency;
    // The 32-bit list is the second argument here, while StripifierCreateInfo takes it ahead of
    // the 16-bit one.
    ASSERT_TRUE(adjacency.Init(nullptr, list.data(), 2));
    const TriangleAdjacency::Face& first = adjacency.GetFace(0);
    const TriangleAdjacency::Face& second = adjacency.GetFace(1);
    EXPECT_EQ(TriangleAdjacency::kNoLink, first.links[0]);
    EXPECT_EQ(TriangleAdjacency::kNoLink, first.links[1]);
    // A link holds the neighbour's face number in the low 30 bits and the neighbour's edge in the
    // top two.
    EXPECT_EQ(1u | 0u << 30, first.links[2]);
    EXPECT_EQ(0u | 2u << 30, second.links[0]);

    EXPECT_EQ(2, TriangleAdjacency::FindEdge(first, 2, 1));
    EXPECT_EQ(TriangleAdjacency::kNoEdge, TriangleAdjacency::FindEdge(first, 2, 3));
    // For face (0, 1, 2) the directed edges are 0: 0 to 1, 1: 2 to 0, and 2: 1 to 2. Passing true
    // looks for the edge in the reverse direction, so 2 to 1 finds edge 2.
    EXPECT_EQ(0, TriangleAdjacency::FindDirectedEdge(first, 0, 1, false));
    EXPECT_EQ(1, TriangleAdjacency::FindDirectedEdge(first, 2, 0, false));
    EXPECT_EQ(2, TriangleAdjacency::FindDirectedEdge(first, 2, 1, true));
    EXPECT_EQ(TriangleAdjacency::kNoEdge, TriangleAdjacency::FindDirectedEdge(first, 1, 0, false));
    EXPECT_EQ(3u, TriangleAdjacency::OppositeVertex(second, 1, 2));
    EXPECT_EQ(0xFFFFFFFFu, TriangleAdjacency::OppositeVertex(second, 0, 2));

    LogCapture capture;
    // 0x40000000 is 2 to the power 30, one more than the largest 30-bit face number. The list has
    // only six indices, so the count must be refused before any index is read.
    EXPECT_FALSE(adjacency.Init(nullptr, list.data(), 0x40000000u));
    EXPECT_TRUE(capture.Contains("too many faces"));
}
