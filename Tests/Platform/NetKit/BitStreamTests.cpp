#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "StreamBytes.h"

using NetKit::BitStream;

TEST(NetKitBitStream, BitsFillEachByteFromTheTop)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteBit(false);
    stream.WriteBit(true);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 3u);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0xA0}));
    bool a = false, b = true, c = false, d = false;
    EXPECT_TRUE(stream.ReadBit(a) && stream.ReadBit(b) && stream.ReadBit(c));
    EXPECT_TRUE(a && !b && c);
    EXPECT_FALSE(stream.ReadBit(d));
}

TEST(NetKitBitStream, TypedValuesTravelBigEndianFromAnyBitPosition)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteUInt16(0x1234);
    stream.WriteUInt32(0x89ABCDEF);
    stream.WriteFloat(1.0f);
    stream.WriteUInt64(0x0102030405060708ull);
    stream.WriteInt32(-2);
    stream.WriteDouble(-0.5);
    // After the one bit every byte is shifted by one: 0x1234 starts 1 0001 0010 ...
    EXPECT_EQ(stream.GetData()[0], 0x89);
    EXPECT_EQ(stream.GetData()[1], 0x1A);

    bool bit = false;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    float f = 0.0f;
    uint64_t u64 = 0;
    int32_t i32 = 0;
    double d = 0.0;
    ASSERT_TRUE(stream.ReadBit(bit) && stream.ReadUInt16(u16) && stream.ReadUInt32(u32) && stream.ReadFloat(f) &&
                stream.ReadUInt64(u64) && stream.ReadInt32(i32) && stream.ReadDouble(d));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(d, -0.5);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);

    BitStream aligned;
    aligned.WriteUInt32(0x89ABCDEF);
    aligned.WriteFloat(1.0f);
    EXPECT_EQ(StreamBytes(aligned), (std::vector<uint8_t>{0x89, 0xAB, 0xCD, 0xEF, 0x3F, 0x80, 0x00, 0x00}));
}

TEST(NetKitBitStream, RightAlignedBitsGiveTheLastBytesLowBits)
{
    BitStream stream;
    const uint8_t value[2] = {0xFF, 0x05}; // 13 bits: 8 of the first byte, the low 5 of the second
    stream.WriteBits(value, 13, true);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0xFF, 0x28}));
    uint8_t read[2] = {};
    ASSERT_TRUE(stream.ReadBits(read, 13, true));
    EXPECT_EQ(read[0], 0xFF);
    EXPECT_EQ(read[1], 0x05);

    BitStream left;
    const uint8_t high[1] = {0xA0};
    left.WriteBits(high, 3, false);
    EXPECT_EQ(StreamBytes(left), (std::vector<uint8_t>{0xA0}));
}

TEST(NetKitBitStream, ByteRunsAreCopiedUnalignedAndStreamsCopyFromTheirReadPosition)
{
    BitStream stream;
    stream.WriteBit(false);
    stream.WriteBit(true);
    const char text[] = "run of bytes";
    stream.WriteBytes(text, sizeof(text));
    BitStream source = stream;
    bool skip = false;
    ASSERT_TRUE(source.ReadBit(skip));

    BitStream copy;
    copy.WriteBit(false);
    ASSERT_TRUE(copy.WriteFrom(source, source.GetNumberOfUnreadBits()));
    EXPECT_EQ(copy.GetNumberOfBitsUsed(), stream.GetNumberOfBitsUsed());
    EXPECT_EQ(StreamBytes(copy), StreamBytes(stream));
    char read[sizeof(text)] = {};
    bool first = true, second = false;
    ASSERT_TRUE(copy.ReadBit(first) && copy.ReadBit(second) && copy.ReadBytes(read, sizeof(read)));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_STREQ(read, text);
    EXPECT_FALSE(copy.WriteFrom(source, 1));
}

TEST(NetKitBitStream, CompressedValuesSpendABitPerLeadingZeroByte)
{
    struct Case
    {
        uint32_t value;
        size_t bits;
    };
    const Case cases[] = {{0, 8},          {5, 8},          {15, 8},     {16, 12},    {255, 12},
                          {256, 19},       {0xFFFF, 19},    {0x10000, 26}, {0xFFFFFF, 26}, {0x1000000, 33},
                          {0xFFFFFFFF, 33}};
    for (const Case& c : cases)
    {
        BitStream stream;
        stream.WriteBit(true);
        stream.WriteCompressed(c.value);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1 + c.bits) << c.value;
        bool bit = false;
        uint32_t read = 0;
        ASSERT_TRUE(stream.ReadBit(bit) && stream.ReadCompressed(read)) << c.value;
        EXPECT_EQ(read, c.value);
    }
}

TEST(NetKitBitStream, PackedAddressesInvertTheAddressBits)
{
    BitStream stream;
    stream.WriteAddress(NetKit::PeerAddress::FromDotted("10.0.0.1", 25000));
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0xF5, 0xFF, 0xFF, 0xFE, 0x61, 0xA8}));
    NetKit::PeerAddress read;
    ASSERT_TRUE(stream.ReadAddress(read));
    EXPECT_EQ(read.ToString(), "10.0.0.1:25000");
}

// Every typed read on too few bits answers false and leaves the value and the read position.
TEST(NetKitBitStream, ShortReadsFailWithoutMovingOrChangingAnything)
{
    // Zero bits: a compressed value whose first bit is 0 promises four whole bytes.
    const uint8_t bytes[3] = {0x00, 0x00, 0x00};
    struct Case
    {
        const char* name;
        bool (*read)(BitStream&);
    };
    const Case cases[] = {
        {"uint32", [](BitStream& s) { uint32_t v = 7; return s.ReadUInt32(v) || v != 7; }},
        {"uint64", [](BitStream& s) { uint64_t v = 7; return s.ReadUInt64(v) || v != 7; }},
        {"float", [](BitStream& s) { float v = 7; return s.ReadFloat(v) || v != 7; }},
        {"double", [](BitStream& s) { double v = 7; return s.ReadDouble(v) || v != 7; }},
        {"address", [](BitStream& s) { NetKit::PeerAddress a; return s.ReadAddress(a) || !a.IsUnassigned(); }},
        {"bytes", [](BitStream& s) { uint8_t v[4] = {}; return s.ReadBytes(v, 4); }},
        {"compressed", [](BitStream& s) { uint32_t v = 7; return s.ReadCompressed(v) || v != 7; }},
        {"ignore", [](BitStream& s) { return s.IgnoreBits(24); }},
    };
    for (const Case& c : cases)
    {
        BitStream stream(bytes, sizeof(bytes));
        ASSERT_TRUE(stream.IgnoreBits(1));
        EXPECT_FALSE(c.read(stream)) << c.name;
        EXPECT_EQ(stream.GetReadOffset(), 1u) << c.name;
    }
}

TEST(NetKitBitStream, ZeroLengthReadsSucceedAnywhere)
{
    BitStream stream;
    stream.WriteBit(true);
    bool bit = false;
    ASSERT_TRUE(stream.ReadBit(bit));
    EXPECT_TRUE(stream.ReadBytes(nullptr, 0));
    EXPECT_TRUE(stream.IgnoreBits(0));
}

TEST(NetKitBitStream, AlignmentPadsWithZeroBitsAndReadsSkipThem)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.AlignWriteToByteBoundary();
    stream.WriteUInt8(0x42);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0x80, 0x42}));
    bool bit = false;
    uint8_t byte = 0;
    ASSERT_TRUE(stream.ReadBit(bit));
    stream.AlignReadToByteBoundary();
    ASSERT_TRUE(stream.ReadUInt8(byte));
    EXPECT_EQ(byte, 0x42);
    stream.AlignReadToByteBoundary();
    EXPECT_EQ(stream.GetReadOffset(), stream.GetNumberOfBitsUsed());
}

TEST(NetKitBitStream, AssigningBitsClearsTheUnusedLowBits)
{
    const uint8_t bytes[2] = {0xFF, 0xFF};
    BitStream stream;
    stream.WriteUInt32(1);
    stream.AssignBits(bytes, 12);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 12u);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0xFF, 0xF0}));
    stream.WriteBit(true);
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{0xFF, 0xF8}));
}

namespace
{
// The same offset bits at the start of both streams; the reused one first held spareBytes of
// set bits, reset away, so that its spare room is not zero.
void StartAtOffset(BitStream& reused, BitStream& expected, size_t offset, size_t spareBytes)
{
    reused.Reset();
    for (size_t i = 0; i < spareBytes; ++i)
        reused.WriteUInt8(0xFF);
    reused.Reset();
    for (size_t bit = 0; bit < offset; ++bit)
    {
        reused.WriteBit(bit % 2 == 0);
        expected.WriteBit(bit % 2 == 0);
    }
}

// Two words for the two-word writes, with their low and high bits set so that a bit out of
// place shows, and the top length bits of a word, the rest cleared.
constexpr uint64_t kFirstWord = 0xC35AF0960FA53C81ULL;
constexpr uint64_t kSecondWord = 0x7EFFFFFFFFFFFF01ULL;

uint64_t TopBits(uint64_t word, size_t length)
{
    return length == 0 ? 0 : word & (~uint64_t(0) << (64 - length));
}
}

// Every run length at every starting bit matches the bits written one at a time, also in a
// stream whose earlier, longer contents were reset away.
TEST(NetKitBitStream, RunsOfAnyLengthAtAnyOffsetMatchSingleBitsAfterAReset)
{
    const uint8_t pattern[9] = {0xC3, 0x5A, 0xF0, 0x96, 0x0F, 0xA5, 0x3C, 0x81, 0x7E};
    BitStream reused;
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t length = 1; length <= 72; ++length)
        {
            for (const bool rightAligned : {false, true})
            {
                BitStream expected;
                StartAtOffset(reused, expected, offset, 24);
                reused.WriteBits(pattern, length, rightAligned);
                const size_t rest = length % 8;
                for (size_t bit = 0; bit < length; ++bit)
                {
                    const size_t byte = bit / 8;
                    size_t shift = 7 - bit % 8;
                    if (rightAligned && rest != 0 && byte == length / 8)
                        shift = rest - 1 - bit % 8;
                    expected.WriteBit(((pattern[byte] >> shift) & 1) != 0);
                }
                reused.WriteBit(true);
                expected.WriteBit(true);
                ASSERT_EQ(StreamBytes(reused), StreamBytes(expected))
                    << "offset " << offset << " length " << length << " right-aligned " << rightAligned;
            }
        }
    }
}

// An appender's runs, whole words included, match their bits written one at a time at every
// starting bit; the bits below each run are left out, and spare room left over from earlier
// contents does not show through.
TEST(NetKitBitStream, AppendedRunsMatchSingleBitsAtEveryStartingBit)
{
    const uint64_t words[4] = {0xC35AF0960FA53C81ULL, 0x7EFFFFFFFFFFFFFFULL, 0x8000000000000001ULL, ~0ULL};
    // Lengths that cross word ends in every way: none, one bit, the change-bit codes' 33, whole words.
    const size_t lengths[] = {0, 1, 33, 64, 7, 63, 1, 33, 33, 64, 64, 2, 57, 0, 31};
    BitStream reused;
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t runs = 0; runs <= std::size(lengths); ++runs)
        {
            BitStream expected;
            StartAtOffset(reused, expected, offset, 48);
            size_t total = 0;
            {
                BitStream::Appender appender(reused, 64 * std::size(lengths));
                for (size_t run = 0; run < runs; ++run)
                {
                    const size_t length = lengths[run];
                    const uint64_t word = words[run % 4];
                    // The appender takes the top bits with the bits below them 0.
                    appender.Append(length == 0 ? 0 : word & (~uint64_t(0) << (64 - length)), length);
                    for (size_t bit = 0; bit < length; ++bit)
                        expected.WriteBit(((word >> (63 - bit)) & 1) != 0);
                    total += length;
                }
            }
            reused.WriteBit(false);
            expected.WriteBit(false);
            reused.WriteUInt8(0xA5);
            expected.WriteUInt8(0xA5);
            ASSERT_EQ(StreamBytes(reused), StreamBytes(expected)) << "offset " << offset << " runs " << runs;
            ASSERT_EQ(reused.GetNumberOfBitsUsed(), offset + total + 9);
        }
    }
}

// Two words' top bits written in one step match the two written in turn, at every starting bit
// and for every pair of lengths, with later writes still in their place.
TEST(NetKitBitStream, TwoWordsTopBitsMatchTheTwoWrittenInTurn)
{
    BitStream together;
    for (size_t offset = 0; offset < 8; ++offset)
    {
        for (size_t firstCount = 0; firstCount <= 56; firstCount += 7)
        {
            for (size_t secondCount = 0; secondCount <= 56; ++secondCount)
            {
                BitStream inTurn;
                StartAtOffset(together, inTurn, offset, 24);
                together.WriteTopBits(TopBits(kFirstWord, firstCount), firstCount, TopBits(kSecondWord, secondCount), secondCount);
                inTurn.WriteTopBits(TopBits(kFirstWord, firstCount), firstCount);
                inTurn.WriteTopBits(TopBits(kSecondWord, secondCount), secondCount);
                together.WriteUInt8(0xA5);
                inTurn.WriteUInt8(0xA5);
                ASSERT_EQ(together.GetNumberOfBitsUsed(), inTurn.GetNumberOfBitsUsed());
                ASSERT_EQ(StreamBytes(together), StreamBytes(inTurn))
                    << "offset " << offset << " lengths " << firstCount << " " << secondCount;
            }
        }
    }
}

// Two words' top bits assigned to a stream that held other bits, the first a whole number of
// bytes, match a reset and the two written in turn, with later writes still in their place.
TEST(NetKitBitStream, AssignedTopBitsMatchAResetAndTheTwoWrittenInTurn)
{
    for (size_t held = 0; held < 100; held += 33)
    {
        for (size_t firstCount = 0; firstCount <= 56; firstCount += 8)
        {
            for (size_t secondCount = 0; secondCount <= 56; ++secondCount)
            {
                BitStream assigned, inTurn;
                for (size_t bit = 0; bit < held; ++bit)
                {
                    assigned.WriteBit(true);
                    inTurn.WriteBit(true);
                }
                bool read = false;
                assigned.ReadBit(read);
                assigned.AssignTopBits(TopBits(kFirstWord, firstCount), firstCount, TopBits(kSecondWord, secondCount), secondCount);
                inTurn.Reset();
                inTurn.WriteTopBits(TopBits(kFirstWord, firstCount), firstCount, TopBits(kSecondWord, secondCount), secondCount);
                EXPECT_EQ(assigned.GetReadOffset(), 0u);
                assigned.WriteUInt8(0xA5);
                inTurn.WriteUInt8(0xA5);
                ASSERT_EQ(assigned.GetNumberOfBitsUsed(), inTurn.GetNumberOfBitsUsed());
                ASSERT_EQ(StreamBytes(assigned), StreamBytes(inTurn))
                    << "held " << held << " lengths " << firstCount << " " << secondCount;
            }
        }
    }
}

// Marked floats give the bits of each one's change bit and value written in turn, for every count
// up to the most, at every starting bit, in a stream whose spare room holds set bits, with later
// writes still in their place; the floats' low and high bits are set, so that a code one bit off
// shows.
TEST(NetKitBitStream, MarkedFloatsMatchTheirChangeBitsAndValuesWrittenInTurn)
{
    const uint32_t patterns[4] = {0xC35AF096u, 0xFFFFFFFFu, 0x80000001u, 0x3F800001u};
    float values[BitStream::kMostMarked];
    for (size_t i = 0; i < std::size(values); ++i)
    {
        const uint32_t bits = patterns[i % 4] ^ static_cast<uint32_t>(i << 12);
        std::memcpy(&values[i], &bits, sizeof(bits));
    }
    BitStream marked;
    for (size_t offset = 0; offset < 72; ++offset)
    {
        for (size_t count = 0; count <= std::size(values); ++count)
        {
            BitStream inTurn;
            StartAtOffset(marked, inTurn, offset, 48 + 5 * count);
            marked.WriteMarkedFloats(values, count);
            for (size_t i = 0; i < count; ++i)
            {
                inTurn.WriteBit(true);
                inTurn.WriteFloat(values[i]);
            }
            marked.WriteBit(false);
            inTurn.WriteBit(false);
            marked.WriteUInt8(0xA5);
            inTurn.WriteUInt8(0xA5);
            ASSERT_EQ(marked.GetNumberOfBitsUsed(), offset + 33 * count + 9) << "offset " << offset << " count " << count;
            ASSERT_EQ(StreamBytes(marked), StreamBytes(inTurn)) << "offset " << offset << " count " << count;
        }
    }
}

// Growing the buffer for the appender keeps the bits written before it.
TEST(NetKitBitStream, AnAppenderThatGrowsTheBufferKeepsTheEarlierBits)
{
    BitStream stream;
    stream.WriteUInt8(0x5A);
    stream.WriteBit(true);
    {
        BitStream::Appender appender(stream, 64 * 100);
        for (int run = 0; run < 100; ++run)
            appender.Append(~uint64_t(0), 64);
    }
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 9u + 6400u);
    EXPECT_EQ(stream.GetData()[0], 0x5A);
    EXPECT_EQ(stream.GetData()[1], 0xFF);
    EXPECT_EQ(stream.GetData()[800], 0xFF);
}
