#pragma once

#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
// Where a point stands against a shape's surface: the signed distance (negative inside) and
// the direction out of the shape.
struct SurfacePoint
{
    float distance;
    Vector3f normal;
};

// A solid shape that a cloth may touch during one step, at the pose it has for that step.
// Boxes, spheres and capsules are measured exactly; hulls through Bullet's closest-point query
// and triangle meshes through Bullet's triangle walk, both faces of each triangle counting.
class ClothCollisionShape
{
public:
    explicit ClothCollisionShape(const Shape& shape);

    const Shape& GetShape() const { return *m_Shape; }
    // False when the point is farther than reach from the surface (or outside the shape's
    // bounds grown by reach).
    bool Query(const Vector3f& point, float reach, SurfacePoint& result) const;

private:
    bool QueryLocal(const Vector3f& local, float reach, SurfacePoint& result) const;
    bool QueryHull(const Vector3f& point, float reach, SurfacePoint& result) const;
    bool QueryTriangles(const Vector3f& local, float reach, SurfacePoint& result) const;

    const Shape* m_Shape;
    Pose m_Pose;
    Pose m_Inverse;
    Bounds m_Bounds;
};
}
