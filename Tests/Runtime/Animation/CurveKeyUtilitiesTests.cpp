/*
 * Checks the functions that compute slopes, split, cut, loop, move and merge curve keys, then the
 * clip's SetCurve, which edits curves by path, class, attribute and script. The first part works
 * on small curves built by hand, mostly the three keys of ThreeKeys, with expected values that can
 * be worked out from neighbouring keys. The second part runs on a fixture's clip and looks at the
 * clip's curve lists, the captured log and the static list of notified users. That list outlives a
 * single edit, so a test that counts notifications for one step clears it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AnimationTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"

namespace
{
// Keys lie half a second apart from time 0, so the two neighbours of an inner key are one second
// apart.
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

// The left segment rises 2 over 1 and the right one 1 over 2, giving slopes 2 and 0.5. An inner
// key takes left * (1 + bias) / 2 + right * (1 - bias) / 2: a bias of 0.5 gives 0.75 * 2 + 0.25 *
// 0.5 = 1.625. An end key has one neighbour and takes that slope whole. The cases can share one
// curve because slopes are derived from times and values, not from earlier slopes.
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
    // The left neighbour is 0.000005 away and counts as slope zero, where dividing would give an x
    // slope of 200000. It still keeps its half of the weight, so the right slope of about (2, 2)
    // ends up as (1, 1).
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
    // Trace: -a against the last key gives a dot product of -0.8, so key 0 flips to a. Key 1 stays
    // b, as a and b give 0.8. Key 2 is -b against b, -1, and flips to b. The last two already
    // agree with their predecessors and stay.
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
    // Key 0 has only a right neighbour: y goes from 0 to 0.6 in half a second, which is 1.2. The
    // inner key above averages 1.2 and 0 to 0.6.
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope.y, 1.2f);

    AnimationCurveQuat single = RotationCurve({-a});
    EnsureQuaternionContinuity(single);
    // A lone key is both first and last and agrees with itself, so its sign must not change.
    EXPECT_EQ(single.GetKey(0).value, -a);
}

// Keys 0, 1, 2 holding 0, 2, 1 with slopes 1, 0.5, -1.
AnimationCurve ThreeKeys()
{
    AnimationCurve curve;
    // Each row is time, value and the slope used on both sides. Key 0's slope of 1 is deliberately
    // checkable: smoothing would make it 2, so a test can tell whether that key was touched.
    const float keys[3][3] = {{0.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 0.5f}, {2.0f, 1.0f, -1.0f}};
    for (const auto& key : keys)
    {
        Keyframe frame(key[0], key[1]);
        frame.inSlope = key[2];
        frame.outSlope = key[2];
        curve.AddKey(frame);
    }
    return curve;
}

// The Hermite segment from (0, 0, slope 1) to (1, 2, slope 0.5) at s, value and slope.
float SegmentValue(float s)
{
    // The four Hermite basis terms, weighted by start value, start slope, end value and end slope.
    // Slopes would normally be scaled by the segment's length, which is 1 here. At s = 0.5 this is
    // 0 + 0.125 + 1 - 0.0625 = 1.0625.
    return (2 * s * s * s - 3 * s * s + 1) * 0 + (s * s * s - 2 * s * s + s) * 1 + (-2 * s * s * s + 3 * s * s) * 2 + (s * s * s - s * s) * 0.5f;
}

TEST(CurveKeyUtilities, SplittingASegmentGivesItsHermiteValueAndSlope)
{
    const AnimationCurve curve = ThreeKeys();
    const Keyframe split = SplitCurveAt(curve.GetKey(0), curve.GetKey(1), 0.5f);
    EXPECT_EQ(0.5f, split.time);
    EXPECT_FLOAT_EQ(SegmentValue(0.5f), split.value);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), split.value);
    // A central difference over a span of 0.0002 stands in for the derivative, which is 2.625 at
    // the middle. The tolerance is loose because the two float values being subtracted are nearly
    // equal.
    EXPECT_NEAR((SegmentValue(0.5001f) - SegmentValue(0.4999f)) / 0.0002f, split.inSlope, 1e-3f);
    EXPECT_EQ(split.inSlope, split.outSlope);

    // Outside the segment: the nearer key's value, flat.
    const Keyframe before = SplitCurveAt(curve.GetKey(0), curve.GetKey(1), -0.5f);
    EXPECT_EQ(0.0f, before.value);
    EXPECT_EQ(0.0f, before.outSlope);
    const Keyframe after = SplitCurveAt(curve.GetKey(0), curve.GetKey(1), 1.5f);
    EXPECT_EQ(2.0f, after.value);

    // A segment too short to divide by.
    const Keyframe tiny = SplitCurveAt(Keyframe(0.0f, 0.0f), Keyframe(1.7e-7f, 1.0f), 0.85e-7f);
    EXPECT_EQ(5729578.0f, tiny.outSlope);

    // A stepped component keeps the left value.
    Keyframe stepped(0.0f, Vector3f(1, 1, 1).x);
    // An infinite outgoing slope marks the segment as stepped: it holds 1 until the next key. The
    // split key must carry the infinity on, or the piece before it would turn into a smooth curve.
    stepped.outSlope = std::numeric_limits<float>::infinity();
    const Keyframe held = SplitCurveAt(stepped, Keyframe(1.0f, 5.0f), 0.5f);
    EXPECT_EQ(1.0f, held.value);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), held.inSlope);
}

// Time 0.5 is equally far from keys 0 and 1 and gives 0, while 0.6 already gives 1. Times before
// the first key or after the last give that end key.
TEST(CurveKeyUtilities, TheNearestKeyIsTheEarlierOnATie)
{
    const AnimationCurve curve = ThreeKeys();
    const struct
    {
        float time;
        int index;
    } cases[] = {{-1.0f, 0}, {0.4f, 0}, {0.5f, 0}, {0.6f, 1}, {1.0f, 1}, {1.7f, 2}, {5.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, FindNearestKey(curve, c.time)) << c.time;
}

TEST(CurveKeyUtilities, CuttingARangeSplitsItsEndsAndMovesItToZero)
{
    const AnimationCurve source = ThreeKeys();
    AnimationCurve cut;
    // The range cuts through both segments, so the result is a split key at 0.5, the untouched key
    // at 1 and a split key at 1.5, each moved back by 0.5.
    ASSERT_TRUE(CutCurveRange(source, cut, 0.5f, 1.5f));
    ASSERT_EQ(3, cut.GetKeyCount());
    EXPECT_EQ(0.0f, cut.GetKey(0).time);
    EXPECT_EQ(0.5f, cut.GetKey(1).time);
    EXPECT_EQ(1.0f, cut.GetKey(2).time);
    const Keyframe first = SplitCurveAt(source.GetKey(0), source.GetKey(1), 0.5f);
    const Keyframe last = SplitCurveAt(source.GetKey(1), source.GetKey(2), 1.5f);
    EXPECT_EQ(first.value, cut.GetKey(0).value);
    EXPECT_EQ(first.outSlope, cut.GetKey(0).outSlope);
    EXPECT_EQ(2.0f, cut.GetKey(1).value);
    EXPECT_EQ(last.value, cut.GetKey(2).value);
    EXPECT_EQ(last.inSlope, cut.GetKey(2).inSlope);

    // Ends within 0.001 of keys copy them.
    ASSERT_TRUE(CutCurveRange(source, cut, 0.0005f, 1.9995f));
    ASSERT_EQ(3, cut.GetKeyCount());
    EXPECT_EQ(0.0f, cut.GetKey(0).value);
    EXPECT_EQ(1.0f, cut.GetKey(0).outSlope);
    // The copied key keeps its own time of 2 and is moved back by the range's start, giving
    // 1.9995. The length of the range would be 1.999.
    EXPECT_FLOAT_EQ(2.0f - 0.0005f, cut.GetKey(2).time);
    EXPECT_EQ(1.0f, cut.GetKey(2).value);

    // A range past the keys clamps to one point and fails; so does a source of one key.
    AnimationCurve untouched = ThreeKeys();
    EXPECT_FALSE(CutCurveRange(source, untouched, 3.0f, 4.0f));
    // A failed cut leaves the destination as it was, so a caller keeps its old keys.
    EXPECT_EQ(3, untouched.GetKeyCount());
    AnimationCurve one;
    one.AddKey(Keyframe(0.0f, 1.0f));
    EXPECT_FALSE(CutCurveRange(one, untouched, 0.0f, 1.0f));
}

TEST(CurveKeyUtilities, ALoopFrameRepeatsTheFirstValueOneFrameAfterTheEnd)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(0.5f, 3.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    AddLoopFrame(curve, 1.0f + 1.0f / 30.0f);
    ASSERT_EQ(4, curve.GetKeyCount());
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 30.0f, curve.GetKey(3).time);
    EXPECT_EQ(1.0f, curve.GetKey(3).value);
    // The last key's slopes look around the loop: from key 2 to key 1.
    const float around = ((curve.GetKey(3).value - curve.GetKey(2).value) / (curve.GetKey(3).time - curve.GetKey(2).time) +
                          (curve.GetKey(1).value - curve.GetKey(3).value) / (curve.GetKey(1).time - curve.GetKey(3).time)) *
                         0.5f;
    EXPECT_FLOAT_EQ(around, curve.GetKey(3).inSlope);
    // The curve already ends at this time, so a repeated call adds no second loop key.
    AddLoopFrame(curve, 1.0f + 1.0f / 30.0f);
    EXPECT_EQ(4, curve.GetKeyCount());
}

// Around key 1 the incoming slope is 2 and the outgoing one -1. Bias 1 takes the first alone, bias
// -1 the second, and bias 0 their mean, 0.5. Each case starts from a fresh curve because the call
// writes its result into the key.
TEST(CurveKeyUtilities, SmoothTangentsWeighTheIncomingAndOutgoingSlopesByTheBias)
{
    const struct
    {
        float bias;
        float slope;
    } cases[] = {{1.0f, 2.0f}, {-1.0f, -1.0f}, {0.0f, 0.5f}};
    for (const auto& c : cases)
    {
        AnimationCurve curve = ThreeKeys();
        SmoothTangents(curve, 1, c.bias);
        EXPECT_FLOAT_EQ(c.slope, curve.GetKey(1).inSlope) << c.bias;
        EXPECT_FLOAT_EQ(c.slope, curve.GetKey(1).outSlope) << c.bias;
    }
}

TEST(CurveKeyUtilities, AddingAKeySmoothsItAndItsNeighboursAndATakenTimeIsRefused)
{
    AnimationCurve curve = ThreeKeys();
    // The refusal is reported as -1 and also leaves the value of the key already there, so the 7
    // is dropped.
    EXPECT_EQ(-1, AddKeySmoothed(curve, 1.0f, 7.0f));
    EXPECT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(2.0f, curve.GetKey(1).value);
    const int index = AddKeySmoothed(curve, 1.5f, 3.0f);
    ASSERT_EQ(2, index);
    // The new key sits between (1, 2) and (2, 1), with slopes 2 and -4 on its sides, so it gets
    // -1. Key 1 now sees 2 on both sides and gets 2. The last key has one neighbour and takes -4.
    EXPECT_FLOAT_EQ(((3.0f - 2.0f) / 0.5f + (1.0f - 3.0f) / 0.5f) * 0.5f, curve.GetKey(2).inSlope);
    EXPECT_FLOAT_EQ(((2.0f - 0.0f) / 1.0f + (3.0f - 2.0f) / 0.5f) * 0.5f, curve.GetKey(1).outSlope);
    EXPECT_FLOAT_EQ((1.0f - 3.0f) / 0.5f, curve.GetKey(3).inSlope);
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(0).outSlope) << "two keys away: untouched";
}

TEST(CurveKeyUtilities, AMovedKeyLandingOnAnotherKeepsItsOldTime)
{
    AnimationCurve curve = ThreeKeys();
    // Moving key 0 from time 0 to 1.5 carries it past the key at 1, so its index changes. The
    // returned index is the one to use afterwards.
    EXPECT_EQ(1, MoveKeySmoothed(curve, 0, Keyframe(1.5f, 9.0f)));
    EXPECT_EQ(1.5f, curve.GetKey(1).time);
    EXPECT_EQ(9.0f, curve.GetKey(1).value);
    EXPECT_EQ(0.0f, curve.GetKey(1).inSlope) << "no smoothing";
    // The target is within a tolerance of the key at 1.5, not equal to it, and still counts as
    // taken. Only the time is refused: the new value of 4 is stored at the old time.
    EXPECT_EQ(2, MoveKeySmoothed(curve, 2, Keyframe(1.500001f, 4.0f)));
    EXPECT_EQ(2.0f, curve.GetKey(2).time) << "kept its old time";
    EXPECT_EQ(4.0f, curve.GetKey(2).value);
    EXPECT_EQ(3, curve.GetKeyCount());
}

TEST(CurveKeyUtilities, AFloatCurveMergesIntoOneComponentSplittingKeysInAtItsTimes)
{
    AnimationCurveVec3 position;
    AnimationCurve x;
    x.AddKey(Keyframe(0.0f, 0.0f));
    x.AddKey(Keyframe(1.0f, 4.0f));
    x.SetPostInfinity(kWrapLoop);
    // The target is empty, so it takes both of the curve's key times. The components not being
    // merged start at 0.
    MergeComponentCurve(x, 0, position);
    ASSERT_EQ(2, position.GetKeyCount());
    EXPECT_EQ(Vector3f(4, 0, 0), position.GetKey(1).value);
    EXPECT_EQ(x.GetStoredPostInfinity(), position.GetStoredPostInfinity());

    AnimationCurve y;
    y.AddKey(Keyframe(0.5f, 7.0f));
    // The times differ, so the target gains a key at 0.5. Its x there comes from splitting the
    // existing segment, which keeps the shape of x. A curve of one key is constant, so y becomes 7
    // with a flat slope at all three keys.
    MergeComponentCurve(y, 1, position);
    ASSERT_EQ(3, position.GetKeyCount());
    EXPECT_EQ(0.5f, position.GetKey(1).time);
    EXPECT_FLOAT_EQ(SplitCurveAt(AnimationCurveVec3::Keyframe(0.0f, Vector3f(0, 0, 0)), AnimationCurveVec3::Keyframe(1.0f, Vector3f(4, 0, 0)), 0.5f).value.x,
                    position.GetKey(1).value.x);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(7.0f, position.GetKey(i).value.y) << i;
        EXPECT_EQ(0.0f, position.GetKey(i).outSlope.y) << i;
    }

    AnimationCurveQuat rotation;
    AnimationCurve w;
    w.AddKey(Keyframe(0.0f, 1.0f));
    w.AddKey(Keyframe(1.0f, 1.0f));
    // Component 3 is w. The other three stay 0, which makes each key the identity rotation.
    MergeComponentCurve(w, 3, rotation);
    ASSERT_EQ(2, rotation.GetKeyCount());
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), rotation.GetKey(1).value);
}

// The clip's curve editing by property names.
class ClipCurveEditing : public AnimationClipTest
{
protected:
    AnimationCurve Keys(float first, float second)
    {
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, first));
        curve.AddKey(Keyframe(1.0f, second));
        return curve;
    }
};

TEST_F(ClipCurveEditing, TransformComponentsMergeIntoOneCurveOfThePath)
{
    AnimationClip& clip = NewClip();
    const AnimationCurve x = Keys(1.0f, 2.0f);
    const AnimationCurve y = Keys(3.0f, 4.0f);
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    // The spellings with and without the "m_" prefix name the same property, so y joins the curve
    // that x created instead of starting a second one.
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "localPosition.y", &y);
    ASSERT_EQ(1u, clip.GetPositionCurves().size());
    EXPECT_EQ(Vector3f(2, 4, 0), clip.GetPositionCurves()[0].curve.GetKey(1).value);
    const AnimationCurve w = Keys(1.0f, 1.0f);
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "localRotation.w", &w);
    ASSERT_EQ(1u, clip.GetRotationCurves().size());
    EXPECT_EQ(1.0f, clip.GetRotationCurves()[0].curve.GetKey(0).value.w);
    // Recognised transform components go only to the typed curves, with no copy among the float
    // curves.
    EXPECT_TRUE(clip.GetFloatCurves().empty());
}

// One edit that must be refused. With assign set, a curve is passed to SetCurve; otherwise null is
// passed, which asks for removal.
struct EditError
{
    int classID;
    const char* attribute;
    bool assign;
    const char* message;
};

TEST_F(ClipCurveEditing, RefusedEditsLogAndLeaveTheClip)
{
    AnimationClip& clip = NewClip();
    const AnimationCurve rotation = Keys(0.0f, 1.0f);
    // Gives the clip a rotation curve, so that the refused removal has something it could wrongly
    // take away. The position and scale removals are refused by attribute alone, as the clip holds
    // no such curves.
    clip.SetCurve("", 4, PPtr<MonoScript>(), "m_LocalRotation.x", &rotation);
    const EditError cases[] = {
        {-1, "m_Intensity", true, "Can't assign curve because the type does not inherit from Component."},
        {4, "m_LocalRotation.x", false,
         "Can't remove individual animation rotation curve m_LocalRotation.x you must remove the entire animation curve with "
         "m_LocalRotation."},
        {4, "m_LocalPosition.z", false,
         "Can't remove individual position animation curve m_LocalPosition.z you must remove the entire animation curve with "
         "m_LocalPosition."},
        {4, "localScale.x", false,
         "Can't remove individual scale animation curve localScale.x you must remove the entire animation curve with m_LocalScale."},
    };
    for (const EditError& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        TestMotionUser::s_Notified.clear();
        // A new capture for each case, so that a message logged by an earlier case can't satisfy
        // this one.
        LogCapture log;
        clip.SetCurve("", c.classID, PPtr<MonoScript>(), c.attribute, c.assign ? &rotation : nullptr);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_EQ(1u, clip.GetRotationCurves().size());
        EXPECT_TRUE(clip.GetFloatCurves().empty());
    }
}

TEST_F(ClipCurveEditing, AWholeScalePropertyIsNoComponentAndLeavesAnEmptyCurve)
{
    AnimationClip& clip = NewClip();
    // The user has to be linked to the clip before the edit, or there would be no one to notify.
    TestMotionUser& user = NewUser(clip);
    const AnimationCurve scale = Keys(1.0f, 2.0f);
    LogCapture log;
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "m_LocalScale", &scale);
    EXPECT_TRUE(log.Contains("Can't assign curve because m_LocalScale is not a valid Transform property.")) << log.Text();
    ASSERT_EQ(1u, clip.GetScaleCurves().size());
    EXPECT_EQ(0, clip.GetScaleCurves()[0].curve.GetKeyCount());
    EXPECT_EQ(std::vector<int>{user.GetInstanceID()}, TestMotionUser::s_Notified) << "the clip still counts as modified";
}

TEST_F(ClipCurveEditing, FloatCurvesAreKeyedByClassPathAttributeAndScript)
{
    AnimationClip& clip = NewClip();
    const AnimationCurve first = Keys(0.0f, 1.0f);
    const AnimationCurve second = Keys(5.0f, 6.0f);
    clip.SetCurve("Lamp", 108, PPtr<MonoScript>(), "m_Intensity", &first);
    // An attribute that is no transform property is kept as a float curve, even for class 4.
    clip.SetCurve("Lamp", 4, PPtr<MonoScript>(), "m_Bogus", &first);
    clip.SetCurve("", 114, PPtr<MonoScript>(11), "speed", &first);
    // Differs from the line above only in the script, which is enough to make it a separate curve.
    clip.SetCurve("", 114, PPtr<MonoScript>(12), "speed", &first);
    ASSERT_EQ(4u, clip.GetFloatCurves().size());
    EXPECT_EQ(4, clip.GetFloatCurves()[1].classID);
    // A marker set by hand. If replacing the curve rebuilt the entry instead of changing its keys
    // in place, the 77 would be lost.
    clip.GetFloatCurves()[0].hash = 77;
    clip.SetCurve("Lamp", 108, PPtr<MonoScript>(), "m_Intensity", &second);
    ASSERT_EQ(4u, clip.GetFloatCurves().size());
    EXPECT_EQ(6.0f, clip.GetFloatCurves()[0].curve.GetKey(1).value);
    EXPECT_EQ(77u, clip.GetFloatCurves()[0].hash) << "a replaced curve keeps its binding hash";

    clip.SetCurve("", 114, PPtr<MonoScript>(11), "speed", nullptr);
    ASSERT_EQ(3u, clip.GetFloatCurves().size());
    // Removing script 11's entry at index 2 moves script 12's entry down from index 3.
    EXPECT_EQ(12, clip.GetFloatCurves()[2].script.GetInstanceID());
}

TEST_F(ClipCurveEditing, RemovingWhatIsNotThereTellsNoOne)
{
    AnimationClip& clip = NewClip();
    NewUser(clip);
    const AnimationCurve x = Keys(1.0f, 2.0f);
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    // The edit above also counts as a modification, so its notification is dropped before the
    // removals are checked.
    TestMotionUser::s_Notified.clear();
    // The path differs here, and the class and attribute in the next call. Neither matches a
    // curve, so the clip doesn't count as modified.
    clip.SetCurve("Leg", 4, PPtr<MonoScript>(), "m_LocalPosition", nullptr);
    clip.SetCurve("Arm", 108, PPtr<MonoScript>(), "m_Intensity", nullptr);
    EXPECT_TRUE(TestMotionUser::s_Notified.empty());
    // Removal works on the whole property, without a component suffix, and under either spelling:
    // this takes away the curve made through "m_LocalPosition.x" and notifies once.
    clip.SetCurve("Arm", 4, PPtr<MonoScript>(), "localPosition", nullptr);
    EXPECT_TRUE(clip.GetPositionCurves().empty());
    EXPECT_EQ(1u, TestMotionUser::s_Notified.size());
}
}
