/*
 * Checks how animation clips save rotation curves in compressed form and load them again. The
 * fixture builds a clip with three curves, and the tests write it to bytes, read it into another
 * clip and compare, or damage a record in between. Compression loses precision in values and
 * slopes, so these are compared with tolerances, while curve order, paths and key counts must
 * survive exactly. The last test calls the compression functions directly, without a stored clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Clips/CompressedRotationCurves.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// The text contains the clip name "Spin", so it only matches clips made by NewCompressedClip.
const char kNegativeTimesMessage[] =
    "Animation Clip Spin contains negative time keys. This may cause your animation to look wrong, as negative time keys "
    "are not supported in compressed animation clips!";

class CompressedClipTest : public AnimationClipTest
{
protected:
    // A rotation about y through the angle, as a key at the time with the slopes.
    static AnimationCurveQuat::Keyframe Turn(float time, float angle, const Quaternionf& in, const Quaternionf& out)
    {
        AnimationCurveQuat::Keyframe key;
        key.time = time;
        // A quaternion holds half the angle: a turn of 1 radian is (0, sin 0.5, 0, cos 0.5), about
        // (0, 0.479, 0, 0.878).
        key.value = Quaternionf(0, std::sin(angle * 0.5f), 0, std::cos(angle * 0.5f));
        key.inSlope = in;
        key.outSlope = out;
        return key;
    }

    static void AddCurve(AnimationClip& clip, const char* path, std::initializer_list<AnimationCurveQuat::Keyframe> keys)
    {
        // The reference is valid only until the next curve is added, as the list may then move its
        // elements.
        QuaternionCurve& curve = clip.GetRotationCurves().emplace_back();
        curve.path = path;
        for (const AnimationCurveQuat::Keyframe& key : keys)
            curve.curve.AddKey(key);
    }

    // A compressed clip of three curves: two keys on "Hips", none on "Hips/Spine", three on
    // "Hips/Spine/Head" with one broken tangent.
    AnimationClip& NewCompressedClip(float firstTime = 0.0f)
    {
        const Quaternionf flat(0, 0, 0, 0);
        const Quaternionf slope(0, 0.5f, 0, 0);
        AnimationClip& clip = NewClip("Spin");
        // The flag decides how the clip is written; the curves in memory stay ordinary ones.
        clip.SetCompressed(true);
        // The first time reaches this curve alone, so a negative one leaves the other two curves
        // without negative keys.
        AddCurve(clip, "Hips", {Turn(firstTime, 0.0f, flat, flat), Turn(1.0f, 1.0f, slope, slope)});
        AddCurve(clip, "Hips/Spine", {});
        AddCurve(clip, "Hips/Spine/Head", {Turn(0.0f, 0.5f, flat, flat), Turn(0.25f, -0.5f, flat, slope), Turn(2.0f, 2.0f, slope, slope)});
        return clip;
    }
};

TEST_F(CompressedClipTest, ACompressedClipStoresOnlyCompressedRecordsAndLoadsTheSameCurvesInOrder)
{
    AnimationClip& source = NewCompressedClip();
    const std::vector<uint8_t> bytes = WriteClip(source);
    // The name, the type and flags, then an empty plain list and three compressed records.
    uint32_t plainCount;
    uint32_t compressedCount;
    // The name takes 8 bytes, its length and "Spin", and the type and flags another 8, so the
    // plain count is at byte 16. With no plain curves after it, the compressed count follows at
    // byte 20.
    std::memcpy(&plainCount, bytes.data() + 8 + 8, 4);
    std::memcpy(&compressedCount, bytes.data() + 8 + 12, 4);
    EXPECT_EQ(plainCount, 0u);
    EXPECT_EQ(compressedCount, 3u);

    AnimationClip& read = NewClip("Read");
    ReadClip(read, bytes);
    EXPECT_TRUE(read.GetCompressed());
    const QuaternionCurves& curves = read.GetRotationCurves();
    ASSERT_EQ(curves.size(), 3u);
    const QuaternionCurves& original = source.GetRotationCurves();
    for (size_t i = 0; i < curves.size(); ++i)
    {
        EXPECT_EQ(curves[i].path, original[i].path) << i;
        EXPECT_EQ(curves[i].hash, 0u) << i;
        ASSERT_EQ(curves[i].curve.GetKeyCount(), original[i].curve.GetKeyCount()) << i;
        for (int k = 0; k < curves[i].curve.GetKeyCount(); ++k)
        {
            const AnimationCurveQuat::Keyframe& got = curves[i].curve.GetKey(k);
            const AnimationCurveQuat::Keyframe& want = original[i].curve.GetKey(k);
            EXPECT_FLOAT_EQ(got.time, want.time) << i << " " << k;
            for (int c = 0; c < 4; ++c)
            {
                // Values may be off by 0.003 and slopes by 0.01, which is the loss the packing is
                // allowed.
                EXPECT_NEAR(got.value[c], want.value[c], 3e-3f) << i << " " << k << " " << c;
                EXPECT_NEAR(got.inSlope[c], want.inSlope[c], 1e-2f) << i << " " << k << " " << c;
                EXPECT_NEAR(got.outSlope[c], want.outSlope[c], 1e-2f) << i << " " << k << " " << c;
            }
        }
    }
}

TEST_F(CompressedClipTest, APlainClipStoresAnEmptyCompressedList)
{
    AnimationClip& source = NewCompressedClip();
    source.SetCompressed(false);
    const std::vector<uint8_t> bytes = WriteClip(source);
    AnimationClip& read = NewClip("Read");
    ReadClip(read, bytes);
    ASSERT_EQ(read.GetRotationCurves().size(), 3u);
    // Without compression, times and values come back exactly, so these checks use equality and no
    // tolerance.
    EXPECT_EQ(read.GetRotationCurves()[2].curve.GetKey(1).time, 0.25f);
    EXPECT_EQ(read.GetRotationCurves()[2].curve.GetKey(1).value, source.GetRotationCurves()[2].curve.GetKey(1).value);
    EXPECT_EQ(WriteClip(read), bytes);
}

TEST_F(CompressedClipTest, NegativeKeyTimesAreShiftedAndReportedOncePerSave)
{
    AnimationClip& source = NewCompressedClip(-0.5f);
    // A second curve with a negative time shows that the report is made once for the clip and not
    // once for each curve.
    AddCurve(source, "Tail", {Turn(-0.25f, 0.0f, Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0))});
    // The second save reports again, so the shift applies to the stored data and the source clip
    // keeps its negative times.
    for (int save = 0; save < 2; ++save)
    {
        LogCapture log;
        const std::vector<uint8_t> bytes = WriteClip(source);
        EXPECT_EQ(log.Count(kNegativeTimesMessage), 1) << log.Text();
        ASSERT_EQ(log.Levels().size(), 1u);
        EXPECT_EQ(log.Levels()[0], ConsoleLevelForMode(kLog));
        AnimationClip& read = NewClip("Read");
        ReadClip(read, bytes);
        // The whole curve moves by 0.5 s: the key at -0.5 goes to 0 and the key at 1 goes to 1.5,
        // so the distance between them stays.
        EXPECT_EQ(read.GetRotationCurves()[0].curve.GetKey(0).time, 0.0f);
        EXPECT_EQ(read.GetRotationCurves()[0].curve.GetKey(1).time, 1.5f);
    }
    // A key just below 0 s is no negative time.
    AnimationClip& close = NewCompressedClip(-0.000001f);
    // A time of -0.000001 is within the tolerance and must save without any message.
    LogCapture log;
    WriteClip(close);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(CompressedClipTest, ADamagedRecordIsLeftOutWithAnErrorNamingTheClipAndTheCurve)
{
    AnimationClip& source = NewCompressedClip();
    std::vector<uint8_t> bytes = WriteClip(source);
    // The first record's path "Hips", then its time count: two keys claim three times.
    const size_t timeCount = 8 + 4 + 4 + 4 + 4 + 8;
    // Makes sure that the computed offset still follows the path "Hips" before a byte is changed
    // there.
    ASSERT_EQ(std::string(bytes.begin() + timeCount - 4, bytes.begin() + timeCount), "Hips");
    // Changes the low byte of a little-endian count, from 2 to 3.
    bytes[timeCount] = 3;
    AnimationClip& read = NewClip("Read");
    LogCapture log;
    ReadClip(read, bytes);
    // The error names "Spin", the name stored in the data, and not "Read", which the clip had
    // before reading.
    EXPECT_TRUE(log.Contains("AnimationClip 'Spin': the compressed rotation curve 'Hips' is damaged and left out")) << log.Text();
    // Only the damaged record is lost; the two after it are still read, in their order.
    ASSERT_EQ(read.GetRotationCurves().size(), 2u);
    EXPECT_EQ(read.GetRotationCurves()[0].path, "Hips/Spine");
    EXPECT_EQ(read.GetRotationCurves()[1].path, "Hips/Spine/Head");
}

TEST_F(CompressedClipTest, SlopesAreStoredOnceWhenEveryKeyHasEqualSlopes)
{
    const Quaternionf slope(0, 0.5f, 0, 0);
    const Quaternionf other(0, 0.25f, 0, 0);
    const struct
    {
        Quaternionf lastOut;
        // Two keys of four components make 8 numbers when one slope per key is enough. One key
        // whose in and out slopes differ makes the whole curve store both sets, 16 numbers.
        uint32_t slopeCount;
    } cases[] = {{slope, 8}, {other, 16}};
    for (const auto& entry : cases)
    {
        AnimationClip& clip = NewClip("Slopes");
        AddCurve(clip, "Hips", {Turn(0.0f, 0.0f, slope, slope), Turn(1.0f, 1.0f, slope, entry.lastOut)});
        CompressedRotationCurves compressed;
        CompressRotationCurves(clip.GetRotationCurves(), compressed, clip);
        ASSERT_EQ(compressed.size(), 1u);
        EXPECT_EQ(compressed[0].GetSlopes().GetNumItems(), entry.slopeCount);
        QuaternionCurves curves;
        DecompressRotationCurves(compressed, curves, clip);
        // With 8 numbers the out slope must be filled from the in slope, 0.5; with 16 it has its
        // own value, 0.25, and the in slope stays 0.5.
        EXPECT_NEAR(curves[0].curve.GetKey(1).outSlope.y, entry.lastOut.y, 1e-2f);
        EXPECT_NEAR(curves[0].curve.GetKey(1).inSlope.y, slope.y, 1e-2f);
    }
}
}
