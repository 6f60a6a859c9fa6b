/*
 * Checks how vertex channels are packed into streams, how component formats convert and how stored
 * vertex data is read back. The layout tests compare hand-computed strides and offsets with what
 * the container reports. The conversion tests call the static channel copy directly, mostly
 * through a helper that builds one-vertex layouts and returns floats. The transfer tests either
 * round-trip a live object or assemble the stored bytes field by field, so that inconsistent input
 * can reach the reader, and then look at the failure reason as well as the resulting layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "ChannelMasks.h"
#include "LogCapture.h"
#include "Runtime/Mesh/VertexData.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// Position, normal and tangent take 12 + 12 + 16 = 40 bytes, so three vertices end at 120 and the
// next stream starts at 128. Colour and UV add 3 * 12 = 36 bytes, which gives 164: the last stream
// is not padded.
TEST(VertexDataLayout, SplitStreamsPutColourAndUvInASecondStreamOnA16ByteBoundary)
{
    VertexData data;
    data.UpdateLayout(kPosition | kNormal | kTangent | kColor | kUv, 3, kStreamsLayoutSplit, kChannelsLayoutUncompressed);

    EXPECT_EQ(data.GetStream(0).stride, 40u);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetStream(1).stride, 12u);
    EXPECT_EQ(data.GetStream(1).offset, 128u);
    EXPECT_EQ(data.GetDataSize(), 164u);
    EXPECT_EQ(data.GetVertexSize(), 52u);
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).offset, 24);
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).stream, 1);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 4);
    // UpdateLayout computes the layout without allocating, so the pointer is still null although
    // the size is 164.
    EXPECT_EQ(data.GetDataPtr(), nullptr);
}

TEST(VertexDataLayout, NoChannelsGiveNoStreamsAndAnEmptyBuffer)
{
    VertexData data;
    data.Resize(10, 0, kStreamsLayoutSingle, kChannelsLayoutUncompressed);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_EQ(data.GetChannelMask(), 0u);
    // Resize leaves an aligned, non-null pointer even for zero bytes, so a size of zero does not
    // imply a null pointer.
    EXPECT_NE(data.GetDataPtr(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
    for (int s = 0; s < kMaxVertexStreams; ++s)
        EXPECT_EQ(data.GetStream(s).channelMask, 0u);
}

TEST(VertexDataLayout, ResizingKeepsTheVerticesBothLayoutsHold)
{
    VertexData data;
    data.Resize(10, kPosition | kUv, kStreamsLayoutSingle, kChannelsLayoutUncompressed);
    for (int v = 0; v < 10; ++v)
    {
        // The iterators are fetched anew for every access; one held across a Resize could point
        // into the old buffer or step by the old stride.
        data.GetVector3Iterator(kShaderChannelVertex)[v] = Vector3f(float(v), 1, 2);
        data.GetUVIterator(kShaderChannelTexCoord0)[v] = Vector2f(float(v), -1);
    }

    // Same records: the buffer is reused, the old vertices stay and the new ones are zero.
    data.Resize(20, kPosition | kUv, kStreamsLayoutSingle, kChannelsLayoutUncompressed);
    ASSERT_EQ(data.GetVertexCount(), 20u);
    for (int v = 0; v < 10; ++v)
        EXPECT_EQ(data.GetVector3Iterator(kShaderChannelVertex)[v], Vector3f(float(v), 1, 2));
    EXPECT_EQ(data.GetUVIterator(kShaderChannelTexCoord0)[15], Vector2f(0, 0));

    // New records: the channels both layouts hold are copied into the new places.
    data.Resize(5, kPosition | kNormal | kUv, kStreamsLayoutSplit, kChannelsLayoutUncompressed);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).stream, 1);
    // Only five of the twenty vertices survive the shrink. The old layout had no normals, so these
    // must come out as zero and not as leftover memory.
    for (int v = 0; v < 5; ++v)
    {
        EXPECT_EQ(data.GetVector3Iterator(kShaderChannelVertex)[v], Vector3f(float(v), 1, 2));
        EXPECT_EQ(data.GetUVIterator(kShaderChannelTexCoord0)[v], Vector2f(float(v), -1));
        EXPECT_EQ(data.GetVector3Iterator(kShaderChannelNormal)[v], Vector3f(0, 0, 0));
    }
}

TEST(VertexDataLayout, LayoutTestsCompareStreamsAndFormats)
{
    VertexData data;
    data.Resize(2, kPosition | kNormal | kColor, kStreamsLayoutSplit, kChannelsLayoutHalf);
    EXPECT_TRUE(data.ConformsToStreamsLayout(kStreamsLayoutSplit));
    // Colour is missing from these masks, so the comparison must fail even though stream 0
    // matches.
    EXPECT_FALSE(data.ConformsToStreamsLayout(StreamsLayout{{kPosition | kNormal, 0, 0, 0}}));
    EXPECT_TRUE(data.ConformsToChannelsLayout(kChannelsLayoutHalf));
    EXPECT_FALSE(data.ConformsToChannelsLayout(kChannelsLayoutUncompressed));
    EXPECT_EQ(data.GetStreamsLayout().channelMasks[1], kColor);
    // The half layout gives a normal four components where the uncompressed one has three.
    EXPECT_EQ(data.GetChannelsLayout().channels[kShaderChannelNormal].dimension, 4);
}

// Copies one channel of one vertex from a source layout to a destination layout.
std::vector<float> Convert(int sourceFormat, int sourceDimension, const void* sourceBytes, int destinationDimension)
{
    ChannelInfo from[kShaderChannelCount] = {};
    ChannelInfo to[kShaderChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};
    // Both layouts put the channel at offset 0 of stream 0, so one stream table serves source and
    // destination. The normal slot is only a carrier, but the mask passed to CopyChannels must
    // name the same channel.
    from[kShaderChannelNormal] = ChannelInfo{0, 0, uint8_t(sourceFormat), uint8_t(sourceDimension)};
    to[kShaderChannelNormal] = ChannelInfo{0, 0, kChannelFormatFloat, uint8_t(destinationDimension)};
    streams[0] = StreamInfo{kNormal, 0, 16};
    // Four floats are the upper limit for the destination dimension; the 99 fill shows which
    // components the copy left alone.
    std::vector<float> out(4, 99.0f);
    VertexData::CopyChannels(1, kNormal, from, streams, static_cast<const uint8_t*>(sourceBytes), to, streams,
                             reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// A byte b maps to b / 255 * 2 - 1, so 128 gives about 0.0039 and no byte gives exactly zero. With
// three components the fourth float keeps its fill value.
TEST(VertexDataConversion, BytesStandForMinusOneToOne)
{
    const uint8_t bytes[4] = {0, 255, 128, 0};
    const std::vector<float> out = Convert(kChannelFormatByte, 3, bytes, 3);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_NEAR(out[2], 0.0039f, 1e-4f);
    EXPECT_EQ(out[3], 99.0f);
}

// Going from four components to three must not touch the fourth float, which stays 99. Going from
// two to four writes zero to both missing ones; the last does not default to 1.
TEST(VertexDataConversion, HalfComponentsBeyondTheDestinationAreDroppedAndMissingOnesAreZero)
{
    const uint16_t four[4] = {0x3C00, 0xC000, 0x3800, 0x3C00};  // 1, -2, 0.5, 1
    std::vector<float> out = Convert(kChannelFormatFloat16, 4, four, 3);
    EXPECT_EQ(out, (std::vector<float>{1.0f, -2.0f, 0.5f, 99.0f}));

    const uint16_t two[2] = {0x3C00, 0xBC00};
    out = Convert(kChannelFormatFloat16, 2, two, 4);
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.0f}));
}

// Expected results are bit patterns because a float comparison cannot tell -0 from +0 and fails
// for NaN.
struct HalfCase
{
    uint16_t half;
    uint32_t floatBits;
};

// Parameters print as their binary16 bits, so test names stay the same from run to run.
void PrintTo(const HalfCase& value, std::ostream* out)
{
    *out << std::hex << value.half;
}

class HalfToFloat : public testing::TestWithParam<HalfCase>
{
};

TEST_P(HalfToFloat, ConvertsExactly)
{
    const uint16_t half[1] = {GetParam().half};
    const float value = Convert(kChannelFormatFloat16, 1, half, 1)[0];
    uint32_t bits;
    // Copying the bytes reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &value, 4);
    EXPECT_EQ(bits, GetParam().floatBits);
}

// A normal half gains 112 in its exponent and has its mantissa shifted left by 13: 0x0400 has
// exponent 1, so 113 << 23 gives 0x38800000. Subnormals are renormalised, so 0x0001 gets exponent
// 103 and an empty mantissa. Infinity and NaN take exponent 255; for 0xFD01 the mantissa 0x101 <<
// 13 is 0x202000, which leaves the quiet bit clear.
INSTANTIATE_TEST_SUITE_P(VertexDataConversion, HalfToFloat,
                         testing::Values(HalfCase{0x0000, 0x00000000},   // +0
                                         HalfCase{0x8000, 0x80000000},   // -0
                                         HalfCase{0x0001, 0x33800000},   // smallest subnormal, 2^-24
                                         HalfCase{0x83FF, 0xB87FC000},   // largest negative subnormal
                                         HalfCase{0x0400, 0x38800000},   // smallest normal, 2^-14
                                         HalfCase{0x7BFF, 0x477FE000},   // 65504
                                         HalfCase{0x7C00, 0x7F800000},   // +infinity
                                         HalfCase{0xFC00, 0xFF800000},   // -infinity
                                         HalfCase{0x7E00, 0x7FC00000},   // quiet NaN
                                         HalfCase{0xFD01, 0xFFA02000})); // negative NaN, payload kept

// The normal goes from three floats to four halves, a pair the copy refuses, while the position
// has the same format on both sides.
TEST(VertexDataConversion, AnUnsupportedPairIsReportedAndTheOtherChannelsStillCopy)
{
    ChannelInfo from[kShaderChannelCount] = {};
    ChannelInfo to[kShaderChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};
    from[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    from[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    to[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    to[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat16, 4};
    // Both sides share this table: four halves at offset 12 end at byte 20, within the 24-byte
    // stride.
    streams[0] = StreamInfo{kPosition | kNormal, 0, 24};
    const float source[6] = {1, 2, 3, 4, 5, 6};
    uint8_t destination[24];
    std::memset(destination, 0xAB, sizeof(destination));

    // The capture has to exist before the copy runs, or the message would not be counted.
    LogCapture capture;
    VertexData::CopyChannels(1, kPosition | kNormal, from, streams, reinterpret_cast<const uint8_t*>(source), to,
                             streams, destination);
    EXPECT_EQ(capture.Count("Unsupported conversion of vertex formats"), 1);
    EXPECT_EQ(std::memcmp(destination, source, 12), 0);
    // The fill value at the first normal byte shows that the refused channel is skipped, not
    // zeroed.
    EXPECT_EQ(destination[12], 0xAB);
}

TEST(VertexDataTransfer, RoundTripKeepsLayoutAndBytes)
{
    VertexData data;
    data.Resize(3, kPosition | kNormal | kTangent | kColor | kUv, kStreamsLayoutSplit, kChannelsLayoutUncompressed);
    // Because 13 is odd, i * 13 modulo 256 gives 164 different values, so a shifted or repeated
    // block would be noticed. The fill also covers the 8 gap bytes between the streams, 120 to
    // 127, which are stored too.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i * 13);
    // 164 is a multiple of four, so no padding follows the data and the sum below is 256.
    std::vector<uint8_t> bytes = WriteToBytes(data);
    // Counts and masks, 6 channel records, 4 stream records, the byte count and the bytes.
    EXPECT_EQ(bytes.size(), 8u + 4 + 6 * 4 + 4 + 4 * 12 + 4 + 164);

    VertexData read;
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.TakeReadFailure(), nullptr);
    EXPECT_EQ(read.GetChannelMask(), data.GetChannelMask());
    EXPECT_EQ(read.GetStream(1).offset, 128u);
    EXPECT_EQ(read.GetDataSize(), 164u);
    EXPECT_EQ(std::memcmp(read.GetDataPtr(), data.GetDataPtr(), 164), 0);
    // Writing the copy again also catches differences in fields not compared above, such as
    // strides and formats.
    EXPECT_EQ(WriteToBytes(read), bytes);
}

// m_CurrentChannels, m_VertexCount, the channel and stream arrays, then the data.
std::vector<uint8_t> StoredVertexData(uint32_t channels, uint32_t vertexCount, const std::vector<ChannelInfo>& records,
                                      const std::vector<StreamInfo>& streams, uint32_t dataSize)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, int32_t(channels));
    AppendInt(bytes, int32_t(vertexCount));
    // Each array is preceded by its length, so an empty list still writes a zero.
    AppendInt(bytes, int32_t(records.size()));
    for (const ChannelInfo& record : records)
        bytes.insert(bytes.end(), {record.stream, record.offset, record.format, record.dimension});
    AppendInt(bytes, int32_t(streams.size()));
    for (const StreamInfo& stream : streams)
    {
        AppendInt(bytes, int32_t(stream.channelMask));
        AppendInt(bytes, int32_t(stream.offset));
        // A stream record takes 12 bytes: two 32-bit values, one byte each for stride and divider,
        // and two zero bytes. A stride above 255 would be cut to its low byte.
        bytes.insert(bytes.end(), {uint8_t(stream.stride), stream.dividerOp, 0, 0});
    }
    AppendInt(bytes, int32_t(dataSize));
    for (uint32_t i = 0; i < dataSize; ++i)
        bytes.push_back(uint8_t(i));
    // The padding is not part of the stored byte count: 119 data bytes are followed by one zero.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}

// Mask 0x0B selects position, normal and the first UV: 12 + 12 + 8 = 32 bytes, or 64 for two
// vertices. All stream masks are zero, so the reader also ignores the format and dimension in the
// records.
TEST(VertexDataTransfer, WithoutStreamMasksTheCurrentChannelsAreFloatsInOneStream)
{
    // Stored offsets and strides are nonsense; only the channel set counts.
    const std::vector<ChannelInfo> records(6, ChannelInfo{3, 77, 1, 2});
    const std::vector<StreamInfo> streams(4, StreamInfo{0, 999, 5});
    const std::vector<uint8_t> bytes = StoredVertexData(0x0B, 2, records, streams, 64);
    VertexData read;
    ReadFromBytes(read, bytes);
    EXPECT_EQ(read.TakeReadFailure(), nullptr);
    EXPECT_EQ(read.GetChannelMask(), 0x0Bu);
    EXPECT_EQ(read.GetStream(0).channelMask, 0x0Bu);
    EXPECT_EQ(read.GetStream(0).stride, 32u);
    EXPECT_EQ(read.GetChannel(kShaderChannelNormal).offset, 12);
    EXPECT_EQ(read.GetChannel(kShaderChannelNormal).format, kChannelFormatFloat);
    EXPECT_EQ(read.GetChannel(kShaderChannelTexCoord0).offset, 24);
    EXPECT_EQ(read.GetChannel(kShaderChannelTexCoord0).dimension, 2);
    EXPECT_EQ(read.GetDataSize(), 64u);
}

// The channel set is stored as 0 and has to come from the stream masks. Formats and dimensions are
// taken from the records, but offsets and strides are recalculated: 12 + 8 = 20 bytes, and 3 * 20
// = 60 rounds up to 64. Colour adds 12, so the 80 stored bytes cover the 76 needed.
TEST(VertexDataTransfer, StreamMasksAndStoredFormatsRebuildTheLayout)
{
    std::vector<ChannelInfo> records(6);
    records[kShaderChannelVertex] = ChannelInfo{0, 50, kChannelFormatFloat, 3};
    records[kShaderChannelNormal] = ChannelInfo{0, 50, kChannelFormatFloat16, 4};
    records[kShaderChannelColor] = ChannelInfo{0, 50, kChannelFormatColor, 1};
    const std::vector<StreamInfo> streams = {StreamInfo{kPosition | kNormal, 7, 3}, StreamInfo{kColor, 3, 1},
                                             StreamInfo{}, StreamInfo{}};
    VertexData read;
    ReadFromBytes(read, StoredVertexData(0, 3, records, streams, 80));
    EXPECT_EQ(read.TakeReadFailure(), nullptr);
    EXPECT_EQ(read.GetStream(0).stride, 20u);
    EXPECT_EQ(read.GetStream(1).offset, 64u);
    EXPECT_EQ(read.GetChannel(kShaderChannelNormal).offset, 12);
    EXPECT_EQ(read.GetChannelMask(), kPosition | kNormal | kColor);
}

// One stored form that the reader must reject; the fields after the name are the arguments of
// StoredVertexData in the same order.
struct DamagedCase
{
    // Becomes part of the test name, so it must be unique in the suite and use only letters,
    // digits and underscores.
    const char* name;
    uint32_t channels;
    uint32_t vertexCount;
    std::vector<ChannelInfo> records;
    std::vector<StreamInfo> streams;
    uint32_t dataSize;
};

// Parameters print as their names, so test names stay the same from run to run.
void PrintTo(const DamagedCase& value, std::ostream* out)
{
    *out << value.name;
}

class DamagedVertexData : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedVertexData, IsReadAsNoVerticesWithTheReason)
{
    const DamagedCase& damaged = GetParam();
    std::vector<uint8_t> bytes = StoredVertexData(damaged.channels, damaged.vertexCount, damaged.records,
                                                  damaged.streams, damaged.dataSize);
    // This marker stands for the next field in a file: the reader must stop right before it, hence
    // the size less 4, even when it rejects the data.
    AppendInt(bytes, 0x5EED);
    VertexData read;
    // The bytes are consumed as stored, so what follows reads right.
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size() - 4);
    EXPECT_NE(read.TakeReadFailure(), nullptr);
    EXPECT_EQ(read.GetVertexCount(), 0u);
    EXPECT_EQ(read.GetChannelMask(), 0u);
    EXPECT_EQ(read.GetDataPtr(), nullptr);
}

// Six records with default contents, not an empty array. The cases that use it have no stream
// records, so their layout comes from the channel set.
const std::vector<ChannelInfo> kNoRecords(6);
std::vector<ChannelInfo> PositionRecord(uint8_t format, uint8_t dimension)
{
    std::vector<ChannelInfo> records(6);
    records[kShaderChannelVertex] = ChannelInfo{0, 0, format, dimension};
    return records;
}
// Four entries are needed: with three, the reader clears every stream and the position record
// would go unused.
const std::vector<StreamInfo> kPositionStream = {StreamInfo{kPosition, 0, 12}, StreamInfo{}, StreamInfo{},
                                                 StreamInfo{}};

// Ten positions need 120 bytes, so 119 is one short. The format, dimension and two-stream cases
// store enough bytes, so size cannot be what rejects them: four one-float positions fit exactly in
// 16. With 0xFFFFFFF0 vertices even 12 bytes each exceed 32 bits, so a wrapped size must not pass.
// Without channels the layout needs no bytes at all, and the vertex count itself has to be
// refused.
INSTANTIATE_TEST_SUITE_P(
    VertexDataTransfer, DamagedVertexData,
    testing::Values(DamagedCase{"FewerBytesThanTheLayout", 0x01, 10, kNoRecords, {}, 119},
                    DamagedCase{"NoBytesForManyVertices", 0x03, 100000, kNoRecords, {}, 0},
                    DamagedCase{"FormatCodeOutOfRange", 0, 1, PositionRecord(9, 3), kPositionStream, 16},
                    DamagedCase{"PositionAsOneFloat", 0, 4, PositionRecord(kChannelFormatFloat, 1), kPositionStream, 16},
                    DamagedCase{"ChannelInTwoStreams", 0, 1, PositionRecord(kChannelFormatFloat, 3),
                                {StreamInfo{kPosition, 0, 12}, StreamInfo{kPosition, 0, 12}, StreamInfo{}, StreamInfo{}}, 48},
                    DamagedCase{"VertexCountOverflowsTheLayout", 0x3F, 0xFFFFFFF0u, kNoRecords, {}, 0},
                    DamagedCase{"VerticesWithoutChannels", 0, 0xFFFFFFF0u, kNoRecords, {}, 0}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// The half layout set first and the byte format in the five records would each give a stride other
// than 12 + 12 = 24.
TEST(VertexDataTransfer, ChannelArraysOfOtherLengthsKeepTheRecordsOrClearTheStreams)
{
    VertexData read;
    read.UpdateLayout(kPosition | kNormal, 1, kStreamsLayoutSingle, kChannelsLayoutHalf);
    // Five channel records are not used, and three stream records clear all four streams: the
    // current channels are laid out as floats in one stream.
    const std::vector<ChannelInfo> five(5, ChannelInfo{0, 0, kChannelFormatByte, 4});
    const std::vector<StreamInfo> three(3, StreamInfo{kPosition, 0, 12});
    ReadFromBytes(read, StoredVertexData(kPosition | kNormal, 1, five, three, 24));
    EXPECT_EQ(read.TakeReadFailure(), nullptr);
    EXPECT_EQ(read.GetChannel(kShaderChannelNormal).format, kChannelFormatFloat);
    EXPECT_EQ(read.GetStream(0).stride, 24u);
}
}
