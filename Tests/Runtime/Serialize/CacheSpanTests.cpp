/*
 * Compares ways of moving the same data through the cached cursors: spans against single blocks,
 * growing array against separate blocks, aligned against shifted memory. Records are written with
 * StreamedBinaryWrite and read with StreamedBinaryRead through small cachers defined here, while
 * scripts of raw steps drive CachedWriter directly and are mirrored into a plain vector. A read
 * gives back its records, end position and log together, so that two ways of reading can be
 * compared as a whole. Values depend on their position or record, which makes misplaced data show
 * up as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/Streams/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/EngineString.h"

// The memory cachers lend the cursors spans of blocks and take large writes directly; the
// cachers that lend single blocks are the reference: the bytes, values, positions and errors
// must be the same either way.
namespace
{
// Forwards everything to another cacher but lends one block at a time.
class BlockByBlock : public CacheReaderBase
{
public:
    // Keeps a reference only, so the source must outlive this object.
    explicit BlockByBlock(CacheReaderBase& source) : m_Source(source) {}
    void DirectRead(void* buffer, size_t position, size_t size) override { m_Source.DirectRead(buffer, position, size); }
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override { m_Source.LockCacheBlock(block, start, end); }
    void UnlockCacheBlock(size_t block) override { m_Source.UnlockCacheBlock(block); }
    size_t GetCacheSize() const override { return m_Source.GetCacheSize(); }
    // Passing on the name and the length matters for the truncation test, which compares the log
    // texts of both readers word for word.
    const char* GetPathName() const override { return m_Source.GetPathName(); }
    size_t GetFileLength() const override { return m_Source.GetFileLength(); }

private:
    CacheReaderBase& m_Source;
};

struct Record
{
    int32_t id = 0;
    uint8_t flag = 0;
    int16_t small = 0;
    float weight = 0;
    EngineString name;
    std::vector<float> values;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(flag, "m_Flag");
        transfer.Transfer(small, "m_Small");
        // The fields before it take 4 + 1 + 2 = 7 bytes, so this moves the position from 7 to 8
        // when the record starts on a multiple of 4.
        transfer.Align();
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(values, "m_Values");
    }
    // Compares floats exactly, which suits these tests: the values go through as bytes and are
    // never recomputed.
    bool operator==(const Record& other) const
    {
        return id == other.id && flag == other.flag && small == other.small && weight == other.weight &&
               name == other.name && values == other.values;
    }
};

// The first byte of storage that lies shift bytes past a 4-byte boundary; the storage holds
// 4 bytes more than it is to lend.
uint8_t* ShiftedStart(std::vector<uint8_t>& storage, size_t shift)
{
    // The outer remainder turns 4 into 0 for storage that is already on a boundary. An address
    // with remainder 3 gives a padding of 1, one with remainder 0 gives none.
    const size_t padding = (4 - reinterpret_cast<uintptr_t>(storage.data()) % 4) % 4;
    return storage.data() + padding + shift;
}

// Lends a copy of another cacher's bytes that lies shift bytes past a 4-byte boundary, one
// block at a time.
class ShiftedCopy : public CacheReaderBase
{
public:
    ShiftedCopy(const dynamic_array<uint8_t>& bytes, size_t shift)
        : m_Storage(bytes.size() + 4), m_Size(bytes.size()), m_Bytes(ShiftedStart(m_Storage, shift))
    {
        std::copy(bytes.begin(), bytes.end(), m_Bytes);
    }
    // Has no bounds check of its own; position + size must stay within the copied bytes.
    void DirectRead(void* buffer, size_t position, size_t size) override { std::copy_n(m_Bytes + position, size, static_cast<uint8_t*>(buffer)); }
    // The last block is cut at m_Size, so the cursor sees where the data ends and never the spare
    // bytes of the storage. The block must begin within the data.
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override
    {
        *start = m_Bytes + block * kMemoryCacheBlockSize;
        *end = m_Bytes + std::min(m_Size, (block + 1) * kMemoryCacheBlockSize);
    }
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    const char* GetPathName() const override { return "shifted"; }
    size_t GetFileLength() const override { return m_Size; }
    uintptr_t Misalignment() const { return reinterpret_cast<uintptr_t>(m_Bytes) % 4; }

private:
    // Must stay declared before m_Bytes: members are initialised in this order, and m_Bytes is
    // computed from the storage's address.
    std::vector<uint8_t> m_Storage;
    size_t m_Size;
    uint8_t* m_Bytes = nullptr;
};

// A sink whose blocks lie shift bytes past a 4-byte boundary, lent one at a time.
class ShiftedSink : public CacheWriterBase
{
public:
    ShiftedSink(size_t capacity, size_t shift)
        : m_Storage(capacity + 4), m_Bytes(ShiftedStart(m_Storage, shift)), m_Capacity(capacity) {}
    // Records the final length, which Written relies on, and reports failure when it is greater
    // than the capacity.
    bool CompleteWriting(size_t size) override
    {
        m_Size = size;
        return size <= m_Capacity;
    }
    // Lends whole blocks without looking at the capacity, so the capacity has to be a multiple of
    // the block size and cover each block that the writer touches.
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override
    {
        *start = m_Bytes + block * kMemoryCacheBlockSize;
        *end = *start + kMemoryCacheBlockSize;
    }
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    size_t GetFileLength() const override { return m_Size; }
    // Meaningful only after CompleteWriting, since m_Size is 0 until then.
    std::vector<uint8_t> Written() const { return std::vector<uint8_t>(m_Bytes, m_Bytes + m_Size); }
    uintptr_t Misalignment() const { return reinterpret_cast<uintptr_t>(m_Bytes) % 4; }

private:
    // As in ShiftedCopy, the storage has to be initialised before the pointer into it.
    std::vector<uint8_t> m_Storage;
    uint8_t* m_Bytes = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
};

// Records of every name length mod 4 and arrays from empty to longer than a block.
std::vector<Record> MakeRecords()
{
    std::vector<Record> records(14);
    for (size_t i = 0; i < records.size(); ++i)
    {
        Record& record = records[i];
        record.id = static_cast<int32_t>(i * 7919);
        record.flag = static_cast<uint8_t>(i);
        // Negative from the second record on, so the sign has to survive the trip as well.
        record.small = static_cast<int16_t>(-static_cast<int>(i));
        record.weight = 0.25f * static_cast<float>(i);
        // Lengths run 1, 2, 3, 4, 5 and start again, which leaves each remainder of 4 before the
        // following Align.
        record.name = EngineString(i % 5 + 1, static_cast<char>('a' + i));
        // Gives 0, 1, 4, 9 and so on up to 81 values for i = 9, which is 324 bytes. From i = 10
        // the remainder starts lower again: 100 % 90 = 10.
        record.values.resize(i * i % 90);
        for (size_t v = 0; v < record.values.size(); ++v)
            record.values[v] = static_cast<float>(i * 100 + v);
    }
    return records;
}

// Writes the records one after another without a count in front, so a reader has to know how many
// to ask for.
dynamic_array<uint8_t> WriteRecords(std::vector<Record>& records)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    for (Record& record : records)
        record.Transfer(transfer);
    // Must come before bytes is used, because the writer settles the array's final size here.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

struct ReadResult
{
    std::vector<Record> records;
    size_t end = 0;
    std::string log;
};

// Reads count records from the range of size bytes at start. The count is not reduced when the
// range is too short: the reads beyond it still run, which lets the caller compare what they leave
// behind.
ReadResult ReadRecords(CacheReaderBase& cacher, size_t start, size_t size, size_t count)
{
    // Set up before the first read, so that errors from InitRead onwards are caught too.
    LogCapture capture;
    ReadResult result;
    result.records.resize(count);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, start, size);
    for (Record& record : result.records)
        record.Transfer(transfer);
    // End comes before the log is taken, so that a message logged while finishing would be
    // included.
    result.end = transfer.End();
    result.log = capture.Text();
    return result;
}

// One step of a write script: a byte, an int, a bulk write of some bytes, or an alignment.
struct WriteStep
{
    enum Kind { kByte, kInt, kBulk, kAlign } kind;
    // Used by kBulk only; the other kinds have a fixed size or depend on the position.
    size_t size = 0;
};

// Runs the script through a cursor and, as plain appends, into expected.
void RunScript(CachedWriter& writer, const std::vector<WriteStep>& script, std::vector<uint8_t>& expected)
{
    for (const WriteStep& step : script)
    {
        switch (step.kind)
        {
        case WriteStep::kByte:
        {
            // Changes with the position: the first byte is 1, and one written after two others is
            // 2 * 3 + 1 = 7.
            const uint8_t value = static_cast<uint8_t>(expected.size() * 3 + 1);
            writer.Write(value);
            expected.push_back(value);
            break;
        }
        case WriteStep::kInt:
        {
            const int32_t value = static_cast<int32_t>(expected.size() * 2654435761u);
            writer.Write(value);
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
            expected.insert(expected.end(), raw, raw + sizeof(value));
            break;
        }
        case WriteStep::kBulk:
        {
            std::vector<uint8_t> bulk(step.size);
            // The period of 251 does not divide a power of two, so bytes 256 apart differ and a
            // block copied to the wrong place is noticed. Position 0 holds 0, position 256 holds
            // 5.
            for (size_t i = 0; i < bulk.size(); ++i)
                bulk[i] = static_cast<uint8_t>((expected.size() + i) % 251);
            writer.Write(bulk.data(), bulk.size());
            expected.insert(expected.end(), bulk.begin(), bulk.end());
            break;
        }
        case WriteStep::kAlign:
            writer.Align();
            // Padding counts from the start of the stream and is zero: 1029 bytes grow to 1032,
            // while 1028 stay as they are.
            while (expected.size() % 4 != 0)
                expected.push_back(0);
            break;
        }
    }
}

// Counts matches that do not overlap, as the search goes on behind each one. The needle must not
// be empty, or the search would stay in the same place forever.
int CountOf(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

std::vector<WriteStep> Repeat(WriteStep step, size_t count)
{
    return std::vector<WriteStep>(count, step);
}

// Puts the parts together in order, so a script can mix repeated steps with lists written out in
// braces.
std::vector<WriteStep> Join(std::initializer_list<std::vector<WriteStep>> parts)
{
    std::vector<WriteStep> script;
    for (const std::vector<WriteStep>& part : parts)
        script.insert(script.end(), part.begin(), part.end());
    return script;
}
}

TEST(CacheSpans, WritesCrossingBlockAndGrowthEdgesGiveTheSameBytesInEverySink)
{
    const WriteStep byte{WriteStep::kByte};
    const WriteStep integer{WriteStep::kInt};
    const WriteStep align{WriteStep::kAlign};
    const auto bulk = [](size_t size) { return WriteStep{WriteStep::kBulk, size}; };
    // Sizes are picked to hit edges. In the first script the ints start at 3, so the one at 3 + 63
    // * 4 = 255 has one byte before 256 and three after it. The second reaches 768 after three
    // bulk writes, and the extra byte makes the next one start at 769. The last is 64 * 4 = 256
    // bytes long.
    const std::vector<std::vector<WriteStep>> scripts = {
        // Scalars through many doublings of the array, straddling block edges.
        Join({Repeat(byte, 3), Repeat(integer, 5000)}),
        // Bulk writes of a block and around it, at every alignment.
        Join({{bulk(255), bulk(256), bulk(257)}, Repeat(byte, 1), {bulk(256), align, bulk(1)}}),
        // A direct write, then scalars that land in the block after it and past the growth edge.
        Join({{byte, bulk(70000)}, Repeat(integer, 300), {align, bulk(513), byte, align}}),
        // Direct writes back to back, the second crossing the capacity of the first.
        {integer, bulk(1 << 20), bulk(3), bulk((1 << 20) + 7), align},
        // A stream that ends with a direct write, and one that ends exactly at a block edge.
        {byte, bulk(100000)},
        Join({Repeat(integer, 64)}),
    };
    for (size_t index = 0; index < scripts.size(); ++index)
    {
        std::vector<uint8_t> expected;
        dynamic_array<uint8_t> array(kMemTempAlloc);
        MemoryCacheWriter arrayCacher(array);
        CachedWriter arrayWriter;
        arrayWriter.InitWrite(arrayCacher);
        RunScript(arrayWriter, scripts[index], expected);
        EXPECT_EQ(arrayWriter.GetPosition(), expected.size()) << index;
        ASSERT_TRUE(arrayWriter.CompleteWriting());
        // Growth leaves spare room while writing; completing has to give it back.
        EXPECT_EQ(array.capacity(), array.size()) << index;
        ASSERT_EQ(std::vector<uint8_t>(array.begin(), array.end()), expected) << index;

        // Not compared itself: it starts empty so that RunScript produces the same values again
        // for the second sink.
        std::vector<uint8_t> blockExpected;
        BlockMemoryCacheWriter blockCacher(kMemTempAlloc);
        CachedWriter blockWriter;
        blockWriter.InitWrite(blockCacher);
        RunScript(blockWriter, scripts[index], blockExpected);
        ASSERT_TRUE(blockWriter.CompleteWriting());
        std::vector<uint8_t> blockBytes(expected.size());
        // The blocks do not tell where the data ends, so the reader is given the true length.
        MemoryCacherReadBlocks blockReader(blockCacher.GetBlocks(), expected.size(), kMemoryCacheBlockSize);
        blockReader.DirectRead(blockBytes.data(), 0, blockBytes.size());
        EXPECT_EQ(blockBytes, expected) << index;
    }
}

TEST(CacheSpans, RecordsReadBackFromEveryStartLikeBlockByBlock)
{
    std::vector<Record> records = MakeRecords();
    const dynamic_array<uint8_t> bytes = WriteRecords(records);
    // Guards the test's premise: with fewer blocks, spans and single blocks would hardly differ.
    ASSERT_GT(bytes.size(), 4 * kMemoryCacheBlockSize);

    // Where each record starts, so that a read may begin at any of them.
    std::vector<size_t> starts;
    size_t position = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        starts.push_back(position);
        // Each record is written alone to learn its size. That equals its size within the stream
        // because a record starts and ends on a multiple of 4, so its padding is the same in both;
        // the sum checked below confirms it.
        std::vector<Record> one(records.begin() + i, records.begin() + i + 1);
        position += WriteRecords(one).size();
    }
    ASSERT_EQ(position, bytes.size());

    MemoryCacheReader spans(bytes);
    BlockByBlock blocks(spans);
    for (size_t i = 0; i < starts.size(); ++i)
    {
        // Only the records from i onwards are left in the range.
        const size_t count = records.size() - i;
        const ReadResult read = ReadRecords(spans, starts[i], bytes.size() - starts[i], count);
        EXPECT_TRUE(std::equal(read.records.begin(), read.records.end(), records.begin() + i)) << i;
        EXPECT_EQ(read.end, bytes.size());
        EXPECT_EQ(read.log, "");
        const ReadResult reference = ReadRecords(blocks, starts[i], bytes.size() - starts[i], count);
        EXPECT_EQ(reference.records, read.records);
    }
}

// Align has to go by the stream position and not by the address. With shift 1, position 7 lies at
// an address divisible by 4, so rounding the address would skip nothing where the stream goes on
// at 8.
TEST(CacheSpans, RecordsAlignToTheirPositionWhereverTheBlocksLieInMemory)
{
    std::vector<Record> records = MakeRecords();
    const dynamic_array<uint8_t> bytes = WriteRecords(records);
    for (size_t shift = 0; shift < 4; ++shift)
    {
        ShiftedCopy shifted(bytes, shift);
        // Confirms that the copy really is misaligned as wanted; otherwise the four rounds could
        // all test the same case.
        ASSERT_EQ(shifted.Misalignment(), shift);
        const ReadResult read = ReadRecords(shifted, 0, bytes.size(), records.size());
        EXPECT_EQ(read.records, records) << shift;
        EXPECT_EQ(read.end, bytes.size()) << shift;
        EXPECT_EQ(read.log, "") << shift;
    }
}

TEST(CacheSpans, RecordsArePaddedToTheirPositionWhereverTheBlocksLieInMemory)
{
    std::vector<Record> records = MakeRecords();
    const dynamic_array<uint8_t> expected = WriteRecords(records);
    // Rounds up to whole blocks, which ShiftedSink needs as it lends them uncut. An exact multiple
    // gets one block more.
    const size_t capacity = (expected.size() / kMemoryCacheBlockSize + 1) * kMemoryCacheBlockSize;
    for (size_t shift = 0; shift < 4; ++shift)
    {
        ShiftedSink sink(capacity, shift);
        ASSERT_EQ(sink.Misalignment(), shift);
        StreamedBinaryWrite transfer(kNoTransferOptions);
        transfer.GetCachedWriter().InitWrite(sink);
        for (Record& record : records)
            record.Transfer(transfer);
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting()) << shift;
        // The reference was written by MemoryCacheWriter, so the padding must agree at each shift
        // although the addresses differ.
        EXPECT_EQ(sink.Written(), std::vector<uint8_t>(expected.begin(), expected.end())) << shift;
    }
}

TEST(CacheSpans, TruncatedRecordsAtEveryLengthLogOnceAndMatchBlockByBlock)
{
    std::vector<Record> records = MakeRecords();
    const dynamic_array<uint8_t> full = WriteRecords(records);
    enum class Cut { kFile, kRange };
    for (const Cut cut : {Cut::kFile, Cut::kRange})
    {
        // Includes 0, where the first field already fails, and the full length, where nothing may
        // be logged.
        for (size_t length = 0; length <= full.size(); ++length)
        {
            // The file itself ends early, or the file is whole but the permitted range ends early.
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            // For kRange the bytes stay whole and only the length passed to ReadRecords is short,
            // so the limit has to come from the range and not from the file.
            bytes.assign(full.begin(), cut == Cut::kFile ? full.begin() + length : full.end());
            MemoryCacheReader spans(bytes);
            BlockByBlock blocks(spans);
            const ReadResult read = ReadRecords(spans, 0, length, records.size());
            const ReadResult reference = ReadRecords(blocks, 0, length, records.size());

            // All records are requested at each length, so even a cut exactly between two records
            // runs out of data. Later failed reads must not log again.
            const int errors = length < full.size() ? 1 : 0;
            EXPECT_EQ(CountOf(read.log, "is corrupted! Remove it and launch tamso again!"), errors) << length;
            ASSERT_EQ(read.log, reference.log) << length;
            ASSERT_EQ(read.end, reference.end) << length;
            ASSERT_EQ(read.records, reference.records) << length;
        }
    }
}
