#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;

// A ray or sweep hit on a collider, in world space. 44 bytes on a 32-bit device; the collider
// pointer makes it 48 here.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex;  // the face of a mesh or height field, 0 otherwise
    float distance;
    Vector2f uv;         // barycentric coordinates on the hit triangle for rays, zero for sweeps
    Collider* collider;
};
static_assert(sizeof(RaycastHit) == 48, "the record's layout");
