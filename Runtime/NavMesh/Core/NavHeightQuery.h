#pragma once

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

struct NavMeshTile;

// The precise ground height under a point of a ground polygon, for queries whose owner has a
// better source than the detail triangles.
class NavHeightQuery
{
public:
    virtual ~NavHeightQuery() = default;

    // Success with the height written when one was produced.
    virtual NavStatus GetHeight(const NavMeshTile* tile, const NavMeshPoly* poly, const float* pos, float* height) const = 0;
};
