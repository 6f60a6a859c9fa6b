/*
 * Pins down the quaternion, transform and reciprocal arithmetic with hand-computed values. The
 * cases build on each other: quaternion products fix the order of rotation, transform products
 * rest on that order, and the relative transform must undo the product. Exact comparison is used
 * where the result is representable, and a tolerance where trigonometry or division rounds. The
 * last cases fix what zero, tiny and NaN inputs give.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

namespace
{
using velmoro::math::float4;
using velmoro::math::xform;
using velmoro::test::AxisAngle;
using velmoro::test::Near;
using velmoro::test::Transform;
namespace math = velmoro::math;

struct ProductCase
{
    float4 a, b, expected;
};

TEST(EvalMath, TheQuaternionProductIsTheHamiltonProduct)
{
    // Lanes are x, y, z, w with the scalar last. In the sixth row w is 4*8 - 1*5 - 2*6 - 3*7 = -6
    // and x is 4*5 + 1*8 + 2*7 - 3*6 = 24. Swapping the operands flips the cross-product terms,
    // which the first two rows catch.
    const ProductCase cases[] = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},   // i j = k
        {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},  // j i = -k
        {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},   // j k = i
        {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},   // k i = j
        {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}},  // i i = -1
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
        {{1, 2, 3, 4}, {0, 0, 0, 1}, {1, 2, 3, 4}},
    };
    for (const ProductCase& c : cases)
        EXPECT_EQ(c.expected, math::quatMul(c.a, c.b));
}

TEST(EvalMath, RotationBAppliedOnTopOfAIsAProductB)
{
    // A quarter turn about z, then about the turned frame's x: x ends on y, y on z.
    const float4 a = AxisAngle(0, 0, 1, float(M_PI) / 2);
    const float4 b = AxisAngle(1, 0, 0, float(M_PI) / 2);
    const float4 ab = math::quatMul(a, b);
    // The product ab applies b to the vector first: b leaves x alone and a turns it to y, while b
    // turns y to z and a leaves it there.
    EXPECT_TRUE(Near(float4(0, 1, 0, 0), math::quatMulVec(ab, float4(1, 0, 0, 0)), 1e-6f));
    EXPECT_TRUE(Near(float4(0, 0, 1, 0), math::quatMulVec(ab, float4(0, 1, 0, 0)), 1e-6f));
    // A rotated vector carries no w.
    EXPECT_EQ(0.0f, math::quatMulVec(AxisAngle(0.6f, 0.0f, 0.8f, 1.3f), float4(1, 2, 3, 7)).w);
}

TEST(EvalMath, ANewTransformIsTheIdentity)
{
    const xform x;
    EXPECT_EQ(float4(0, 0, 0, 0), x.t);
    EXPECT_EQ(float4(0, 0, 0, 1), x.q);
    EXPECT_EQ(float4(1, 1, 1, 1), x.s);
    EXPECT_EQ(float4(0, 0, 0, 1), math::quatIdentity());
}

TEST(EvalMath, TheProductScalesThenRotatesThenOffsetsTheChild)
{
    const xform parent = Transform(float4(1, 0, 0, 0), AxisAngle(0, 0, 1, float(M_PI) / 2), float4(2, 1, 1, 1));
    const xform child = Transform(float4(1, 0, 0, 0), AxisAngle(0, 0, 1, float(M_PI) / 2), float4(3, 3, 3, 1));
    const xform product = math::xformMul(parent, child);
    // The child offset (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved by the
    // parent's (1, 0, 0). Any other order gives a different point.
    EXPECT_TRUE(Near(float4(1, 2, 0, 0), product.t, 1e-6f));
    EXPECT_TRUE(Near(AxisAngle(0, 0, 1, float(M_PI)), product.q, 1e-6f));
    EXPECT_EQ(float4(6, 3, 3, 1), product.s);
}

TEST(EvalMath, TheRelativeTransformUndoesTheProduct)
{
    // Non-uniform and negative scales are covered, but no scale lane is zero, since the inverse
    // could not recover the child from one.
    const xform cases[][2] = {
        {xform(), Transform(float4(1, 2, 3, 0), AxisAngle(0, 1, 0, 0.7f), float4(1, 1, 1, 1))},
        {Transform(float4(-4, 0.5f, 2, 0), AxisAngle(0.48f, 0.6f, 0.64f, 2.1f), float4(2, 0.5f, 3, 1)),
         Transform(float4(0.3f, -1, 5, 0), AxisAngle(1, 0, 0, -1.2f), float4(0.25f, 4, 1, 1))},
        {Transform(float4(10, -20, 30, 0), AxisAngle(0, 0, 1, 3.0f), float4(-1, 2, 1, 1)),
         Transform(float4(-2, 7, 0.1f, 0), AxisAngle(0.6f, 0, 0.8f, 0.4f), float4(1.5f, 1.5f, 0.75f, 1))},
    };
    for (const auto& c : cases)
    {
        const xform& a = c[0];
        const xform& b = c[1];
        EXPECT_TRUE(Near(b, math::xformInvMul(a, math::xformMul(a, b)), 1e-5f));
        EXPECT_TRUE(Near(xform(), math::xformInvMul(a, a), 1e-5f));
    }
}

TEST(EvalMath, TheReciprocalSaturatesAtTheLargestFloat)
{
    EXPECT_EQ(FLT_MAX, math::rcp(0.0f));
    EXPECT_EQ(-FLT_MAX, math::rcp(-0.0f));
    // The reciprocal of this subnormal would be about 1e39, beyond the float range, so it
    // saturates just as zero does.
    EXPECT_EQ(FLT_MAX, math::rcp(1e-39f));
    EXPECT_EQ(0.5f, math::rcp(2.0f));
    EXPECT_EQ(-4.0f, math::rcp(-0.25f));
    EXPECT_TRUE(std::isnan(math::rcp(NAN)));
    // A saturated reciprocal times 0 stays 0, where 1/0 would give NaN.
    EXPECT_EQ(0.0f, 0.5f * math::rcp(0.0f) * 0.0f);
    EXPECT_EQ(float4(FLT_MAX, 1, -FLT_MAX, 0.125f), math::rcp(float4(0, 1, -0.0f, 8)));
}

TEST(EvalMath, NormalisationScalesByTheReciprocalLengthOverFourLanes)
{
    EXPECT_TRUE(Near(float4(0.6f, 0, 0, 0.8f), math::normalize(float4(3, 0, 0, 4)), 1e-7f));
    EXPECT_TRUE(Near(float4(0.5f, -0.5f, 0.5f, 0.5f), math::normalize(float4(2, -2, 2, 2)), 1e-7f));
    const float4 zero = math::normalize(float4());
    // A zero vector comes out as NaN, so a caller has to keep its sum away from zero length before
    // normalising.
    EXPECT_TRUE(std::isnan(zero.x));
}
}
