#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"

// The vertices a 16-bit triangle list draws when it draws every vertex from its lowest index to its
// highest and no other: then its vertex range is the span, and its bounds are those of the span's
// vertices. An empty span says nothing of the list.
struct TriangleListSpan
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // The box of the span's positions taken in order, when the one who found the span knows it.
    bool hasBounds = false;
    AABB bounds = AABB::zero;

    bool IsKnown() const { return vertexCount != 0; }
};

// The span of a list that draws every vertex between its lowest and highest index, found once for
// a list that many copies are made of; an empty span for an empty list or one that skips a vertex.
TriangleListSpan FindDenseSpan(const uint16_t* indices, size_t count);
