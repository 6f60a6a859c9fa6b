/*
 * Checks how Polygon2D keeps its list of paths as paths are set, added and removed. A new polygon
 * already holds one four-point path, so tests that need a path created from nothing first call
 * SetPathCount(0). The cases also pin down storage reuse, the memory label each way of creating a
 * path gives, and how a path's capacity grows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Geometry/Polygon2D.h"
#include "Tests/LogCapture.h"

namespace
{
std::vector<Vector2f> PointsOf(const Polygon2D::Path& path)
{
    return std::vector<Vector2f>(path.begin(), path.end());
}

const std::vector<Vector2f> kTriangle = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f)};
const std::vector<Vector2f> kPair = {Vector2f(5.0f, 5.0f), Vector2f(6.0f, 6.0f)};
}

TEST(Polygon2D, ANewPolygonIsTheSquareAroundTheOrigin)
{
    const Polygon2D polygon;
    ASSERT_EQ(1, polygon.GetPathCount());
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)}),
              PointsOf(polygon.GetPath(0)));
}

TEST(Polygon2D, SetPointsLeavesOnePathAndReusesTheFirstPathsStorage)
{
    Polygon2D polygon;
    polygon.SetPathCount(3);
    polygon.SetPath(2, kPair.data(), 2);
    // The first path still holds the default square here. Its room for four points is enough for
    // the triangle's three, so the same address is expected afterwards.
    const Vector2f* const storage = polygon.GetPath(0).data();
    polygon.SetPoints(kTriangle.data(), 3);
    ASSERT_EQ(1, polygon.GetPathCount());
    EXPECT_EQ(kTriangle, PointsOf(polygon.GetPath(0)));
    EXPECT_EQ(storage, polygon.GetPath(0).data());
    EXPECT_EQ(3, polygon.GetTotalPointCount());
}

TEST(Polygon2D, SetPathCountKeepsTheRemainingPaths)
{
    Polygon2D polygon;
    polygon.SetPoints(kTriangle.data(), 3);
    polygon.SetPathCount(3);
    ASSERT_EQ(3, polygon.GetPathCount());
    EXPECT_EQ(kTriangle, PointsOf(polygon.GetPath(0)));
    // Paths added by raising the count start empty.
    EXPECT_TRUE(polygon.GetPath(2).empty());
    polygon.SetPath(1, kPair.data(), 2);
    polygon.SetPathCount(2);
    EXPECT_EQ(kTriangle, PointsOf(polygon.GetPath(0)));
    EXPECT_EQ(kPair, PointsOf(polygon.GetPath(1)));
    // A negative count acts as zero.
    polygon.SetPathCount(-4);
    EXPECT_EQ(0, polygon.GetPathCount());
}

TEST(Polygon2D, SetPathOutsideThePathsIsRefused)
{
    struct Case
    {
        int pathCount;
        int index;
        bool accepted;
        int pathCountAfter;
    };
    // An index has to be below the path count, with one exception: index 0 on a polygon without
    // paths creates the first path. Index 1 on an empty polygon is still refused.
    const Case cases[] = {
        {0, 0, true, 1}, {1, 0, true, 1}, {2, 1, true, 2}, {1, 1, false, 1}, {1, -1, false, 1}, {0, 1, false, 0},
        {0, -1, false, 0},
    };
    for (const Case& c : cases)
    {
        Polygon2D polygon;
        polygon.SetPathCount(c.pathCount);
        // Starts after SetPathCount, so that only messages from SetPath are counted.
        LogCapture capture;
        EXPECT_EQ(c.accepted, polygon.SetPath(c.index, kTriangle.data(), 3)) << c.pathCount << " " << c.index;
        ASSERT_EQ(c.pathCountAfter, polygon.GetPathCount());
        if (c.accepted)
        {
            EXPECT_EQ(kTriangle, PointsOf(polygon.GetPath(c.index)));
            EXPECT_TRUE(capture.Text().empty());
        }
        else
        {
            EXPECT_EQ(1, capture.Count("Failed setting path. Index is out of bounds."));
            EXPECT_EQ(std::vector<int>{kLogTypeError}, capture.Levels());
            if (c.pathCount == 1)
            {
                // A refused call leaves the old path as it was: still the square's four points.
                EXPECT_EQ(4u, polygon.GetPath(0).size());
            }
        }
    }
}

TEST(Polygon2D, NewPathsCarryTheirLabels)
{
    Polygon2D polygon;
    polygon.SetPathCount(0);
    polygon.SetPoints(kTriangle.data(), 3);
    // The label depends on which call creates the path: SetPoints on an empty polygon gives
    // kMemPhysics, while SetPathCount and SetPath give kMemDynamicArray.
    EXPECT_EQ(kMemPhysics, polygon.GetPath(0).get_label());
    polygon.SetPathCount(2);
    EXPECT_EQ(kMemDynamicArray, polygon.GetPath(1).get_label());

    Polygon2D created;
    created.SetPathCount(0);
    created.SetPath(0, kTriangle.data(), 3);
    EXPECT_EQ(kMemDynamicArray, created.GetPath(0).get_label());
}

TEST(Polygon2D, AppendingAPointDoublesThePathsCapacity)
{
    Polygon2D polygon;
    // Dropping to zero first discards the default square, whose storage for four points would hide
    // the early growth steps.
    polygon.SetPathCount(0);
    polygon.SetPathCount(1);
    Polygon2D::Path& path = polygon.GetPath(0);
    std::vector<size_t> capacities;
    for (int i = 0; i < 5; ++i)
    {
        path.push_back(Vector2f(float(i), 0.0f));
        capacities.push_back(path.capacity());
    }
    EXPECT_EQ((std::vector<size_t>{1, 2, 4, 4, 8}), capacities);
}
