#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"

namespace PhysicsKit
{
// The closed mesh a shape sweeps with when its body uses continuous collision detection, in
// the shape's local frame. Bodies sweep the largest sphere about the local origin that the
// mesh contains. Created and released by the SDK; a shape refers to it without owning it.
class CCDSkeleton
{
public:
    explicit CCDSkeleton(const SimpleTriangleMesh& mesh);

    uint32_t GetPointCount() const { return static_cast<uint32_t>(m_Points.size()); }
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_Triangles.size() / 3); }
    const Vector3f* GetPoints() const { return m_Points.data(); }
    const uint32_t* GetTriangles() const { return m_Triangles.data(); }
    // The radius of the swept sphere: the smallest distance from the origin to a triangle's
    // plane (the mesh is taken to be convex around the origin).
    float GetInscribedRadius() const { return m_InscribedRadius; }

private:
    KitVector<Vector3f> m_Points;
    KitVector<uint32_t> m_Triangles;
    float m_InscribedRadius;
};
}
