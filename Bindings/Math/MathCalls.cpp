/*
 * Supplies rotations and matrix operations to the managed math types, returning results by value.
 * The look rotation falls back in steps: the full solution, then one that ignores up, then a
 * logged identity.
 */
#include "Bindings/Math/MathCalls.h"

#include "Runtime/Utilities/Log.h"

namespace
{
const float kPI = 3.1415927f;
// The log line of a zero viewing vector carries this line number and no file.
const int kLookRotationLogLine = 63;
}

Quaternionf AngleAxisDegreesToQuaternion(float degrees, const Vector3f& axis)
{
    // Degrees become radians: 90 / 360 * 2 * pi is about 1.5708.
    return AxisAngleToQuaternionSafe(axis, degrees / 360.0f * 2.0f * kPI);
}

bool TryLookRotation(const Vector3f& forward, const Vector3f& up, Quaternionf& result)
{
    if (LookRotationToQuaternion(forward, up, result))
        return true;
    // Written as a negated comparison so that a NaN length, which fails every ordering test, is
    // refused along with a short one.
    if (!(Magnitude(forward) > kVectorEpsilon))
        return false;
    result = FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), forward);
    return true;
}

Quaternionf LookRotationForScripts(const Vector3f& forward, const Vector3f& up)
{
    Quaternionf result = Quaternionf::identity();
    if (TryLookRotation(forward, up, result))
        return result;
    LogStringToConsole("Look rotation viewing vector is zero", 0, "", kLookRotationLogLine, kLog);
    return Quaternionf::identity();
}

Matrix4x4f InverseOf(const Matrix4x4f& m)
{
    Matrix4x4f inverse = m;
    // Inverts the local copy in place, so the caller's matrix stays unchanged.
    Matrix4x4f::InvertGeneral(inverse, inverse);
    return inverse;
}

Matrix4x4f TransposeOf(const Matrix4x4f& m)
{
    Matrix4x4f transposed = m;
    return transposed.Transpose();
}

Matrix4x4f TranslationRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix4x4f m;
    return m.SetTranslationRotationScale(position, rotation, scale);
}
