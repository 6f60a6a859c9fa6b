#pragma once

#include <cmath>

#include "Runtime/Math/Vector3.h"

// Rotation quaternion {x, y, z, w}; w is the scalar part. For unit quaternions the product
// a * b applies b first. Nothing here normalizes its input unless its name says so.
struct Quaternionf
{
    float x, y, z, w;

    Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    void Set(float inX, float inY, float inZ, float inW) { x = inX; y = inY; z = inZ; w = inW; }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static const char* GetTypeString() { return "Quaternionf"; }
    // Its stream bytes are its memory: binary transfers copy it whole.
    static constexpr bool kTransferredAsBytes = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Hamilton product.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
inline Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline Quaternionf Normalize(const Quaternionf& q) { return q * (1.0f / Magnitude(q)); }
// The normalized quaternion, or the identity when q is shorter than kVectorEpsilon.
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < kVectorEpsilon ? Quaternionf::identity() : q * (1.0f / length);
}

// The rotation by angle (radians) about a unit axis: (axis * sin(angle / 2), cos(angle / 2)).
inline Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// The rotation by angle (radians) about an axis of any length, divided by its length here; the
// identity for an axis not longer than 1e-6.
Quaternionf AxisAngleToQuaternionSafe(const Vector3f& axis, float angle);
// The angle (radians, in [0, 2pi]) and unit axis of q, normalized first (the identity when q is
// shorter than 1e-5). The axis is (1, 0, 0) when the angle is below 1e-6 or the axis is undefined.
void QuaternionToAxisAngle(const Quaternionf& q, Vector3f& axis, float& angle);

// q v q*, with v taken as the pure quaternion (v, 0).
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    const Quaternionf rotated = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(rotated.x, rotated.y, rotated.z);
}

class Matrix3x3f;
class Matrix4x4f;

// Conversions between rotations. Angles are radians; Euler angles (x, y, z) mean
// R = Ry(y) * Rx(x) * Rz(z) for column vectors.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
// The 3x3 of QuaternionToMatrix3x3, zero translation, bottom row (0, 0, 0, 1).
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// m must be a rotation; the result is normalized.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out);
void EulerToQuaternion(const Vector3f& euler, Quaternionf& out);
inline Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    Quaternionf q;
    EulerToQuaternion(euler, q);
    return q;
}
// Angles in [-1e-4, 2pi - 1e-4].
Vector3f QuaternionToEuler(const Quaternionf& q);
// False in the two gimbal cases, where z is 0 and the turn about z is folded into y.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out);

// Spherical interpolation along the shorter arc.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// Component-wise interpolation along the shorter arc, then normalized; an interpolation of length
// 0 gives non-finite components.
Quaternionf QuaternionLerp(const Quaternionf& q1, const Quaternionf& q2, float t);
// The rotation taking from onto to; the identity when either is shorter than 1e-5.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
// A rotation with z along forward and y towards up. False (out untouched by the quaternion
// form; identity or untouched for the matrix form) when forward is zero or parallel to up.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
