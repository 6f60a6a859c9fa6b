#pragma once

#include <cfloat>
#include <cmath>

// The library's four-lane vector and its quaternion conventions. A float4 carries positions,
// vectors, quaternions and scales alike: positions and vectors leave w at 0, scales carry
// w = 1. Quaternions are (x, y, z, w) with w the scalar part.
namespace velmoro::math
{
struct alignas(16) float4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr float4() = default;
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit float4(float all) : x(all), y(all), z(all), w(all) {}

    // The fields in memory order, for writers of position-independent blocks.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline constexpr float4 quatIdentity() { return float4(0.0f, 0.0f, 0.0f, 1.0f); }

inline float4 operator+(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline float4 operator-(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline float4 operator-(const float4& a) { return float4(-a.x, -a.y, -a.z, -a.w); }
// Component-wise product.
inline float4 operator*(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
inline float4 operator*(const float4& a, float s) { return float4(a.x * s, a.y * s, a.z * s, a.w * s); }
inline float4 operator*(float s, const float4& a) { return a * s; }
inline float4& operator+=(float4& a, const float4& b) { return a = a + b; }

inline bool operator==(const float4& a, const float4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The four-lane dot product.
inline float dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// v scaled by the reciprocal square root of its four-lane dot product. No guard: the zero
// vector gives NaN lanes.
inline float4 normalize(const float4& v) { return v * (1.0f / std::sqrt(dot(v, v))); }

// The reciprocal saturated at the largest finite float: rcp(0) is 3.4028235e38, rcp(-0) its
// negative, so that a product with 0 stays 0. NaN stays NaN.
inline float rcp(float x)
{
    const float r = 1.0f / x;
    return r > FLT_MAX ? FLT_MAX : (r < -FLT_MAX ? -FLT_MAX : r);
}
inline float4 rcp(const float4& v) { return float4(rcp(v.x), rcp(v.y), rcp(v.z), rcp(v.w)); }

// The conjugate: x, y and z negated.
inline float4 quatConj(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }

// The Hamilton product a ⊗ b: rotation b applied on top of rotation a.
inline float4 quatMul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                  a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                  a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The vector v rotated by q: q ⊗ v ⊗ conj(q). The result is a vector (w = 0).
inline float4 quatMulVec(const float4& q, const float4& v)
{
    const float4 rotated = quatMul(quatMul(q, float4(v.x, v.y, v.z, 0.0f)), quatConj(q));
    return float4(rotated.x, rotated.y, rotated.z, 0.0f);
}
}
