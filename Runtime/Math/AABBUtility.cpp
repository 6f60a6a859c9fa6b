/*
 * Distance and transform helpers for center/extent boxes. The matrix and rotation variants move
 * the center as a point and share one extent formula, while the corner variant transforms eight
 * points and bounds them. The results are axis-aligned again, so a rotated box usually grows.
 */
#include "Runtime/Math/AABBUtility.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Extents through the absolute values of the 3x3 rotation-scale part.
Vector3f TransformExtent(const Matrix3x3f& m, const Vector3f& e)
{
    Vector3f out;
    // The absolute values pick the farthest corner per axis: turned 45 degrees about z, extents
    // (1, 1, 1) give about 0.707 + 0.707 = 1.414 on x and y, and 1 on z.
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return out;
}
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outClosest, float& outSqrDistance)
{
    Vector3f offset = point - box.m_Center;
    float sqrDistance = 0.0f;
    // Clamps the offset axis by axis and sums the squared overshoot. For extent 1 at the origin,
    // the point (3, 0, 0) gives delta 2, squared distance 4 and closest point (1, 0, 0).
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = box.m_Extent[axis];
        if (offset[axis] < -extent)
        {
            const float delta = offset[axis] + extent;
            sqrDistance += delta * delta;
            offset[axis] = -extent;
        }
        else if (offset[axis] > extent)
        {
            const float delta = offset[axis] - extent;
            sqrDistance += delta * delta;
            offset[axis] = extent;
        }
    }
    // Returning the point itself avoids the rounding of subtracting and re-adding the center.
    if (sqrDistance == 0.0f)
    {
        outClosest = point;
        outSqrDistance = 0.0f;
    }
    else
    {
        outClosest = box.m_Center + offset;
        outSqrDistance = sqrDistance;
    }
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    Vector3f closest;
    float sqrDistance;
    ClosestPointOnAABB(point, box, closest, sqrDistance);
    return sqrDistance;
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    // Computed before out is written, so out may be the same object as box.
    const Vector3f center = m.MultiplyPoint3(box.m_Center);
    out.m_Extent = TransformExtent(Matrix3x3f::FromMatrix4x4(m), box.m_Extent);
    out.m_Center = center;
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    const Vector3f center = m.MultiplyVector3(box.m_Center) + position;
    out.m_Extent = TransformExtent(m, box.m_Extent);
    out.m_Center = center;
}

void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    // The conjugate is the inverse only for a unit quaternion. Undoing the transform takes the
    // position off before rotating back.
    QuaternionToMatrix3x3(Conjugate(rotation), m);
    const Vector3f center = m.MultiplyVector3(box.m_Center - position);
    out.m_Extent = TransformExtent(m, box.m_Extent);
    out.m_Center = center;
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(m.MultiplyPoint3(corner));
    out.FromMinMaxAABB(bounds);
}
