/*
 * Converts rotations between quaternions, matrices, Euler angles and axis-angle form, and
 * interpolates between quaternions. The 3x3 matrix is the meeting point: Euler extraction, from-to
 * and look rotations each build one first and then read the result out of it. Both
 * quaternion-to-matrix forms share one set of elements, so they agree exactly. Functions that
 * divide by a sine, a length or a square root mostly branch first to keep the divisor away from
 * zero.
 */
#include "Runtime/Math/Quaternion.h"

#include <cmath>
#include <numbers>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SimdFloat4.h"

namespace
{
// The axis after each one in the cycle x, y, z, x; applied twice it yields the remaining axis.
const int kNextAxis[3] = {1, 2, 0};

// Brings an angle into [-1e-4, 2pi - 1e-4].
float MakeAnglePositive(float angle)
{
    // The small tolerance keeps a rounding error such as -0.00005 near 0 instead of turning it
    // into almost a full turn.
    if (angle < -1e-4f)
        return angle + (2.0f * std::numbers::pi_v<float>);
    // The bound is 2pi - 1e-4, so an angle just short of a full turn comes back as a tiny negative
    // one.
    if (angle > 6.2830853f)
        return angle - (2.0f * std::numbers::pi_v<float>);
    return angle;
}

// The rotation's 3x3 elements, element rc in row r and column c.
struct RotationElements
{
    float m00, m01, m02;
    float m10, m11, m12;
    float m20, m21, m22;
};

// Holds only for a unit q, because the diagonal relies on the squares adding up to 1. For q = (0,
// 0, 1, 0), zz is 2, so the diagonal is (-1, -1, 1), a half turn about z.
RotationElements MakeRotationElements(const Quaternionf& q)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return RotationElements{1.0f - (yy + zz), xy - wz,          xz + wy,
                            xy + wz,          1.0f - (xx + zz), yz - wx,
                            xz - wy,          yz + wx,          1.0f - (xx + yy)};
}
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    const RotationElements r = MakeRotationElements(q);
    out.Get(0, 0) = r.m00;
    out.Get(0, 1) = r.m01;
    out.Get(0, 2) = r.m02;
    out.Get(1, 0) = r.m10;
    out.Get(1, 1) = r.m11;
    out.Get(1, 2) = r.m12;
    out.Get(2, 0) = r.m20;
    out.Get(2, 1) = r.m21;
    out.Get(2, 2) = r.m22;
}

// A column a store: the matrix of a transform is mostly read back whole right away, and a read that
// spans several smaller writes still on their way waits until they have landed.
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    const RotationElements r = MakeRotationElements(q);
    float* const columns = out.GetPtr();
    Simd::Store(columns, Simd::Set(r.m00, r.m10, r.m20, 0.0f));
    Simd::Store(columns + 4, Simd::Set(r.m01, r.m11, r.m21, 0.0f));
    Simd::Store(columns + 8, Simd::Set(r.m02, r.m12, r.m22, 0.0f));
    Simd::Store(columns + 12, Simd::Set(0.0f, 0.0f, 0.0f, 1.0f));
}

// For a rotation the trace is 4w^2 - 1, so a positive one means w is above 0.5 in size and s,
// which is 2w, exceeds 1. The other components come from differences of mirrored elements, such as
// m21 - m12 = 4wx.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f);
        out.w = s * 0.5f;
        const float f = 0.5f / s;
        out.x = (m.Get(2, 1) - m.Get(1, 2)) * f;
        out.y = (m.Get(0, 2) - m.Get(2, 0)) * f;
        out.z = (m.Get(1, 0) - m.Get(0, 1)) * f;
    }
    else
    {
        // With a small w the largest diagonal element selects the largest of x, y and z, which
        // keeps s well above zero. A half turn about y has the diagonal (-1, 1, -1): i is 1, s is
        // 2, y becomes 1 and w becomes 0.
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNextAxis[i];
        const int k = kNextAxis[j];
        const float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* const components = out.GetPtr();
        components[i] = s * 0.5f;
        const float f = 0.5f / s;
        out.w = (m.Get(k, j) - m.Get(j, k)) * f;
        components[j] = (m.Get(j, i) + m.Get(i, j)) * f;
        components[k] = (m.Get(k, i) + m.Get(i, k)) * f;
    }
    // Takes out the rounding left in the matrix elements.
    out = Normalize(out);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out)
{
    MatrixToQuaternion(Matrix3x3f::FromMatrix4x4(m), out);
}

void EulerToQuaternion(const Vector3f& euler, Quaternionf& out)
{
    const Quaternionf qx(std::sin(euler.x * 0.5f), 0.0f, 0.0f, std::cos(euler.x * 0.5f));
    const Quaternionf qy(0.0f, std::sin(euler.y * 0.5f), 0.0f, std::cos(euler.y * 0.5f));
    const Quaternionf qz(0.0f, 0.0f, std::sin(euler.z * 0.5f), std::cos(euler.z * 0.5f));
    out = qy * qx * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler = Vector3f::zero;
    MatrixToEuler(m, euler);
    return euler;
}

// Element (1, 2) is -sin(x), and the elements read for y and z are scaled by cos(x), which cancels
// inside atan2. Beyond 0.999, about 87.4 degrees, cos(x) is too small for that, so x is snapped to
// a quarter turn.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out)
{
    const float a = m.Get(1, 2);
    bool regular = false;
    if (a < 0.999f && a > -0.999f)
    {
        out.x = std::asin(-a);
        out.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        out.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        regular = true;
    }
    else if (a <= -0.999f)
    {
        out.x = std::numbers::pi_v<float> * 0.5f;
        // At x = +90 degrees the matrix depends only on y - z, and that difference is what y
        // receives.
        out.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        out.z = 0.0f;
    }
    else
    {
        out.x = -std::numbers::pi_v<float> * 0.5f;
        // At x = -90 degrees only the sum y + z can be recovered.
        out.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        out.z = 0.0f;
    }
    out.x = MakeAnglePositive(out.x);
    out.y = MakeAnglePositive(out.y);
    out.z = MakeAnglePositive(out.z);
    return regular;
}

// Expects unit inputs, as the dot product is used as the cosine of the angle between them; t is
// not clamped.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    float c = Dot(q1, q2);
    Quaternionf target = q2;
    // q and -q are the same rotation, so flipping the target when the dot product is negative
    // selects the shorter arc.
    if (c < 0.0f)
    {
        c = -c;
        target = -q2;
    }
    // Above 0.95 the angle is under about 18 degrees and its sine heads for zero, reaching a
    // division by zero for equal inputs; the straight blend is close enough there.
    if (c < 0.95f)
    {
        const float angle = std::acos(c);
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) * (1.0f / std::sin(angle));
    }
    return Normalize(q1 + (target - q1) * t);
}

Quaternionf QuaternionLerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    const Quaternionf target = Dot(q1, q2) < 0.0f ? -q2 : q2;
    const Quaternionf r = q1 + (target - q1) * t;
    const float length = Magnitude(r);
    return Quaternionf(r.x / length, r.y / length, r.z / length, r.w / length);
}

Quaternionf AxisAngleToQuaternionSafe(const Vector3f& axis, float angle)
{
    const float length = Magnitude(axis);
    if (length <= 1e-6f)
        return Quaternionf::identity();
    const float halfAngle = angle * 0.5f;
    // Dividing the sine by the length normalizes the axis in the same step: axis (0, 2, 0) with
    // angle pi gives s = 0.5 and the quaternion (0, 1, 0, 0).
    const float s = std::sin(halfAngle) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

void QuaternionToAxisAngle(const Quaternionf& q, Vector3f& axis, float& angle)
{
    const float length = Magnitude(q);
    const Quaternionf unit = length < kVectorEpsilon ? Quaternionf::identity()
                                                     : Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    angle = 2.0f * std::acos(unit.w);
    // At w = -1 the turn is a whole one and its axis undefined, as at w = 1.
    const float sineSquared = 1.0f - unit.w * unit.w;
    // The negated comparison also catches a value rounded below zero and NaN, which must not reach
    // the square root.
    if (std::fabs(angle) < 1e-6f || !(sineSquared > 0.0f))
        axis = Vector3f(1.0f, 0.0f, 0.0f);
    else
        axis = Vector3f(unit.x, unit.y, unit.z) * (1.0f / std::sqrt(sineSquared));
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < kVectorEpsilon || toLength < kVectorEpsilon)
        return Quaternionf::identity();
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < kVectorEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f f = forward / forwardLength;
    Vector3f r = Cross(up, f);
    // up is not normalized, so this length shrinks with up as well as with the angle between the
    // vectors; a very short up is refused too.
    const float rightLength = Magnitude(r);
    if (rightLength < kVectorEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    r /= rightLength;
    const Vector3f u = Cross(f, r);
    // u is unit when f and r are unit and perpendicular. The negated test refuses NaN as well, and
    // out has not been written yet.
    if (!(std::fabs(Dot(u, u) - 1.0f) < 1e-6f))
        return false;
    const Vector3f* const columns[3] = {&r, &u, &f};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) = (*columns[column])[row];
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}
