#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Mesh/PackedBitVector.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// The items of an integer vector as its bits read back one by one, least significant first.
std::vector<uint32_t> ReadItems(const dynamic_array<uint8_t>& data, int bits, size_t count)
{
    std::vector<uint32_t> items;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t value = 0;
        for (int b = 0; b < bits; ++b)
        {
            const size_t bit = i * bits + b;
            value |= uint32_t((data[bit / 8] >> (bit % 8)) & 1) << b;
        }
        items.push_back(value);
    }
    return items;
}

TEST(PackedFloatVector, QuantisesByTruncationOverTheRange)
{
    const float values[3] = {0.0f, 0.5f, 1.0f};
    PackedFloatVector packed;
    packed.PackFloats(values, 1, sizeof(float), 3, 2, false);
    EXPECT_EQ(packed.GetStart(), 0.0f);
    EXPECT_EQ(packed.GetRange(), 1.0f);
    EXPECT_EQ(packed.GetBitSize(), 2);
    ASSERT_EQ(packed.GetData().size(), 1u);
    EXPECT_EQ(ReadItems(packed.GetData(), 2, 3), (std::vector<uint32_t>{0, 1, 3}));

    float out[3];
    packed.UnpackFloats(out, 1, sizeof(float));
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(out[2], 1.0f);
}

TEST(PackedFloatVector, AZeroRangeStoresZerosAndReadsTheStart)
{
    const float values[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedFloatVector packed;
    packed.PackFloats(values, 2, 2 * sizeof(float), 2, 8, true);
    EXPECT_EQ(packed.GetRange(), 0.0f);
    EXPECT_EQ(packed.GetBitSize(), 8);
    EXPECT_EQ(ReadItems(packed.GetData(), 8, 4), (std::vector<uint32_t>(4, 0)));
    float out[4];
    packed.UnpackFloats(out, 2, 2 * sizeof(float));
    for (float value : out)
        EXPECT_EQ(value, 2.5f);
}

TEST(PackedFloatVector, ChunksAreReadAtTheStrideAndFromAnyFirstItem)
{
    // Three vectors of (x, y, ignored): x and y are packed, the third float is skipped.
    const float values[9] = {0, 1, 100, 2, 3, 100, 4, 5, 100};
    PackedFloatVector packed;
    packed.PackFloats(values, 2, 3 * sizeof(float), 3, 16, false);
    EXPECT_EQ(packed.GetNumItems(), 6u);
    EXPECT_EQ(packed.GetRange(), 5.0f);

    float out[4] = {-1, -1, -1, -1};
    packed.UnpackFloats(out, 2, 2 * sizeof(float), 2, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], float(i + 2), 1e-4f);
}

TEST(PackedFloatVector, AdjustingToTheRangeAddsTheBitsItsSpanNeeds)
{
    const float wide[2] = {-1.0f, 3.0f};
    const float narrow[2] = {0.25f, 0.75f};
    PackedFloatVector packed;
    packed.PackFloats(wide, 1, sizeof(float), 2, 10, true);
    EXPECT_EQ(packed.GetBitSize(), 12);
    packed.PackFloats(narrow, 1, sizeof(float), 2, 10, true);
    EXPECT_EQ(packed.GetBitSize(), 9);
    packed.PackFloats(wide, 1, sizeof(float), 2, 31, true);
    EXPECT_EQ(packed.GetBitSize(), 32);
}

// Damaged values: a range that is infinite takes every bit, one that is not a number adds none,
// and neither is turned into a bit count through an undefined conversion.
TEST(PackedFloatVector, AnInfiniteOrNotANumberRangeKeepsTheBitSizeInBounds)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float infinite[2] = {-infinity, 1.0f};
    const float notANumber[2] = {infinity, infinity};
    PackedFloatVector packed;
    packed.PackFloats(infinite, 1, sizeof(float), 2, 10, true);
    EXPECT_EQ(packed.GetRange(), infinity);
    EXPECT_EQ(packed.GetBitSize(), 32);
    EXPECT_EQ(packed.GetData().size(), 8u);
    packed.PackFloats(notANumber, 1, sizeof(float), 2, 10, true);
    EXPECT_TRUE(std::isnan(packed.GetRange()));
    EXPECT_EQ(packed.GetBitSize(), 10);
    EXPECT_EQ(packed.GetData().size(), 3u);
}

TEST(PackedIntVector, UsesTheBitsOfTheLargestValue)
{
    const uint32_t values[3] = {0, 5, 2};
    PackedIntVector packed;
    packed.PackInts(values, 3);
    EXPECT_EQ(packed.GetBitSize(), 3);
    EXPECT_EQ(packed.GetData().size(), 2u);
    uint32_t out[3];
    packed.UnpackInts(out);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 3), std::vector<uint32_t>(values, values + 3));

    const uint32_t zeros[5] = {};
    packed.PackInts(zeros, 5);
    EXPECT_EQ(packed.GetBitSize(), 0);
    EXPECT_TRUE(packed.GetData().empty());
    uint32_t unpacked[5] = {9, 9, 9, 9, 9};
    packed.UnpackInts(unpacked);
    for (uint32_t value : unpacked)
        EXPECT_EQ(value, 0u);

    const uint32_t largest[2] = {0xFFFFFFFFu, 1};
    packed.PackInts(largest, 2);
    EXPECT_EQ(packed.GetBitSize(), 32);
    packed.UnpackInts(out);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
    EXPECT_EQ(out[1], 1u);
}

TEST(PackedIntVector, SixteenBitValuesRoundTrip)
{
    std::vector<uint16_t> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(uint16_t(i * 653));
    PackedIntVector packed;
    packed.PackInts(values.data(), values.size());
    EXPECT_EQ(packed.GetBitSize(), 16);
    std::vector<uint16_t> out(values.size());
    packed.UnpackInts(out.data());
    EXPECT_EQ(out, values);
}

TEST(PackedQuatVector, StoresTheLargestComponentAndTheOthersIn9And10Bits)
{
    const Quaternionf identity(0, 0, 0, 1);
    PackedQuatVector packed;
    packed.PackQuats(&identity, 1);
    ASSERT_EQ(packed.GetData().size(), 4u);
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= uint32_t(packed.GetData()[i]) << (8 * i);
    EXPECT_EQ(word & 7u, 3u);
    EXPECT_EQ((word >> 3) & 511u, 255u);
    EXPECT_EQ((word >> 12) & 1023u, 511u);
    EXPECT_EQ((word >> 22) & 1023u, 511u);

    Quaternionf out;
    packed.UnpackQuats(&out);
    EXPECT_NEAR(out.x, -0.002f, 5e-4f);
    EXPECT_NEAR(out.y, -0.001f, 5e-4f);
    EXPECT_NEAR(out.z, -0.001f, 5e-4f);
    EXPECT_NEAR(out.w, 1.0f, 1e-5f);
}

TEST(PackedQuatVector, TheSignOfTheLargestComponentIsKept)
{
    const float s = std::sqrt(0.5f);
    const Quaternionf rotations[3] = {{0.1f, -0.9f, 0.3f, 0.3f}, {s, 0, -s, 0}, {0.5f, 0.5f, 0.5f, -0.5f}};
    PackedQuatVector packed;
    packed.PackQuats(rotations, 3);
    Quaternionf out[3];
    packed.UnpackQuats(out);
    for (int i = 0; i < 3; ++i)
    {
        const float length = std::sqrt(rotations[i].x * rotations[i].x + rotations[i].y * rotations[i].y +
                                       rotations[i].z * rotations[i].z + rotations[i].w * rotations[i].w);
        EXPECT_NEAR(out[i].x, rotations[i].x / length, 1e-2f) << i;
        EXPECT_NEAR(out[i].y, rotations[i].y / length, 1e-2f) << i;
        EXPECT_NEAR(out[i].z, rotations[i].z / length, 1e-2f) << i;
        EXPECT_NEAR(out[i].w, rotations[i].w / length, 1e-2f) << i;
    }
    // First on ties: x and z are equally large, x is stored implicitly with its sign.
    EXPECT_GT(out[1].x, 0.0f);
    EXPECT_LT(out[1].z, 0.0f);
}

TEST(PackedBitVectorTransfer, FloatVectorsRoundTripAndDamagedOnesAreInconsistent)
{
    const float values[5] = {1, 2, 3, 4, 5};
    PackedFloatVector packed;
    packed.PackFloats(values, 1, sizeof(float), 5, 7, false);
    const std::vector<uint8_t> bytes = WriteToBytes(packed);
    // Items, range, start, the 5-byte data array padded to 8, the bit size padded to 4.
    EXPECT_EQ(bytes.size(), 12u + 4 + 8 + 4);
    PackedFloatVector read;
    ReadFromBytes(read, bytes);
    EXPECT_TRUE(read.IsConsistent());
    EXPECT_EQ(WriteToBytes(read), bytes);

    std::vector<uint8_t> tooManyBits = bytes;
    tooManyBits[bytes.size() - 4] = 33;
    ReadFromBytes(read, tooManyBits);
    EXPECT_FALSE(read.IsConsistent());

    std::vector<uint8_t> tooManyItems = bytes;
    tooManyItems[0] = 6;
    ReadFromBytes(read, tooManyItems);
    EXPECT_FALSE(read.IsConsistent());
}

AnimationCurveQuat::Keyframe Key(float time, const Quaternionf& value, const Quaternionf& in, const Quaternionf& out)
{
    AnimationCurveQuat::Keyframe key;
    key.time = time;
    key.value = value;
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

TEST(CompressedAnimationCurve, KeyTimesAreHundredthsFromTheEarliestNonPositiveTime)
{
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf slope(0.5f, 0, -0.5f, 0);
    AnimationCurveQuat curve;
    curve.AddKey(Key(-0.5f, identity, slope, slope));
    curve.AddKey(Key(0.5f, Quaternionf(0, 1, 0, 0), slope, slope));
    curve.SetStoredInfinity(kCurveWrapRepeat, kCurveWrapPingPong);

    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("Root/Arm", curve);
    uint32_t times[2];
    compressed.GetTimes().UnpackInts(times);
    EXPECT_EQ(times[0], 0u);
    EXPECT_EQ(times[1], 100u);
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 8u);

    AnimationCurveQuat read;
    compressed.DecompressQuaternionCurve(read);
    ASSERT_EQ(read.GetKeyCount(), 2);
    EXPECT_EQ(read.GetKey(0).time, 0.0f);
    EXPECT_EQ(read.GetKey(1).time, 1.0f);
    EXPECT_NEAR(read.GetKey(1).value.y, 1.0f, 1e-5f);
    EXPECT_NEAR(read.GetKey(0).inSlope.x, 0.5f, 0.02f);
    EXPECT_EQ(read.GetKey(0).outSlope, read.GetKey(0).inSlope);
    EXPECT_EQ(read.GetStoredPreInfinity(), kCurveWrapRepeat);
    EXPECT_EQ(read.GetStoredPostInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(compressed.GetPath(), "Root/Arm");
}

TEST(CompressedAnimationCurve, OneBrokenTangentStoresEverySlopeTwice)
{
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf flat(0, 0, 0, 0);
    AnimationCurveQuat curve;
    curve.AddKey(Key(0.0f, identity, flat, flat));
    curve.AddKey(Key(1.0f, identity, flat, Quaternionf(0, 0, 0, 1)));
    curve.AddKey(Key(2.0f, identity, flat, flat));

    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", curve);
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 24u);
    AnimationCurveQuat read;
    compressed.DecompressQuaternionCurve(read);
    ASSERT_EQ(read.GetKeyCount(), 3);
    EXPECT_NEAR(read.GetKey(1).outSlope.w, 1.0f, 1e-5f);
    EXPECT_EQ(read.GetKey(1).inSlope.w, 0.0f);
    EXPECT_EQ(read.GetKey(2).time, 2.0f);
}

TEST(CompressedAnimationCurve, ZeroBitTimesClaimingMoreItemsThanKeysAreNotRead)
{
    const Quaternionf identity(0, 0, 0, 1);
    AnimationCurveQuat curve;
    curve.AddKey(Key(0.0f, identity, identity, identity));
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", curve);
    ASSERT_EQ(compressed.GetTimes().GetBitSize(), 0);

    // After the empty path's length: the item count of the key times.
    std::vector<uint8_t> bytes = WriteToBytes(compressed);
    const uint32_t claimed = 0xFFFFFFF0u;
    std::memcpy(bytes.data() + 4, &claimed, sizeof(claimed));
    CompressedAnimationCurve damaged;
    ReadFromBytes(damaged, bytes);
    ASSERT_EQ(damaged.GetTimes().GetNumItems(), claimed);
    AnimationCurveQuat read;
    damaged.DecompressQuaternionCurve(read);
    ASSERT_EQ(read.GetKeyCount(), 1);
    EXPECT_EQ(read.GetKey(0).time, 0.0f);
    EXPECT_NEAR(read.GetKey(0).value.w, 1.0f, 1e-5f);
}

// A curve of identity keys at the times, slopes 0.
AnimationCurveQuat IdentityCurve(std::initializer_list<float> times)
{
    const Quaternionf flat(0, 0, 0, 0);
    AnimationCurveQuat curve;
    for (float time : times)
        curve.AddKey(Key(time, Quaternionf(0, 0, 0, 1), flat, flat));
    return curve;
}

std::vector<float> DecompressedTimes(const CompressedAnimationCurve& compressed)
{
    AnimationCurveQuat read;
    compressed.DecompressQuaternionCurve(read);
    std::vector<float> times;
    for (int i = 0; i < read.GetKeyCount(); ++i)
        times.push_back(read.GetKey(i).time);
    return times;
}

TEST(CompressedAnimationCurve, TimesAreStoredAsHundredthStepsInTheBitsTheLargestNeeds)
{
    const struct
    {
        std::initializer_list<float> times;
        std::vector<uint32_t> steps;
        int bits;
        std::vector<float> decoded;
    } cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0, 50, 50}, 6, {0.0f, 0.5f, 1.0f}},
        {{0.123f}, {12}, 4, {0.12f}},
        {{-0.5f, 0.5f}, {0, 100}, 7, {0.0f, 1.0f}},
        {{0.0f, 0.01f}, {0, 1}, 1, {0.0f, 0.01f}},
    };
    for (const auto& entry : cases)
    {
        CompressedAnimationCurve compressed;
        compressed.CompressQuaternionCurve("", IdentityCurve(entry.times));
        std::vector<uint32_t> steps(entry.steps.size());
        compressed.GetTimes().UnpackInts(steps.data());
        EXPECT_EQ(steps, entry.steps);
        EXPECT_EQ(compressed.GetTimes().GetBitSize(), entry.bits);
        EXPECT_EQ(DecompressedTimes(compressed), entry.decoded);
    }
}

TEST(CompressedAnimationCurve, ADecodedTimeIsTheStepSumInDoublePrecisionRoundedOnce)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", IdentityCurve({0.0f, 0.05f}));
    uint32_t steps[2];
    compressed.GetTimes().UnpackInts(steps);
    ASSERT_EQ(steps[1], 5u);
    const float decoded = DecompressedTimes(compressed)[1];
    uint32_t bits;
    std::memcpy(&bits, &decoded, sizeof(bits));
    EXPECT_EQ(bits, 0x3D4CCCCDu);
}

TEST(CompressedAnimationCurve, AnEmptyCurveStoresThreeEmptyArrays)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("Root", AnimationCurveQuat());
    EXPECT_EQ(compressed.GetTimes().GetNumItems(), 0u);
    EXPECT_EQ(compressed.GetTimes().GetBitSize(), 0);
    EXPECT_TRUE(compressed.GetTimes().GetData().empty());
    EXPECT_EQ(compressed.GetValues().GetNumItems(), 0u);
    EXPECT_TRUE(compressed.GetValues().GetData().empty());
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 0u);
    EXPECT_TRUE(compressed.GetSlopes().GetData().empty());
    EXPECT_TRUE(compressed.HasConsistentCounts());
    AnimationCurveQuat read = IdentityCurve({1.0f});
    compressed.DecompressQuaternionCurve(read);
    EXPECT_EQ(read.GetKeyCount(), 0);
}

TEST(CompressedAnimationCurve, EqualSlopesHaveNoRangeAndDecodeToTheStart)
{
    const Quaternionf slope(0.25f, 0.25f, 0.25f, 0.25f);
    AnimationCurveQuat curve;
    curve.AddKey(Key(0.0f, Quaternionf(0, 0, 0, 1), slope, slope));
    curve.AddKey(Key(1.0f, Quaternionf(0, 0, 0, 1), slope, slope));
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", curve);
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 8u);
    EXPECT_EQ(compressed.GetSlopes().GetRange(), 0.0f);
    EXPECT_EQ(compressed.GetSlopes().GetStart(), 0.25f);
    EXPECT_EQ(compressed.GetSlopes().GetBitSize(), 6);
    AnimationCurveQuat read;
    compressed.DecompressQuaternionCurve(read);
    for (int key = 0; key < 2; ++key)
    {
        EXPECT_EQ(read.GetKey(key).inSlope, slope) << key;
        EXPECT_EQ(read.GetKey(key).outSlope, slope) << key;
    }
}

TEST(CompressedAnimationCurve, TheWidestComponentIsDroppedTheLowerOneOnATie)
{
    const float s = std::sqrt(0.5f);
    const struct
    {
        Quaternionf value;
        uint32_t header;
    } cases[] = {{{s, 0, 0, s}, 0}, {{0, -s, 0, s}, 1 | 4}, {{0, 0, 0, -1}, 3 | 4}, {{0, 0, 0, 1}, 3}};
    for (const auto& entry : cases)
    {
        PackedQuatVector packed;
        packed.PackQuats(&entry.value, 1);
        EXPECT_EQ(packed.GetData()[0] & 7u, entry.header) << entry.value.x << " " << entry.value.w;
    }
}

TEST(CompressedAnimationCurve, RecordsWhoseArraysDisagreeOnTheKeysAreNotConsistent)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", IdentityCurve({0.0f, 1.0f}));
    ASSERT_TRUE(compressed.HasConsistentCounts());
    std::vector<uint8_t> bytes = WriteToBytes(compressed);
    // The path's length, then the time count.
    const uint32_t three = 3;
    std::memcpy(bytes.data() + 4, &three, sizeof(three));
    CompressedAnimationCurve damaged;
    ReadFromBytes(damaged, bytes);
    EXPECT_FALSE(damaged.HasConsistentCounts());
}
}
