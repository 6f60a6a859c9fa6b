/*
 * Measures how far a point lies from a solid shape and which way leads out of it. The pose and
 * world bounds are copied at construction, and Query first drops points outside those bounds grown
 * by the reach. Convex hulls are then measured in world space, the other supported types in the
 * shape's own frame, with the normal turned back afterwards. The caller's result is written only
 * when Query returns true.
 */
#include "Platform/PhysicsKit/ClothCollision.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/ShapeGeometryAccess.h"

namespace PhysicsKit
{
namespace
{
const Vector3f kUp(0.0f, 1.0f, 0.0f);

bool Inside(const Bounds& bounds, const Vector3f& point, float reach)
{
    return point.x >= bounds.min.x - reach && point.x <= bounds.max.x + reach && point.y >= bounds.min.y - reach &&
           point.y <= bounds.max.y + reach && point.z >= bounds.min.z - reach && point.z <= bounds.max.z + reach;
}

SurfacePoint AgainstSphere(const Vector3f& offset, float radius)
{
    const float length = Magnitude(offset);
    // At the centre no direction is defined, so kUp stands in while the distance is still -radius.
    return {length - radius, length > 1e-6f ? offset / length : kUp};
}

SurfacePoint AgainstBox(const Vector3f& p, const Vector3f& half)
{
    const Vector3f q = Abs(p) - half;
    const Vector3f sign(p.x < 0.0f ? -1.0f : 1.0f, p.y < 0.0f ? -1.0f : 1.0f, p.z < 0.0f ? -1.0f : 1.0f);
    if (q.x > 0.0f || q.y > 0.0f || q.z > 0.0f)
    {
        // Axes within the box count as 0, which covers faces, edges and corners alike. With half
        // (1, 1, 1) and p (4, -5, 0), q is (3, 4, -1), the distance 5 and the normal (0.6, -0.8,
        // 0).
        const Vector3f outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f));
        const float length = Magnitude(outside);
        return {length, Scale(outside / length, sign)};
    }
    // Inside, the largest component belongs to the nearest face: with half (1, 1, 1) and p (0.2,
    // -0.9, 0), q is (-0.8, -0.1, -1), giving -0.1 and (0, -1, 0). A tie keeps the earlier axis.
    int axis = 0;
    if (q.y > q[axis])
        axis = 1;
    if (q.z > q[axis])
        axis = 2;
    Vector3f normal(0.0f, 0.0f, 0.0f);
    normal[axis] = sign[axis];
    return {q[axis], normal};
}

Vector3f ClosestOnTriangle(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f ab = b - a;
    const Vector3f ac = c - a;
    const Vector3f ap = p - a;
    const float d1 = Dot(ab, ap);
    const float d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const Vector3f bp = p - b;
    const float d3 = Dot(ab, bp);
    const float d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const Vector3f cp = p - c;
    const float d5 = Dot(ab, cp);
    const float d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Past the corner and edge tests, va, vb and vc are unscaled weights of a, b and c. Dividing
    // by their sum makes them add up to 1, so a's share is implied by the other two.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The nearest triangle of a mesh to a point, both faces counting.
class NearestTriangle : public btTriangleCallback
{
public:
    // Starting the best distance at reach makes it the cut-off too: a triangle farther away is
    // never recorded.
    NearestTriangle(const Vector3f& point, float reach) : m_Point(point), m_Best(reach) {}

    void processTriangle(btVector3* corners, int, int) override
    {
        const Vector3f a = FromBullet(corners[0]);
        const Vector3f b = FromBullet(corners[1]);
        const Vector3f c = FromBullet(corners[2]);
        const Vector3f offset = m_Point - ClosestOnTriangle(m_Point, a, b, c);
        const float distance = Magnitude(offset);
        if (distance > m_Best)
            return;
        m_Best = distance;
        m_Found = true;
        if (distance > 1e-6f)
        {
            // Leads from the triangle to the point on whichever side it lies, so a mesh distance
            // is never negative.
            m_Normal = offset / distance;
            return;
        }
        // On the surface the offset has no usable direction, so the winding decides the side.
        const Vector3f face = Cross(b - a, c - a);
        m_Normal = NormalizeSafe(face, kUp);
    }

    bool found() const { return m_Found; }
    float distance() const { return m_Best; }
    const Vector3f& normal() const { return m_Normal; }

private:
    Vector3f m_Point;
    float m_Best;
    Vector3f m_Normal = kUp;
    bool m_Found = false;
};
}

// Only a pointer to the shape is kept, so the shape must outlive this object. m_Inverse relies on
// m_Pose being declared before it.
ClothCollisionShape::ClothCollisionShape(const Shape& shape)
    : m_Shape(&shape), m_Pose(shape.GetGlobalPose()), m_Inverse(Inverse(m_Pose)), m_Bounds(shape.GetWorldBounds())
{
}

bool ClothCollisionShape::Query(const Vector3f& point, float reach, SurfacePoint& result) const
{
    if (!Inside(m_Bounds, point, reach))
        return false;
    if (m_Shape->GetType() == ShapeType::kConvex)
        return QueryHull(point, reach, result);
    SurfacePoint local;
    if (!QueryLocal(TransformPoint(m_Inverse, point), reach, local))
        return false;
    result = {local.distance, RotateVectorByQuat(m_Pose.rotation, local.normal)};
    return true;
}

bool ClothCollisionShape::QueryLocal(const Vector3f& local, float reach, SurfacePoint& result) const
{
    switch (m_Shape->GetType())
    {
        case ShapeType::kBox:
            result = AgainstBox(local, m_Shape->GetDimensions());
            break;
        case ShapeType::kSphere:
            result = AgainstSphere(local, m_Shape->GetRadius());
            break;
        case ShapeType::kCapsule:
        {
            const float half = m_Shape->GetHeight() * 0.5f;
            // The nearest point of the capsule's core segment reduces the case to a sphere: with
            // height 2, radius 0.5 and local (0, 3, 0), axis is (0, 1, 0) and the distance 1.5.
            const Vector3f axis(0.0f, std::clamp(local.y, -half, half), 0.0f);
            result = AgainstSphere(local - axis, m_Shape->GetRadius());
            break;
        }
        case ShapeType::kTriangleMesh:
            return QueryTriangles(local, reach, result);
        default:
            return false;
    }
    // Distances inside are negative, so even a deeply buried point passes.
    return result.distance <= reach;
}

bool ClothCollisionShape::QueryHull(const Vector3f& point, float reach, SurfacePoint& result) const
{
    const btConvexShape& hull = static_cast<const btConvexShape&>(ShapeGeometryAccess::Geometry(*m_Shape));
    // A sphere of radius 0 stands for the point; the penetration solver supplies the depth when it
    // is inside the hull.
    btSphereShape probe(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&probe, &hull, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBullet(point));
    input.m_transformB = ToBullet(m_Pose);
    btPointCollector output;
    detector.getClosestPoints(input, output, nullptr);
    if (!output.m_hasResult || output.m_distance > reach)
        return false;
    result = {output.m_distance, NormalizeSafe(FromBullet(output.m_normalOnBInWorld), kUp)};
    return true;
}

bool ClothCollisionShape::QueryTriangles(const Vector3f& local, float reach, SurfacePoint& result) const
{
    const btConcaveShape& mesh = static_cast<const btConcaveShape&>(ShapeGeometryAccess::Geometry(*m_Shape));
    NearestTriangle nearest(local, reach);
    // The box's corners lie farther than reach from the point, so NearestTriangle still has to
    // discard triangles found there.
    const btVector3 margin(reach, reach, reach);
    mesh.processAllTriangles(&nearest, ToBullet(local) - margin, ToBullet(local) + margin);
    if (!nearest.found())
        return false;
    result = {nearest.distance(), nearest.normal()};
    return true;
}
}
