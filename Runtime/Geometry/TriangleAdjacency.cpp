/*
 * Finds which triangles share an edge by sorting rather than searching. Init copies each triangle
 * into a face and records its three edges with the smaller vertex first, so both users of an edge
 * store the same pair. CreateDatabase sorts these records until equal pairs are adjacent, and
 * UpdateLink writes the two faces into each other's links. The edge records serve just this build
 * and are freed before Init returns; a failed Init leaves the object released.
 */
#include "Runtime/Geometry/TriangleAdjacency.h"

#include "Runtime/Geometry/RadixSorter.h"
#include "Runtime/Utilities/Log.h"

bool TriangleAdjacency::Init(const uint16_t* indices16, const uint32_t* indices32, uint32_t faceCount)
{
    // AddTriangle and AddEdge write at running counters, so these must be back at zero before a
    // rebuild.
    Release();
    if (faceCount > kLinkFaceMask)
    {
        ErrorString("Triangle adjacency: too many faces for face links");
        return false;
    }
    if (indices16 == nullptr && indices32 == nullptr && faceCount != 0)
    {
        ErrorString("Triangle adjacency: no index array given");
        return false;
    }
    if (!m_Faces.Allocate(faceCount) || !m_Edges.Allocate(size_t(faceCount) * 3))
    {
        Release();
        return false;
    }
    m_FaceCount = faceCount;
    for (uint32_t face = 0; face < faceCount; ++face)
    {
        if (indices16 != nullptr)
            AddTriangle(indices16[face * 3], indices16[face * 3 + 1], indices16[face * 3 + 2]);
        else
            AddTriangle(indices32[face * 3], indices32[face * 3 + 1], indices32[face * 3 + 2]);
    }
    const bool linked = CreateDatabase();
    m_Edges.Free();
    if (!linked)
        Release();
    return linked;
}

void TriangleAdjacency::Release()
{
    m_Edges.Free();
    m_Faces.Free();
    m_EdgeCount = 0;
    m_AddedFaceCount = 0;
    m_FaceCount = 0;
}

void TriangleAdjacency::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    Face& face = m_Faces[m_AddedFaceCount];
    face.vertices[0] = a;
    face.vertices[1] = b;
    face.vertices[2] = c;
    face.links[0] = face.links[1] = face.links[2] = kNoLink;
    AddEdge(a, b);
    AddEdge(a, c);
    AddEdge(b, c);
    ++m_AddedFaceCount;
}

void TriangleAdjacency::AddEdge(uint32_t a, uint32_t b)
{
    EdgeRecord& edge = m_Edges[m_EdgeCount++];
    edge.smaller = a < b ? a : b;
    edge.larger = a < b ? b : a;
    // Still the index of the face being added, since AddTriangle raises the counter after its
    // three edges.
    edge.face = m_AddedFaceCount;
}

bool TriangleAdjacency::CreateDatabase()
{
    const uint32_t count = m_EdgeCount;
    if (count == 0)
        return true;
    NewDeleteBuffer<uint32_t> faceKeys, smallerKeys, largerKeys;
    if (!faceKeys.Allocate(count) || !smallerKeys.Allocate(count) || !largerKeys.Allocate(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        faceKeys[i] = m_Edges[i].face;
        smallerKeys[i] = m_Edges[i].smaller;
        largerKeys[i] = m_Edges[i].larger;
    }

    // Stable passes: the pairs end up grouped, ordered by larger, smaller, then face.
    RadixSorter sorter;
    // The three passes must go through this one sorter with the same count, as each starts from
    // the ranks of the one before. Signed order is enough: grouping needs equal keys side by side,
    // whatever the order of the groups.
    if (!sorter.Sort(faceKeys.data(), count, true) || !sorter.Sort(smallerKeys.data(), count, true) ||
        !sorter.Sort(largerKeys.data(), count, true))
        return false;
    const uint32_t* sorted = sorter.GetRanks();

    uint32_t faces[2] = {};
    uint32_t faceCount = 0;
    uint32_t smaller = 0, larger = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const EdgeRecord& edge = m_Edges[sorted[i]];
        if (faceCount != 0 && edge.smaller == smaller && edge.larger == larger)
        {
            // A third face on one edge cannot be expressed by a single link, so the whole build
            // fails.
            if (faceCount == 2)
                return false;
            faces[faceCount++] = edge.face;
            continue;
        }
        if (faceCount == 2 && !UpdateLink(faces[0], faces[1], smaller, larger))
            return false;
        smaller = edge.smaller;
        larger = edge.larger;
        faces[0] = edge.face;
        faceCount = 1;
    }
    // No later record closes the last group, so it is linked here.
    return faceCount != 2 || UpdateLink(faces[0], faces[1], smaller, larger);
}

bool TriangleAdjacency::UpdateLink(uint32_t faceA, uint32_t faceB, uint32_t smaller, uint32_t larger)
{
    const uint8_t edgeA = FindEdge(m_Faces[faceA], smaller, larger);
    const uint8_t edgeB = FindEdge(m_Faces[faceB], smaller, larger);
    if (edgeA == kNoEdge || edgeB == kNoEdge)
        return false;
    // If faceB is 7 and the edge is number 2 there, the link is 0x80000007. The face number has to
    // stay within 30 bits, which Init checks.
    m_Faces[faceA].links[edgeA] = faceB | uint32_t(edgeB) << 30;
    m_Faces[faceB].links[edgeB] = faceA | uint32_t(edgeA) << 30;
    return true;
}

uint8_t TriangleAdjacency::FindEdge(const Face& face, uint32_t a, uint32_t b)
{
    const uint32_t* v = face.vertices;
    if ((v[0] == a && v[1] == b) || (v[0] == b && v[1] == a))
        return 0;
    if ((v[0] == a && v[2] == b) || (v[0] == b && v[2] == a))
        return 1;
    if ((v[1] == a && v[2] == b) || (v[1] == b && v[2] == a))
        return 2;
    return kNoEdge;
}

// Edge 1 runs from C to A here: in face (4, 7, 9), 9 then 4 gives 1, while 4 then 9 gives kNoEdge
// unless reversed.
uint8_t TriangleAdjacency::FindDirectedEdge(const Face& face, uint32_t a, uint32_t b, bool reversed)
{
    const uint32_t from = reversed ? b : a;
    const uint32_t to = reversed ? a : b;
    const uint32_t* v = face.vertices;
    if (v[0] == from && v[1] == to)
        return 0;
    if (v[2] == from && v[0] == to)
        return 1;
    if (v[1] == from && v[2] == to)
        return 2;
    return kNoEdge;
}

// In face (4, 7, 9) the pair 9, 7 is edge 2, so vertices[0] = 4 is returned.
uint32_t TriangleAdjacency::OppositeVertex(const Face& face, uint32_t a, uint32_t b)
{
    switch (FindEdge(face, a, b))
    {
        case 0: return face.vertices[2];
        case 1: return face.vertices[1];
        case 2: return face.vertices[0];
        default: return kNoLink;
    }
}
