/*
 * Tests boxes, spheres, rays, segments and points against each other and against planes, without
 * keeping any state. Boxes are given as center and extent, so most box tests compare a center
 * distance with a sum of extents. The plane-set tests share BoxBehindPlane, and TestPlanesAABB
 * reaches it through a bit mask. Ray and segment functions solve for a parameter along the
 * direction, which need not have unit length.
 */
#include "Runtime/Math/Intersection.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/AABBUtility.h"

namespace
{
inline bool BoxBehindPlane(const AABB& box, const Plane& plane)
{
    // The extent term is the box's reach along the normal, so the sum belongs to the corner
    // furthest in front. With normal (1, 0, 0), distance 0, center x = -3 and extent 2 it is -1:
    // behind. A box that just touches the plane gives 0 and is kept.
    return plane.distance + Dot(plane.normal, box.m_Center) + Dot(Abs(plane.normal), box.m_Extent) < 0.0f;
}
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // One separated axis is enough to reject. Centers 3 apart with extents 1 and 2 fail here but
    // pass the inclusive version. The negated comparison makes NaN count as no intersection.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(a.m_Center[axis] - b.m_Center[axis]) <= a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Squares avoid a root. A sphere of radius 0 never intersects, because no squared distance is
    // below 0.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    // Can accept a box that is outside near an edge or corner of the volume, where no single plane
    // has all of it behind. With no planes the result is true.
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlaneBounds(box, planes, 6);
}

bool IntersectAABBPlaneBoundsMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    int k = 0;
    // The 64-bit bit can pass bit 31 and end the loop even for a full mask; in 32 bits it would
    // wrap to 0 and loop forever. planes must reach up to the highest set bit.
    for (uint64_t bit = 1; bit <= mask; bit <<= 1, ++k)
        if ((mask & bit) != 0 && BoxBehindPlane(box, planes[k]))
            return false;
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    uint32_t mask = 0;
    if (count == 6)
        mask = 63;
    else
        for (int k = 0; k < count && k < 32; ++k)
            mask |= 1u << k;
    return IntersectAABBPlaneBoundsMask(box, planes, mask);
}

float PointDistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count)
{
    float nearestBehind = 0.0f;
    bool behindAny = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        // Keeps the negative distance closest to 0: distances -5, -2 and 3 give 2.
        if (distance < 0.0f && (!behindAny || distance > nearestBehind))
        {
            nearestBehind = distance;
            behindAny = true;
        }
    }
    return behindAny ? -nearestBehind : 0.0f;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter, float& tExit)
{
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float D = box.m_Center[axis] - ray.origin[axis];
        const float extent = box.m_Extent[axis];
        const float inverse = 1.0f / ray.direction[axis];
        // Also catches components so small that their reciprocal overflows. If all three are 0 and
        // the origin is in the box, the result is true with infinite parameters.
        if (!std::isfinite(inverse))
        {
            // Parallel to the slab: the infinite parameters would give 0 * infinity on its faces.
            if (D - extent > 0.0f || D + extent < 0.0f)
                return false;
            continue;
        }
        const float t1 = (D - extent) * inverse;
        const float t2 = (D + extent) * inverse;
        if (t2 < t1)
        {
            tMax = t1 < tMax ? t1 : tMax;
            tMin = t2 > tMin ? t2 : tMin;
        }
        else
        {
            tMax = t2 < tMax ? t2 : tMax;
            tMin = t1 > tMin ? t1 : tMin;
        }
        // Rejects once the slab intervals no longer overlap or the box lies wholly behind the
        // origin. A ray from 0 along x towards a box at center 5 with extent 1 has the interval 4
        // to 6.
        if (tMin > tMax || tMax < 0.0f)
            return false;
    }
    tEnter = tMin;
    tExit = tMax;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter)
{
    float tExit;
    return IntersectRayAABB(ray, box, tEnter, tExit);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t)
{
    const float d = Dot(plane.normal, ray.direction);
    // d also scales with the direction's length, so a very short direction can count as parallel.
    // t isn't written in that case.
    if (std::fabs(d) < 1e-6f)
        return false;
    t = (-Dot(plane.normal, ray.origin) - plane.distance) / d;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f ab = b - a;
    const float d = Dot(plane.normal, ab);
    if (std::fabs(d) < 1e-6f)
        return false;
    // d is the change in plane distance from a to b: distances 3 and -1 give -3 / -4 = 0.75. Both
    // ends count as on the segment, and outPoint is untouched on failure.
    const float t = (-Dot(plane.normal, a) - plane.distance) / d;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + ab * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Half the parallelogram spanned by two edges: never negative, whatever the winding, and 0 for
    // collinear points.
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
