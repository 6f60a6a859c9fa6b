/*
 * Checks the box around a batch of segments and the test of one segment's box against a list of
 * boxes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Geometry/RaycastBatch.h"

namespace
{
TEST(RaycastBatch, BoundsCoverBothEndsOfEverySegment)
{
    const RaycastSegment segments[] = {{7, Vector3f(1, 5, -2), Vector3f(-3, 0, 4)}, {8, Vector3f(2, -1, 0), Vector3f(0, 9, 1)}};
    const MinMaxAABB bounds = CalculateSegmentBatchBounds(segments, 2);
    EXPECT_EQ(bounds.m_Min, Vector3f(-3, -1, -2));
    EXPECT_EQ(bounds.m_Max, Vector3f(2, 9, 4));

    const float largest = std::numeric_limits<float>::max();
    // With no segments the box is inside out, minimum above maximum, so growing it by any finite
    // point gives just that point.
    const MinMaxAABB empty = CalculateSegmentBatchBounds(nullptr, 0);
    EXPECT_EQ(empty.m_Min, Vector3f(largest, largest, largest));
    EXPECT_EQ(empty.m_Max, Vector3f(-largest, -largest, -largest));
}

TEST(RaycastBatch, ASegmentOverlapsABoxItTouches)
{
    // The segment's box spans 0..2 on x, 0 on y and z, whichever way it points.
    const RaycastSegment segment = {0, Vector3f(2, 0, 0), Vector3f(0, 0, 0)};
    // Centre and extent: this box spans 4 to 6 on x, the next 2 to 4, meeting the segment at
    // exactly 2.
    const AABB apart(Vector3f(5, 0, 0), Vector3f(1, 1, 1));
    const AABB touching(Vector3f(3, 0, 0), Vector3f(1, 1, 1));
    const AABB boxes[] = {apart, touching};
    EXPECT_TRUE(SegmentBoxOverlapsAny(segment, boxes, 2));
    // The count limits the search to the first box, which is apart.
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, boxes, 1));
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, boxes, 0));
}
}
