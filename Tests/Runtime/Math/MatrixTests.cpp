/*
 * Covers the matrix classes beyond the raw kernels: projections, inverses, determinants, scale
 * classification and transforming arrays of points. Expected values come from closed formulas or
 * from a second route to the same result, such as multiplying a matrix by its inverse. Failure
 * behaviour is part of the contract: an inversion that fails returns false and leaves zeros in its
 * output. Exact comparisons are kept for results that must involve no rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The table reads row by row as on paper, and going through Get keeps it independent of the
// storage order.
Matrix4x4f MakeMatrix(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

bool IsAllZero(const Matrix4x4f& m)
{
    for (float v : m.m_Data)
        if (v != 0.0f)
            return false;
    return true;
}

// Works on a copy of a, because MultiplyInPlace changes the matrix it is called on.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result = a;
    result.MultiplyInPlace(b);
    return result;
}

// A zero leading element makes the elimination swap rows.
const float kGeneral[4][4] = {{0, 1, 0, 3}, {2, 1, 4, -1}, {1, 0, 1, 2}, {0.5f, -2, 0, 1}};
}

TEST(Matrix4x4Projection, PerspectiveOfSixtyDegrees)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    // The angle is halved first: 1 / tan(30 degrees) = 1.7320508.
    EXPECT_FLOAT_EQ(m.Get(0, 0), 1.7320508f);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 1.7320508f);
    // This element makes w equal to -z, so the view looks down the negative z axis.
    EXPECT_EQ(m.Get(3, 2), -1.0f);
    EXPECT_EQ(m.Get(3, 3), 0.0f);
    // These two depth terms are about -1.0006 and -0.60018. At z = -0.3 they give (0.30018 -
    // 0.60018) / 0.3 = -1, and at z = -1000 they give +1.
    EXPECT_FLOAT_EQ(m.Get(2, 2), (0.3f + 1000.0f) / (0.3f - 1000.0f));
    EXPECT_FLOAT_EQ(m.Get(2, 3), 2.0f * 0.3f * 1000.0f / (0.3f - 1000.0f));
    EXPECT_EQ(m.Get(0, 1), 0.0f);
    EXPECT_EQ(m.Get(3, 0), 0.0f);

    // An aspect of 2 halves the x scale, because the angle spans the height.
    m.SetPerspective(60.0f, 2.0f, 0.3f, 1000.0f);
    EXPECT_FLOAT_EQ(m.Get(0, 0), 1.7320508f / 2.0f);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxToTheUnitCube)
{
    Matrix4x4f m;
    // Near and far are distances along -z, so the corners below use z = -0.5 and z = -10.5. For x
    // the scale is 2 / 8 and the offset -0.5: -2 goes to -1 and 6 to 1.
    m.SetOrtho(-2, 6, 1, 3, 0.5f, 10.5f);
    const Vector3f nearCorner = m.MultiplyPoint3(Vector3f(-2, 1, -0.5f));
    const Vector3f farCorner = m.MultiplyPoint3(Vector3f(6, 3, -10.5f));
    EXPECT_TRUE(CompareApproximately(nearCorner, Vector3f(-1, -1, -1)));
    EXPECT_TRUE(CompareApproximately(farCorner, Vector3f(1, 1, 1)));
    EXPECT_EQ(m.Get(3, 3), 1.0f);
}

TEST(Matrix4x4Inverse, GeneralInverseTimesMatrixIsIdentity)
{
    const Matrix4x4f m = MakeMatrix(kGeneral);
    Matrix4x4f inverse;
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(m, inverse));
    // Both orders are checked, since a wrong row swap could go unnoticed on one side.
    EXPECT_TRUE(Product(m, inverse).IsIdentity(1e-5f));
    EXPECT_TRUE(Product(inverse, m).IsIdentity(1e-5f));

    Matrix4x4f inPlace = m;
    // Inverting onto the input must give the very same bits as using a separate output.
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(inPlace, inPlace));
    EXPECT_EQ(std::memcmp(inPlace.m_Data, inverse.m_Data, sizeof(inverse.m_Data)), 0);
}

TEST(Matrix4x4Inverse, SingularGeneralInverseFailsWithZeros)
{
    Matrix4x4f m = MakeMatrix(kGeneral);
    for (int r = 0; r < 4; ++r)
        m.Get(r, 2) = 0.0f; // a zero column
    Matrix4x4f out;
    // Starts as the identity, so the zeros seen afterwards must have been written by the failed
    // inversion.
    out.SetIdentity();
    EXPECT_FALSE(Matrix4x4f::InvertGeneral(m, out));
    EXPECT_TRUE(IsAllZero(out));

    // When a failed inversion writes to its own input, the original matrix is lost; a caller who
    // still needs it must pass a separate output.
    EXPECT_FALSE(Matrix4x4f::InvertGeneral(m, m));
    EXPECT_TRUE(IsAllZero(m));
}

TEST(Matrix4x4Inverse, AffineDeterminantThreshold)
{
    struct Case
    {
        float det;
        bool succeeds;
    };
    const Case cases[] = {{1e-13f, false}, {1e-12f, true}, {1.0f, true}};
    for (const Case& test : cases)
    {
        Matrix4x4f m;
        // Scaling only x makes the determinant equal to the tested value. The limit therefore lies
        // between 1e-13, which is refused, and 1e-12, which is accepted.
        m.SetScale(Vector3f(test.det, 1.0f, 1.0f));
        // The translation is not zero, so the inverse also has to undo it through the tiny scale.
        m.SetPosition(Vector3f(1, 2, 3));
        Matrix4x4f out;
        out.SetIdentity();
        EXPECT_EQ(Matrix4x4f::InvertAffine(m, out), test.succeeds) << test.det;
        if (test.succeeds)
            EXPECT_TRUE(Matrix4x4f::CompareApproximately(Product(m, out), Matrix4x4f().SetIdentity(), 1e-4f));
        else
            EXPECT_TRUE(IsAllZero(out));
    }
}

TEST(Matrix4x4Inverse, AffineMatchesGeneralOnRigidTransform)
{
    Matrix4x4f m;
    // The three vectors become the columns of the matrix, here a quarter turn about z. The scale
    // that follows makes the columns unequal in length, so a plain transpose would not be its
    // inverse.
    m.SetPositionAndBasis(Vector3f(4, -2, 7), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    m.Scale(Vector3f(2, 3, 0.5f));
    Matrix4x4f affine, general;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(m, affine));
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(m, general));
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(affine, general, 1e-5f));
    EXPECT_EQ(affine.Get(3, 3), 1.0f);
}

TEST(Matrix4x4Determinant, CofactorExpansion)
{
    // Expanding along the first row, only the entries 1 and 3 count: -1 * 2.5 - 3 * (-3.5) = 8.
    EXPECT_NEAR(MakeMatrix(kGeneral).GetDeterminant(), 8.0, 1e-9);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(scale.GetDeterminant(), 24.0);
}

TEST(Matrix3x3Inverse, SingularBecomesZero)
{
    Matrix3x3f m;
    // The second row is twice the first, so the determinant is 0.
    m.SetRows(Vector3f(1, 2, 3), Vector3f(2, 4, 6), Vector3f(0, 1, 1));
    EXPECT_FALSE(m.Invert());
    for (float v : m.m_Data)
        EXPECT_EQ(v, 0.0f);

    Matrix3x3f scale;
    scale.SetScale(Vector3f(2, 4, 8));
    // A diagonal matrix is its own transpose, which leaves just the reciprocals. Those of 2, 4 and
    // 8 are exact in floating point, so equality can be tested directly.
    EXPECT_TRUE(scale.InvertTranspose());
    EXPECT_EQ(scale.Get(0, 0), 0.5f);
    EXPECT_EQ(scale.Get(1, 1), 0.25f);
    EXPECT_EQ(scale.Get(2, 2), 0.125f);
}

TEST(MatrixScale, Classification)
{
    struct Case
    {
        Vector3f lengths;
        int kind;
        float scale;
    };
    // Lengths within the tolerance of 1 count as no scale. Three zero lengths are equal, yet they
    // must be classed as non-uniform, and the reported scale is 1 whenever it is not uniform.
    const Case cases[] = {
        {Vector3f(2, 2, 2), kMatrixUniformScale, 2.0f},
        {Vector3f(1, 1, 1.000001f), kMatrixNoScale, 1.0f},
        {Vector3f(0, 0, 0), kMatrixNonUniformScale, 1.0f},
        {Vector3f(1, 2, 1), kMatrixNonUniformScale, 1.0f},
    };
    for (const Case& test : cases)
    {
        Matrix4x4f m;
        // The x and y axes are swapped, so the first two diagonal elements are 0. The lengths must
        // be taken from whole columns, and the position must not count.
        m.SetPositionAndBasis(Vector3f(5, 5, 5), Vector3f(0, test.lengths.x, 0), Vector3f(test.lengths.y, 0, 0),
                              Vector3f(0, 0, test.lengths.z));
        // The scale has to be written for every kind, or this -1 remains.
        float scale = -1.0f;
        EXPECT_EQ(ClassifyMatrixScale(m, scale, 1e-5f), test.kind);
        EXPECT_EQ(scale, test.scale);
    }
}

TEST(Matrix4x4Operations, ScaleAndTranslateMultiplyOnTheRight)
{
    Matrix4x4f m = MakeMatrix(kGeneral);
    Matrix4x4f scaled = m, translated = m;
    scaled.Scale(Vector3f(2, 3, 4));
    translated.Translate(Vector3f(1, -1, 2));
    Matrix4x4f s, t;
    s.SetScale(Vector3f(2, 3, 4));
    t.SetTranslate(Vector3f(1, -1, 2));
    // Scale must act like m * s, which scales the columns of m; s * m would scale its rows
    // instead.
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(scaled, Product(m, s), 1e-6f));
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(translated, Product(m, t), 1e-6f));

    Matrix4x4f affine;
    Matrix4x4f::MultiplyAffine(t, s, affine);
    EXPECT_TRUE(Matrix4x4f::CompareApproximately(affine, Product(t, s), 1e-6f));
}

TEST(Matrix4x4Operations, PointArraysUseTheAffinePart)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    // For the first point a full product would give w = 5 * 1 + 1 = 6, and dividing by it would
    // change the expected (2, 2, 3).
    m.Get(3, 0) = 5.0f; // ignored: no division by w
    const Vector3f in[2] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    Vector3f points[2], directions[2];
    TransformPoints3x4(m, in, points, 2);
    TransformDirections(m, in, directions, 2);
    EXPECT_EQ(points[0], Vector3f(2, 2, 3));
    EXPECT_EQ(points[1], Vector3f(1, 3, 3));
    EXPECT_EQ(directions[0], in[0]);

    struct Strided
    {
        Vector3f v;
        float pad;
    };
    // Each vector is followed by an extra float, so the stride is larger than the vector. The
    // output padding starts at -1 and -2 and must keep those values, which shows that only the
    // vector part is written.
    const Strided stridedIn[2] = {{in[0], 7.0f}, {in[1], 8.0f}};
    Strided stridedOut[2] = {{Vector3f::zero, -1.0f}, {Vector3f::zero, -2.0f}};
    TransformPointsStrided(m, stridedIn, sizeof(Strided), stridedOut, sizeof(Strided), 2);
    EXPECT_EQ(stridedOut[1].v, points[1]);
    EXPECT_EQ(stridedOut[1].pad, -2.0f);
    TransformDirectionsStrided(m, stridedIn, sizeof(Strided), stridedOut, sizeof(Strided), 2);
    EXPECT_EQ(stridedOut[0].v, in[0]);
}
