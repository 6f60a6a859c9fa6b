/*
 * Provides a three-float vector with inline component-wise arithmetic, products, lengths and
 * comparisons. Member operators work in place, while free functions return new values. Lengths go
 * through Dot, so squares that overflow give an infinite length; of the two normalizing functions,
 * only NormalizeSafe guards against a vanishing one.
 */
#pragma once

#include <cmath>

// Three-component float vector: positions, directions, scales and extents.
struct Vector3f
{
    float x, y, z;

    Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three floats, so v must point to at least that many; explicit keeps a pointer from
    // converting silently.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Relies on x, y and z lying next to each other; i must be 0 to 2 and is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact per component; CompareApproximately is the form with a tolerance.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    // (0, 0, 0) and (+inf, +inf, +inf); the latter marks an empty min/max box.
    static const Vector3f zero;
    // Min(infinityVec, p) gives p for a finite p, so a box's low corner can start here and its
    // high corner at the negation.
    static const Vector3f infinityVec;

    static const char* GetTypeString() { return "Vector3f"; }
    // Its stream bytes are its memory: binary transfers copy it whole.
    static constexpr bool kTransferredAsBytes = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// Below this length a vector counts as zero.
inline constexpr float kVectorEpsilon = 1e-5f;

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator-(const Vector3f& v) { return Vector3f(-v.x, -v.y, -v.z); }
inline Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
inline Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments negates the result: (1, 0, 0) with (0, 1, 0) gives (0,
// 0, 1). Parallel vectors give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// Has no length check: a zero vector gives 0 / 0, a NaN in each component, so the caller must know
// that v has length.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
// The normalized vector, or fallback when v is shorter than kVectorEpsilon.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    const float length = Magnitude(v);
    // The test is also false for a length of exactly kVectorEpsilon and for NaN, so both give the
    // fallback.
    return length > kVectorEpsilon ? v / length : fallback;
}
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// A comparison with NaN is false and picks b, so a NaN in a is dropped while one in b is kept. Max
// does the same.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
// t is not clamped. For finite vectors, t = 0 gives from and t = 1 gives to without rounding
// error.
inline Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t) { return to * t + from * (1.0f - t); }
// The tolerance is a squared distance: the default 1e-10 allows points 1e-5 apart. Equal
// infinities subtract to NaN and compare false.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float maxSqrDistance = 1e-10f)
{
    return SqrMagnitude(a - b) <= maxSqrDistance;
}
