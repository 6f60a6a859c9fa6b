/*
 * Tests whether joint descriptions hold usable numbers: the three joint kinds run the shared
 * JointDesc test first, then check values of their own.
 */
#include "Platform/PhysicsKit/PhysicsJointDescs.h"

#include <cmath>

namespace PhysicsKit
{
namespace
{
bool IsDirection(const Vector3f& v)
{
    // The squared length must exceed 1e-12, so a length above about 1e-6 passes; unit length is
    // not required.
    return IsFinite(v) && SqrMagnitude(v) > 1e-12f;
}

}

bool JointDesc::IsValid() const
{
    // Two null actors pass here; one actor joined to itself does not.
    if (actor[0] == actor[1] && actor[0] != nullptr)
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsFinite(localAnchor[i]) || !IsDirection(localAxis[i]) || !IsDirection(localNormal[i]))
            return false;
    }
    // Greater-than tests also turn NaN away.
    return maxForce > 0.0f && maxTorque > 0.0f;
}

bool RevoluteJointDesc::IsValid() const
{
    return JointDesc::IsValid() && std::isfinite(limit.low.value) && std::isfinite(limit.high.value) &&
           std::isfinite(spring.targetValue) && !std::isnan(motor.velTarget);
}

bool DistanceJointDesc::IsValid() const
{
    return JointDesc::IsValid() && minDistance >= 0.0f && maxDistance >= 0.0f && std::isfinite(minDistance) &&
           std::isfinite(maxDistance);
}

bool D6JointDesc::IsValid() const
{
    return JointDesc::IsValid() && IsFinite(drivePosition) && IsFinite(driveOrientation) &&
           IsFinite(driveLinearVelocity) && IsFinite(driveAngularVelocity);
}
}
