#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider2D;

// One crossing of a 2D query line with a collider: the world point and normal, the fraction of
// the line (or the distance in metres along an unbounded ray) and the collider.
struct RaycastHit2D
{
    Vector2f point = Vector2f(0.0f, 0.0f);
    Vector2f normal = Vector2f(0.0f, 0.0f);
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

typedef dynamic_array<RaycastHit2D> RaycastHit2DList;
typedef dynamic_array<Collider2D*> Collider2DList;

// What every 2D query filters by: the game-object layers of the mask and the colliders' world z
// between minDepth and maxDepth (metres), both inclusive (given in either order; infinities stand
// for the largest floats).
struct Query2DFilter
{
    Query2DFilter(uint32_t mask, float minimumDepth, float maximumDepth);

    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};
