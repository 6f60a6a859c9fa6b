/*
 * Checks keyframe curves: the value between, on and outside the keys, the editing of keys, and the
 * infinite slopes that turn a segment into a step. Evaluate keeps what it computed for a segment,
 * so several tests compare a curve that has already been evaluated with one built afresh, or edit
 * a curve after evaluating it to see that the old result is dropped. The last tests repeat the
 * step rules for vectors and quaternions, where they differ.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Math/AnimationCurve.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope, float outSlope)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Times must be distinct, since AddKey turns down a key whose time is taken and the returned index
// is not looked at here.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// Keys (0, 0) and (1, 1) with slopes 1: the straight line.
AnimationCurve Line()
{
    return MakeCurve({Key(0, 0, 1, 1), Key(1, 1, 1, 1)});
}

// Keys (0, 0) and (1, 1) with slopes 0: 3s² - 2s³ between them.
AnimationCurve Smooth()
{
    return MakeCurve({Key(0, 0, 0, 0), Key(1, 1, 0, 0)});
}

// Independent reference for Smooth(): s = 0.25 gives 0.1875 - 0.03125 = 0.15625.
float SmoothStep(float s)
{
    return 3 * s * s - 2 * s * s * s;
}
}

TEST(CurveEvaluate, FewerThanTwoKeys)
{
    const AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    // One key makes a constant: its slopes of 1 must not tilt the value on either side.
    const AnimationCurve single = MakeCurve({Key(2, 7, 1, 1)});
    for (float t : {-10.0f, 2.0f, 3.0f})
    {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
        EXPECT_EQ(single.EvaluateClamped(t), 7.0f) << t;
    }
}

TEST(CurveEvaluate, HermiteSegmentsAndClampedEnds)
{
    const AnimationCurve line = Line();
    // With the wrap modes left at their defaults, Evaluate holds the end values just as
    // EvaluateClamped does.
    EXPECT_EQ(line.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(line.Evaluate(2.0f), 1.0f);
    EXPECT_EQ(line.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(line.EvaluateClamped(2.0f), 1.0f);
    EXPECT_EQ(line.EvaluateClamped(-3.0f), 0.0f);

    const AnimationCurve smooth = Smooth();
    for (float t : {0.1f, 0.25f, 0.75f})
        EXPECT_NEAR(smooth.Evaluate(t), SmoothStep(t), 1e-6f) << t;
    EXPECT_EQ(smooth.EvaluateClamped(1.0f), 1.0f);
}

TEST(CurveEvaluate, WrapModesOutsideTheKeys)
{
    // In a row, time t outside the keys must give the value at sameAs inside them. The keys span 0
    // to 1, so looping drops the whole part: 2.25 becomes 0.25 and 5.0 lands on the start, not the
    // end. Ping-pong runs every second pass backwards: 1.25 becomes 2 - 1.25 = 0.75, while 2.25 is
    // again on a forward pass.
    const struct
    {
        int preMode;
        int postMode;
        float t;
        float sameAs;
    } cases[] = {
        {8, 2, 2.25f, 0.25f},    // loop after
        {8, 2, 5.0f, 0.0f},
        {2, 8, -0.75f, 0.25f},   // loop before
        {8, 4, 1.25f, 0.75f},    // ping-pong after
        {8, 4, 2.25f, 0.25f},
        {4, 8, -0.25f, 0.25f},   // ping-pong before
        {8, 8, 3.0f, 1.0f},      // clamp
        {8, 8, -3.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // Builds a new curve for each call, so the reference value cannot come from anything
        // cached by an earlier evaluation.
        const auto make = [&c] {
            AnimationCurve curve = Smooth();
            curve.SetPreInfinity(static_cast<AnimationWrapMode>(c.preMode));
            curve.SetPostInfinity(static_cast<AnimationWrapMode>(c.postMode));
            return curve;
        };
        const AnimationCurve curve = make();
        EXPECT_NEAR(curve.Evaluate(c.t), SmoothStep(c.sameAs), 1e-5f) << c.t;
        // Nearby times reuse what the first evaluation cached.
        for (float dt : {0.01f, -0.01f, 0.2f})
            EXPECT_EQ(curve.Evaluate(c.t + dt), make().Evaluate(c.t + dt)) << c.t << " " << dt;
    }
}

TEST(CurveEvaluate, ChangingTheWrapModeTakesEffectAtOnce)
{
    AnimationCurve curve = Smooth();
    // This evaluation fills the cache beyond the last key. Unless setting a wrap mode discards it,
    // the next evaluation at the same time would still return 1.
    EXPECT_EQ(curve.Evaluate(2.25f), 1.0f);
    curve.SetPostInfinity(kWrapLoop);
    EXPECT_NEAR(curve.Evaluate(2.25f), SmoothStep(0.25f), 1e-6f);
    curve.SetPostInfinity(kWrapClampForever);
    EXPECT_EQ(curve.Evaluate(2.25f), 1.0f);
}

TEST(CurveEvaluate, CachedAndFreshEvaluationAgreeInAnyOrder)
{
    std::vector<Keyframe> keys;
    // Keys lie at 0 to 5.5 in steps of 0.5, with uneven values and in and out slopes that mostly
    // differ, so that taking the wrong segment shows up in the value.
    for (int i = 0; i < 12; ++i)
        keys.push_back(Key(i * 0.5f, static_cast<float>((i * 7) % 5), static_cast<float>(i % 3) - 1, static_cast<float>(i % 4) - 1.5f));
    const AnimationCurve reused = MakeCurve(keys);
    std::vector<float> times;
    // Forward steps of 0.07 stay in a segment several times before leaving it, the backward pass
    // enters segments from their right end, and the jumps skip over several. The passes also run
    // past both ends of the keys.
    for (float t = -0.3f; t < 6.0f; t += 0.07f)
        times.push_back(t);
    for (float t = 6.0f; t > -0.5f; t -= 0.31f)
        times.push_back(t);
    for (float t : {0.2f, 5.1f, 0.3f, 2.6f, 2.4f, 5.5f})
        times.push_back(t);
    for (float t : times)
    {
        // Exact equality is intended: whatever the previous time left cached, the same time must
        // lead to the same arithmetic.
        EXPECT_EQ(reused.Evaluate(t), MakeCurve(keys).Evaluate(t)) << t;
        EXPECT_EQ(reused.EvaluateClamped(t), MakeCurve(keys).EvaluateClamped(t)) << t;
    }
}

TEST(CurveEvaluate, SteppedKeysHoldTheirValue)
{
    // A segment is held when either the left key's out slope or the right key's in slope is
    // positive infinity. It keeps the left value, 2, right up to the second key, whose own value
    // applies from time 1.
    const AnimationCurve outStep = MakeCurve({Key(0, 2, 0, kInf), Key(1, 5, 0, 0)});
    const AnimationCurve inStep = MakeCurve({Key(0, 2, 0, 0), Key(1, 5, kInf, 0)});
    const AnimationCurve negative = MakeCurve({Key(0, 2, 0, -kInf), Key(1, 5, 0, 0)});
    for (float t : {0.0f, 0.5f, 0.99f})
    {
        EXPECT_EQ(outStep.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(inStep.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(outStep.EvaluateClamped(t), 2.0f) << t;
    }
    EXPECT_EQ(outStep.Evaluate(1.0f), 5.0f);
    // Negative infinity is not a step marker, so this segment does not hold the left value.
    EXPECT_NE(negative.Evaluate(0.5f), 2.0f);

    AnimationCurve pingPong = MakeCurve({Key(0, 2, 0, kInf), Key(1, 5, 0, 0)});
    pingPong.SetPostInfinity(kWrapPingPong);
    // 1.5 reflects to 0.5, which lies in the held segment.
    EXPECT_EQ(pingPong.Evaluate(1.5f), 2.0f);
}

TEST(CurveEvaluate, KeysCloserThanTheMinimumSpan)
{
    // The cached cubic takes the span as 0.0001, so halfway between keys 0.00001 apart the
    // value is far from the midpoint.
    const AnimationCurve curve = MakeCurve({Key(0, 0, 0, 0), Key(0.00001f, 1, 0, 0)});
    const float u = 0.000005f;
    const float dx = 0.0001f;
    // With zero slopes and a rise of 1, just the cubic and square terms remain. Here u / dx is
    // 0.05, so the result is 0.0075 - 0.00025 = 0.00725, where a true span would give 0.5.
    const float expected = (-2.0f / (dx * dx * dx)) * u * u * u + (3.0f / (dx * dx)) * u * u;
    EXPECT_NEAR(curve.Evaluate(u), expected, 1e-5f);
    EXPECT_LT(curve.Evaluate(u), 0.01f);
}

TEST(CurveKeys, AddKeyKeepsTimesStrictlyIncreasing)
{
    AnimationCurve curve = MakeCurve({Key(0, 0, 0, 0), Key(2, 2, 0, 0)});
    // AddKey returns the index at which the key was inserted: between the two keys, at the end,
    // then at the front.
    EXPECT_EQ(curve.AddKey(Key(1, 5, 0, 0)), 1);
    EXPECT_EQ(curve.AddKey(Key(3, 5, 0, 0)), 3);
    EXPECT_EQ(curve.AddKey(Key(-1, 5, 0, 0)), 0);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    // A time that is already taken returns -1 and leaves the existing key alone, so the value
    // stays 5 and not 9.
    EXPECT_EQ(curve.AddKey(Key(1, 9, 0, 0)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 5);
    EXPECT_EQ(curve.GetKey(2).value, 5.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);

    // The range is half-open: indices 1 and 2 (times 0 and 1) go, leaving times -1, 2 and 3. Time
    // 1 was evaluated just before on a key that is now gone, so a kept cache would still give 5
    // where the new segment gives about 2.78.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), curve.EvaluateClamped(1.0f));
}

TEST(CurveKeys, RangeAndScaledTime)
{
    // An empty curve reports an inverted range, its start above its end, so callers must not take
    // the difference as a length.
    EXPECT_EQ(AnimationCurve().GetRange(), std::make_pair(kInf, -kInf));
    AnimationCurve curve = MakeCurve({Key(0, 0, 0, 1), Key(1, 1, 2, 0)});
    const float before = curve.Evaluate(0.3f);
    // Stretching time by 2 has to halve the slopes to keep the shape, so 1 becomes 0.5 and 2
    // becomes 1. What was at 0.3 is then found at 0.6.
    curve.ScaleTime(2.0f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 2.0f));
    EXPECT_EQ(curve.GetKey(0).outSlope, 0.5f);
    EXPECT_EQ(curve.GetKey(1).inSlope, 1.0f);
    EXPECT_NEAR(curve.Evaluate(0.6f), before, 1e-6f);
}

TEST(CurveKeys, SegmentSearches)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(Key(static_cast<float>(i), 0, 0, 0));
    const AnimationCurve curve = MakeCurve(keys);
    // A time on an inner key belongs to the segment that ends there, so 1.0 gives 0. Times at or
    // beyond either end of the curve give -1.
    const struct
    {
        float t;
        int index;
    } plain[] = {{0.0f, -1}, {-1.0f, -1}, {0.5f, 0}, {1.0f, 0}, {4.5f, 4}, {8.5f, 8}, {9.0f, -1}};
    for (const auto& c : plain)
        EXPECT_EQ(curve.FindIndex(c.t), c.index) << c.t;

    // The hint is a starting point and does not limit the result: a distant one or -1 still leads
    // to the right segment. Outside the keys this search returns the nearest segment, 8 or 0,
    // where FindIndex would return -1.
    const struct
    {
        int hint;
        float t;
        int index;
    } hinted[] = {{2, 4.5f, 4}, {2, 2.5f, 2}, {7, 5.5f, 5}, {7, 7.0f, 6}, {2, 8.5f, 8}, {8, 8.5f, 8},
                  {1, 0.5f, 0}, {-1, 3.5f, 3}, {5, 10.0f, 8}, {5, -2.0f, 0}};
    for (const auto& c : hinted)
        EXPECT_EQ(curve.FindIndexWithHint(c.hint, c.t), c.index) << c.hint << " " << c.t;
}

TEST(CurveWrapModes, ManagedNumbersMapBothWays)
{
    // Loop (2), ping-pong (4) and clamp (8) survive the round trip; the other numbers tried read
    // back as 8.
    const struct
    {
        int set;
        int get;
    } cases[] = {{2, 2}, {4, 4}, {8, 8}, {1, 8}, {0, 8}, {3, 8}};
    for (const auto& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(static_cast<AnimationWrapMode>(c.set));
        curve.SetPostInfinity(static_cast<AnimationWrapMode>(c.set));
        EXPECT_EQ(curve.GetPreInfinity(), c.get) << c.set;
        EXPECT_EQ(curve.GetPostInfinity(), c.get) << c.set;
    }
    EXPECT_EQ(AnimationCurve().GetPostInfinity(), kWrapClampForever);
}

TEST(CurveValueTypes, VectorComponentsStepOnTheirOwn)
{
    KeyframeTpl<Vector3f> first(0.0f, Vector3f(1, 1, 1));
    // The infinite slope holds x at 1, while y and z still reach 2, halfway from 1 to 3.
    first.outSlope = Vector3f(kInf, 0, 0);
    AnimationCurveVec3 curve;
    curve.AddKey(first);
    curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(3, 3, 3)));
    const Vector3f middle = curve.EvaluateClamped(0.5f);
    EXPECT_EQ(middle.x, 1.0f);
    EXPECT_EQ(middle.y, 2.0f);
    EXPECT_EQ(middle.z, 2.0f);
    EXPECT_EQ(curve.EvaluateClamped(4.0f), Vector3f(3, 3, 3));
}

TEST(CurveValueTypes, QuaternionStepsAsAWhole)
{
    KeyframeTpl<Quaternionf> first(0.0f, Quaternionf(0, 0, 0, 1));
    // One infinite component is enough to hold all four, unlike the vector case.
    first.outSlope = Quaternionf(0, kInf, 0, 0);
    AnimationCurveQuat curve;
    curve.AddKey(first);
    curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(1, 1, 1, 0)));
    EXPECT_EQ(curve.EvaluateClamped(0.5f), Quaternionf(0, 0, 0, 1));

    AnimationCurveQuat smooth;
    smooth.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    smooth.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(1, 0, 0, 1)));
    // Not normalized.
    EXPECT_EQ(smooth.EvaluateClamped(0.5f), Quaternionf(0.5f, 0, 0, 1));
}

TEST(CurveValueTypes, SteppedHelpersForClips)
{
    KeyframeTpl<Vector3f> left(0.0f, Vector3f(1, 2, 3));
    KeyframeTpl<Vector3f> right(1.0f, Vector3f(4, 5, 6));
    left.outSlope = Vector3f(kInf, 0, 0);
    right.inSlope = Vector3f(0, 0, kInf);
    // The helpers write just the stepped parts, so value must already hold the interpolated
    // result. Here x steps through the left key's out slope and z through the right key's in
    // slope, both taking the left value, while y keeps its 9.
    Vector3f value(9, 9, 9);
    HandleSteppedCurve(left, right, value);
    EXPECT_EQ(value, Vector3f(1, 9, 3));
    Vector3f tangent(0, 0, 0);
    HandleSteppedTangent(left, right, tangent);
    EXPECT_EQ(tangent, Vector3f(kInf, 0, kInf));

    KeyframeTpl<Quaternionf> qLeft(0.0f, Quaternionf(1, 2, 3, 4));
    KeyframeTpl<Quaternionf> qRight(1.0f, Quaternionf(0, 0, 0, 1));
    qRight.inSlope = Quaternionf(0, 0, kInf, 0);
    Quaternionf q(9, 9, 9, 9);
    HandleSteppedCurve(qLeft, qRight, q);
    EXPECT_EQ(q, Quaternionf(1, 2, 3, 4));
    Quaternionf qTangent(0, 0, 0, 0);
    // The value is replaced as a whole, but the tangent turns infinite in the stepped component
    // alone.
    HandleSteppedTangent(qLeft, qRight, qTangent);
    EXPECT_EQ(qTangent, Quaternionf(0, 0, kInf, 0));

    float f = 9;
    // Without an infinite slope the scalar is left as it was.
    HandleSteppedCurve(Key(0, 1, 0, 0), Key(1, 2, 0, 0), f);
    EXPECT_EQ(f, 9.0f);
    HandleSteppedTangent(Key(0, 1, 0, kInf), Key(1, 2, 0, 0), f);
    EXPECT_EQ(f, kInf);
}
