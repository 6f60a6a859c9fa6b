/*
 * Merges triangles greedily into convex polygons of at most maxVertices corners. A map from each
 * directed edge to its polygon finds neighbours: polygons of the same winding run along a shared
 * edge in opposite directions. Each polygon in turn absorbs neighbours until none fits, and the
 * absorbed ones are left with a count of 0 and skipped in the output.
 */
#include "Runtime/Geometry/ConvexPolygonMerge.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "Runtime/Allocator/STLAllocator.h"

namespace
{
typedef std::unordered_map<uint64_t, int, std::hash<uint64_t>, std::equal_to<uint64_t>,
                           stl_allocator<std::pair<const uint64_t, int>, kMemSTL>>
    EdgeOwners;

// Direction is part of the key: 1 to 2 and 2 to 1 are different edges.
uint64_t EdgeKey(int from, int to)
{
    return uint64_t(uint32_t(from)) << 32 | uint32_t(to);
}

// Positive when a, b, c turn left; 0 when they are collinear.
float Turn(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

class PolygonSet
{
public:
    // Each triangle gets a fixed slot of maxVertices corners, so that it can grow in place;
    // maxVertices must therefore be at least 3. Triangles must turn left, as the convexity test
    // expects.
    PolygonSet(const int* triangles, int triangleCount, int maxVertices)
        : m_Stride(maxVertices), m_Corners(size_t(triangleCount) * maxVertices, kMemDynamicArray),
          m_Counts(size_t(triangleCount), 3, kMemDynamicArray), m_Scratch(size_t(maxVertices), kMemDynamicArray)
    {
        m_Owners.reserve(size_t(triangleCount) * 3);
        for (int t = 0; t < triangleCount; ++t)
        {
            int* corners = Corners(t);
            for (int i = 0; i < 3; ++i)
                corners[i] = triangles[t * 3 + i];
            for (int i = 0; i < 3; ++i)
                m_Owners[EdgeKey(corners[i], corners[(i + 1) % 3])] = t;
        }
    }

    int Count(int polygon) const { return m_Counts[polygon]; }
    int* Corners(int polygon) { return m_Corners.data() + size_t(polygon) * m_Stride; }

    // Joins the first neighbour of the polygon that keeps it convex and small enough.
    bool MergeOneNeighbour(int p, const Vector2f* vertices)
    {
        const int countP = m_Counts[p];
        const int* cornersP = Corners(p);
        for (int i = 0; i < countP; ++i)
        {
            const int u = cornersP[i];
            const int v = cornersP[(i + 1) % countP];
            const auto found = m_Owners.find(EdgeKey(v, u));
            // No owner means a border edge. The polygon itself can be the owner when merging has
            // left both directions of an edge inside it.
            if (found == m_Owners.end() || found->second == p)
                continue;
            const int q = found->second;
            const int countQ = m_Counts[q];
            // The two shared corners would be counted twice: two triangles make 3 + 3 - 2 = 4
            // corners.
            if (countP + countQ - 2 > m_Stride)
                continue;
            const int* cornersQ = Corners(q);
            int j = 0;
            // Ends because the owner of the edge v to u has v among its corners.
            while (cornersQ[j] != v)
                ++j;
            const int beforeU = cornersP[(i + countP - 1) % countP];
            const int afterV = cornersP[(i + 2) % countP];
            const int afterU = cornersQ[(j + 2) % countQ];
            const int beforeV = cornersQ[(j + countQ - 1) % countQ];
            // Joining changes the angle only at u and v, so those two corners decide whether the
            // result stays convex. Collinear corners (0) are accepted and kept.
            if (Turn(vertices[beforeU], vertices[u], vertices[afterU]) < 0.0f ||
                Turn(vertices[beforeV], vertices[v], vertices[afterV]) < 0.0f)
                continue;
            Merge(p, i, q, j);
            return true;
        }
        return false;
    }

private:
    // The shared edge is p's corners i -> i + 1 and q's corners j -> j + 1.
    void Merge(int p, int i, int q, int j)
    {
        const int countP = m_Counts[p];
        const int countQ = m_Counts[q];
        int* out = m_Scratch.data();
        const int* cornersP = Corners(p);
        const int* cornersQ = Corners(q);
        int count = 0;
        // Takes all of p starting at v, then q without the shared corners. Triangles 0 1 2 and 0 2
        // 3 share the edge 2 to 0 and give 0 1 2 3.
        for (int k = 1; k <= countP; ++k)
            out[count++] = cornersP[(i + k) % countP];
        for (int k = 2; k < countQ; ++k)
            out[count++] = cornersQ[(j + k) % countQ];

        // The shared edge becomes interior, so both directions go. This has to happen before the
        // copy below, which overwrites p's corners; the scratch buffer is needed for the same
        // reason.
        m_Owners.erase(EdgeKey(cornersP[i], cornersP[(i + 1) % countP]));
        m_Owners.erase(EdgeKey(cornersQ[j], cornersQ[(j + 1) % countQ]));
        // The remaining edges of q now belong to p, so later searches find the merged polygon and
        // not the emptied one.
        for (int k = 1; k < countQ; ++k)
            m_Owners[EdgeKey(cornersQ[(j + k) % countQ], cornersQ[(j + k + 1) % countQ])] = p;

        int* target = Corners(p);
        for (int k = 0; k < count; ++k)
            target[k] = out[k];
        m_Counts[p] = count;
        m_Counts[q] = 0;
    }

    int m_Stride;
    dynamic_array<int> m_Corners;
    dynamic_array<int> m_Counts;
    dynamic_array<int> m_Scratch;
    EdgeOwners m_Owners;
};
}

int MergeTrianglesIntoConvexPolygons(const Vector2f* vertices, const int* triangles, int triangleCount, int maxVertices,
                                     dynamic_array<int>& polygons)
{
    PolygonSet set(triangles, triangleCount, maxVertices);
    // A merge gives the polygon new edges and corners, so the search starts over after each
    // success.
    for (int p = 0; p < triangleCount; ++p)
        while (set.Count(p) != 0 && set.MergeOneNeighbour(p, vertices))
        {
        }

    polygons.clear();
    int polygonCount = 0;
    for (int p = 0; p < triangleCount; ++p)
    {
        const int count = set.Count(p);
        if (count == 0)
            continue;
        int* out = polygons.append_uninitialized(size_t(maxVertices));
        const int* corners = set.Corners(p);
        // Each polygon takes maxVertices entries, with -1 after its last corner: a quad with a
        // maximum of 6 is stored as 0 1 2 3 -1 -1.
        for (int k = 0; k < maxVertices; ++k)
            out[k] = k < count ? corners[k] : -1;
        ++polygonCount;
    }
    return polygonCount;
}
