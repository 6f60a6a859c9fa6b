#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Runtime/Math/Vector3.h"

namespace PhysicsKit
{
// Two vertices kept at their rest distance.
struct ClothEdge
{
    uint32_t a;
    uint32_t b;
    float restLength;
};

// What the solver needs to know about a cloth's triangles: the edges that resist stretching, the
// pairs across shared edges that resist bending, which triangles meet at each vertex, and
// whether the surface is closed (every edge shared by exactly two triangles). Rebuilt whenever
// the triangles change.
class ClothTopology
{
public:
    void Build(const KitVector<uint32_t>& triangles, const KitVector<Vector3f>& restPositions);

    const KitVector<ClothEdge>& GetEdges() const { return m_Edges; }
    const KitVector<ClothEdge>& GetBends() const { return m_Bends; }
    bool IsClosed() const { return m_Closed; }
    // The triangles at the vertex, as indices into the triangle list divided by 3.
    const uint32_t* TrianglesAt(uint32_t vertex, uint32_t& count) const
    {
        count = m_TriangleStart[vertex + 1] - m_TriangleStart[vertex];
        return m_VertexTriangles.data() + m_TriangleStart[vertex];
    }

private:
    KitVector<ClothEdge> m_Edges;
    KitVector<ClothEdge> m_Bends;
    KitVector<uint32_t> m_TriangleStart;
    KitVector<uint32_t> m_VertexTriangles;
    bool m_Closed = false;
};
}
