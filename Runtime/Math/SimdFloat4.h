#pragma once

// Four-lane float operations for the kernels: SSE2 on x86-64, plain lanes elsewhere. Loads and
// stores may be unaligned; multiply and add stay separate operations (no fused multiply-add).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace Simd
{
typedef __m128 float4;

inline float4 Load(const float* p) { return _mm_loadu_ps(p); }
inline float4 Splat(float v) { return _mm_set1_ps(v); }
// Lanes 0 to 3 from x to w.
inline float4 Set(float x, float y, float z, float w) { return _mm_setr_ps(x, y, z, w); }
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
// Lanes 0-2 from p[0] to p[2] and lane 3 zero: exactly 12 bytes read.
inline float4 Load3(const float* p)
{
    return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)), _mm_load_ss(p + 2));
}
// Per lane a < b ? a : b, and a > b ? a : b: a lane where they are equal or one is a NaN gives b.
inline float4 Min(float4 a, float4 b) { return _mm_min_ps(a, b); }
inline float4 Max(float4 a, float4 b) { return _mm_max_ps(a, b); }

// Lane masks of comparisons, which are ordered: a NaN lane compares false.
typedef __m128 mask4;
inline float4 Sub(float4 a, float4 b) { return _mm_sub_ps(a, b); }
inline float4 Abs(float4 a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
inline mask4 LessEqual(float4 a, float4 b) { return _mm_cmple_ps(a, b); }
inline mask4 GreaterEqual(float4 a, float4 b) { return _mm_cmpge_ps(a, b); }
// The negations, unordered: a NaN lane is set.
inline mask4 NotLess(float4 a, float4 b) { return _mm_cmpnlt_ps(a, b); }
// The lanes that are infinite or NaN.
inline mask4 NotFinite(float4 a) { return _mm_cmpnle_ps(Abs(a), _mm_set1_ps(FLT_MAX)); }
inline mask4 Either(mask4 a, mask4 b) { return _mm_or_ps(a, b); }
// Each lane from ifTrue where the mask is set, else from ifFalse.
inline float4 Select(mask4 mask, float4 ifTrue, float4 ifFalse)
{
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}
// Bit i set for each set lane i.
inline uint32_t MaskBits(mask4 mask) { return static_cast<uint32_t>(_mm_movemask_ps(mask)); }
}

#else

namespace Simd
{
struct float4
{
    float v[4];
};

inline float4 Load(const float* p)
{
    float4 v;
    std::memcpy(v.v, p, sizeof(v.v));
    return v;
}
inline float4 Splat(float v) { return float4{{v, v, v, v}}; }
inline float4 Set(float x, float y, float z, float w) { return float4{{x, y, z, w}}; }
inline void Store(float* p, float4 v) { std::memcpy(p, v.v, sizeof(v.v)); }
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
inline float4 Load3(const float* p) { return float4{{p[0], p[1], p[2], 0.0f}}; }
inline float4 Min(float4 a, float4 b)
{
    return float4{{a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1], a.v[2] < b.v[2] ? a.v[2] : b.v[2],
                   a.v[3] < b.v[3] ? a.v[3] : b.v[3]}};
}
inline float4 Max(float4 a, float4 b)
{
    return float4{{a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1], a.v[2] > b.v[2] ? a.v[2] : b.v[2],
                   a.v[3] > b.v[3] ? a.v[3] : b.v[3]}};
}

// Lane masks of comparisons, which are ordered: a NaN lane compares false.
struct mask4
{
    bool v[4];
};
inline float4 Sub(float4 a, float4 b) { return float4{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}}; }
inline float4 Abs(float4 a) { return float4{{std::fabs(a.v[0]), std::fabs(a.v[1]), std::fabs(a.v[2]), std::fabs(a.v[3])}}; }
inline mask4 LessEqual(float4 a, float4 b) { return mask4{{a.v[0] <= b.v[0], a.v[1] <= b.v[1], a.v[2] <= b.v[2], a.v[3] <= b.v[3]}}; }
inline mask4 GreaterEqual(float4 a, float4 b) { return mask4{{a.v[0] >= b.v[0], a.v[1] >= b.v[1], a.v[2] >= b.v[2], a.v[3] >= b.v[3]}}; }
inline mask4 NotLess(float4 a, float4 b) { return mask4{{!(a.v[0] < b.v[0]), !(a.v[1] < b.v[1]), !(a.v[2] < b.v[2]), !(a.v[3] < b.v[3])}}; }
inline mask4 NotFinite(float4 a)
{
    return mask4{{!std::isfinite(a.v[0]), !std::isfinite(a.v[1]), !std::isfinite(a.v[2]), !std::isfinite(a.v[3])}};
}
inline mask4 Either(mask4 a, mask4 b) { return mask4{{a.v[0] || b.v[0], a.v[1] || b.v[1], a.v[2] || b.v[2], a.v[3] || b.v[3]}}; }
inline float4 Select(mask4 mask, float4 ifTrue, float4 ifFalse)
{
    float4 result;
    for (int i = 0; i < 4; ++i)
        result.v[i] = mask.v[i] ? ifTrue.v[i] : ifFalse.v[i];
    return result;
}
inline uint32_t MaskBits(mask4 mask)
{
    return uint32_t(mask.v[0]) | uint32_t(mask.v[1]) << 1 | uint32_t(mask.v[2]) << 2 | uint32_t(mask.v[3]) << 3;
}
}

#endif
