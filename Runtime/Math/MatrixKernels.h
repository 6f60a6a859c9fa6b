#pragma once

#include "Runtime/Math/Matrix4x4.h"

// Matrix kernels over raw memory: 16 consecutive floats per matrix, no alignment beyond a
// float's. Single precision, every product rounded before it is added; the element rule is
// out(r, c) = ((l(r,0) r(0,c) + l(r,1) r(1,c)) + l(r,2) r(2,c)) + l(r,3) r(3,c).
// Stateless: safe on any thread.

// Copies 16 floats; source and destination may be the same.
void CopyMatrix(const float* source, float* destination);
// destination(r, c) = source(c, r); source and destination may be the same.
void TransposeMatrix4x4(const float* source, float* destination);
// out = lhs * rhs; out may be lhs or rhs.
void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
// lhs * rhs.
inline Matrix4x4f MultiplyMatrices4x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&lhs, &rhs, &out);
    return out;
}
// out[i] = lhs[i] * rhs[i]; out may be either input array.
void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, unsigned count);
// out[i] = base * (a[i] * b[i]); out may be a or b.
void ComposeMatrixArrays(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, unsigned count);

// Scalar forms with the same orders of operations and results.
namespace Scalar
{
void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
void MultiplyMatrixArray4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out, unsigned count);
}
