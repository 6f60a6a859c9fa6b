/*
 * Converts vectors, quaternions and poses to and from Bullet's types component by component, with
 * no change of scale or axes; the pose overloads build on the other two.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// Between the kit's values and Bullet's.
namespace PhysicsKit
{
inline btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBullet(const Quaternionf& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(const Pose& pose)
{
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

inline Vector3f FromBullet(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}

inline Quaternionf FromBullet(const btQuaternion& q)
{
    return Quaternionf(q.x(), q.y(), q.z(), q.w());
}

inline Pose FromBullet(const btTransform& transform)
{
    Pose pose;
    // Bullet stores the rotation as a matrix, so the quaternion is derived from it and may return
    // with all signs flipped, which is the same rotation.
    pose.rotation = FromBullet(transform.getRotation());
    pose.position = FromBullet(transform.getOrigin());
    return pose;
}
}
