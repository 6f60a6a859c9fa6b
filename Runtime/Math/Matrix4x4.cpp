/*
 * Builds, combines, inverts and classifies 4x4 column-major matrices, and applies them to arrays
 * of vectors. Several builders start from SetIdentity or SetZero and then write just the elements
 * that differ, whereas Scale and Translate work on the current contents. Full products, copies and
 * transposes are passed to the matrix kernels. InvertGeneral takes any 4x4 matrix, while
 * MultiplyAffine and InvertAffine assume the bottom row (0, 0, 0, 1) and never read it. The static
 * operations finish reading their inputs before they write out, so out may be one of the inputs.
 */
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/SimdFloat4.h"

namespace
{
// Both SetIdentity and IsIdentity use this table; being symmetric, it reads the same by rows or by
// columns.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4x4f::Matrix4x4f(const float data[16])
{
    // Reads exactly 16 floats, already in column-major order.
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    Matrix4x4f result;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
        result.Get(3, column) = 0.0f;
    }
    result.m_Data[12] = result.m_Data[13] = result.m_Data[14] = 0.0f;
    result.m_Data[15] = 1.0f;
    return result;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    std::memcpy(m_Data, kIdentity, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::Copy(const Matrix4x4f& source)
{
    CopyMatrix(source.m_Data, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // Treating pos as the fourth column lets one loop fill the matrix; only that column gets a 1
    // in the bottom row.
    const Vector3f* const columns[4] = {&x, &y, &z, &pos};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& v)
{
    SetIdentity();
    m_Data[0] = v.x;
    m_Data[5] = v.y;
    m_Data[10] = v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
    SetIdentity();
    SetPosition(v);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    // Multiplying by a scale on the right scales whole columns. The bottom row is included so that
    // the result also holds for projective matrices, and column 3 stays as it is.
    for (int row = 0; row < 4; ++row)
    {
        m_Data[row] *= v.x;
        m_Data[4 + row] *= v.y;
        m_Data[8 + row] *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    // Only column 3 changes, and the offset passes through the existing axes: with an x axis of
    // length 2 along x and a position of x = 5, moving by 3 gives 2 * 3 + 5 = 11.
    for (int row = 0; row < 4; ++row)
        m_Data[12 + row] += m_Data[row] * v.x + m_Data[4 + row] * v.y + m_Data[8 + row] * v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& other)
{
    Matrix4x4f product;
    MultiplyMatrices4x4(this, &other, &product);
    CopyMatrix(product.m_Data, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4(m_Data, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslationRotation(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    // The translation column in one store, as the rotation's columns: a transform's matrix is read
    // back whole right away.
    Simd::Store(m_Data + 12, Simd::Set(position.x, position.y, position.z, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslationRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    // Scaling the columns of the rotation gives rotation * scale, so a point is scaled along its
    // local axes first and rotated afterwards. The position is set last and is therefore not
    // scaled.
    for (int row = 0; row < 3; ++row)
    {
        m_Data[row] *= scale.x;
        m_Data[4 + row] *= scale.y;
        m_Data[8 + row] *= scale.z;
    }
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetInverseTranslationRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of translation * rotation is the inverse rotation times the opposite
    // translation. The conjugate is the inverse only for a unit quaternion, and Translate
    // multiplies on the right, which turns -position into the rotated frame.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    // Half the field of view, in radians: 90 degrees gives a quarter of pi, whose cotangent is 1.
    const float halfAngle = fovY * 0.5f / 360.0f * 2.0f * std::numbers::pi_v<float>;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Has to follow SetPerspectiveCotan, which clears the matrix and puts the same cotangent on
    // both axes. With a cotangent of 1 and an aspect of 2, x is scaled by 0.5 and y by 1.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    // Negative for zNear < zFar. With near 1 and far 3 the depth row is (0, 0, -2, -3): z = -1
    // gives -1 with w = 1, and z = -3 gives 3 with w = 3, so the depths after division are -1 and
    // 1.
    const float deltaZ = zNear - zFar;
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / deltaZ;
    Get(2, 3) = 2.0f * zNear * zFar / deltaZ;
    // Makes w equal to -z, so points in front of a viewer looking down -z have a positive w.
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    // Each range is mapped onto -1..1, so its two bounds must differ. Left 0 and right 10 give a
    // scale of 0.2 and an offset of -1, taking 0 to -1 and 10 to 1.
    Get(0, 0) = 2.0f / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    // The sign flips because the view looks down -z: z = -zNear lands on -1 and z = -zFar on 1.
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(0, 3) = -(right + left) / (right - left);
    Get(1, 3) = -(top + bottom) / (top - bottom);
    Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int i = 0; i < 16; ++i)
    {
        const float expected = kIdentity[i];
        // Written as a negated less-than so that a NaN element fails. The comparison is strict, so
        // a tolerance of 0 rejects even an exact identity.
        if (!(std::fabs(m_Data[i] - expected) < tolerance))
            return false;
    }
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Widening before multiplying keeps the products from being rounded to float and then
    // cancelling badly.
    double m[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[row][column] = Get(row, column);
    // 2x2 minors of the bottom two rows, then expansion along the top two.
    const double s0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    const double s1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    const double s2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    const double s3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    const double s4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    const double s5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];
    // c0 to c3 are the 3x3 minors left by dropping row 0 and one column each, in column order; the
    // alternating signs are applied in the return.
    const double c0 = m[1][1] * s5 - m[1][2] * s4 + m[1][3] * s3;
    const double c1 = m[1][0] * s5 - m[1][2] * s2 + m[1][3] * s1;
    const double c2 = m[1][0] * s4 - m[1][1] * s2 + m[1][3] * s0;
    const double c3 = m[1][0] * s3 - m[1][1] * s1 + m[1][2] * s0;
    return m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3;
}

void Matrix4x4f::MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // Built aside because out may be a or b, whose elements are still needed for later columns.
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            float value = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
            // Only column 3 of b has a 1 in its bottom row, so only there does a's translation
            // take part.
            if (column == 3)
                value += a.Get(row, 3);
            result.Get(row, column) = value;
        }
        result.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    out = result;
}

bool Matrix4x4f::CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    // As in IsIdentity, NaN counts as different; so do two equal infinities, since their
    // difference is NaN.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < tolerance))
            return false;
    return true;
}

bool Matrix4x4f::InvertGeneral(const Matrix4x4f& in, Matrix4x4f& out)
{
    // The left half holds in and the right half the identity. Row operations that reduce the left
    // half to the identity turn the right half into the inverse. Since in is copied here, out may
    // be the same matrix.
    float rows[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            rows[i][j] = in.Get(i, j);
            rows[i][4 + j] = i == j ? 1.0f : 0.0f;
        }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    auto fail = [&out]() {
        out.SetZero();
        return false;
    };
    // Subtracts multiplier * pivot from row over columns [first, 8); identity columns whose
    // pivot value is 0 are left alone when skipZeros is set.
    auto eliminate = [](float* row, const float* pivot, float multiplier, int first, bool skipZeros) {
        for (int j = first; j < 8; ++j)
        {
            // With a finite multiplier a zero pivot value would subtract nothing anyway; with an
            // infinite one the product would be NaN.
            if (skipZeros && j >= 4 && pivot[j] == 0.0f)
                continue;
            row[j] -= multiplier * pivot[j];
        }
    };

    // One pass from the bottom up carries the largest absolute value of column 0 to r0, so the
    // order of the three tests matters. For 1, 0, 3, 2 the 3 climbs past 0 and then 1. Only the
    // pointers are swapped, not the row contents.
    if (std::fabs(r3[0]) > std::fabs(r2[0])) std::swap(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0])) std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0])) std::swap(r1, r0);
    // The largest candidate is zero, so the whole column is zero and the matrix is singular.
    if (r0[0] == 0.0f)
        return fail();
    const float m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
    // Elimination starts at column 1 because the entries of column 0 below the pivot are not read
    // again.
    eliminate(r1, r0, m1, 1, true);
    eliminate(r2, r0, m2, 1, true);
    eliminate(r3, r0, m3, 1, true);

    // r0 is settled; only the remaining three rows compete for the next pivot.
    if (std::fabs(r3[1]) > std::fabs(r2[1])) std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1])) std::swap(r2, r1);
    if (r1[1] == 0.0f)
        return fail();
    const float n2 = r2[1] / r1[1], n3 = r3[1] / r1[1];
    eliminate(r2, r1, n2, 2, true);
    eliminate(r3, r1, n3, 2, true);

    if (std::fabs(r3[2]) > std::fabs(r2[2])) std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return fail();
    eliminate(r3, r2, r3[2] / r2[2], 3, false);
    // The last pivot has no other row to swap with. Only an exact zero fails in this function,
    // unlike the threshold in InvertAffine.
    if (r3[3] == 0.0f)
        return fail();

    // Back substitution, bottom row first.
    float s = 1.0f / r3[3];
    for (int j = 4; j < 8; ++j)
        r3[j] *= s;

    // r3 is final by now, so its share can be taken out of the rows above. Each row is divided by
    // its own pivot only once all the rows below it have been removed.
    s = 1.0f / r2[2];
    for (int j = 4; j < 8; ++j)
        r2[j] = s * (r2[j] - r3[j] * r2[3]);
    // r1 and r0 lose their r3 part here but stay unscaled, since r2 (and r1 for r0) must still be
    // subtracted.
    for (int j = 4; j < 8; ++j)
        r1[j] -= r3[j] * r1[3];
    for (int j = 4; j < 8; ++j)
        r0[j] -= r3[j] * r0[3];

    s = 1.0f / r1[1];
    for (int j = 4; j < 8; ++j)
        r1[j] = s * (r1[j] - r2[j] * r1[2]);
    for (int j = 4; j < 8; ++j)
        r0[j] -= r2[j] * r0[2];

    s = 1.0f / r0[0];
    for (int j = 4; j < 8; ++j)
        r0[j] = s * (r0[j] - r1[j] * r0[1]);

    // The pointers are in pivot order, which is the order of the unknowns. The swaps moved the
    // identity half along with the rows, so no reordering is needed afterwards.
    const float* const solved[4] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.Get(i, j) = solved[i][4 + j];
    return true;
}

bool Matrix4x4f::InvertAffine(const Matrix4x4f& in, Matrix4x4f& out)
{
    // The six signed terms of the upper 3x3 determinant; the translation has no influence on it.
    const float products[6] = {
        in.Get(0, 0) * in.Get(1, 1) * in.Get(2, 2),
        in.Get(1, 0) * in.Get(2, 1) * in.Get(0, 2),
        in.Get(2, 0) * in.Get(0, 1) * in.Get(1, 2),
        -in.Get(2, 0) * in.Get(1, 1) * in.Get(0, 2),
        -in.Get(1, 0) * in.Get(0, 1) * in.Get(2, 2),
        -in.Get(0, 0) * in.Get(2, 1) * in.Get(1, 2),
    };
    // Summing the positive and negative terms apart leaves just one addition where they can
    // cancel.
    float positive = 0.0f, negative = 0.0f;
    for (float product : products)
    {
        if (product >= 0.0f)
            positive += product;
        else
            negative += product;
    }
    const float det = positive + negative;
    // Squaring drops the sign, so mirrored matrices pass; the limit is an absolute determinant of
    // about 3.2e-13. A uniform scale of 1e-4 (determinant 1e-12) is inverted, while 1e-5 (1e-15)
    // is refused.
    if (double(det) * double(det) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    const float inverseDet = 1.0f / det;
    Matrix4x4f result;
    // The nine elements are the transposed cofactors divided by the determinant.
    result.Get(0, 0) = (in.Get(1, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(1, 2)) * inverseDet;
    result.Get(1, 0) = -(in.Get(1, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(1, 2)) * inverseDet;
    result.Get(2, 0) = (in.Get(1, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(1, 1)) * inverseDet;
    result.Get(0, 1) = -(in.Get(0, 1) * in.Get(2, 2) - in.Get(2, 1) * in.Get(0, 2)) * inverseDet;
    result.Get(1, 1) = (in.Get(0, 0) * in.Get(2, 2) - in.Get(2, 0) * in.Get(0, 2)) * inverseDet;
    result.Get(2, 1) = -(in.Get(0, 0) * in.Get(2, 1) - in.Get(2, 0) * in.Get(0, 1)) * inverseDet;
    result.Get(0, 2) = (in.Get(0, 1) * in.Get(1, 2) - in.Get(1, 1) * in.Get(0, 2)) * inverseDet;
    result.Get(1, 2) = -(in.Get(0, 0) * in.Get(1, 2) - in.Get(1, 0) * in.Get(0, 2)) * inverseDet;
    result.Get(2, 2) = (in.Get(0, 0) * in.Get(1, 1) - in.Get(1, 0) * in.Get(0, 1)) * inverseDet;
    // The inverse translation is the inverted 3x3 applied to the negated position, so those nine
    // elements must be ready first. A scale of 2 with a position of x = 6 gives 0.5 and -3.
    for (int row = 0; row < 3; ++row)
        result.Get(row, 3) = -(result.Get(row, 0) * in.Get(0, 3) + result.Get(row, 1) * in.Get(1, 3) +
                               result.Get(row, 2) * in.Get(2, 3));
    result.Get(3, 0) = result.Get(3, 1) = result.Get(3, 2) = 0.0f;
    result.Get(3, 3) = 1.0f;
    out = result;
    return true;
}

MatrixScaleKind ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance)
{
    outScale = 1.0f;
    const float lengths[3] = {Magnitude(m.GetAxisX()), Magnitude(m.GetAxisY()), Magnitude(m.GetAxisZ())};
    float minLength = lengths[0], maxLength = lengths[0];
    for (float length : lengths)
    {
        minLength = length < minLength ? length : minLength;
        maxLength = length > maxLength ? length : maxLength;
    }
    if (double(minLength) >= 1.0 - double(tolerance) && double(maxLength) <= 1.0 + double(tolerance))
        return kMatrixNoScale;
    // The spread is judged by ratio: lengths 2, 2 and 2.01 with a tolerance of 0.01 give 1.005, so
    // the scale is uniform and outScale is 2, the smallest length. The zero test protects the
    // division, so a collapsed axis counts as non-uniform. Lengths alone show neither mirroring
    // nor shear.
    if (minLength != 0.0f && double(maxLength / minLength) < 1.0 + double(tolerance))
    {
        outScale = minLength;
        return kMatrixUniformScale;
    }
    return kMatrixNonUniformScale;
}

void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    // Each result is complete before it is stored, so out may be the same array as in.
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

namespace
{
// Strides are in bytes, and bytes between the vectors are left untouched. With a stride of 32,
// vectors are taken at offsets 0, 32, 64 and so on. Working in place is fine when both strides are
// equal.
template<class Function>
void TransformStrided(const void* in, int inStride, void* out, int outStride, int count, Function transform)
{
    const char* source = static_cast<const char*>(in);
    char* destination = static_cast<char*>(out);
    for (int i = 0; i < count; ++i, source += inStride, destination += outStride)
    {
        Vector3f v;
        // Copying through a local removes any need for the buffer to be aligned for Vector3f.
        std::memcpy(&v, source, sizeof(v));
        const Vector3f result = transform(v);
        std::memcpy(destination, &result, sizeof(result));
    }
}
}

void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    // The 3x3 part alone is applied, so the translation does not affect directions.
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyVector3(v); });
}

void TransformPointsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyPoint3(v); });
}
