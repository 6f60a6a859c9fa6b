#include "Platform/PhysicsKit/PhysicsTypes.h"

#include <cmath>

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
    result.rotation = Conjugate(pose.rotation);
    result.position = RotateVectorByQuat(result.rotation, -pose.position);
    return result;
}

Vector3f TransformPoint(const Pose& pose, const Vector3f& point)
{
    return RotateVectorByQuat(pose.rotation, point) + pose.position;
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Pose& pose)
{
    const Quaternionf& q = pose.rotation;
    return IsFinite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}
}
