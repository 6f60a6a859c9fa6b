#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
// Which actors' shapes a scene query looks at.
enum class ShapesType : uint32_t
{
    kStatic = 0x1,   // shapes of actors without a body
    kDynamic = 0x2,  // shapes of actors with a body
    kAll = 0x3
};

// A ray hit of a scene query: the hit and the shape it is on.
struct SceneRaycastHit : RaycastHit
{
    Shape* shape = nullptr;
};

// A sweep hit: where the moving shape first touches another, and the fraction of the motion
// that takes.
struct SweepHit
{
    Vector3f point;
    Vector3f normal;
    float fraction;
    uint32_t faceIndex;
    Shape* shape;
};

// A capsule between two points; a sphere when they coincide.
struct Capsule
{
    Vector3f point0;
    Vector3f point1;
    float radius;
};
}
