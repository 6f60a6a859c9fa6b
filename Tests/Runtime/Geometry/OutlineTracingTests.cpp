/*
 * Draws small images as text, runs them through OutlineGenerator and checks the contours that come
 * back. TraceAll does the common work: it builds the grids, calls TraceNextContour until it
 * returns false and copies out each result. Points are pixel corners, not pixel centres, so a
 * block two pixels wide spans x 0 to 2. The reported area is twice the enclosed one, and y grows
 * downwards. The last tests call TraceStep and ClearContour directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OutlineTestImages.h"
#include "Runtime/Geometry/OutlineGenerator.h"

namespace
{
typedef std::vector<std::pair<int, int>> PixelPoints;

struct TracedContour
{
    PixelPoints points;
    char sign;
    float area;
};

std::vector<TracedContour> TraceAll(const OutlineTestImage& image, int extrude = 0)
{
    OutlineGenerator generator;
    generator.BuildGrids(image.pixels.data(), image.width, image.height, 0, extrude);
    std::vector<TracedContour> contours;
    OutlineVertices vertices(kMemTempAlloc);
    TracedContour contour;
    // The vertices, sign and area are output parameters reused by each call, so every contour has
    // to be copied before the next one is traced.
    while (generator.TraceNextContour(vertices, contour.sign, contour.area))
    {
        contour.points.clear();
        for (const OutlineVertex& v : vertices)
            contour.points.emplace_back(int(v.x), int(v.y));
        contours.push_back(contour);
    }
    int x, y;
    // Tracing has to use up the pending grid: a point still set here would mean that the loop
    // ended with work left.
    EXPECT_FALSE(generator.GetPendingGrid().FindFirstSet(x, y));
    return contours;
}

// Twice the signed area. With y pointing down, a positive sum means clockwise on screen: the six
// points of the "##" block give 0 + 0 + 2 + 1 + 1 + 0 = 4.
double ShoelaceSum(const PixelPoints& points)
{
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        sum += double(a.first) * b.second - double(a.second) * b.first;
    }
    return sum;
}
}

TEST(OutlineTracing, BlockTracesItsCornersClockwiseOnScreen)
{
    const std::vector<TracedContour> contours = TraceAll(OutlineTestImage({"##"}));
    ASSERT_EQ(1u, contours.size());
    EXPECT_EQ('+', contours[0].sign);
    EXPECT_EQ(4.0f, contours[0].area);
    // Points along a straight edge are kept, so (1, 0) and (1, 1) appear between the corners.
    EXPECT_EQ((PixelPoints{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}), contours[0].points);
}

TEST(OutlineTracing, ContoursOfDoubledAreaBelowFourAreDropped)
{
    // One pixel encloses area 1, doubled 2, which is below the limit of 4.
    EXPECT_TRUE(TraceAll(OutlineTestImage({"#"})).empty());
    EXPECT_TRUE(TraceAll(OutlineTestImage({"...", ".#.", "..."})).empty());
    // Corner-touching pixels form one region, its contour cutting across the shared corner.
    const std::vector<TracedContour> diagonal = TraceAll(OutlineTestImage({"#.", ".#"}));
    ASSERT_EQ(1u, diagonal.size());
    // The 2 x 2 square loses two corner triangles of area 0.5 each: 2 * (4 - 1) = 6.
    EXPECT_EQ(6.0f, diagonal[0].area);
}

TEST(OutlineTracing, HolesFollowTheirOutlineWithTheOtherSign)
{
    const std::vector<TracedContour> contours = TraceAll(OutlineTestImage({
        "######",
        "#....#",
        "#....#",
        "#....#",
        "#....#",
        "######",
    }));
    ASSERT_EQ(2u, contours.size());
    EXPECT_EQ('+', contours[0].sign);
    EXPECT_EQ(72.0f, contours[0].area);
    EXPECT_GT(ShoelaceSum(contours[0].points), 0.0);
    // The corners of the hole's pixels only: a 3 x 3 block of cells.
    EXPECT_EQ('-', contours[1].sign);
    // The clear pixels span 1 to 4, but their corners on the border belong to the outline. Corners
    // 2 to 4 remain, a 2 x 2 square: doubled 8.
    EXPECT_EQ(8.0f, contours[1].area);
    EXPECT_LT(ShoelaceSum(contours[1].points), 0.0);
    for (const auto& point : contours[1].points)
    {
        EXPECT_GE(point.first, 2);
        EXPECT_LE(point.first, 4);
    }

    // A 3 x 3 hole leaves 2 x 2 cells: too small.
    EXPECT_EQ(1u, TraceAll(OutlineTestImage({"#####", "#...#", "#...#", "#...#", "#####"})).size());
}

TEST(OutlineTracing, IslandInAHoleComesAfterTheHole)
{
    const std::vector<TracedContour> contours = TraceAll(OutlineTestImage({
        "##########",
        "#........#",
        "#........#",
        "#...##...#",
        "#...##...#",
        "#........#",
        "#........#",
        "##########",
    }));
    ASSERT_EQ(3u, contours.size());
    EXPECT_EQ('+', contours[0].sign);
    EXPECT_EQ('-', contours[1].sign);
    EXPECT_EQ('+', contours[2].sign);
    EXPECT_EQ(8.0f, contours[2].area);
    EXPECT_EQ((std::pair<int, int>(4, 3)), contours[2].points[0]);
}

TEST(OutlineTracing, SeparateShapesAreTracedInRowOrder)
{
    const std::vector<TracedContour> contours = TraceAll(OutlineTestImage({
        "...##",
        "...##",
        ".....",
        ".....",
        "###..",
        "#.#..",
        "###..",
    }));
    // The one-pixel hole in the lower shape adds no contour, since all four of its corners belong
    // to opaque pixels.
    ASSERT_EQ(2u, contours.size());
    EXPECT_EQ((std::pair<int, int>(3, 0)), contours[0].points[0]);
    EXPECT_EQ(8.0f, contours[0].area);
    EXPECT_EQ((std::pair<int, int>(0, 4)), contours[1].points[0]);
    EXPECT_EQ(18.0f, contours[1].area);

    // Corners of pixels one clear row apart touch: the shapes are one region.
    EXPECT_EQ(1u, TraceAll(OutlineTestImage({"...##", ".....", "###.."})).size());
}

TEST(OutlineTracing, TraceStepTurnsFromThePreviousPoint)
{
    OutlineGenerator generator;
    const OutlineTestImage image({"##", "##"});
    generator.BuildGrids(image.pixels.data(), 2, 2, 0, 0);
    Vector2f next;
    // The arguments are the previous point, the current point and the result. The search goes
    // clockwise on screen around the current point, starting just after the previous one, and
    // takes the first set neighbour. From (-1, 0) it passes three unset points above (0, 0) before
    // reaching (1, 0).
    ASSERT_TRUE(generator.TraceStep(Vector2f(-1, 0), Vector2f(0, 0), next));
    EXPECT_EQ(Vector2f(1, 0), next);
    ASSERT_TRUE(generator.TraceStep(Vector2f(2, 0), Vector2f(2, 1), next));
    EXPECT_EQ(Vector2f(2, 2), next);
    ASSERT_TRUE(generator.TraceStep(Vector2f(1, 1), Vector2f(2, 2), next));
    EXPECT_EQ(Vector2f(2, 1), next);
    ASSERT_TRUE(generator.TraceStep(Vector2f(2, 1), Vector2f(2, 2), next));
    EXPECT_EQ(Vector2f(1, 2), next);

    // A step fails when the previous point is not a neighbour of the current one, when both are
    // equal, or when no neighbour is set.
    EXPECT_FALSE(generator.TraceStep(Vector2f(3, 0), Vector2f(1, 0), next));
    EXPECT_EQ(Vector2f(-1, -1), next);
    EXPECT_FALSE(generator.TraceStep(Vector2f(1, 1), Vector2f(1, 1), next));
    EXPECT_FALSE(generator.TraceStep(Vector2f(5, 6), Vector2f(6, 6), next));
    EXPECT_EQ(Vector2f(-1, -1), next);
}

TEST(OutlineTracing, ClearContourRefusesAnEmptyContour)
{
    OutlineGenerator generator;
    EXPECT_FALSE(generator.ClearContour(OutlineVertices(kMemTempAlloc)));
}

TEST(OutlineTracing, ExtrudedPixelIsTracedAsItsDiamond)
{
    const std::vector<TracedContour> contours = TraceAll(OutlineTestImage({".....", ".....", "..#..", ".....", "....."}), 2);
    ASSERT_EQ(1u, contours.size());
    // The 13 pixels of the diamond: a 5 x 5 square with corner triangles of area 2 cut off.
    EXPECT_EQ('+', contours[0].sign);
    EXPECT_EQ(2.0f * (25.0f - 8.0f), contours[0].area);
}
