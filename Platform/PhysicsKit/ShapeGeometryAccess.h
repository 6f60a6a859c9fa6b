#pragma once

#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
// The Bullet side of a shape, for the queries.
struct ShapeGeometryAccess
{
    static const btCollisionObject& Object(const Shape& shape) { return shape.GetCollisionObject(); }
    static const btCollisionShape& Geometry(const Shape& shape) { return shape.GetGeometry(); }
};
}
