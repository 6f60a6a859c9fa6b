/*
 * Tests the math functions behind the script calls, mostly at the inputs where a plain formula
 * breaks down: NaN, zero-length axes, unnormalized rotations, parallel vectors. Rotations are
 * quaternions in x, y, z, w order. Exact comparisons are used where two routes must give the same
 * bits, tolerances where a literal stands for a rounded result. The last test also watches the
 * log, through both a text capture and a registered callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Bindings/Math/MathCalls.h"
#include "Runtime/Math/Quaternion.h"
#include "Support/VectorAssertions.h"

namespace
{
const float kPI = 3.1415927f;

TEST(MathInternalCalls, ClampedInterpolationKeepsTInTheUnitInterval)
{
    EXPECT_EQ(ClampInterpolant(-0.5f), 0.0f);
    EXPECT_EQ(ClampInterpolant(0.25f), 0.25f);
    EXPECT_EQ(ClampInterpolant(2.0f), 1.0f);
    // Every ordered comparison with NaN is false, so a NaN falls through to whichever result the
    // clamp leaves for last, which must be 1.
    EXPECT_EQ(ClampInterpolant(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(MathInternalCalls, AngleAxisTakesDegreesAndAnAxisOfAnyLength)
{
    // The quaternion holds the half angle: for 90 degrees, sin 45 and cos 45 are both 0.7071.
    const Quaternionf quarterTurn = AngleAxisDegreesToQuaternion(90.0f, Vector3f(0.0f, 0.0f, 1.0f));
    ExpectNear(quarterTurn, Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    EXPECT_EQ(AngleAxisDegreesToQuaternion(90.0f, Vector3f(0.0f, 0.0f, 2.0f)), quarterTurn);
    EXPECT_EQ(AxisAngleToQuaternionSafe(Vector3f(0.0f, 0.0f, 1.0f), kPI * 0.5f), quarterTurn);
    // An axis of length 1e-6 counts as zero just like the null vector; normalizing it would blow
    // up rounding noise into a direction.
    for (const Vector3f& axis : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1e-6f, 0.0f, 0.0f)})
    {
        EXPECT_EQ(AngleAxisDegreesToQuaternion(90.0f, axis), Quaternionf::identity());
        EXPECT_EQ(AxisAngleToQuaternionSafe(axis, 1.0f), Quaternionf::identity());
    }
}

struct AxisAngleCase
{
    Quaternionf rotation;
    float angle;
    Vector3f axis;
};

TEST(MathInternalCalls, AxisAndAngleOfARotationAreReadAfterNormalizing)
{
    const float s = 0.70710677f;
    const AxisAngleCase cases[] = {
        {Quaternionf::identity(), 0.0f, Vector3f(1.0f, 0.0f, 0.0f)},
        {Quaternionf(0.0f, 0.0f, 0.0f, 2.0f), 0.0f, Vector3f(1.0f, 0.0f, 0.0f)},
        {Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, Vector3f(1.0f, 0.0f, 0.0f)},
        {Quaternionf(0.0f, 2.0f * s, 0.0f, 2.0f * s), kPI * 0.5f, Vector3f(0.0f, 1.0f, 0.0f)},
        {Quaternionf(0.0f, 0.0f, -1.0f, 0.0f), kPI, Vector3f(0.0f, 0.0f, -1.0f)},
        // A whole turn: the axis is as undefined as at the identity.
        {Quaternionf(0.0f, 0.0f, 0.0f, -1.0f), 2.0f * kPI, Vector3f(1.0f, 0.0f, 0.0f)},
    };
    for (const AxisAngleCase& test : cases)
    {
        Vector3f axis;
        // No case expects a negative angle, so an output left unwritten fails the check.
        float angle = -1.0f;
        QuaternionToAxisAngle(test.rotation, axis, angle);
        EXPECT_NEAR(angle, test.angle, 1e-6f) << test.rotation.w;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(axis[i], test.axis[i], 1e-6f) << test.rotation.w << " component " << i;
    }
}

TEST(MathInternalCalls, LerpOfRotationsTakesTheShorterArcAndNormalizes)
{
    const Quaternionf from = Quaternionf::identity();
    const Quaternionf to(0.0f, 0.0f, -0.70710677f, -0.70710677f);  // a quarter turn, as its negation
    // The dot product of the two ends is -0.7071, so one of them has to be negated first. The
    // average is then (0, 0, 0.3536, 0.8536) with length 0.9239, and dividing by that length gives
    // the expected eighth of a turn.
    const Quaternionf half = QuaternionLerp(from, to, 0.5f);
    EXPECT_GT(half.w, 0.0f);
    EXPECT_NEAR(Magnitude(half), 1.0f, 1e-6f);
    ExpectNear(half, Quaternionf(0.0f, 0.0f, 0.38268343f, 0.9238795f));
    EXPECT_EQ(QuaternionLerp(from, to, 0.0f), from);
}

TEST(MathInternalCalls, LookRotationFallsBackToTheTurnOfForwardWhenUpIsParallel)
{
    Quaternionf expected;
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1.0f, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f), expected));
    EXPECT_EQ(LookRotationForScripts(Vector3f(1.0f, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f)), expected);
    // With forward parallel to up, their cross product is zero and gives no side axis, so the
    // result is the turn that takes +z to forward.
    EXPECT_EQ(LookRotationForScripts(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)),
              FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 1.0f, 0.0f)));
}

// The log types of the entries, as the scripts' log handler hears them.
class LoggedTypes final : public ILogCallback
{
public:
    void OnLogEntry(const std::string&, const std::string&, LogType type) override { types.push_back(type); }
    bool IsThreadSafe() const override { return true; }

    std::vector<LogType> types;
};

TEST(MathInternalCalls, LookRotationOfAZeroVectorLogsOncePerCallAndGivesTheIdentity)
{
    LoggedTypes logged;
    // The callback is a local object, so it must be unregistered before this test returns. Only
    // non-fatal EXPECT checks stand between the two Set calls; an ASSERT there could return early
    // and leave the pointer dangling.
    Seams::Set<ILogCallback>(&logged);
    LogCapture capture;
    for (int call = 1; call <= 2; ++call)
    {
        EXPECT_EQ(LookRotationForScripts(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)), Quaternionf::identity());
        // The count is cumulative, so comparing it with the call number proves one message per
        // call.
        EXPECT_EQ(capture.Count("Look rotation viewing vector is zero"), call) << capture.Text();
    }
    Seams::Set<ILogCallback>(nullptr);
    EXPECT_EQ(capture.Count("Look rotation viewing vector is zero\n \n(Filename:  Line: 63)"), 2) << capture.Text();
    // The callback must hear both messages as plain logs, not as errors.
    EXPECT_EQ(logged.types, (std::vector<LogType>{kLogTypeLog, kLogTypeLog}));
}
}
