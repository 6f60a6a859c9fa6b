/*
 * Reduces ray-cast segments to axis-aligned boxes: one function bounds a whole batch, the other
 * tests a single segment's box against a list and stops at the first hit.
 */
#include "Runtime/Geometry/RaycastBatch.h"

#include <initializer_list>
#include <limits>

#include "Runtime/Math/Intersection.h"

MinMaxAABB CalculateSegmentBatchBounds(const RaycastSegment* segments, size_t count)
{
    const float largest = std::numeric_limits<float>::max();
    Vector3f minimum(largest, largest, largest);
    Vector3f maximum(-largest, -largest, -largest);
    for (size_t i = 0; i < count; ++i)
    {
        for (const Vector3f& point : {segments[i].start, segments[i].end})
        {
            minimum = Min(minimum, point);
            maximum = Max(maximum, point);
        }
    }
    return MinMaxAABB(minimum, maximum);
}

bool SegmentBoxOverlapsAny(const RaycastSegment& segment, const AABB* boxes, int count)
{
    // half keeps its sign for the centre, while the extents need Abs: 4 to 0 on x gives half -2,
    // centre 2, extent 2.
    const Vector3f half = (segment.end - segment.start) * 0.5F;
    const AABB segmentBox(segment.start + half, Abs(half));
    for (int i = 0; i < count; ++i)
    {
        if (IntersectAABBAABBInclusive(segmentBox, boxes[i]))
            return true;
    }
    return false;
}
