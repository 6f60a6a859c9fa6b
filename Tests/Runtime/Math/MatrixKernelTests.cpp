/*
 * Holds the matrix kernels to exact bit equality with the reference product, for single matrices,
 * arrays and composed arrays. The same inputs go through the default entry points and, for the
 * products, through the scalar versions, so both must add in the same order. Most cases are
 * repeated with the output on top of an input, which the kernels have to support. Inputs come from
 * the fixture's seeded generator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KernelTestSupport.h"
#include "Runtime/Math/MatrixKernels.h"

namespace
{
// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
bool SameBits(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// GoogleTest builds a new fixture for each test, so the generator restarts from its default seed
// and no test depends on which ones ran before.
class MatrixKernels : public ::testing::Test
{
protected:
    KernelRandom random;
};
}

TEST_F(MatrixKernels, ProductFollowsTheColumnOrder)
{
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f a = random.MatrixValue(), b = random.MatrixValue();
        const Matrix4x4f expected = Reference::Multiply(a, b);
        Matrix4x4f out, scalar;
        MultiplyMatrices4x4(&a, &b, &out);
        Scalar::MultiplyMatrices4x4(&a, &b, &scalar);
        EXPECT_TRUE(SameBits(out, expected));
        EXPECT_TRUE(SameBits(scalar, expected));

        // When the output is also an input, a kernel that stored a column before it had finished
        // reading would use its own results. Each side is tried separately because each is read in
        // a different pattern.
        Matrix4x4f lhsInPlace = a, rhsInPlace = b;
        MultiplyMatrices4x4(&lhsInPlace, &b, &lhsInPlace);
        MultiplyMatrices4x4(&a, &rhsInPlace, &rhsInPlace);
        EXPECT_TRUE(SameBits(lhsInPlace, expected));
        EXPECT_TRUE(SameBits(rhsInPlace, expected));

        Matrix4x4f scalarInPlace = b;
        Scalar::MultiplyMatrices4x4(&a, &scalarInPlace, &scalarInPlace);
        EXPECT_TRUE(SameBits(scalarInPlace, expected));
    }
}

TEST_F(MatrixKernels, ArrayProductsInPlace)
{
    // Nine is not a multiple of 2, 4 or 8, so a loop working in such groups would also have a
    // remainder to handle.
    const unsigned count = 9;
    std::vector<Matrix4x4f> a(count), b(count), expected(count);
    for (unsigned i = 0; i < count; ++i)
    {
        a[i] = random.MatrixValue();
        b[i] = random.MatrixValue();
        expected[i] = Reference::Multiply(a[i], b[i]);
    }
    std::vector<Matrix4x4f> outA = a, outB = b, scalarOut = a;
    // Here the output replaces the left array, and in the next call the right one.
    MultiplyMatrixArray4x4(outA.data(), b.data(), outA.data(), count);
    MultiplyMatrixArray4x4(a.data(), outB.data(), outB.data(), count);
    Scalar::MultiplyMatrixArray4x4(scalarOut.data(), b.data(), scalarOut.data(), count);
    for (unsigned i = 0; i < count; ++i)
    {
        EXPECT_TRUE(SameBits(outA[i], expected[i])) << i;
        EXPECT_TRUE(SameBits(outB[i], expected[i])) << i;
        EXPECT_TRUE(SameBits(scalarOut[i], expected[i])) << i;
    }
}

TEST_F(MatrixKernels, ComposeIsBaseTimesTheInnerProduct)
{
    const unsigned count = 7;
    const Matrix4x4f base = random.MatrixValue();
    std::vector<Matrix4x4f> a(count), b(count);
    for (unsigned i = 0; i < count; ++i)
    {
        a[i] = random.MatrixValue();
        b[i] = random.MatrixValue();
    }
    std::vector<Matrix4x4f> intoA = a, intoB = b;
    ComposeMatrixArrays(base, intoA.data(), b.data(), intoA.data(), count);
    ComposeMatrixArrays(base, a.data(), intoB.data(), intoB.data(), count);
    for (unsigned i = 0; i < count; ++i)
    {
        // The inner product comes first. (base * a) * b is equal in exact arithmetic but rounds
        // differently, so it could fail the bit comparison.
        const Matrix4x4f expected = Reference::Multiply(base, Reference::Multiply(a[i], b[i]));
        EXPECT_TRUE(SameBits(intoA[i], expected)) << i;
        EXPECT_TRUE(SameBits(intoB[i], expected)) << i;
    }

    Matrix4x4f identity;
    identity.SetIdentity();
    const std::vector<Matrix4x4f> bindPoses(count, identity);
    std::vector<Matrix4x4f> bones = a;
    // With identities on both sides the bones must come back unchanged: multiplying by 1 and
    // adding zeros rounds nothing.
    ComposeMatrixArrays(identity, bones.data(), bindPoses.data(), bones.data(), count);
    for (unsigned i = 0; i < count; ++i)
        EXPECT_TRUE(SameBits(bones[i], a[i])) << i;
}

TEST_F(MatrixKernels, TransposeAndCopy)
{
    const Matrix4x4f m = random.MatrixValue();
    Matrix4x4f t;
    TransposeMatrix4x4(m.m_Data, t.m_Data);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));

    // In place, each pair across the diagonal has to be swapped; writing one half first would lose
    // the other.
    Matrix4x4f inPlace = m;
    TransposeMatrix4x4(inPlace.m_Data, inPlace.m_Data);
    EXPECT_TRUE(SameBits(inPlace, t));
    inPlace.Transpose();
    EXPECT_TRUE(SameBits(inPlace, m));

    Matrix4x4f copy;
    CopyMatrix(m.m_Data, copy.m_Data);
    EXPECT_TRUE(SameBits(copy, m));
    // Source and destination are the same matrix here, which must leave it as it was.
    CopyMatrix(copy.m_Data, copy.m_Data);
    EXPECT_TRUE(SameBits(copy, m));
}
