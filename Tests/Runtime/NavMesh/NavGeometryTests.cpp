/*
 * Checks the geometry helpers of the navigation mesh against answers worked out by hand, mostly
 * through tables of inputs and results that a loop walks. Points are x, y, z triples, and the
 * planar helpers are given odd heights to prove that y plays no part in them. The polygon tests
 * share one unit square whose edge j starts at vertex j, so expected edge numbers and parameters
 * depend on its winding. Output variables are preset to impossible values in places, so that a
 * helper which leaves them unwritten is noticed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/NavMesh/Core/NavGeometry.h"

namespace
{
// Unit square in the inside winding: (0,0), (0,1), (1,1), (1,0) in x, z.
const float kSquare[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

struct ClosestCase
{
    float p[3];
    float expected[3];
};

TEST(NavGeometry, ClosestPtPointTriangleTakesTheNearestRegion)
{
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 0, 2};
    // One row for each region around the triangle. Past the slanted edge, (2, 0, 2) projects onto
    // the middle of bc, (1, 0, 1); the face row drops its height of 3 to the plane.
    const ClosestCase cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},  // vertex a
        {{3, 0, -1}, {2, 0, 0}},   // vertex b
        {{-1, 0, 3}, {0, 0, 2}},   // vertex c
        {{1, 0, -1}, {1, 0, 0}},   // edge ab
        {{-1, 0, 1}, {0, 0, 1}},   // edge ac
        {{2, 0, 2}, {1, 0, 1}},    // edge bc
        {{0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}}, // face
    };
    for (const ClosestCase& test : cases)
    {
        float closest[3];
        ClosestPtPointTriangle(closest, test.p, a, b, c);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(closest[k], test.expected[k]) << test.p[0] << "," << test.p[2];
    }
}

TEST(NavGeometry, ClosestHeightPointTriangleAcceptsABarycentricSlack)
{
    // The corner heights give the plane h = 1 + x + 2z, so (0.25, 0.25) is at 1.75. The last row
    // fails because x + z is 1.2, beyond edge b-c.
    const float a[3] = {0, 1, 0}, b[3] = {1, 2, 0}, c[3] = {0, 3, 1};
    struct
    {
        float p[3];
        bool over;
        float h;
    } cases[] = {
        {{0.25f, 0, 0.25f}, true, 1.0f + 0.25f * 2 + 0.25f * 1},
        {{-0.00005f, 0, 0.5f}, true, 2.0f},  // just outside edge a-c, within 0.0001
        {{-0.001f, 0, 0.5f}, false, 0.0f},
        {{0.6f, 0, 0.6f}, false, 0.0f},
    };
    for (const auto& test : cases)
    {
        float h = -99.0f;
        EXPECT_EQ(ClosestHeightPointTriangle(test.p, a, b, c, h), test.over) << test.p[0] << "," << test.p[2];
        if (test.over)
        {
            // The tolerance is wide because the point in the slack is really at 1.99995, not 2.
            EXPECT_NEAR(h, test.h, 1e-3f);
        }
    }
}

TEST(NavGeometry, DistancePtSegSqr2DClampsAndHandlesZeroLength)
{
    // The end q is raised to 9 so that a distance taken in three dimensions would fail. For x = 6
    // the raw parameter is 1.5, clamped to 1, which leaves 2 * 2 + 1 * 1 = 5 as the squared
    // distance.
    const float p[3] = {0, 0, 0}, q[3] = {4, 9, 0};
    struct
    {
        float pt[3];
        float distance;
        float t;
    } cases[] = {{{2, 5, 1}, 1, 0.5f}, {{-2, 0, 0}, 4, 0}, {{6, 0, 1}, 5, 1}};
    for (const auto& test : cases)
    {
        float t = -1.0f;
        EXPECT_FLOAT_EQ(DistancePtSegSqr2D(test.pt, p, q, t), test.distance);
        EXPECT_FLOAT_EQ(t, test.t);
    }
    float t = -1.0f;
    const float pt[3] = {3, 0, 4};
    // With both ends equal there is no direction to divide by: t becomes 0 and the distance is to
    // the point itself, 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(DistancePtSegSqr2D(pt, p, p, t), 25.0f);
    EXPECT_EQ(t, 0.0f);
}

TEST(NavGeometry, DistancePtPolyEdgesSqrGivesInsideAndPerEdgeDistances)
{
    float distances[4], params[4];
    const float inside[3] = {0.25f, 0, 0.5f};
    EXPECT_TRUE(DistancePtPolyEdgesSqr(inside, kSquare, 4, distances, params));
    // Edge j runs from vertex j to j + 1: edge 0 is x = 0, edge 1 z = 1, edge 2 x = 1, edge 3 z = 0.
    EXPECT_FLOAT_EQ(distances[0], 0.0625f);
    EXPECT_FLOAT_EQ(params[0], 0.5f);
    EXPECT_FLOAT_EQ(distances[1], 0.25f);
    EXPECT_FLOAT_EQ(distances[2], 0.5625f);
    EXPECT_FLOAT_EQ(distances[3], 0.25f);
    // Edge 3 runs from (1, 0) back to (0, 0), so x = 0.25 is three quarters of the way along it.
    EXPECT_FLOAT_EQ(params[3], 0.75f);
    const float outside[3] = {2, 0, 0.5f};
    EXPECT_FALSE(DistancePtPolyEdgesSqr(outside, kSquare, 4, distances, params));
    // Distances are filled in for an outside point too: x = 2 is 1 away from edge 2.
    EXPECT_FLOAT_EQ(distances[2], 1.0f);
}

TEST(NavGeometry, PointInConvexPoly2DCountsEdgesAndVerticesAsInside)
{
    struct
    {
        float pt[3];
        bool inside;
    } cases[] = {
        {{0.5f, 7, 0.5f}, true}, {{0, 0, 0}, true}, {{1, 0, 1}, true}, {{0.5f, 0, 1}, true},
        {{1.001f, 0, 0.5f}, false}, {{0.5f, 0, -0.001f}, false}, {{-1, 0, -1}, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PointInConvexPoly2D(test.pt, kSquare, 4), test.inside) << test.pt[0] << "," << test.pt[2];
}

TEST(NavGeometry, IntersectSegmentPoly2DReportsEntryAndExit)
{
    // Parameters are fractions of the segment. From z = 0.5 to 3 the length is 2.5, and z = 1 is
    // reached after 0.5, giving 0.2. An edge of -1 means that the segment starts or ends inside.
    struct
    {
        float p0[3], p1[3];
        bool hit;
        float tmin, tmax;
        int entry, exit;
    } cases[] = {
        {{-1, 0, 0.5f}, {2, 0, 0.5f}, true, 1.0f / 3, 2.0f / 3, 0, 2},     // crosses x = 0 then x = 1
        {{0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, true, 0, 1, -1, -1},            // a point inside
        {{0.5f, 0, 0.5f}, {0.5f, 0, 3}, true, 0, 0.2f, -1, 1},             // leaves through z = 1
        {{-1, 0, 2}, {2, 0, 2}, false, 0, 1, -1, -1},                      // parallel outside
    };
    for (const auto& test : cases)
    {
        SegmentPolyHit hit;
        EXPECT_EQ(IntersectSegmentPoly2D(test.p0, test.p1, kSquare, 4, hit), test.hit);
        // After a miss the remaining columns of the row are placeholders and are not compared.
        if (!test.hit)
            continue;
        EXPECT_NEAR(hit.tmin, test.tmin, 1e-6f);
        EXPECT_NEAR(hit.tmax, test.tmax, 1e-6f);
        EXPECT_EQ(hit.entryEdge, test.entry);
        EXPECT_EQ(hit.exitEdge, test.exit);
    }
}

TEST(NavGeometry, OverlapPolyPoly2DTreatsTouchingAsApart)
{
    const float sharesEdge[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float overlapping[] = {0.5f, 0, 0.5f, 0.5f, 0, 1.5f, 1.5f, 0, 1.5f, 1.5f, 0, 0.5f};
    const float far[] = {3, 0, 3, 3, 0, 4, 4, 0, 4, 4, 0, 3};
    EXPECT_FALSE(OverlapPolyPoly2D(kSquare, 4, sharesEdge, 4));
    EXPECT_TRUE(OverlapPolyPoly2D(kSquare, 4, overlapping, 4));
    // Swapping the arguments must not change the answer.
    EXPECT_TRUE(OverlapPolyPoly2D(overlapping, 4, kSquare, 4));
    EXPECT_FALSE(OverlapPolyPoly2D(kSquare, 4, far, 4));
    EXPECT_TRUE(OverlapPolyPoly2D(kSquare, 4, kSquare, 4));
}

TEST(NavGeometry, ClassifyOffMeshPointMapsOutcodesToDirections)
{
    // Sides count in eighths of a turn from +x towards +z, and 0xff means inside. The height of 99
    // is above bmax.y and still counts as inside, because y is ignored.
    const float bmin[3] = {0, 0, 0}, bmax[3] = {10, 5, 10};
    struct
    {
        float pt[3];
        uint8_t side;
    } cases[] = {
        {{11, 0, 5}, 0},   {{11, 0, 11}, 1}, {{5, 0, 11}, 2}, {{-1, 0, 11}, 3}, {{-1, 0, 5}, 4},
        {{-1, 0, -1}, 5},  {{5, 0, -1}, 6},  {{11, 0, -1}, 7}, {{5, 99, 5}, 0xff},
        {{10, 0, 5}, 0},   // exactly on bmax.x
        {{0, 0, 0}, 0xff}, // exactly on bmin is inside
    };
    for (const auto& test : cases)
        EXPECT_EQ(ClassifyOffMeshPoint(test.pt, bmin, bmax), test.side) << test.pt[0] << "," << test.pt[2];
}
}
