#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/CurveKeyUtilities.h"

namespace
{
AnimationCurveQuat RotationCurve(const std::vector<Quaternionf>& values)
{
    AnimationCurveQuat curve;
    float time = 0.0f;
    for (const Quaternionf& value : values)
    {
        curve.AddKey(AnimationCurveQuat::Keyframe(time, value));
        time += 0.5f;
    }
    return curve;
}

TEST(CurveKeyUtilities, SlopesComeFromTheNeighboursWeightedByTheBias)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    curve.AddKey(Keyframe(3.0f, 3.0f));
    const struct
    {
        int index;
        float bias;
        float slope;
    } cases[] = {{0, 0.0f, 2.0f}, {2, 0.0f, 0.5f}, {1, 0.0f, 1.25f}, {1, 1.0f, 2.0f}, {1, -1.0f, 0.5f}, {1, 0.5f, 1.625f}};
    for (const auto& entry : cases)
    {
        RecalculateSplineSlope(curve, entry.index, entry.bias);
        EXPECT_FLOAT_EQ(curve.GetKey(entry.index).inSlope, entry.slope) << entry.index << " " << entry.bias;
        EXPECT_FLOAT_EQ(curve.GetKey(entry.index).outSlope, entry.slope) << entry.index << " " << entry.bias;
    }
}

TEST(CurveKeyUtilities, ANeighbourCloserThanTheToleranceGivesNoSlope)
{
    AnimationCurveVec3 curve;
    curve.AddKey(AnimationCurveVec3::Keyframe(0.0f, Vector3f(0, 0, 0)));
    curve.AddKey(AnimationCurveVec3::Keyframe(0.000005f, Vector3f(1, 0, 0)));
    curve.AddKey(AnimationCurveVec3::Keyframe(1.0f, Vector3f(3, 2, 0)));
    RecalculateSplineSlope(curve, 1, 0.0f);
    EXPECT_NEAR(curve.GetKey(1).inSlope.x, 1.0f, 1e-4f);
    EXPECT_NEAR(curve.GetKey(1).inSlope.y, 1.0f, 1e-4f);

    AnimationCurveVec3 single;
    single.AddKey(AnimationCurveVec3::Keyframe(0.0f, Vector3f(1, 1, 1)));
    RecalculateSplineSlope(single, 0, 0.0f);
    EXPECT_EQ(single.GetKey(0).outSlope, Vector3f(0, 0, 0));
}

TEST(CurveKeyUtilities, ContinuityKeepsConsecutiveRotationsOnOneHemisphere)
{
    const Quaternionf a(0, 0, 0, 1);
    const Quaternionf b(0, 0.6f, 0, 0.8f);
    AnimationCurveQuat curve = RotationCurve({-a, b, -b, a, Quaternionf(0, -0.6f, 0, 0.8f)});
    EnsureQuaternionContinuity(curve);
    // The first key joins the hemisphere of the last as it was; each later one its predecessor's.
    EXPECT_GE(Dot(curve.GetKey(0).value, Quaternionf(0, -0.6f, 0, 0.8f)), 0.0f);
    for (int i = 1; i < curve.GetKeyCount(); ++i)
        EXPECT_GE(Dot(curve.GetKey(i - 1).value, curve.GetKey(i).value), 0.0f) << i;
    EXPECT_EQ(curve.GetKey(0).value, a);
    EXPECT_EQ(curve.GetKey(2).value, b);
    // Smooth slopes from the corrected values.
    EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope.y, (0.6f - 0.0f) / 1.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope.y, 1.2f);

    AnimationCurveQuat single = RotationCurve({-a});
    EnsureQuaternionContinuity(single);
    EXPECT_EQ(single.GetKey(0).value, -a);
}
}
