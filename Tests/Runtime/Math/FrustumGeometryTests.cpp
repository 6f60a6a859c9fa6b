/*
 * Tests the geometry built on a frustum given as eight corners: finding and slicing them, clipping
 * polygons, projecting their bounds, gathering shadow focus points and fitting spheres. Corners 0
 * to 3 go around the near face and 4 to 7 around the far one in the same order, so i and i + 4 are
 * the two ends of one edge. The inputs are chosen so that the expected figures follow by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Support/VectorAssertions.h"

namespace
{
const Vector3f kCube[8] = {Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
                           Vector3f(-1, -1, 1),  Vector3f(1, -1, 1),  Vector3f(1, 1, 1),  Vector3f(-1, 1, 1)};
}

TEST(FrustumCorners, IdentityGivesTheDeviceCube)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8];
    CalculateFrustumCorners(identity, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], kCube[i]) << i;

    // Every corner would get w = 0 from this matrix; the result has to be the origin and not a
    // division by zero.
    Matrix4x4f flat = identity;
    flat.Get(3, 3) = 0.0f; // an all-zero bottom row
    CalculateFrustumCorners(flat, corners);
    EXPECT_EQ(corners[0], Vector3f(0, 0, 0));

    Matrix4x4f projection, inverse;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(projection, inverse));
    // The inverse projection carries the device cube back to the view frustum. At 90 degrees the
    // half-width equals the depth: 1 at the near plane and 10 at the far one, with z negative.
    CalculateFrustumCorners(inverse, corners);
    ExpectNear(corners[0], Vector3f(-1, -1, -1), 1e-4f);
    ExpectNear(corners[6], Vector3f(10, 10, -10), 1e-3f);
}

TEST(FrustumCorners, SlicesInterpolateNearToFar)
{
    Vector3f slice[8];
    // The fractions run along the edges from near to far: on z from -1 to 1, 0.25 gives -0.5 and
    // 0.5 gives 0.
    GetFrustumSliceCorners(kCube, 0.25f, 0.5f, slice);
    for (int i = 0; i < 4; ++i)
    {
        ExpectNear(slice[i], Vector3f(kCube[i].x, kCube[i].y, -0.5f));
        ExpectNear(slice[i + 4], Vector3f(kCube[i].x, kCube[i].y, 0.0f));
    }
}

TEST(PolygonClipping, SutherlandHodgman)
{
    const Vector3f square[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
    Vector3f out[8], caps[8];
    int count = 0, capCount = 0;

    // The side x >= 0 is kept. Two corners survive and two new ones arise on the plane; the new
    // ones appear in both the polygon and the caps.
    ASSERT_TRUE(ClipPolygonByPlane(4, square, Plane(Vector3f(1, 0, 0), 0.0f), count, out, capCount, caps));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(capCount, 2);
    for (int i = 0; i < count; ++i)
        EXPECT_GE(out[i].x, 0.0f);
    for (int i = 0; i < capCount; ++i)
        EXPECT_EQ(caps[i].x, 0.0f);

    capCount = 0;
    EXPECT_FALSE(ClipPolygonByPlane(4, square, Plane(Vector3f(1, 0, 0), -5.0f), count, out, capCount, caps));
    EXPECT_EQ(count, 0);

    ASSERT_TRUE(ClipPolygonByPlane(4, square, Plane(Vector3f(1, 0, 0), 5.0f), count, out, capCount, caps));
    ASSERT_EQ(count, 4);
    // Even an uncut polygon comes out rotated by one, starting at its second vertex, so callers
    // must not rely on matching indices.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], square[(i + 1) % 4]);
    EXPECT_EQ(capCount, 0);

    // Two vertices are no polygon: the call fails with a count of 0 although the plane would keep
    // both.
    EXPECT_FALSE(ClipPolygonByPlane(2, square, Plane(Vector3f(1, 0, 0), 5.0f), count, out, capCount, caps));
    EXPECT_EQ(count, 0);
}

TEST(PolygonClipping, ProjectedBoundsStayOnScreen)
{
    const Vector3f quads[8] = {Vector3f(-5, -5, -2), Vector3f(5, -5, -2), Vector3f(5, 5, -2), Vector3f(-5, 5, -2),
                               Vector3f(0.2f, 0.1f, -2), Vector3f(0.5f, 0.1f, -2), Vector3f(0.5f, 0.4f, -2), Vector3f(0.2f, 0.4f, -2)};
    const uint8_t counts[2] = {4, 4};
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);

    MinMaxAABB big;
    // The plane keeps what lies at z <= -1, in front of the near plane. The quad reaches 5 to each
    // side at depth 2, which projects to 2.5 and has to be cut to the screen edge at 1.
    CalculateProjectedPolygonBounds(quads, counts, 1, Plane(Vector3f(0, 0, -1), -1.0f), projection, big);
    EXPECT_EQ(big.m_Min.x, -1.0f);
    EXPECT_EQ(big.m_Min.y, -1.0f);
    EXPECT_EQ(big.m_Max.x, 1.0f);
    EXPECT_EQ(big.m_Max.y, 1.0f);

    MinMaxAABB small;
    // Dividing by the depth of 2 takes 0.2 to 0.1 and 0.4 to 0.2.
    CalculateProjectedPolygonBounds(quads + 4, counts + 1, 1, Plane(Vector3f(0, 0, -1), -1.0f), projection, small);
    EXPECT_NEAR(small.m_Min.x, 0.1f, 1e-6f);
    EXPECT_NEAR(small.m_Max.y, 0.2f, 1e-6f);

    // The second polygon follows the first in the vertex array.
    MinMaxAABB both;
    CalculateProjectedPolygonBounds(quads, counts, 2, Plane(Vector3f(0, 0, -1), -1.0f), projection, both);
    EXPECT_EQ(both.m_Max.x, 1.0f);
}

TEST(ShadowFocus, PointsInsideTheBoxWithTheirExits)
{
    dynamic_array<Vector3f> points(kMemTempAlloc);
    // This scene box does not meet the frustum, so there is nothing to focus on.
    CalculateShadowFocusPoints(kCube, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(10, 10, 10), Vector3f(12, 12, 12)), points);
    EXPECT_TRUE(points.empty());

    // The scene box covers the upper half of the frustum; the light shines down (-y).
    const MinMaxAABB scene(Vector3f(-5, 0, -5), Vector3f(5, 3, 5));
    // Points range from the box's floor at 0 to its top at 3, above the frustum's own top at 1,
    // because casters between the light and the frustum matter too.
    CalculateShadowFocusPoints(kCube, Vector3f(0, -1, 0), scene, points);
    ASSERT_FALSE(points.empty());
    bool reachedTop = false;
    for (const Vector3f& p : points)
    {
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 3.0f + 1e-5f);
        reachedTop |= std::fabs(p.y - 3.0f) < 1e-5f && std::fabs(p.x) <= 1.0f;
    }
    EXPECT_TRUE(reachedTop); // rays towards the light leave through the top of the box
}

TEST(BoundingSpheres, FrustumAndCircumsphere)
{
    Vector3f center;
    float radius;
    CalculateFrustumBoundingSphere(kCube, center, radius);
    ExpectNear(center, Vector3f(0, 0, 0));
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-6f);

    // A long thin frustum: the far diameter sphere holds the near corners.
    Vector3f slender[8];
    // The near square is 0.02 wide and the far one 20, with just 0.5 between them.
    for (int i = 0; i < 4; ++i)
    {
        slender[i] = Vector3f(kCube[i].x * 0.01f, kCube[i].y * 0.01f, 0);
        slender[i + 4] = Vector3f(kCube[i].x * 10, kCube[i].y * 10, 0.5f);
    }
    CalculateFrustumBoundingSphere(slender, center, radius);
    // Corners 5 and 7 are opposite on the far face, so the centre is the middle of that face.
    ExpectNear(center, (slender[5] + slender[7]) * 0.5f);

    // All four points lie at distance 1 from (2, 2, 1).
    const Vector3f tetrahedron[4] = {Vector3f(3, 2, 1), Vector3f(1, 2, 1), Vector3f(2, 3, 1), Vector3f(2, 2, 2)};
    CalculateCircumsphere(tetrahedron, center, radius);
    ExpectNear(center, Vector3f(2, 2, 1));
    EXPECT_NEAR(radius, 1.0f, 1e-6f);
}

TEST(SpotLight, ApexAndFarSquare)
{
    Matrix4x4f light;
    light.SetTranslate(Vector3f(1, 2, 3));
    Vector3f corners[5];
    // A range of 10 with the factor 2 gives a far square of half-width 5. The light looks along +z
    // from (1, 2, 3), so the square is centred on (1, 2, 13); the apex comes first.
    CalculateSpotLightCorners(10.0f, 2.0f, light, corners);
    EXPECT_EQ(corners[0], Vector3f(1, 2, 3));
    EXPECT_EQ(corners[1], Vector3f(-4, -3, 13));
    EXPECT_EQ(corners[2], Vector3f(6, -3, 13));
    EXPECT_EQ(corners[3], Vector3f(6, 7, 13));
    EXPECT_EQ(corners[4], Vector3f(-4, 7, 13));
}
