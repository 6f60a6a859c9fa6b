/*
 * Turns an angle or a viewing direction into a quaternion, with a fallback at each step where the
 * direction gives no rotation.
 */
#include "Runtime/Math/MathInternalCalls.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const float kPI = 3.1415927f;
// The log line of a zero viewing vector carries this line number and no file.
const int kLookRotationLogLine = 63;
}

Quaternionf AngleAxisDegreesToQuaternion(float degrees, const Vector3f& axis)
{
    return AxisAngleToQuaternionSafe(axis, degrees / 360.0f * 2.0f * kPI);
}

Quaternionf LookRotationForScripts(const Vector3f& forward, const Vector3f& up)
{
    Quaternionf result = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, up, result))
        return result;
    // Without a usable up, the direct turn from +Z onto forward is used; dividing by length meets
    // SetFromToRotation's need for unit vectors.
    const float length = Magnitude(forward);
    if (length > kVectorEpsilon)
    {
        Matrix3x3f turn;
        turn.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
        MatrixToQuaternion(turn, result);
        return result;
    }
    LogStringToConsole("Look rotation viewing vector is zero", 0, "", kLookRotationLogLine, kLog);
    return Quaternionf::identity();
}
