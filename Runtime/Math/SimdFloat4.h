#pragma once

// Four-lane float operations for the kernels: SSE2 on x86-64, plain lanes elsewhere. Loads and
// stores are unaligned; multiply and add stay separate operations (no fused multiply-add).

#if defined(__SSE2__)
#include <emmintrin.h>

namespace Simd
{
typedef __m128 float4;

inline float4 Load(const float* p) { return _mm_loadu_ps(p); }
inline float4 Splat(float v) { return _mm_set1_ps(v); }
inline void Store(float* p, float4 v) { _mm_storeu_ps(p, v); }
// Stores lanes 0-2 only: exactly 12 bytes.
inline void Store3(float* p, float4 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
}
inline float4 Add(float4 a, float4 b) { return _mm_add_ps(a, b); }
inline float4 Mul(float4 a, float4 b) { return _mm_mul_ps(a, b); }
// Lanes 0-2 of xyz with lane 3 of w.
inline float4 WithW(float4 xyz, float4 w)
{
    const float4 high = _mm_unpackhi_ps(xyz, w); // xyz.z, w.z, xyz.w, w.w
    return _mm_shuffle_ps(xyz, high, _MM_SHUFFLE(3, 0, 1, 0));
}
inline void Transpose4(float4& a, float4& b, float4& c, float4& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }
inline void Prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0); }
}

#else

namespace Simd
{
struct float4
{
    float v[4];
};

inline float4 Load(const float* p) { return float4{{p[0], p[1], p[2], p[3]}}; }
inline float4 Splat(float v) { return float4{{v, v, v, v}}; }
inline void Store(float* p, float4 v) { p[0] = v.v[0]; p[1] = v.v[1]; p[2] = v.v[2]; p[3] = v.v[3]; }
inline void Store3(float* p, float4 v) { p[0] = v.v[0]; p[1] = v.v[1]; p[2] = v.v[2]; }
inline float4 Add(float4 a, float4 b) { return float4{{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
inline float4 Mul(float4 a, float4 b) { return float4{{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
inline float4 WithW(float4 xyz, float4 w) { return float4{{xyz.v[0], xyz.v[1], xyz.v[2], w.v[3]}}; }
inline void Transpose4(float4& a, float4& b, float4& c, float4& d)
{
    const float4 r0{{a.v[0], b.v[0], c.v[0], d.v[0]}}, r1{{a.v[1], b.v[1], c.v[1], d.v[1]}};
    const float4 r2{{a.v[2], b.v[2], c.v[2], d.v[2]}}, r3{{a.v[3], b.v[3], c.v[3], d.v[3]}};
    a = r0; b = r1; c = r2; d = r3;
}
inline void Prefetch(const void*) {}
}

#endif
