/*
 * Composes, inverts, applies and checks rigid poses, each a rotation followed by a translation.
 */
#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
Pose operator*(const Pose& a, const Pose& b)
{
    Pose result;
    result.rotation = a.rotation * b.rotation;
    result.position = RotateVectorByQuat(a.rotation, b.position) + a.position;
    return result;
}

Pose Inverse(const Pose& pose)
{
    Pose result;
    // Undoing R p + t gives R'(p - t), so the conjugate is needed first; it is the inverse only
    // for a unit rotation.
    result.rotation = Conjugate(pose.rotation);
    result.position = RotateVectorByQuat(result.rotation, -pose.position);
    return result;
}

Vector3f TransformPoint(const Pose& pose, const Vector3f& point)
{
    return RotateVectorByQuat(pose.rotation, point) + pose.position;
}

bool IsFinite(const Pose& pose)
{
    return IsFinite(pose.position) && IsFinite(pose.rotation);
}
}
