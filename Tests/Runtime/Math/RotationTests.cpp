/*
 * Checks conversions between Euler angles, quaternions and matrices, along with interpolation,
 * look and from-to rotations and the vector helpers around them. Most checks compare two
 * independent routes to the same result, such as rotating a vector by a converted quaternion and
 * by separate axis turns, so they depend on the helpers agreeing with each other. Degenerate input
 * gets its own cases, because there the result is a convention and not a consequence of the maths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/VectorRotations.h"
#include "Support/VectorAssertions.h"

namespace
{
const float kHalfPI = 1.5707964f;

// Gives the converted quaternion as a value, so that conversions can be nested in one expression.
Quaternionf FromEuler(const Vector3f& euler)
{
    Quaternionf q;
    EulerToQuaternion(euler, q);
    return q;
}
}

TEST(EulerAngles, QuarterTurnAboutY)
{
    const Quaternionf q = FromEuler(Vector3f(0, kHalfPI, 0));
    EXPECT_EQ(q, Quaternionf(0, 0.70710677f, 0, 0.70710677f));
    ExpectNear(QuaternionToEuler(q), Vector3f(0, kHalfPI, 0));
}

TEST(EulerAngles, OrderIsZThenXThenY)
{
    const Vector3f euler(0.3f, 0.5f, 0.7f);
    const Quaternionf q = FromEuler(euler);
    const Vector3f v(1, 2, 3);
    // Turned about z first, then x, then y, all in the parent frame.
    const Vector3f expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f(0, 1, 0), euler.y),
                                                 RotateVectorByQuat(AxisAngleToQuaternion(Vector3f(1, 0, 0), euler.x),
                                                                    RotateVectorByQuat(AxisAngleToQuaternion(Vector3f(0, 0, 1), euler.z), v)));
    ExpectNear(RotateVectorByQuat(q, v), expected);
    ExpectNear(QuaternionToEuler(q), euler);
}

TEST(EulerAngles, GimbalCasesFoldZIntoY)
{
    // At x = -pi/2 the y and z turns share one axis, so only their combination can be recovered.
    // The angle comes back in the positive range: -1.570796 + 6.283185 = 4.712389.
    Vector3f euler = QuaternionToEuler(FromEuler(Vector3f(-kHalfPI, 0.4f, 0.3f)));
    EXPECT_NEAR(euler.x, 4.712389f, 1e-5f);
    EXPECT_EQ(euler.z, 0.0f);
    // The same rotation: y absorbs the turn about z.
    ExpectNear(RotateVectorByQuat(FromEuler(euler), Vector3f(1, 2, 3)),
               RotateVectorByQuat(FromEuler(Vector3f(-kHalfPI, 0.4f, 0.3f)), Vector3f(1, 2, 3)), 1e-4f);

    Matrix3x3f m;
    QuaternionToMatrix3x3(FromEuler(Vector3f(kHalfPI, 0.2f, 0.0f)), m);
    Vector3f out;
    // False reports the gimbal case, yet the angles are still written and usable.
    EXPECT_FALSE(MatrixToEuler(m, out));
    EXPECT_NEAR(out.x, 1.5707964f, 1e-6f);
}

TEST(EulerAngles, RangeRule)
{
    struct Case
    {
        float angle;
        float expected;
    };
    // Angles just below zero stay negative, so that rounding noise does not jump to a full turn:
    // -5e-5 is kept, while -2e-4 gains 2 pi.
    const Case cases[] = {{-5e-5f, -5e-5f}, {-2e-4f, 6.2831855f - 2e-4f}, {1.0f, 1.0f}};
    for (const Case& test : cases)
    {
        const Vector3f euler = QuaternionToEuler(FromEuler(Vector3f(0, test.angle, 0)));
        EXPECT_NEAR(euler.y, test.expected, 2e-6f) << test.angle;
    }
}

TEST(QuaternionMatrix, RoundTrip)
{
    const Quaternionf q = Normalize(Quaternionf(0.1f, -0.7f, 0.3f, 0.5f));
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Quaternionf back;
    MatrixToQuaternion(m, back);
    // Conversion through a matrix loses the sign, since q and -q give the same matrix. The signs
    // must agree before components are compared.
    if (Dot(back, q) < 0.0f)
        back = -back;
    ExpectNear(back, q);

    // Traces at or below zero take the largest-diagonal branch.
    for (const Vector3f& axis : {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)})
    {
        // A half turn about a coordinate axis has the diagonal 1, -1, -1 in some order, so its
        // trace is -1 and each axis makes a different diagonal element the largest.
        const Quaternionf halfTurn = AxisAngleToQuaternion(axis, 3.1415927f);
        QuaternionToMatrix3x3(halfTurn, m);
        MatrixToQuaternion(m, back);
        ExpectNear(back, Quaternionf(axis.x, axis.y, axis.z, 0.0f));
    }

    Matrix4x4f trs;
    trs.SetTranslationRotationScale(Vector3f(1, 2, 3), q, Vector3f(2, 2, 2));
    EXPECT_TRUE(CompareApproximately(trs.MultiplyPoint3(Vector3f(1, 0, 0)),
                                     RotateVectorByQuat(q, Vector3f(2, 0, 0)) + Vector3f(1, 2, 3), 1e-10f));
    Matrix4x4f tr, inverse;
    tr.SetTranslationRotation(Vector3f(1, 2, 3), q);
    inverse.SetInverseTranslationRotation(Vector3f(1, 2, 3), q);
    // A transform multiplied by its inverse must give the identity, which checks that the inverse
    // turns the translation back as well as the rotation.
    EXPECT_TRUE(tr.MultiplyInPlace(inverse).IsIdentity(1e-5f));
}

TEST(QuaternionSlerp, ShorterArcAndBranches)
{
    const Quaternionf q = Normalize(Quaternionf(0.2f, 0.4f, -0.1f, 0.9f));
    // At t = 1 the result is q and not the -q passed in: the inputs have a negative dot product,
    // and the shorter arc treats them as one rotation.
    for (float t : {0.0f, 0.3f, 1.0f})
        ExpectNear(QuaternionSlerp(q, -q, t), q);

    // Cosines 0.94 and 0.96: the sine formula, then the normalized linear one.
    const Quaternionf a(0, 0, 0, 1);
    for (float c : {0.94f, 0.96f})
    {
        // The x component is chosen to make b a unit quaternion whose dot product with a is
        // exactly the cosine under test.
        const Quaternionf b(std::sqrt(1.0f - c * c), 0, 0, c);
        const Quaternionf half = QuaternionSlerp(a, b, 0.5f);
        const float angle = std::acos(c);
        if (c < 0.95f)
            ExpectNear(half, (a * std::sin(0.5f * angle) + b * std::sin(0.5f * angle)) * (1.0f / std::sin(angle)));
        else
            ExpectNear(half, Normalize(a + (b - a) * 0.5f));
    }
}

TEST(FromToRotation, OppositeAndDegenerate)
{
    // Opposite directions leave the axis undetermined, since any perpendicular one would do. For z
    // this expects a half turn about x, hence w = 0.
    EXPECT_EQ(FromToQuaternion(Vector3f(0, 0, 1), Vector3f(0, 0, -1)), Quaternionf(1, 0, 0, 0));
    EXPECT_EQ(FromToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0)), Quaternionf::identity());
    // A vector of length 1e-6 is too short to give a direction and is treated like the zero
    // vector.
    EXPECT_EQ(FromToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 0, 1e-6f)), Quaternionf::identity());

    const Quaternionf q = FromToQuaternion(Vector3f(2, 0, 0), Vector3f(0, 3, 0));
    ExpectNear(RotateVectorByQuat(q, Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    ExpectNear(q, AxisAngleToQuaternion(Vector3f(0, 0, 1), kHalfPI));
}

TEST(LookRotation, DegenerateInputsLeaveTheQuaternion)
{
    const Quaternionf untouched(0.5f, 0.5f, 0.5f, 0.5f);
    Quaternionf q = untouched;
    // The forward direction is parallel to up, so no sideways axis can be built from them. The
    // caller's quaternion must survive the failure.
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 2, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(q, untouched);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(q, untouched);

    Matrix3x3f m;
    m.SetScale(Vector3f(5, 5, 5));
    // Unlike the quaternion form, the matrix form writes its output on failure: the 5 set
    // beforehand becomes 1.
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));
    EXPECT_EQ(m.Get(0, 0), 1.0f);

    // The checks below use q, so the test stops here if the conversion fails.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), q));
    ExpectNear(RotateVectorByQuat(q, Vector3f(0, 0, 1)), Vector3f(1, 0, 0));
    ExpectNear(RotateVectorByQuat(q, Vector3f(0, 1, 0)), Vector3f(0, 1, 0));
}

TEST(AxisAngle, MatrixMatchesQuaternion)
{
    const Vector3f axis = Normalize(Vector3f(1, 2, -1));
    Matrix3x3f m;
    m.SetAxisAngle(axis, 0.8f);
    const Vector3f v(3, -1, 2);
    ExpectNear(m.MultiplyVector3(v), RotateVectorByQuat(AxisAngleToQuaternion(axis, 0.8f), v));
}

TEST(VectorHelpers, OrthoNormalize)
{
    // A zero first vector falls back to the x axis, and the second is then made perpendicular to
    // that.
    Vector3f u(0, 0, 0), v(0, 3, 0);
    OrthoNormalize(u, v);
    EXPECT_EQ(u, Vector3f(1, 0, 0));
    ExpectNear(v, Vector3f(0, 1, 0));

    // Parallel vectors leave nothing of v once its part along u is removed, so a perpendicular is
    // generated from u alone.
    u = Vector3f(0, 0, 2);
    v = Vector3f(0, 0, 5);
    OrthoNormalize(u, v);
    EXPECT_EQ(v, OrthoNormalVector(u));
    EXPECT_NEAR(Dot(u, v), 0.0f, 1e-6f);

    // c lies in the plane of a and b, so it has no part left of its own and must be replaced by
    // their cross product.
    Vector3f a(1, 1, 0), b(0, 1, 0), c(1, 1, 0);
    OrthoNormalize(a, b, c);
    EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);
    ExpectNear(c, Cross(a, b));
}

TEST(VectorHelpers, MoveAndRotateTowards)
{
    // The distance is 5, exactly the permitted step, so the target itself is returned. With a step
    // of 1 the point covers a fifth of the way.
    EXPECT_EQ(MoveTowards(Vector3f(0, 0, 0), Vector3f(3, 4, 0), 5.0f), Vector3f(3, 4, 0));
    ExpectNear(MoveTowards(Vector3f(0, 0, 0), Vector3f(3, 4, 0), 1.0f), Vector3f(0.6f, 0.8f, 0));

    // Angle and length are limited separately: the direction turns by 0.5 radians, and the length
    // goes from 2 towards 5 by at most 1, giving 3.
    const Vector3f turned = RotateTowards(Vector3f(2, 0, 0), Vector3f(0, 5, 0), 0.5f, 1.0f);
    ExpectNear(turned, Vector3f(std::cos(0.5f), std::sin(0.5f), 0) * 3.0f);
    ExpectNear(RotateTowards(Vector3f(2, 0, 0), Vector3f(0, 5, 0), 3.0f, 10.0f), Vector3f(0, 5, 0));
}

TEST(VectorHelpers, VectorSlerpInterpolatesAngleAndLength)
{
    ExpectNear(VectorSlerp(Vector3f(1, 0, 0), Vector3f(0, 3, 0), 0.5f), Vector3f(0.70710677f, 0.70710677f, 0) * 2.0f);
    // A zero vector has no angle to interpolate, so this reduces to a linear blend: 0.25 * 4 = 1.
    ExpectNear(VectorSlerp(Vector3f(0, 0, 0), Vector3f(0, 4, 0), 0.25f), Vector3f(0, 1, 0));
    const Vector3f opposite = VectorSlerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    // Opposite vectors do not determine a plane to turn in, so only the length and the right angle
    // to x are checked.
    EXPECT_NEAR(Magnitude(opposite), 1.0f, 1e-6f);
    EXPECT_NEAR(opposite.x, 0.0f, 1e-6f);
}

TEST(VectorHelpers, NormalizeRobust)
{
    // Starting from -1 makes it visible that the zero case writes 0.
    float inverseLength = -1.0f;
    EXPECT_EQ(NormalizeRobust(Vector3f(0, 0, 0), inverseLength), Vector3f(0, 1, 0));
    EXPECT_EQ(inverseLength, 0.0f);
    ExpectNear(NormalizeRobust(Vector3f(3, 4, 0), inverseLength), Vector3f(0.6f, 0.8f, 0), 1e-7f);
    EXPECT_FLOAT_EQ(inverseLength, 0.2f);
    // The square of 1e30 overflows a float, so the length cannot be taken directly from the
    // squared components. It is about 1.414e30, with an inverse of 0.7071 / 1e30.
    ExpectNear(NormalizeRobust(Vector3f(-1e30f, 1e30f, 5e-6f), inverseLength), Vector3f(-0.70710677f, 0.70710677f, 0), 1e-7f);
    EXPECT_FLOAT_EQ(inverseLength, 0.70710677f / 1e30f);
}
