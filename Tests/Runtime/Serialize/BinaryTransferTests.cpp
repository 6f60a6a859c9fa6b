#include <gtest/gtest.h>

#include <iterator>

#include "LogCapture.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
struct BoolThenInt
{
    bool flag = true;
    int32_t value = 0x01020304;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(value, "m_Value");
    }
};

struct AlignedString
{
    EngineString text;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(text, "m_Text");
        transfer.Align();
    }
};

struct TypelessBlock
{
    std::vector<uint8_t> bytes;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t size = static_cast<int32_t>(bytes.size());
        transfer.TransferTypelessDataSize(size, "m_Bytes");
        if (transfer.IsReading())
            bytes.resize(static_cast<size_t>(size));
        transfer.TransferTypelessDataBytes(size, bytes.data());
    }
};

struct SizeThenByte
{
    TypelessBlock block;
    uint8_t after = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        block.Transfer(transfer);
        transfer.Transfer(after, "m_After");
    }
};

struct ByteThenTypeless
{
    uint8_t before = 7;
    TypelessBlock block;
    uint8_t after = 9;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(before, "m_Before");
        block.Transfer(transfer);
        transfer.Transfer(after, "m_After");
    }
};

struct Ints
{
    std::vector<int32_t> values;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(values, "m_Values"); }
};

struct Point
{
    int16_t x = 0;
    uint16_t y = 0;
    static const char* GetTypeString() { return "Point"; }
    bool operator<(const Point& other) const { return x < other.x || (x == other.x && y < other.y); }
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

struct Points
{
    std::vector<Point> values;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(values, "m_Values"); }
};

struct Everything
{
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    char c = 0;
    uint8_t b = 0;
    uint64_t wide = 0;
    bool flag = false;
    EngineString name;
    std::vector<Point> points;
    dynamic_array<float> weights{kMemTempAlloc};
    std::map<EngineString, int32_t> table;
    std::set<Point> unique;
    std::pair<int32_t, EngineString> tagged;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(i, "m_I");
        transfer.Transfer(u, "m_U");
        transfer.Transfer(f, "m_F");
        transfer.Transfer(c, "m_C");
        transfer.Transfer(b, "m_B");
        transfer.Transfer(flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(wide, "m_Wide");
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(points, "m_Points");
        transfer.Transfer(weights, "m_Weights");
        transfer.Transfer(table, "m_Table");
        transfer.Transfer(unique, "m_Unique");
        transfer.Transfer(tagged, "m_Tagged");
        transfer.Align();
    }
};
}

TEST(BinaryTransfer, AlignmentFollowsExplicitAlignCalls)
{
    BoolThenInt boolThenInt;
    EXPECT_EQ(WriteToBytes(boolThenInt), (std::vector<uint8_t>{1, 0, 0, 0, 4, 3, 2, 1}));

    AlignedString empty;
    EXPECT_EQ(WriteToBytes(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    AlignedString five;
    five.text = "hello";
    EXPECT_EQ(WriteToBytes(five), (std::vector<uint8_t>{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0}));

    TypelessBlock none;
    EXPECT_EQ(WriteToBytes(none), (std::vector<uint8_t>{0, 0, 0, 0}));
    TypelessBlock three;
    three.bytes = {9, 8, 7};
    EXPECT_EQ(WriteToBytes(three), (std::vector<uint8_t>{3, 0, 0, 0, 9, 8, 7, 0}));
}

TEST(BinaryTransfer, ReadConsumesWhatWasWritten)
{
    BoolThenInt boolThenInt;
    boolThenInt.flag = false;
    EXPECT_EQ(ReadFromBytes(boolThenInt, {1, 0, 0, 0, 4, 3, 2, 1}), 8u);
    EXPECT_TRUE(boolThenInt.flag);
    EXPECT_EQ(boolThenInt.value, 0x01020304);

    AlignedString five;
    EXPECT_EQ(ReadFromBytes(five, {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0}), 12u);
    EXPECT_EQ(five.text, "hello");

    // Typeless data of size 0 reads only its size.
    SizeThenByte sizeThenByte;
    EXPECT_EQ(ReadFromBytes(sizeThenByte, {0, 0, 0, 0, 42}), 5u);
    EXPECT_EQ(sizeThenByte.after, 42);

    // After an unaligned field an empty block is padded on both sides alike.
    ByteThenTypeless byteThenTypeless;
    const std::vector<uint8_t> written = WriteToBytes(byteThenTypeless);
    EXPECT_EQ(written, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 9}));
    byteThenTypeless.after = 0;
    EXPECT_EQ(ReadFromBytes(byteThenTypeless, written), 9u);
    EXPECT_EQ(byteThenTypeless.after, 9);
}

TEST(BinaryTransfer, EveryFieldKindRoundTrips)
{
    Everything source;
    source.i = -5;
    source.u = 0xFFFFFFF0u;
    source.f = 1.5f;
    source.c = 'z';
    source.b = 200;
    source.flag = true;
    source.wide = 0x0102030405060708ull;
    source.name = "a name";
    source.points = {{1, 2}, {-3, 4}};
    source.weights.push_back(0.25f);
    source.weights.push_back(-8.0f);
    source.table = {{"one", 1}, {"two", 2}};
    source.unique = {{5, 5}, {1, 1}};
    source.tagged = {7, "seven"};
    const std::vector<uint8_t> bytes = WriteToBytes(source);
    EXPECT_EQ(bytes.size() % 4, 0u);

    Everything copy;
    EXPECT_EQ(ReadFromBytes(copy, bytes), bytes.size());
    EXPECT_EQ(copy.i, source.i);
    EXPECT_EQ(copy.u, source.u);
    EXPECT_EQ(copy.f, source.f);
    EXPECT_EQ(copy.c, source.c);
    EXPECT_EQ(copy.b, source.b);
    EXPECT_EQ(copy.flag, source.flag);
    EXPECT_EQ(copy.wide, source.wide);
    EXPECT_EQ(copy.name, source.name);
    EXPECT_EQ(copy.points, source.points);
    ASSERT_EQ(copy.weights.size(), 2u);
    EXPECT_EQ(copy.weights[1], -8.0f);
    EXPECT_EQ(copy.table, source.table);
    EXPECT_EQ(copy.unique, source.unique);
    EXPECT_EQ(copy.tagged, source.tagged);
    EXPECT_EQ(WriteToBytes(copy), bytes);
}

TEST(BinaryTransfer, NonZeroByteReadsAsTrue)
{
    BoolThenInt value;
    value.flag = false;
    ReadFromBytes(value, {0x7F, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(value.flag);
}

TEST(BinaryTransfer, CorruptCountsGiveTheCorruptionErrorAndEmptyValues)
{
    struct Case
    {
        const char* what;
        int32_t count;
    };
    const Case cases[] = {{"huge", 0x7FFFFFF0}, {"negative", -1}, {"one too many", 3}};
    for (const Case& test : cases)
    {
        std::vector<uint8_t> bytes;
        AppendInt(bytes, test.count);
        bytes.insert(bytes.end(), {'a', 'b'});

        LogCapture capture;
        AlignedString text;
        text.text = "previous";
        ReadFromBytes(text, bytes);
        EXPECT_TRUE(text.text.empty()) << test.what;
        EXPECT_TRUE(capture.Contains("is corrupted! Remove it and launch tamso again!")) << test.what;

        Ints array;
        array.values = {1, 2};
        ReadFromBytes(array, bytes);
        EXPECT_TRUE(array.values.empty()) << test.what;

        TypelessBlock block;
        ReadFromBytes(block, bytes);
        EXPECT_TRUE(block.bytes.empty()) << test.what;
    }
}

TEST(BinaryTransfer, ElementsRunningOutEmptyTheArray)
{
    // Two points claimed; the bytes hold one and a half.
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 2);
    bytes.insert(bytes.end(), {1, 0, 2, 0, 3, 0});
    Points points;
    LogCapture capture;
    ReadFromBytes(points, bytes);
    EXPECT_TRUE(points.values.empty());
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 12 > 10]"));
}

TEST(BinaryTransfer, ArrayCountIsBoundedByElementSize)
{
    // Three ints claimed, eight bytes left.
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 3);
    AppendInt(bytes, 1);
    AppendInt(bytes, 2);
    Ints ints;
    LogCapture capture;
    ReadFromBytes(ints, bytes);
    EXPECT_TRUE(ints.values.empty());
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 16 > 12]"));
}

TEST(BinaryTransfer, StringsReadTheStreamOverWhateverTheFieldHeld)
{
    // The same length (overwritten in place), shorter, longer, past the small-string buffer, empty.
    const char* const previous[] = {"abcdef", "abcdefghij", "ab", "", "a longer string than any buffer", "xyz"};
    const char* const stored[] = {"Object", "Object", "Object", "Object", "Object", ""};
    for (size_t i = 0; i < std::size(stored); ++i)
    {
        std::vector<uint8_t> bytes;
        AppendAlignedString(bytes, stored[i]);
        AlignedString text;
        text.text = previous[i];
        EXPECT_EQ(ReadFromBytes(text, bytes), bytes.size()) << previous[i];
        EXPECT_EQ(text.text, stored[i]) << previous[i];
    }
}

TEST(BinaryTransfer, AfterARangeViolationStringsInTheLockedBlockReadEmpty)
{
    // The range starts at the second string; a seek before it is refused and leaves the cursor
    // there, on a string whose bytes lie in the locked block: once out of bounds it reads empty.
    std::vector<uint8_t> bytes;
    AppendAlignedString(bytes, "first");
    const size_t second = bytes.size();
    AppendAlignedString(bytes, "second");
    dynamic_array<uint8_t> memory(kMemTempAlloc);
    memory.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(memory);
    LogCapture capture;
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, second, bytes.size() - second);
    transfer.SetPosition(0);
    AlignedString text;
    text.text = "old";
    text.Transfer(transfer);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(capture.Count("is corrupted!"), 1);
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 0 < 12]"));
}

TEST(BinaryTransfer, AReferenceCrossingTheEndReadsAsZeroWithOneError)
{
    // File ID in the bytes, path ID cut short.
    std::vector<uint8_t> bytes;
    AppendInt(bytes, -44);
    bytes.insert(bytes.end(), {1, 2});
    PPtr<Object> reference(-10);
    LogCapture capture;
    ReadBytesWith(bytes, [&](StreamedBinaryRead& transfer) { transfer.Transfer(reference, "m_Reference"); });
    EXPECT_EQ(reference.GetInstanceID(), 0);
    EXPECT_EQ(capture.Count("is corrupted!"), 1);
    EXPECT_TRUE(capture.Contains("[Position out of bounds! 8 > 6]"));
}
