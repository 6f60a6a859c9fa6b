/*
 * Checks a scaled pair of animation curves and the polynomials built from them: which key layouts
 * may use the quick form, how the modes blend, what ranges and integrals come out, and how a curve
 * is read from a stream or viewed inside a resource image. The helpers put keys into a curve first
 * and set the scalar afterwards. Where a test edits keys directly, the polynomials have to be
 * rebuilt before they are used. Expected values are worked out by hand or taken from the curve's
 * own evaluation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// Slopes are zero unless given, so a segment between two such keys is flat at both ends and passes
// through the mean of its values halfway: values 1 and 3 give 2 in the middle.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
}

MinMaxCurve CurveMode(std::initializer_list<Keyframe> keys, float scalar = 1.0f)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxCurveCurve);
    SetKeys(curve.maxCurve, keys);
    // The scalar goes last, after the keys: no Rebuild follows, so this is the last call that can
    // bring the polynomials in line with them.
    curve.SetScalar(scalar);
    return curve;
}

// Curves of no key or one key qualify wherever the key lies. With two or three keys the first must
// be almost at 0 and the last almost at 1: 0.00009 and 0.99995 pass, 0.0002 and 0.999 do not. A
// fourth key needs a third segment, one more than the quick form holds.
TEST(MinMaxCurve, OnlyShortCurvesFromZeroToOneTakeTheFastPath)
{
    const struct
    {
        std::vector<float> times;
        bool optimized;
    } cases[] = {
        {{}, true},
        {{0.4f}, true},
        {{0.0f, 1.0f}, true},
        {{0.00009f, 0.99995f}, true},
        {{0.0f, 0.999f}, false},
        {{0.0002f, 1.0f}, false},
        {{0.0f, 0.5f, 1.0f}, true},
        {{0.0f, 0.25f, 0.5f, 1.0f}, false},
    };
    for (const auto& c : cases)
    {
        MinMaxCurve curve;
        curve.SetState(kMinMaxCurveCurve);
        std::vector<Keyframe> keys;
        // The values play no part in the choice; the cases differ only in the number and times of
        // their keys.
        for (const float time : c.times)
            keys.push_back(Key(time, time * 2.0f));
        // For the case without keys both pointers are equal, which makes an empty range.
        curve.maxCurve.AssignKeys(keys.data(), keys.data() + keys.size());
        // The keys went straight into maxCurve after the state was set, so the choice of path has
        // to be made again here.
        curve.Rebuild();
        EXPECT_EQ(c.optimized, curve.IsOptimized()) << c.times.size() << " keys, last " << (c.times.empty() ? 0 : c.times.back());
    }
}

TEST(MinMaxCurve, EvaluationMatchesTheCurveOnBothPaths)
{
    // Slopes make the segments cubic; the four-key curve goes through the curve's own evaluation.
    const MinMaxCurve threeKeys = CurveMode({Key(0, 1, 0, 2), Key(0.5f, 3, -1, -1), Key(1, 0, 0.5f, 0.5f)}, 2.0f);
    const MinMaxCurve fourKeys = CurveMode({Key(0, 1, 0, 2), Key(0.25f, 2), Key(0.5f, 3, -1, -1), Key(1, 0)}, 2.0f);
    ASSERT_TRUE(threeKeys.IsOptimized());
    ASSERT_FALSE(fourKeys.IsOptimized());
    for (const float t : {0.0f, 0.1f, 0.5f, 0.7f, 1.0f})
    {
        // The polynomial reaches the value by other arithmetic than the curve does, hence a
        // tolerance. The four-key curve runs the same evaluation and the same multiplication, so
        // its result must match exactly.
        EXPECT_NEAR(threeKeys.maxCurve.Evaluate(t) * 2.0f, threeKeys.Evaluate(t), 1e-5f) << t;
        EXPECT_EQ(fourKeys.maxCurve.Evaluate(t) * 2.0f, fourKeys.Evaluate(t)) << t;
        EXPECT_FLOAT_EQ(threeKeys.Evaluate(t, 1.0f), threeKeys.Evaluate(t, 0.3f)) << "one curve, any blend";
    }
}

TEST(MinMaxCurve, EachModeBlendsAsItSays)
{
    // The blend is the weight of the max curve and the rest goes to the min curve. The keys and
    // the scalar stay the same throughout, so only the state changes the result.
    MinMaxCurve curve;
    SetKeys(curve.maxCurve, {Key(0, 2), Key(1, 10)});
    SetKeys(curve.minCurve, {Key(0, 4), Key(1, -5)});
    curve.SetScalar(2.0f);
    // Mode 3 takes the first keys only: 0.25 * 2 * 2 + 0.75 * 2 * 4.
    curve.SetState(kMinMaxCurveRandomBetweenScalars);
    // Time 0.9 is far from the first keys, so a result of 7 also shows that this mode ignores the
    // time.
    EXPECT_EQ(7.0f, curve.Evaluate(0.9f, 0.25f));
    curve.SetState(kMinMaxCurveScalar);
    EXPECT_EQ(2.0f, curve.Evaluate(0.9f, 0.25f));
    // Mode 2 at t = 0: 0.25 * 2 * 2 + 0.75 * 2 * 4.
    curve.SetState(kMinMaxCurveRandomBetweenCurves);
    curve.Rebuild();
    EXPECT_EQ(7.0f, curve.Evaluate(0.0f, 0.25f));
}

TEST(MinMaxCurve, RandomConstantsOfCurvesWithoutKeysAreZero)
{
    // Both key lists are emptied explicitly, so the test does not depend on what a new curve
    // holds. This mode reads first keys, and here there is none to read.
    MinMaxCurve curve;
    curve.maxCurve.AssignKeys(nullptr, nullptr);
    curve.minCurve.AssignKeys(nullptr, nullptr);
    curve.SetState(kMinMaxCurveRandomBetweenScalars);
    EXPECT_EQ(0.0f, curve.Evaluate(0.5f, 0.5f));
}

TEST(MinMaxCurve, TheRangeIsTheCurvesValuesTimesTheScalar)
{
    MinMaxCurve constant;
    constant.SetScalar(3.0f);
    EXPECT_EQ(3.0f, constant.GetRange().minimum);
    EXPECT_EQ(3.0f, constant.GetRange().maximum);

    // -4x^2 + 4x peaks at 1 inside the segment.
    const MinMaxCurve hump = CurveMode({Key(0, 0, 0, 4), Key(1, 0, -4, 0)});
    EXPECT_EQ(0.0f, hump.GetRange().minimum);
    // Both keys have the value 0, so the maximum is found only by looking where the slope is zero
    // inside the segment, at x = 0.5.
    EXPECT_EQ(1.0f, hump.GetRange().maximum);

    // A negative scalar is not swapped.
    const MinMaxCurve ramp = CurveMode({Key(0, 0), Key(1, 1)}, -2.0f);
    EXPECT_EQ(0.0f, ramp.GetRange().minimum);
    // The curve's range 0 to 1 is multiplied end by end, so minimum can be greater than maximum;
    // callers must not rely on their order.
    EXPECT_EQ(-2.0f, ramp.GetRange().maximum);
}

TEST(CurvePolynomials, AFirstKeyAfterZeroGetsALeadingConstantSegment)
{
    AnimationCurve curve;
    SetKeys(curve, {Key(0.3f, 2), Key(0.8f, 4)});
    ASSERT_TRUE(IsPiecewiseCurve(curve));
    PiecewisePolynomial polynomial;
    BuildPiecewisePolynomial(polynomial, curve, 1.0f);
    // The segments are constant 2 up to 0.3, the cubic up to 0.8 and constant 4 up to 1.01.
    ASSERT_EQ(3, polynomial.segmentCount);
    EXPECT_EQ(0.3f, polynomial.endTimes[0]);
    EXPECT_EQ(2.0f, polynomial.segments[0].Evaluate(0.2f));
    EXPECT_EQ(0.8f, polynomial.endTimes[1]);
    EXPECT_EQ(1.01f, polynomial.endTimes[2]);
    EXPECT_EQ(4.0f, polynomial.segments[2].d);
}

// With the last key at 1 no constant segment is added after it. The end is stored as 1.01 instead
// of 1, so time 1 itself lies inside the last segment.
TEST(CurvePolynomials, TheLastSegmentEndsAt101)
{
    AnimationCurve curve;
    SetKeys(curve, {Key(0, 2), Key(0.5f, 4), Key(1, 1)});
    PiecewisePolynomial polynomial;
    BuildPiecewisePolynomial(polynomial, curve, 1.0f);
    ASSERT_EQ(2, polynomial.segmentCount);
    EXPECT_EQ(0.5f, polynomial.endTimes[0]);
    EXPECT_EQ(1.01f, polynomial.endTimes[1]);
}

TEST(CurvePolynomials, NineSegmentsCannotBeIntegrated)
{
    AnimationCurve curve;
    // Eight keys from 0.1 to 0.8: seven segments and two constant ones.
    SetKeys(curve, {Key(0.1f, 0), Key(0.2f, 0), Key(0.3f, 0), Key(0.4f, 0), Key(0.5f, 0), Key(0.6f, 0), Key(0.7f, 0), Key(0.8f, 0)});
    EXPECT_FALSE(IsPiecewiseCurve(curve));
    // The end index is exclusive, so only the last key goes. Seven keys give six segments plus the
    // two constant ones: eight, the most that is accepted.
    curve.RemoveKeys(7, 8);
    EXPECT_TRUE(IsPiecewiseCurve(curve));
}

TEST(CurvePolynomials, AConstantIntegratesToCTimesTAndTwiceToHalfCTSquared)
{
    MinMaxCurve constant;
    constant.SetScalar(3.0f);
    constant.Rebuild();
    ASSERT_TRUE(constant.IsOptimized());
    // Integration rewrites the coefficients in place, so the single and the double integral each
    // start from their own copy of the plain polynomial.
    TwoSegmentPolynomial integral = constant.GetMaxPolynomial();
    integral.Integrate();
    TwoSegmentPolynomial doubleIntegral = constant.GetMaxPolynomial();
    doubleIntegral.DoubleIntegrate();
    PiecewisePolynomial piecewise;
    PiecewisePolynomial piecewiseDouble;
    // For a constant both outputs describe the same 3, so one can be integrated once and the other
    // twice.
    constant.BuildPiecewise(piecewise, piecewiseDouble);
    piecewise.Integrate();
    piecewiseDouble.DoubleIntegrate();
    const struct
    {
        float t;
        float integral;
        float doubleIntegral;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.75f, 0.09375f}, {0.5f, 1.5f, 0.375f}, {1.0f, 3.0f, 1.5f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.integral, integral.EvaluateIntegrated(c.t)) << c.t;
        EXPECT_EQ(c.doubleIntegral, doubleIntegral.EvaluateDoubleIntegrated(c.t)) << c.t;
        EXPECT_EQ(c.integral, piecewise.EvaluateIntegrated(c.t)) << c.t;
        EXPECT_EQ(c.doubleIntegral, piecewiseDouble.EvaluateDoubleIntegrated(c.t)) << c.t;
    }
    EXPECT_EQ(0.0f, constant.GetIntegratedRange().minimum);
    EXPECT_EQ(3.0f, constant.GetIntegratedRange().maximum);
    EXPECT_EQ(1.5f, constant.GetDoubleIntegratedRange().maximum);
}

TEST(CurvePolynomials, TheIntegralOfAPiecewiseCurveAddsUpItsSegments)
{
    // 2 until 0.5, then 4: the integral is 2t, then 1 + 4(t - 0.5).
    AnimationCurve curve;
    SetKeys(curve, {Key(0.5f, 4), Key(1, 4)});
    PiecewisePolynomial polynomial;
    BuildPiecewisePolynomial(polynomial, curve, 1.0f);
    // Both keys are 4, so the leading segment would be 4 too; lowering it makes the step. This has
    // to come before Integrate, which carries the area of each segment into the next.
    polynomial.segments[0].d = 2.0f;
    polynomial.Integrate();
    EXPECT_EQ(0.5f, polynomial.EvaluateIntegrated(0.25f));
    EXPECT_EQ(1.0f, polynomial.EvaluateIntegrated(0.5f));
    EXPECT_EQ(3.0f, polynomial.EvaluateIntegrated(1.0f));
}

TEST(CurvePolynomials, CubicRootsAreFoundForEachDegree)
{
    const struct
    {
        // Coefficients of p*x^3 + q*x^2 + r*x + s. Leading zeros lower the degree, and dividing by
        // them must be avoided.
        float p, q, r, s;
        std::vector<float> roots;
    } cases[] = {
        {1, -6, 11, -6, {1, 2, 3}},   // (x - 1)(x - 2)(x - 3)
        {0, 1, -3, 2, {1, 2}},        // a quadratic
        {0, 0, 2, -1, {0.5f}},        // a line
        {0, 0, 0, 1, {}},             // a constant
        {0, 1, 0, 1, {}},             // no real roots
    };
    for (const auto& c : cases)
    {
        float roots[3];
        const int count = SolveCubic(c.p, c.q, c.r, c.s, roots);
        // Only the first count entries are written, and their order is not relied on, hence the
        // sort.
        std::vector<float> found(roots, roots + count);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(c.roots.size(), found.size()) << c.p << " " << c.q << " " << c.r << " " << c.s;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(c.roots[i], found[i], 1e-4f);
    }
}

TEST(MinMaxCurve, ReadingRebuildsThePolynomialsAndRoundTrips)
{
    MinMaxCurve curve = CurveMode({Key(0, 1), Key(1, 3)}, 2.0f);
    const std::vector<uint8_t> bytes = WriteToBytes(curve);
    // The scalar, each curve's count, two keys and wrap modes, the state and padding.
    EXPECT_EQ(4u + (4 + 32 + 8) * 2 + 4, bytes.size());
    MinMaxCurve read;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    EXPECT_TRUE(read.IsOptimized());
    EXPECT_EQ(kMinMaxCurveCurve, read.GetState());
    // No Rebuild is called on the curve just read, so reading itself must have made the
    // polynomials. Both sides give 2 * 2 = 4.
    EXPECT_EQ(curve.Evaluate(0.5f), read.Evaluate(0.5f));
    EXPECT_EQ(bytes, WriteToBytes(read));
}

// Writes raw keyframes to a temporary file and reads curves whose stream holds an offset into that
// file in place of the keys.
class MinMaxCurveImageTest : public testing::Test
{
protected:
    MinMaxCurveImageTest() : m_Path(testing::TempDir() + "minmaxcurve_test.resS")
    {
        // Four keys' worth: (0, 5), (1, 7) at offset 16.
        const Keyframe keys[4] = {Key(9, 9), Key(0, 5), Key(1, 7), Key(9, 9)};
        std::ofstream file(m_Path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(keys), sizeof(keys));
    }
    ~MinMaxCurveImageTest() override { std::remove(m_Path.c_str()); }

    // Reads a curve whose max keys lie in the image at offset.
    size_t ReadFromImage(MinMaxCurve& curve, uint32_t count, uint32_t offset)
    {
        ByteWriter writer;
        // After the scalar come the max curve's count, offset and wrap modes, then an empty min
        // curve, which has no offset.
        writer.Float(1.0f).UInt(count).UInt(offset).Int(2).Int(2).Int(0).Int(2).Int(2);
        writer.Byte(1).Byte(0).Align();
        ResourceImage image(m_Path.c_str(), false);
        return ReadBytesWith(writer.Bytes(), [&](StreamedBinaryRead& transfer) {
            ResourceImageGroup group;
            group.images[kResourceImageStreamed] = &image;
            transfer.GetCachedReader().SetResourceImageGroup(group);
            // The offset is resolved against the active image, so the group and the active image
            // are set before Transfer.
            transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
            curve.Transfer(transfer);
            // The keys are copied out before the image goes.
            SetKeysFromView(curve);
        });
    }

private:
    static void SetKeysFromView(MinMaxCurve& curve)
    {
        // The keys pass through a separate vector, so the source of the assignment is not the
        // storage being replaced.
        std::vector<Keyframe> keys;
        for (int i = 0; i < curve.maxCurve.GetKeyCount(); ++i)
            keys.push_back(curve.maxCurve.GetKey(i));
        curve.maxCurve.AssignKeys(keys.data(), keys.data() + keys.size());
        curve.Rebuild();
    }

    std::string m_Path;
};

TEST_F(MinMaxCurveImageTest, KeysInTheImageAreViewedInPlace)
{
    MinMaxCurve curve;
    LogCapture capture;
    ReadFromImage(curve, 2, 16);
    EXPECT_EQ("", capture.Text());
    ASSERT_EQ(2, curve.maxCurve.GetKeyCount());
    EXPECT_EQ(6.0f, curve.Evaluate(0.5f));
}

TEST_F(MinMaxCurveImageTest, AKeyViewOutsideTheImageIsRefusedAndLeavesTheCurveEmpty)
{
    // 48 + 32 runs past the 64 bytes. 0xFFFFFFF0 + 32 wraps to 16 in 32 bits and would look valid,
    // so the bounds check must not wrap.
    for (const uint32_t offset : {48u, 0xFFFFFFF0u})
    {
        MinMaxCurve curve;
        LogCapture capture;
        ReadFromImage(curve, 2, offset);
        EXPECT_NE("", capture.Text()) << offset;
        EXPECT_EQ(0, curve.maxCurve.GetKeyCount());
        EXPECT_EQ(0.0f, curve.Evaluate(0.5f));
    }
    MinMaxCurve huge;
    LogCapture capture;
    // 0x10000000 keys of 16 bytes are 2^32 bytes, which becomes 0 in 32 bits; the size needs the
    // same care as the offset.
    ReadFromImage(huge, 0x10000000u, 16);
    EXPECT_NE("", capture.Text());
    EXPECT_EQ(0, huge.maxCurve.GetKeyCount());
}
}
