/*
 * Copies, transposes and multiplies 4x4 matrices four floats at a time, with plain scalar versions
 * of the products beside them. A product column is a weighted sum of the left matrix's columns, so
 * the vector path needs no rows. Single products collect all their results before storing, which
 * is what lets the output share memory with an input.
 */
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>

#include "Runtime/Math/SimdFloat4.h"

using namespace Simd;

namespace
{
// Column c of lhs * rhs from lhs's columns held in registers.
inline float4 MultiplyColumn(const float4 l[4], const float* rhsColumn)
{
    // The terms are added strictly left to right; another grouping could round differently and
    // part from the scalar results.
    float4 column = Mul(l[0], Splat(rhsColumn[0]));
    column = Add(column, Mul(l[1], Splat(rhsColumn[1])));
    column = Add(column, Mul(l[2], Splat(rhsColumn[2])));
    return Add(column, Mul(l[3], Splat(rhsColumn[3])));
}

inline void MultiplyMatrix(const float* lhs, const float* rhs, float* out)
{
    const float4 l[4] = {Load(lhs), Load(lhs + 4), Load(lhs + 8), Load(lhs + 12)};
    float r[16];
    std::memcpy(r, rhs, sizeof(r));
    const float4 c0 = MultiplyColumn(l, r + 0);
    const float4 c1 = MultiplyColumn(l, r + 4);
    const float4 c2 = MultiplyColumn(l, r + 8);
    const float4 c3 = MultiplyColumn(l, r + 12);
    // Stores begin only when all four columns are done, so out may be lhs or rhs.
    Store(out, c0);
    Store(out + 4, c1);
    Store(out + 8, c2);
    Store(out + 12, c3);
}

inline void MultiplyMatrixScalar(const float* lhs, const float* rhs, float* out)
{
    float result[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            result[c * 4 + r] = ((lhs[r] * rhs[c * 4] + lhs[4 + r] * rhs[c * 4 + 1]) + lhs[8 + r] * rhs[c * 4 + 2]) +
                                lhs[12 + r] * rhs[c * 4 + 3];
    std::memcpy(out, result, sizeof(result));
}
}

void CopyMatrix(const float* source, float* destination)
{
    if (source == destination)
        return;
    // All 16 floats are loaded before the first store, so even partly overlapping ranges copy
    // correctly.
    const float4 c0 = Load(source), c1 = Load(source + 4), c2 = Load(source + 8), c3 = Load(source + 12);
    Store(destination, c0);
    Store(destination + 4, c1);
    Store(destination + 8, c2);
    Store(destination + 12, c3);
}

void TransposeMatrix4x4(const float* source, float* destination)
{
    float4 c0 = Load(source), c1 = Load(source + 4), c2 = Load(source + 8), c3 = Load(source + 12);
    Transpose4(c0, c1, c2, c3);
    Store(destination, c0);
    Store(destination + 4, c1);
    Store(destination + 8, c2);
    Store(destination + 12, c3);
}

void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
{
    MultiplyMatrix(lhs->m_Data, rhs->m_Data, out->m_Data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, unsigned count)
{
    // Overlap is fine only index by index: an out that starts one matrix after lhs would overwrite
    // lhs[1] before it is read.
    for (unsigned i = 0; i < count; ++i)
        MultiplyMatrix(lhs[i].m_Data, rhs[i].m_Data, out[i].m_Data);
}

void ComposeMatrixArrays(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, unsigned count)
{
    // Loaded once for the whole run, so writes to out cannot change the base in use.
    const float4 l[4] = {Load(base.m_Data), Load(base.m_Data + 4), Load(base.m_Data + 8), Load(base.m_Data + 12)};
    for (unsigned i = 0; i < count; ++i)
    {
        // The inner product sits in a local, so out[i] may be a[i] or b[i]. With pure x
        // translations of 10 for base, 2 for a and 3 for b, t moves by 5 and the result by 15.
        float t[16];
        MultiplyMatrix(a[i].m_Data, b[i].m_Data, t);
        float* const o = out[i].m_Data;
        Store(o, MultiplyColumn(l, t + 0));
        Store(o + 4, MultiplyColumn(l, t + 4));
        Store(o + 8, MultiplyColumn(l, t + 8));
        Store(o + 12, MultiplyColumn(l, t + 12));
    }
}

namespace Scalar
{
void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out)
{
    MultiplyMatrixScalar(lhs->m_Data, rhs->m_Data, out->m_Data);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, unsigned count)
{
    // The same index-by-index overlap rule applies as in the vector version.
    for (unsigned i = 0; i < count; ++i)
        MultiplyMatrixScalar(lhs[i].m_Data, rhs[i].m_Data, out[i].m_Data);
}
}
