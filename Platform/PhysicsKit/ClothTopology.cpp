/*
 * Derives from a triangle list everything the cloth solver asks about connectivity. Sorting the
 * sides of all triangles by edge brings those sharing an edge together, so one walk yields the
 * edges, the bend pairs and whether the surface is closed. A counting sort then lists the
 * triangles at each vertex. Every index must be below the number of rest positions.
 */
#include "Platform/PhysicsKit/ClothTopology.h"

#include <algorithm>

namespace PhysicsKit
{
namespace
{
// One side of an edge: the triangle's corner opposite it.
struct HalfEdge
{
    uint64_t key;
    uint32_t opposite;
};

uint64_t EdgeKey(uint32_t a, uint32_t b)
{
    // The smaller index goes in the upper half, so edges (7, 3) and (3, 7) share one key.
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

ClothEdge MakeEdge(uint32_t a, uint32_t b, const KitVector<Vector3f>& rest)
{
    return {a, b, Magnitude(rest[a] - rest[b])};
}
}

void ClothTopology::Build(const KitVector<uint32_t>& triangles, const KitVector<Vector3f>& restPositions)
{
    const uint32_t vertexCount = static_cast<uint32_t>(restPositions.size());
    KitVector<HalfEdge> halves;
    halves.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        for (uint32_t c = 0; c < 3; ++c)
        {
            const uint32_t a = triangles[t + c];
            const uint32_t b = triangles[t + (c + 1) % 3];
            halves.push_back({EdgeKey(a, b), triangles[t + (c + 2) % 3]});
        }
    }
    std::sort(halves.begin(), halves.end(), [](const HalfEdge& x, const HalfEdge& y) {
        // Ordering by the opposite corner too makes the result independent of the order of the
        // triangles.
        return x.key < y.key || (x.key == y.key && x.opposite < y.opposite);
    });

    m_Edges.clear();
    m_Bends.clear();
    m_Closed = !halves.empty();
    for (size_t first = 0; first < halves.size();)
    {
        size_t last = first + 1;
        while (last < halves.size() && halves[last].key == halves[first].key)
            ++last;
        const uint32_t a = static_cast<uint32_t>(halves[first].key >> 32);
        const uint32_t b = static_cast<uint32_t>(halves[first].key);
        m_Edges.push_back(MakeEdge(a, b, restPositions));
        // A border edge has no second corner, and with three or more sides no single pair stands
        // out. Equal opposites mean two triangles on the same corners, with nothing to bend.
        if (last - first == 2 && halves[first].opposite != halves[first + 1].opposite)
            m_Bends.push_back(MakeEdge(halves[first].opposite, halves[first + 1].opposite, restPositions));
        m_Closed = m_Closed && last - first == 2;
        first = last;
    }

    m_TriangleStart.assign(vertexCount + 1, 0);
    // Counts are stored one slot up, so the running sum turns them into starts. Triangles 0 1 2
    // and 2 1 3 give starts 0, 1, 3, 5, 6, and vertex 2 owns slots 3 and 4.
    for (const uint32_t index : triangles)
        ++m_TriangleStart[index + 1];
    for (uint32_t v = 0; v < vertexCount; ++v)
        m_TriangleStart[v + 1] += m_TriangleStart[v];
    m_VertexTriangles.resize(triangles.size());
    // A copy of the starts serves as write positions, leaving the starts intact for TrianglesAt.
    KitVector<uint32_t> filled(m_TriangleStart.begin(), m_TriangleStart.end() - 1);
    for (size_t i = 0; i < triangles.size(); ++i)
        m_VertexTriangles[filled[triangles[i]]++] = static_cast<uint32_t>(i / 3);
}
}
