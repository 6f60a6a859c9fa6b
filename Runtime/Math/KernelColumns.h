#pragma once

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SimdFloat4.h"

// Column arithmetic shared by the vertex kernels, in a vector form and a scalar form. Fields
// are read and written through byte pointers (vertex streams carry no alignment guarantee).
// Directions: (col0 x + col1 y) + col2 z; points add col3 first or last as the kernel's
// contract says.

inline float ReadFloat(const char* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Four column vectors.
struct VectorColumns
{
    Simd::float4 c[4];

    void Load(const Matrix4x4f& m)
    {
        for (int k = 0; k < 4; ++k)
            c[k] = Simd::Load(m.m_Data + 4 * k);
    }

    Simd::float4 Direction(const char* p) const
    {
        using namespace Simd;
        const float4 r = Add(Mul(c[0], Splat(ReadFloat(p))), Mul(c[1], Splat(ReadFloat(p + 4))));
        return Add(r, Mul(c[2], Splat(ReadFloat(p + 8))));
    }

    // A 3-float field: a full vector when a later write covers the fourth lane, else 12 bytes.
    static void Write3(char* o, Simd::float4 v, bool exact)
    {
        float* const f = reinterpret_cast<float*>(o);
        if (exact)
            Simd::Store3(f, v);
        else
            Simd::Store(f, v);
    }

    void WritePointTranslationFirst(char* o, const char* p, bool exact) const
    {
        using namespace Simd;
        float4 r = Add(c[3], Mul(c[0], Splat(ReadFloat(p))));
        r = Add(r, Mul(c[1], Splat(ReadFloat(p + 4))));
        Write3(o, Add(r, Mul(c[2], Splat(ReadFloat(p + 8)))), exact);
    }
    void WritePointTranslationLast(char* o, const char* p, bool exact) const
    {
        Write3(o, Simd::Add(Direction(p), c[3]), exact);
    }
    void WriteDirection(char* o, const char* p, bool exact) const { Write3(o, Direction(p), exact); }
    // xyz transformed, w copied.
    void WriteTangent(char* o, const char* t) const
    {
        Simd::Store(reinterpret_cast<float*>(o), Simd::WithW(Direction(t), Simd::Load(reinterpret_cast<const float*>(t))));
    }
};

// The first three rows of each column; writes are always exact.
struct ScalarColumns
{
    float m[4][3];

    void Load(const Matrix4x4f& matrix)
    {
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < 3; ++r)
                m[k][r] = matrix.Get(r, k);
    }

    void WritePointTranslationFirst(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        float r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = ((m[3][i] + m[0][i] * x) + m[1][i] * y) + m[2][i] * z;
        std::memcpy(o, r, sizeof(r));
    }
    void WriteDirection(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        float r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = (m[0][i] * x + m[1][i] * y) + m[2][i] * z;
        std::memcpy(o, r, sizeof(r));
    }
    void WriteTangent(char* o, const char* t) const
    {
        WriteDirection(o, t, true);
        std::memcpy(o + 12, t + 12, 4);
    }
};
