#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"

// One segment of a ray-cast batch: the caller's tag and the two end points (seven 4-byte words).
struct RaycastSegment
{
    int32_t tag;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(RaycastSegment) == 28, "a segment record is seven words");

// The box around both end points of every segment; an empty batch gives the inverted box
// (minimum +largest float, maximum -largest float).
MinMaxAABB CalculateSegmentBatchBounds(const RaycastSegment* segments, size_t count);
// Whether the box around the segment overlaps (or touches) any of the boxes, in order.
bool SegmentBoxOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count);
