/*
 * Fixes the results of the box, ray and plane routines with figures that can be worked out by
 * hand, many of them on the cube from -1 to 1. Boxes come in two forms, centre with extent and
 * minimum with maximum, and these order their corners differently. Whether mere contact counts as
 * a hit depends on the routine, so many cases sit exactly on a boundary or just past it. Planes
 * face inward: a positive distance means inside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Math/Quaternion.h"
#include "Support/VectorAssertions.h"

namespace
{
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

// The planes of the box from -1 to 1 facing inward, in frustum order.
void CubePlanes(Plane planes[6])
{
    // Under an identity projection the clip volume is the cube itself, so the extracted planes are
    // its faces.
    Matrix4x4f identity;
    identity.SetIdentity();
    ExtractProjectionPlanes(identity, planes);
}
}

TEST(BoxCorners, BothFormsOrderTheirCorners)
{
    // Centre and extent are equal, so the box runs from the origin to (2, 4, 6).
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
    Vector3f corners[8];
    box.GetCorners(corners);
    EXPECT_EQ(corners[0], Vector3f(0, 0, 0));
    EXPECT_EQ(corners[1], Vector3f(2, 0, 0));
    // Bit 0 of the index selects the x side: it is clear in 6, which takes the low x with the high
    // y and z.
    EXPECT_EQ(corners[6], Vector3f(0, 4, 6));
    EXPECT_EQ(corners[7], Vector3f(2, 4, 6));

    MinMaxAABB(box).GetCorners(corners);
    // The min-max form goes around the low z face first and then around the high one, so its index
    // cannot be read as bits.
    const Vector3f rings[8] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 4, 0), Vector3f(0, 4, 0),
                               Vector3f(0, 0, 6), Vector3f(2, 0, 6), Vector3f(2, 4, 6), Vector3f(0, 4, 6)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], rings[i]) << i;
}

TEST(BoxContainment, InclusiveFacesAndEncapsulation)
{
    EXPECT_TRUE(kUnitBox.Contains(Vector3f(1, 0, -1)));
    EXPECT_FALSE(kUnitBox.Contains(Vector3f(1.0001f, 0, 0)));

    AABB box = kUnitBox;
    // The x range grows from -1..1 to -1..3, which moves the centre to 1 and makes the extent 2.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_EQ(box, AABB(Vector3f(1, 0, 0), Vector3f(2, 1, 1)));
    EXPECT_EQ(AABB::zero, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}

TEST(BoxContainment, MinMaxUnionSkipsEmptyBoxes)
{
    // A default-constructed box is empty. It must add nothing to a union, and a union of two empty
    // boxes has to stay invalid.
    const MinMaxAABB empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(MinMaxAABB(empty, empty).IsValid());

    const MinMaxAABB valid(Vector3f(-1, 0, 2), Vector3f(1, 3, 4));
    const MinMaxAABB fromEmpty(empty, valid);
    EXPECT_EQ(fromEmpty.m_Min, valid.m_Min);
    EXPECT_EQ(fromEmpty.m_Max, valid.m_Max);
    const MinMaxAABB both(valid, MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)));
    EXPECT_EQ(both.m_Min, Vector3f(-1, 0, 2));
    EXPECT_EQ(both.m_Max, Vector3f(6, 6, 6));
}

TEST(BoxDistance, ClosestPointAndSquaredDistance)
{
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0.5f, -0.2f, 0.9f), kUnitBox), 0.0f);
    // Only x lies outside, by 3, so the squared distance is 9; y = 0.5 is within the box and adds
    // nothing.
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(4, 0.5f, 0), kUnitBox), 9.0f);

    Vector3f closest;
    float sqrDistance;
    // Clamping each axis on its own moves the point by 1 in x and 2 in y, hence 1 + 4 = 5.
    ClosestPointOnAABB(Vector3f(2, 3, 0), kUnitBox, closest, sqrDistance);
    EXPECT_EQ(closest, Vector3f(1, 1, 0));
    EXPECT_EQ(sqrDistance, 5.0f);
    ClosestPointOnAABB(Vector3f(0.25f, 0.5f, 0), kUnitBox, closest, sqrDistance);
    EXPECT_EQ(closest, Vector3f(0.25f, 0.5f, 0));
}

TEST(BoxIntersection, StrictAndInclusiveTests)
{
    // Shares the face x = 1 with the unit box and has no volume in common with it.
    const AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(kUnitBox, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(kUnitBox, touching));
    EXPECT_TRUE(IntersectAABBAABB(kUnitBox, AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1))));

    // The centre is 2 away from the face x = 1, so a radius of exactly 2 is mere contact and does
    // not count.
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Sphere(Vector3f(3, 0, 0), 2.0f)));
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Sphere(Vector3f(3, 0, 0), 2.001f)));
}

TEST(BoxIntersection, PlanesAndMasks)
{
    // Box lying on the positive side of z = 0 with one face on it.
    const Plane floor(Vector3f(0, 0, 1), 0.0f);
    const AABB onFloor(Vector3f(0, 0, 1), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBPlaneBounds(onFloor, &floor, 1));
    // The top of this box is at z = -0.01, wholly behind the plane.
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, -1.01f), Vector3f(1, 1, 1)), &floor, 1));

    Plane planes[6];
    CubePlanes(planes);
    const AABB right(Vector3f(5, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBFrustum(kUnitBox, planes));
    EXPECT_FALSE(IntersectAABBFrustum(right, planes));
    // Only the right plane (bit 1) rejects the box.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMask(right, planes, 0x3d));
    // 0x3d is 111101 in binary and leaves bit 1 out; 0x2 tests that plane alone.
    EXPECT_FALSE(IntersectAABBPlaneBoundsMask(right, planes, 0x2));
    EXPECT_FALSE(TestPlanesAABB(planes, 6, right));
    // The count takes planes from the front of the array: two still include the right plane, one
    // leaves just the left plane, which the box passes.
    EXPECT_FALSE(TestPlanesAABB(planes, 2, right));
    EXPECT_TRUE(TestPlanesAABB(planes, 1, right));
    const AABB above(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    EXPECT_TRUE(TestPlanesAABB(planes, 3, above)); // far plane (5) not tested
}

TEST(BoxIntersection, PointDistanceOutsidePlanes)
{
    Plane planes[6];
    CubePlanes(planes);
    EXPECT_EQ(PointDistanceOutsidePlanes(Vector3f(0, 0, 0), planes, 6), 0.0f);
    EXPECT_EQ(PointDistanceOutsidePlanes(Vector3f(3, 0, 0), planes, 0), 0.0f);
    // Behind the right plane by 2 and the top plane by 4: the nearest one counts.
    EXPECT_FLOAT_EQ(PointDistanceOutsidePlanes(Vector3f(3, 5, 0), planes, 6), 2.0f);
}

TEST(RayIntersection, SlabTest)
{
    float tEnter = 7.0f, tExit = 7.0f;
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), kUnitBox, tEnter, tExit));
    // The ray starts inside the box, so it enters behind its origin, at a negative distance.
    EXPECT_LT(tEnter, 0.0f);
    EXPECT_GT(tExit, 0.0f);

    // Distances are measured in multiples of the direction, which is not normalized: x goes from
    // -5 by 2 per unit and reaches -1 at 2 and 1 at 3.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 0.5f, 0.5f), Vector3f(2, 0.1f, 0)), kUnitBox, tEnter, tExit));
    EXPECT_FLOAT_EQ(tEnter, 2.0f);
    EXPECT_FLOAT_EQ(tExit, 3.0f);

    tEnter = tExit = 7.0f;
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), kUnitBox, tEnter, tExit));
    // A miss leaves both outputs untouched.
    EXPECT_EQ(tEnter, 7.0f);
    EXPECT_EQ(tExit, 7.0f);
}

TEST(RayIntersection, ZeroDirectionComponentsGiveNoNaN)
{
    struct Case
    {
        Ray ray;
        bool hits;
        float tEnter, tExit;
    };
    // A ray parallel to a slab with its origin on the face invites 0 times infinity, which is NaN;
    // such an axis must neither reject the ray nor narrow the interval. -0.0f covers the other
    // sign of infinity. An origin at 1.5 is outside the slab and misses, and a zero direction from
    // inside the box never leaves it.
    const Case cases[] = {
        // The origin lies exactly on the faces of the slabs the ray runs parallel to.
        {Ray(Vector3f(-3, 1, -1), Vector3f(1, 0, 0)), true, 2.0f, 4.0f},
        {Ray(Vector3f(1, -3, 1), Vector3f(0, 2, -0.0f)), true, 1.0f, 2.0f},
        {Ray(Vector3f(-3, 1.5f, 0), Vector3f(1, 0, 0)), false, 0, 0},
        {Ray(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0, 0)), true, -std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::infinity()},
    };
    for (const Case& test : cases)
    {
        float tEnter = 0, tExit = 0;
        EXPECT_EQ(IntersectRayAABB(test.ray, kUnitBox, tEnter, tExit), test.hits);
        EXPECT_FALSE(std::isnan(tEnter) || std::isnan(tExit));
        if (test.hits)
        {
            EXPECT_EQ(tEnter, test.tEnter);
            EXPECT_EQ(tExit, test.tExit);
        }
    }
    float tEnter = 0;
    EXPECT_TRUE(IntersectRayAABB(Ray(Vector3f(-3, 1, -1), Vector3f(1, 0, 0)), kUnitBox, tEnter));
    EXPECT_EQ(tEnter, 2.0f);
}

TEST(PlaneIntersection, RayAndSegment)
{
    const Plane plane(Vector3f(0, 1, 0), -2.0f); // y = 2
    float t = -1.0f;
    // The ray is almost parallel to the plane, so no distance is computed and t keeps its old
    // value.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(1, 1e-7f, 0)), plane, t));
    EXPECT_EQ(t, -1.0f);
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, 4, 0)), plane, t));
    EXPECT_EQ(t, 0.5f);
    // The plane is behind the origin. The result is false, yet t is written, so callers must go by
    // the return value and not by a change in t.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, -4, 0)), plane, t));
    EXPECT_EQ(t, -0.5f);

    Vector3f point;
    // y runs from 0 to 4 and meets the plane at 2, halfway along; the second segment ends at y = 1
    // and never reaches it.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 4, 2), plane, point));
    EXPECT_EQ(point, Vector3f(1, 2, 1));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 0, 0), Vector3f(1, 1, 2), plane, point));
    // The edges' cross product is (0, -10, 6) with length sqrt(136), and half of that is sqrt(34).
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 5)), std::sqrt(34.0f));
}

TEST(BoxTransforms, RotationSwapsExtents)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 3));
    const Quaternionf quarterTurn = AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.5707964f);
    Matrix4x4f m;
    m.SetTranslationRotation(Vector3f(10, 0, 0), quarterTurn);

    AABB out;
    TransformAABB(box, m, out);
    // The quarter turn about z takes (x, y) to (-y, x), so the centre becomes (-2, 1, 3) before
    // the shift by 10, and the x and y extents trade places.
    ExpectNear(out.m_Center, Vector3f(8, 1, 3));
    ExpectNear(out.m_Extent, Vector3f(2, 1, 3));

    AABB byCorners;
    // Transforming the eight corners is a separate route to the same box and so cross-checks the
    // first.
    TransformAABBByCorners(box, m, byCorners);
    ExpectNear(byCorners.m_Center, out.m_Center);
    ExpectNear(byCorners.m_Extent, out.m_Extent);

    AABB byRotation, back;
    TransformAABBByPositionRotation(box, Vector3f(10, 0, 0), quarterTurn, byRotation);
    ExpectNear(byRotation.m_Center, out.m_Center);
    ExpectNear(byRotation.m_Extent, out.m_Extent);
    // The way back restores the box because a quarter turn keeps it aligned to the axes. At an
    // oblique angle the enclosing box would grow both ways.
    InverseTransformAABBByPositionRotation(byRotation, Vector3f(10, 0, 0), quarterTurn, back);
    ExpectNear(back.m_Center, box.m_Center);
    ExpectNear(back.m_Extent, box.m_Extent);
}

TEST(ProjectionPlanes, PerspectivePlanesAreUnitAndFaceInward)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    Plane planes[6];
    ExtractProjectionPlanes(projection, planes);
    for (const Plane& plane : planes)
    {
        // Unit normals are what make GetDistanceToPoint a true distance.
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-6f);
        EXPECT_GT(plane.GetDistanceToPoint(Vector3f(0, 0, -10)), 0.0f); // the camera looks down -z
    }
    EXPECT_NEAR(planes[kPlaneFrustumNear].GetDistanceToPoint(Vector3f(0, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, -100)), 0.0f, 1e-3f);
    // A field of view of 90 degrees puts the side planes at 45 degrees, so both components have
    // size sqrt(0.5). At depth 10 the half-width is 10, which leaves x = -20 outside.
    ExpectNear(planes[kPlaneFrustumLeft].normal, Vector3f(0.70710677f, 0, -0.70710677f));
    EXPECT_LT(planes[kPlaneFrustumLeft].GetDistanceToPoint(Vector3f(-20, 0, -10)), 0.0f);
}
