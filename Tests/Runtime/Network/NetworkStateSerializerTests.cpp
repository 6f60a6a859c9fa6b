/*
 * Checks the serializer that writes and reads state as bits, either plainly or as a delta against
 * a record of the values last sent. In delta form a value other than a bool costs one change bit,
 * followed by the value only if it moved by its tolerance or more. DeltaLink plays both ends of
 * such an exchange and carries each side's record to the next one. The last tests compare runs of
 * floats, bit for bit, with a second way of writing the same values. Reads have to follow the
 * order of the writes, since the stream holds no names or types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Platform/NetKit/StringCompressor.h"
#include "Runtime/Network/NetworkStateSerializer.h"

using NetKit::BitStream;

namespace
{
// Whole bytes, the last one perhaps only partly used: 33 bits give 5 bytes. Callers compare the
// bit counts as well, since two streams of different length can have the same bytes.
std::vector<uint8_t> UsedBytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// One delta exchange: the sender writes against its last record, the receiver reads against its
// own, and each keeps the new record for the next one.
struct DeltaLink
{
    // The two records agree only while each stream sent is also read, in order. A test that only
    // sends leaves the receiver's record empty.
    NetworkStateRecord sent;
    NetworkStateRecord received;

    template<class Write>
    BitStream SendOnce(Write write, bool* written = nullptr)
    {
        // The serializer reads the old record while it fills the new one, so they are two objects,
        // and the old one is replaced only after the callback has finished.
        BitStream stream;
        NetworkStateRecord next;
        NetworkStateSerializer serializer(stream, next, sent.data(), sent.size(), false);
        write(serializer);
        if (written != nullptr)
            *written = serializer.GetWritten();
        sent = next;
        return stream;
    }

    template<class Read>
    bool ReceiveOnce(BitStream& stream, Read read)
    {
        NetworkStateRecord next;
        NetworkStateSerializer serializer(stream, next, received.data(), received.size(), true);
        read(serializer);
        // The new record is kept even when the read failed. It still holds an entry for each value
        // asked for, which keeps later reads aligned.
        received = next;
        return serializer.IsOK();
    }
};
}

TEST(NetworkStateSerializer, AFloatDriftingBelowMaxDeltaIsNeverSent)
{
    DeltaLink link;
    float value = 1.0f;
    bool written = false;
    BitStream first = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeFloat(value, 0.1f); }, &written);
    EXPECT_TRUE(written);
    // One change bit and 32 bits of float. There is no record yet, so 1.0 is compared with 0 and
    // lies well beyond the tolerance of 0.1.
    EXPECT_EQ(first.GetNumberOfBitsUsed(), 33u);
    for (int frame = 0; frame < 20; ++frame)
    {
        value += 0.04f;
        BitStream stream = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeFloat(value, 0.1f); }, &written);
        // The distance is taken from the value last sent, 1.0, and not from the previous frame.
        // 1.04 and 1.08 cost one bit each, and 1.12 is sent in full. Were the record to follow the
        // unsent values, each step would be only 0.04 and the receiver would drift away without
        // end.
        if (value - 1.0f < 0.1f)
        {
            EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u) << frame;
            EXPECT_FALSE(written);
            float kept = 0.0f;
            // The record holds the raw bytes of the float from its start. It must still say 1.0,
            // the value the receiver has.
            std::memcpy(&kept, link.sent.data(), sizeof(kept));
            EXPECT_EQ(kept, 1.0f);
        }
        else
        {
            EXPECT_EQ(stream.GetNumberOfBitsUsed(), 33u) << frame;
            break;
        }
    }
}

TEST(NetworkStateSerializer, TheFirstDeltaWriteComparesWithZero)
{
    DeltaLink link;
    int32_t zero = 0;
    float zeroFloat = 0.0f;
    EngineString empty;
    NetworkViewID unassigned;
    bool written = true;
    BitStream stream = link.SendOnce(
        [&](NetworkStateSerializer& s) {
            s.SerializeInt(zero);
            s.SerializeFloat(zeroFloat, 0.5f);
            s.SerializeString(empty);
            s.SerializeViewID(unassigned);
        },
        &written);
    // One change bit for each of the four values and nothing more, because each equals what an
    // empty record reads as.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 4u);
    EXPECT_FALSE(written);
    // Unsent values are recorded too: 4 bytes each for the int and the float, 4 for the length of
    // the empty string and 12 for the view ID. Without them the next exchange would look for its
    // values at the wrong offsets.
    EXPECT_EQ(link.sent.size(), 4u + 4u + 4u + 12u);
}

TEST(NetworkStateSerializer, AMaxDeltaOfZeroOrBelowSendsEveryValue)
{
    // Neither tolerance can be undercut: an unchanged value has a distance of 0, which is not less
    // than 0 or -1. The second write therefore costs the full 33 bits again.
    for (const float maxDelta : {0.0f, -1.0f})
    {
        DeltaLink link;
        float value = 2.0f;
        link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeFloat(value, maxDelta); });
        bool written = false;
        BitStream again = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeFloat(value, maxDelta); }, &written);
        EXPECT_EQ(again.GetNumberOfBitsUsed(), 33u);
        EXPECT_TRUE(written);
    }
}

TEST(NetworkStateSerializer, DeltaValuesReachTheReceiverAndUnchangedOnesKeepTheirPrevious)
{
    DeltaLink link;
    bool flag = true;
    char letter = 'q';
    int16_t small = -300;
    int32_t count = 123456;
    Vector3f position(1.0f, 2.0f, 3.0f);
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    NetworkViewID id(0, 77, NetworkViewID::kAllocated);
    EngineString name = "ball";
    // The sender's order of calls. The reader below repeats it call for call, since a value is
    // recognised only by its place in the stream and in the record.
    auto all = [&](NetworkStateSerializer& s) {
        s.SerializeBool(flag);
        s.SerializeChar(letter);
        s.SerializeShort(small);
        s.SerializeInt(count);
        s.SerializeVector3(position, 0.001f);
        s.SerializeQuaternion(rotation, 0.001f);
        s.SerializeViewID(id);
        s.SerializeString(name);
    };
    // The first exchange has no record to lean on, the second changes nothing, and the third
    // changes one component of the vector and the int. Each later round thus mixes values from the
    // stream with values from the receiver's record.
    for (int exchange = 0; exchange < 3; ++exchange)
    {
        if (exchange == 2)
        {
            position.y = 5.0f;
            count = -1;
        }
        BitStream stream = link.SendOnce(all);
        bool rFlag = false;
        char rLetter = 0;
        int16_t rSmall = 0;
        int32_t rCount = 0;
        // The variables start with values that were never sent, so a read that left them alone
        // instead of filling in the recorded value would show up below.
        Vector3f rPosition(9.0f, 9.0f, 9.0f);
        Quaternionf rRotation(9.0f, 9.0f, 9.0f, 9.0f);
        NetworkViewID rID;
        EngineString rName = "stale";
        ASSERT_TRUE(link.ReceiveOnce(stream, [&](NetworkStateSerializer& s) {
            s.SerializeBool(rFlag);
            s.SerializeChar(rLetter);
            s.SerializeShort(rSmall);
            s.SerializeInt(rCount);
            s.SerializeVector3(rPosition, 0.001f);
            s.SerializeQuaternion(rRotation, 0.001f);
            s.SerializeViewID(rID);
            s.SerializeString(rName);
        })) << exchange;
        EXPECT_EQ(rFlag, flag);
        EXPECT_EQ(rLetter, letter);
        EXPECT_EQ(rSmall, small);
        EXPECT_EQ(rCount, count);
        EXPECT_EQ(rPosition.y, position.y);
        EXPECT_EQ(rPosition.z, 3.0f);
        EXPECT_EQ(rRotation.w, 1.0f);
        EXPECT_EQ(rID, id);
        EXPECT_EQ(rName, "ball");
        // Only the padding of the last byte may be left over. More would mean that the reader took
        // fewer bits than the sender wrote.
        EXPECT_LT(stream.GetNumberOfUnreadBits(), 8u);
        // The twelve are one each for the char, short, int, view ID and string, three for the
        // vector and four for the quaternion, whose components are compared one by one.
        if (exchange == 1)
        {
            EXPECT_EQ(stream.GetNumberOfBitsUsed(), 13u); // the bool's bit and twelve change bits
        }
    }
}

TEST(NetworkStateSerializer, ADeltaReadEndingBeforeTheChangeBitKeepsThePreviousAndStaysAligned)
{
    DeltaLink link;
    int32_t a = 10;
    int32_t b = 20;
    BitStream stream = link.SendOnce([&](NetworkStateSerializer& s) {
        s.SerializeInt(a);
        s.SerializeInt(b);
    });
    // This complete exchange puts 10 and 20 into the receiver's record, which is where the failed
    // read below takes its second value from.
    ASSERT_TRUE(link.ReceiveOnce(stream, [&](NetworkStateSerializer& s) {
        s.SerializeInt(a);
        s.SerializeInt(b);
    }));
    // A stream holding only the first value: the second read finds no change bit.
    a = 11;
    BitStream shortStream = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeInt(a); });
    int32_t readA = 0;
    int32_t readB = 0;
    EXPECT_FALSE(link.ReceiveOnce(shortStream, [&](NetworkStateSerializer& s) {
        s.SerializeInt(readA);
        s.SerializeInt(readB);
    }));
    // The first value came from the stream, while the second fell back to the recorded 20 although
    // the read as a whole reports failure.
    EXPECT_EQ(readA, 11);
    EXPECT_EQ(readB, 20);
    // Both ints are in the new record, 4 + 4 bytes, although only one was in the stream. Were the
    // missing one left out, a value behind it would be sought 4 bytes too early next time.
    EXPECT_EQ(link.received.size(), 8u);
}

TEST(NetworkStateSerializer, TheSameStringTwiceIsSentOnceThenAsOneBit)
{
    DeltaLink link;
    EngineString text = "hello";
    bool written = false;
    BitStream first = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeString(text); }, &written);
    EXPECT_TRUE(written);
    // A changed string is its change bit followed by the compressed text, so the expected length
    // is built with the compressor itself and not written down as a number.
    BitStream expected;
    expected.WriteBit(true);
    NetKit::StringCompressor::Get().EncodeString("hello", 5, 4096, expected);
    EXPECT_EQ(first.GetNumberOfBitsUsed(), expected.GetNumberOfBitsUsed());
    EXPECT_EQ(link.sent.size(), 4u + 5u);
    BitStream second = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeString(text); }, &written);
    EXPECT_EQ(second.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(written);
    // The unchanged string is carried over into the new record, 4 bytes of length and 5 of text. A
    // third write would otherwise be compared with nothing and send the text again.
    EXPECT_EQ(link.sent.size(), 4u + 5u);
}

TEST(NetworkStateSerializer, ABoolAlwaysWritesItsBitButCountsOnlyWhenChanged)
{
    DeltaLink link;
    bool value = false;
    bool written = true;
    BitStream stream = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeBool(value); }, &written);
    // A bool has no change bit: its own value is the one bit, since a change bit in front would
    // save nothing. Only the written flag tells that false matches the empty record.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(written);
    value = true;
    stream = link.SendOnce([&](NetworkStateSerializer& s) { s.SerializeBool(value); }, &written);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    EXPECT_TRUE(written);

    BitStream plain;
    // Without a record there is nothing to compare with, so a plain write counts as written
    // whatever the value is.
    NetworkStateSerializer writer(plain, false);
    writer.SerializeBool(value);
    EXPECT_TRUE(writer.GetWritten());
    EXPECT_EQ(plain.GetNumberOfBitsUsed(), 1u);
}

TEST(NetworkStateSerializer, PlainReadsThatRunShortKeepTheOldValue)
{
    BitStream stream;
    NetworkStateSerializer writer(stream, false);
    int16_t small = 7;
    writer.SerializeShort(small);
    EXPECT_TRUE(writer.IsWriting());

    NetworkStateSerializer reader(stream, true);
    EXPECT_TRUE(reader.IsReading());
    int16_t readSmall = 0;
    int32_t readInt = 42;
    float readFloat = 4.0f;
    NetworkViewID readID(0, 9, 0);
    reader.SerializeShort(readSmall);
    EXPECT_TRUE(reader.IsOK());
    // The stream held 16 bits and the short used them all, so the int finds none. It keeps its 42,
    // and the failure stays set for the reads that follow.
    reader.SerializeInt(readInt);
    EXPECT_FALSE(reader.IsOK());
    reader.SerializeFloat(readFloat, 0.0f);
    reader.SerializeViewID(readID);
    EXPECT_EQ(readSmall, 7);
    EXPECT_EQ(readInt, 42);
    EXPECT_EQ(readFloat, 4.0f);
    EXPECT_EQ(readID, NetworkViewID(0, 9, 0));
}

TEST(NetworkStateSerializer, ZeroByteReadsSucceedAnywhereAndLongerOnesNeedTheBytes)
{
    BitStream stream;
    NetworkStateSerializer writer(stream, false);
    bool bit = true;
    writer.SerializeBool(bit);
    uint8_t bytes[3] = {1, 2, 3};
    writer.SerializeBytes(bytes, sizeof(bytes));
    // The bool's 1 bit and 3 * 8 bits of bytes. The bytes start at bit 1, so they are not aligned
    // in the stream.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 25u);

    NetworkStateSerializer reader(stream, true);
    bool readBit = false;
    reader.SerializeBool(readBit);
    // A read of no bytes accepts a null pointer and takes nothing from the stream, here in the
    // middle of a byte and further down at the very end.
    reader.SerializeBytes(nullptr, 0);
    uint8_t read[3] = {};
    reader.SerializeBytes(read, sizeof(read));
    EXPECT_TRUE(reader.IsOK());
    EXPECT_EQ(read[2], 3);
    reader.SerializeBytes(nullptr, 0);
    EXPECT_TRUE(reader.IsOK());
    // Reading a single byte past the end is enough to fail, which shows that the empty read before
    // it did not succeed because of leftover data.
    reader.SerializeBytes(read, 1);
    EXPECT_FALSE(reader.IsOK());
}

TEST(NetworkStateSerializer, LongStringsArriveAsTheirFirst4095Bytes)
{
    BitStream stream;
    NetworkStateSerializer writer(stream, false);
    EngineString text(5000, 'z');
    writer.SerializeString(text);
    NetworkStateSerializer reader(stream, true);
    EngineString read = "old";
    reader.SerializeString(read);
    // The text is cut to 4095 bytes, one less than the 4096 given to the compressor elsewhere in
    // these tests. The cut is silent, and the rest is still a valid string.
    EXPECT_EQ(read, EngineString(4095, 'z'));

    // A string that cannot be decoded reads as empty and leaves ok alone.
    BitStream damaged;
    // A compressed number with no text behind it. Unlike a number that runs short, the string
    // loses its old value and the reader still reports success, so a caller cannot tell this from
    // an empty string that was really sent.
    damaged.WriteCompressed(1000);
    NetworkStateSerializer damagedReader(damaged, true);
    read = "old";
    damagedReader.SerializeString(read);
    EXPECT_EQ(read, "");
    EXPECT_TRUE(damagedReader.IsOK());
}

TEST(NetworkStateSerializer, ViewIDsTheCompactFormCannotHoldClearOK)
{
    BitStream stream;
    NetworkStateSerializer writer(stream, false);
    // The smallest allocated ID beyond the limit. The write is given up before its first bit, so
    // the stream stays empty and ok is the only sign that the ID is missing.
    NetworkViewID tooLarge(0, NetworkViewID::kMaxAllocatedID + 1, NetworkViewID::kAllocated);
    writer.SerializeViewID(tooLarge);
    EXPECT_FALSE(writer.IsOK());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
}

TEST(NetworkStateSerializer, ShortPreviousRecordsGiveZeroAndEmptyValues)
{
    // A record of one byte: the int behind it reads as 0, the string as empty.
    const uint8_t previous[1] = {1};
    BitStream stream;
    NetworkStateRecord next;
    // The bool matches the one recorded byte. The int would start at byte 1, where the record has
    // already ended, so it is compared with 0 and must not be read from beyond the array.
    NetworkStateSerializer writer(stream, next, previous, sizeof(previous), false);
    bool flag = true;
    int32_t zero = 0;
    EngineString empty;
    writer.SerializeBool(flag);
    writer.SerializeInt(zero);
    writer.SerializeString(empty);
    EXPECT_FALSE(writer.GetWritten());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u);
    // The new record is complete however short the old one was: 1 byte for the bool, 4 for the int
    // and 4 for the length of the empty string.
    EXPECT_EQ(next.size(), 1u + 4u + 4u);
}

// A run of kCount floats in the form whose length is known when compiled, from every bit offset,
// against previous records that hold all, some or none of them: the same bits, record and written
// flag as the run given with its length.
template<size_t kCount>
void ExpectFixedRunMatchesRunOfLength()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Offsets 0 to 7 are the places within a byte where a run can begin, so each way of shifting
    // the bits across byte borders is tried.
    for (size_t offset = 0; offset < 8; ++offset)
    {
        // A length of 7 gives 0, 3 and 7 recorded floats. In the middle case the record ends
        // inside the run, and the values from there on are compared with 0.
        for (const size_t recordedFloats : {size_t(0), kCount / 2, kCount})
        {
            for (int pattern = 0; pattern < 3; ++pattern)
            {
                float values[kCount], maxDeltas[kCount], lastSent[kCount];
                for (size_t i = 0; i < kCount; ++i)
                {
                    // Each fifth value from index 2 on is exactly 0, which the second pattern
                    // needs to set a negative zero against it. The others are fractions with many
                    // bits in use.
                    lastSent[i] = i % 5 == 2 ? 0.0f : static_cast<float>(i) * 0.75f - 0.1f / static_cast<float>(i + 3);
                    // Every value moved; or by turns unchanged, below the tolerance, a negative zero
                    // against zero, moved, a NaN; or none moved by its tolerance.
                    const float moves[5] = {0.0f, 0.00001f, 0.0f, 2.5f, nan};
                    // Below -32, while the recorded values stay between about -0.04 and 18. Each
                    // value is thus far from its recorded one, and also from the 0 that stands in
                    // for a missing one.
                    if (pattern == 0)
                        values[i] = -32.0f - 1.0f / static_cast<float>(i + 7);
                    else if (pattern == 1)
                        values[i] = i % 5 == 2 ? -0.0f : lastSent[i] + moves[i % 5];
                    else
                        values[i] = lastSent[i] + 0.00001f;
                    // In the second pattern the values at index 6, 13 and 20 get a tolerance of 0
                    // and so must be sent however little they moved. Index 6 moved by only
                    // 0.00001, which the usual tolerance would hold back.
                    maxDeltas[i] = pattern == 1 && i % 7 == 6 ? 0.0f : 0.0001f;
                }
                NetworkStateRecord previous(kMemNetwork);
                previous.append(reinterpret_cast<const uint8_t*>(lastSent), recordedFloats * sizeof(float));

                BitStream stream, expected;
                // Both streams begin with the same alternating bits, 1, 0, 1 for an offset of 3,
                // so damage to bits in front of the run would be seen too.
                for (size_t bit = 0; bit < offset; ++bit)
                {
                    stream.WriteBit(bit % 2 == 0);
                    expected.WriteBit(bit % 2 == 0);
                }
                NetworkStateRecord next, expectedNext;
                NetworkStateSerializer writer(stream, next, previous.data(), previous.size(), false);
                NetworkStateSerializer reference(expected, expectedNext, previous.data(), previous.size(), false);
                float written[kCount], referenced[kCount];
                // Each writer gets its own copy, because the serializer takes its values through
                // pointers or arrays that it may also write to when reading.
                std::memcpy(written, values, sizeof(values));
                std::memcpy(referenced, values, sizeof(values));
                // The array itself is passed, which gives the compiler the length and selects the
                // form under test. The next call passes the length as an argument and serves as
                // the reference.
                writer.SerializeFloats(written, maxDeltas);
                reference.SerializeFloats(referenced, maxDeltas, kCount);

                const std::string where = std::to_string(kCount) + " values from bit " + std::to_string(offset) +
                                          ", " + std::to_string(recordedFloats) + " recorded, pattern " +
                                          std::to_string(pattern);
                ASSERT_EQ(stream.GetNumberOfBitsUsed(), expected.GetNumberOfBitsUsed()) << where;
                EXPECT_EQ(UsedBytes(stream), UsedBytes(expected)) << where;
                ASSERT_EQ(next.size(), expectedNext.size()) << where;
                // Bytes are compared and not floats: a NaN differs from itself and a negative zero
                // equals zero, so a comparison by value would fail on the first and miss the
                // second.
                EXPECT_EQ(std::memcmp(next.data(), expectedNext.data(), next.size()), 0) << where;
                EXPECT_EQ(writer.GetWritten(), reference.GetWritten()) << where;
            }
        }
    }
}

TEST(NetworkStateSerializer, FloatRunsOfALengthKnownWhenCompiledMatchRunsGivenWithTheirLength)
{
    // The length is a template argument, so the lengths are listed one by one and cannot come from
    // a loop. Runs of 4 are too short to reach the zero tolerance at index 6 or a NaN value at
    // index 4.
    ExpectFixedRunMatchesRunOfLength<4>();
    ExpectFixedRunMatchesRunOfLength<7>();
    ExpectFixedRunMatchesRunOfLength<10>();
    ExpectFixedRunMatchesRunOfLength<13>();
    ExpectFixedRunMatchesRunOfLength<16>();
    ExpectFixedRunMatchesRunOfLength<24>();
}

// Runs of floats of any length, longer than the serializer's own runs included, against previous
// records that hold all, some or none of them: each value's change bit and bits, and the record,
// are those of the value on its own.
TEST(NetworkStateSerializer, FloatRunsOfAnyLengthMatchTheirValuesOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t count = 1; count <= 40; ++count)
    {
        for (const size_t recordedFloats : {size_t(0), count / 2, count})
        {
            for (const bool everyValueMoves : {false, true})
            {
                std::vector<float> values(count), maxDeltas(count), lastSent(count);
                for (size_t i = 0; i < count; ++i)
                {
                    // Values whose low bits are not all zero, so that every bit of a code counts.
                    lastSent[i] = static_cast<float>(i) * 0.5f + 0.1f / static_cast<float>(i + 3);
                    // Unchanged, moved by less than the tolerance, moved by exactly it, moved further,
                    // a NaN value and a NaN tolerance, by turns; or every value moved further. A
                    // value not below its tolerance moved: a NaN value or tolerance moved.
                    const float moves[6] = {0.0f, 0.05f, 0.125f, 3.0f, nan, 1.0f};
                    // When each value moves, it lies above 64 while the recorded ones stay below
                    // 20, so the tolerance of 0.125 is passed with or without a record. Otherwise
                    // the six moves take turns by index.
                    values[i] = everyValueMoves ? 64.0f + 1.0f / static_cast<float>(i + 7) : lastSent[i] + moves[i % 6];
                    // The zero tolerance at index 3, 10 and so on has a cycle of 7 against the
                    // moves' 6, so in long runs it meets different moves. Where both cases fall on
                    // one index, as at 17, the NaN tolerance is used.
                    maxDeltas[i] = everyValueMoves ? 0.125f : (i % 6 == 5 ? nan : (i % 7 == 3 ? 0.0f : 0.125f));
                }
                // The extra byte at the end is too short for a float. The value at that place must
                // be treated as having no record and be compared with 0, not with part of a float.
                NetworkStateRecord previous(recordedFloats * sizeof(float) + 1, kMemNetwork);
                std::memcpy(previous.data(), lastSent.data(), recordedFloats * sizeof(float));

                BitStream stream;
                // One bit in front moves the run off the byte border, and the expected stream gets
                // the same bit.
                stream.WriteBit(true);
                NetworkStateRecord next;
                NetworkStateSerializer writer(stream, next, previous.data(), previous.size(), false);
                std::vector<float> written = values;
                writer.SerializeFloats(written.data(), maxDeltas.data(), count);

                BitStream expected;
                expected.WriteBit(true);
                std::vector<float> expectedRecord(count);
                bool anyChanged = false;
                for (size_t i = 0; i < count; ++i)
                {
                    const float last = i < recordedFloats ? lastSent[i] : 0.0f;
                    // The comparison is negated instead of written as not less than with >=,
                    // because each comparison with a NaN is false: a NaN value or tolerance then
                    // counts as changed. With a tolerance of 0.125 a recorded value that moved by
                    // 0.05 is held back, and one that moved by 3 is sent.
                    const bool changed = maxDeltas[i] <= 0.0f || !(std::fabs(values[i] - last) < maxDeltas[i]);
                    expected.WriteBit(changed);
                    if (changed)
                        expected.WriteFloat(values[i]);
                    // An unsent value leaves the last sent one in the record, so small moves add
                    // up over several exchanges until they reach the tolerance.
                    expectedRecord[i] = changed ? values[i] : last;
                    anyChanged |= changed;
                }
                const std::string where = std::to_string(count) + " values, " + std::to_string(recordedFloats) +
                                          " recorded, every value moving " + std::to_string(everyValueMoves);
                ASSERT_EQ(UsedBytes(stream), UsedBytes(expected)) << where;
                ASSERT_EQ(stream.GetNumberOfBitsUsed(), expected.GetNumberOfBitsUsed());
                ASSERT_EQ(next.size(), count * sizeof(float));
                // Compared as bytes, since the record can hold NaN values, which are unequal to
                // themselves as floats.
                EXPECT_EQ(std::memcmp(next.data(), expectedRecord.data(), next.size()), 0) << where;
                EXPECT_EQ(writer.GetWritten(), anyChanged);
                // The flag must be set exactly when the run has a NaN value, the first of which
                // stands at index 4. Runs of up to four values and those where each value moves
                // have none, so they check that it stays clear.
                EXPECT_EQ(writer.HasNonFinite(), std::any_of(values.begin(), values.end(), [](float value) {
                              return !std::isfinite(value);
                          })) << where;
            }
        }
    }
}
