/*
 * Copies a triangle mesh and finds the smallest distance from the origin to a face plane, the
 * radius of the swept sphere.
 */
#include "Platform/PhysicsKit/CCDSkeleton.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace PhysicsKit
{
CCDSkeleton::CCDSkeleton(const SimpleTriangleMesh& mesh)
    : m_Points(mesh.points, mesh.points + mesh.pointCount),
      m_Triangles(mesh.triangles, mesh.triangles + mesh.triangleCount * 3),
      m_InscribedRadius(FLT_MAX)
{
    for (uint32_t t = 0; t < mesh.triangleCount; ++t)
    {
        const Vector3f& a = m_Points[m_Triangles[t * 3]];
        const Vector3f& b = m_Points[m_Triangles[t * 3 + 1]];
        const Vector3f& c = m_Points[m_Triangles[t * 3 + 2]];
        const Vector3f normal = Cross(b - a, c - a);
        const float length = Magnitude(normal);
        // A triangle without area has no plane, and its zero length would be a divisor below.
        if (length <= 0.0f)
            continue;
        // Either winding: a convex mesh around the origin has it on the same side of every face.
        m_InscribedRadius = std::min(m_InscribedRadius, std::fabs(Dot(normal, a)) / length);
    }
    // Without a usable triangle the radius is 0 rather than FLT_MAX.
    if (m_InscribedRadius == FLT_MAX)
        m_InscribedRadius = 0.0f;
}
}
