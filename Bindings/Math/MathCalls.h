#pragma once

#include <algorithm>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The native halves of the managed math types that are more than a forward to a routine here.

// The interpolation parameter of the clamped interpolations: 0 below 0, at most 1 (1 for NaN).
inline float ClampInterpolant(float t)
{
    return t < 0.0f ? 0.0f : std::min(1.0f, t);
}

// The rotation by angle degrees about an axis of any length; the identity for an axis not longer
// than 1e-6.
Quaternionf AngleAxisDegreesToQuaternion(float degrees, const Vector3f& axis);

// The rotation looking along forward with up as near its Y axis as it goes. When forward is
// parallel to up the up vector is ignored (the turn of +Z onto forward); a forward not longer than
// 1e-5 gives false.
bool TryLookRotation(const Vector3f& forward, const Vector3f& up, Quaternionf& result);
// The same rotation; a forward not longer than 1e-5 logs "Look rotation viewing vector is zero"
// and gives the identity.
Quaternionf LookRotationForScripts(const Vector3f& forward, const Vector3f& up);

// The inverse by Gauss-Jordan elimination with partial pivoting; the zero matrix when a pivot is 0.
Matrix4x4f InverseOf(const Matrix4x4f& m);
Matrix4x4f TransposeOf(const Matrix4x4f& m);
// Translation * rotation * scale; the rotation is used as it is, not normalized.
Matrix4x4f TranslationRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
