/*
 * Checks the vertex strip that BuildStripVertices makes from a line's points. Every point gives
 * two vertices, at indices 2 * i and 2 * i + 1, set apart across the line by its width. Build
 * supplies the output storage and the helpers read the pairs back. Positions come out in camera
 * space, with the eye at the origin, while the bounds are taken from the world-space points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Geometry/StripVertices.h"

namespace
{
// Runs the builder over the points with the record's other members as given.
std::vector<StripVertex> Build(LineParameters parameters, const std::vector<Vector3f>& points)
{
    // The builder writes through a bare pointer, so the storage must already hold two vertices per
    // point. The parameters are a copy, which leaves the caller's record without a pointer to this
    // local vector.
    std::vector<StripVertex> vertices(2 * points.size());
    parameters.outVertices = vertices.data();
    BuildStripVertices(parameters, points.data(), static_cast<int>(points.size()));
    return vertices;
}

float HalfWidthOfPair(const std::vector<StripVertex>& vertices, int point)
{
    const Vector3f a = vertices[2 * point].position;
    const Vector3f b = vertices[2 * point + 1].position;
    // Measures in x and y only, which is enough for lines that keep a constant depth.
    return std::hypot(a.x - b.x, a.y - b.y) / 2.0F;
}

void ExpectAt(const StripVertex& vertex, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(vertex.position.x, x);
    EXPECT_FLOAT_EQ(vertex.position.y, y);
    EXPECT_FLOAT_EQ(vertex.position.z, z);
}
}

TEST(StripVertices, TwoPointsGiveTwoPairsAcrossTheOneSegmentInCameraSpace)
{
    LineParameters parameters;
    parameters.worldToCamera.SetTranslate(Vector3f(0.0F, 0.0F, 5.0F));
    const std::vector<StripVertex> vertices = Build(parameters, {Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)});
    // The translation moves the line to z = 5. The default width of 1 puts the pair half a unit to
    // each side, the upper vertex first.
    ExpectAt(vertices[0], 0.0F, 0.5F, 5.0F);
    ExpectAt(vertices[1], 0.0F, -0.5F, 5.0F);
    ExpectAt(vertices[2], 1.0F, 0.5F, 5.0F);
    ExpectAt(vertices[3], 1.0F, -0.5F, 5.0F);
    // The first coordinate runs along the line from 0 to 1; the second is 1 on the first vertex of
    // a pair and 0 on the other.
    const float expectedUV[4][2] = {{0.0F, 1.0F}, {0.0F, 0.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vertices[i].uv.x, expectedUV[i][0]) << i;
        EXPECT_EQ(vertices[i].uv.y, expectedUV[i][1]) << i;
    }
}

TEST(StripVertices, DegenerateDirectionsCollapseOnlyTheirOwnPair)
{
    // A segment straight along the view ray: both pairs sit on their points.
    const std::vector<StripVertex> atEye = Build({}, {Vector3f(0.0F, 0.0F, 5.0F), Vector3f(0.0F, 0.0F, 10.0F)});
    ExpectAt(atEye[0], 0.0F, 0.0F, 5.0F);
    ExpectAt(atEye[1], 0.0F, 0.0F, 5.0F);
    ExpectAt(atEye[2], 0.0F, 0.0F, 10.0F);
    ExpectAt(atEye[3], 0.0F, 0.0F, 10.0F);

    // A repeated point: its own pair collapses, the next ones keep the line's width.
    const std::vector<StripVertex> repeated =
        Build({}, {Vector3f(0.0F, 0.0F, 5.0F), Vector3f(0.0F, 0.0F, 5.0F), Vector3f(1.0F, 0.0F, 5.0F)});
    // Point 0 touches only the zero-length segment, which has no direction. Point 1 also borders
    // the segment to (1, 0, 5), so it keeps its width.
    EXPECT_EQ(HalfWidthOfPair(repeated, 0), 0.0F);
    EXPECT_FLOAT_EQ(HalfWidthOfPair(repeated, 1), 0.5F);
    EXPECT_FLOAT_EQ(HalfWidthOfPair(repeated, 2), 0.5F);
}

TEST(StripVertices, TheWidthRunsFromStartToEndByPointIndex)
{
    LineParameters parameters;
    parameters.startWidth = 2.0F;
    parameters.endWidth = 0.0F;
    const std::vector<StripVertex> vertices =
        Build(parameters, {Vector3f(0.0F, 0.0F, 5.0F), Vector3f(1.0F, 0.0F, 5.0F), Vector3f(10.0F, 0.0F, 5.0F)});
    EXPECT_FLOAT_EQ(HalfWidthOfPair(vertices, 0), 1.0F);
    // The middle point is halfway by index, so its width is 1 and its half-width 0.5. By distance
    // it lies only a tenth of the way along, which would give 0.9.
    EXPECT_FLOAT_EQ(HalfWidthOfPair(vertices, 1), 0.5F);
    EXPECT_FLOAT_EQ(HalfWidthOfPair(vertices, 2), 0.0F);
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 0.5F);
}

TEST(StripVertices, ColoursBlendTheEndsOrStepThroughTheTable)
{
    const std::vector<Vector3f> points = {Vector3f(0.0F, 0.0F, 5.0F), Vector3f(1.0F, 0.0F, 5.0F), Vector3f(2.0F, 0.0F, 5.0F)};
    LineParameters ends;
    ends.m_StartColor = ColorRGBA32(255, 0, 0, 255);
    ends.m_EndColor = ColorRGBA32(0, 0, 255, 255);
    const std::vector<StripVertex> blended = Build(ends, points);
    EXPECT_EQ(blended[0].color, ColorRGBA32(255, 0, 0, 255));
    // Halfway between 0 and 255 is 127.5, which is rounded up to 128 on the rising and the falling
    // channel alike.
    EXPECT_EQ(blended[2].color, ColorRGBA32(128, 0, 128, 255));
    EXPECT_EQ(blended[3].color, ColorRGBA32(128, 0, 128, 255));
    EXPECT_EQ(blended[5].color, ColorRGBA32(0, 0, 255, 255));

    // The last point stops 255/256 of the way into the table's last step, rounding down on a
    // falling channel too.
    const ColorRGBA32 table[5] = {ColorRGBA32(10, 0, 0, 0), ColorRGBA32(20, 0, 0, 0), ColorRGBA32(30, 0, 0, 0),
                                  ColorRGBA32(0, 255, 0, 255), ColorRGBA32(255, 0, 0, 0)};
    LineParameters stepped;
    // Only a pointer is passed, with no length. The last point reads up to entry 4, so the table
    // needs all five entries.
    stepped.colorTable = table;
    const std::vector<StripVertex> fromTable = Build(stepped, points);
    EXPECT_EQ(fromTable[0].color, table[0]);
    // Red rises to 255 * 255 / 256 = 254.004, cut to 254. Green and alpha fall to 255 - 254.004 =
    // 0.996, cut to 0.
    EXPECT_EQ(fromTable[4].color, ColorRGBA32(254, 0, 0, 0));
    EXPECT_EQ(fromTable[5].color, ColorRGBA32(254, 0, 0, 0));
    // Halfway: k = 131071, entry 1 with 255/256 of the way to entry 2.
    EXPECT_EQ(fromTable[2].color, ColorRGBA32(29, 0, 0, 0));
}

TEST(StripVertices, TheBoundsGrowByTheWorldPointsOnly)
{
    MinMaxAABB bounds(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F));
    LineParameters parameters;
    parameters.outBounds = &bounds;
    // A width of 8 would push the box out by 4 units and the camera's translation by 100; neither
    // may show in the result.
    parameters.startWidth = 8.0F;
    parameters.endWidth = 8.0F;
    parameters.worldToCamera.SetTranslate(Vector3f(100.0F, 100.0F, 100.0F));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The middle point is NaN on x and z. Those axes are skipped, but its y still counts and
    // raises the maximum to 3.
    Build(parameters, {Vector3f(1.0F, -2.0F, 0.5F), Vector3f(nan, 3.0F, nan), Vector3f(-1.0F, 0.0F, 0.0F)});
    EXPECT_EQ(bounds.m_Min, Vector3f(-1.0F, -2.0F, 0.0F));
    EXPECT_EQ(bounds.m_Max, Vector3f(1.0F, 3.0F, 0.5F));
}
