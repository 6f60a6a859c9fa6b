#include <gtest/gtest.h>

#include <cstring>

#include "LogCapture.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Streaming/CompressedFileStream.h"
#include "Runtime/Streaming/LzmaDictionaryCache.h"
#include "Runtime/Streaming/UncompressedFileStream.h"
#include "StreamFixtures.h"

namespace
{
Bytes Coded(const Bytes& body, uint32_t dictionarySize = 1 << 16)
{
    Bytes coded;
    std::string error;
    EXPECT_TRUE(EncodeWebStreamLzma(body, 6, dictionarySize, coded, error)) << error;
    return coded;
}

void FeedInPieces(FileStream& stream, const Bytes& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        stream.FeedData(bytes.data() + at, std::min(piece, bytes.size() - at));
}

// The bytes of a listed entry, read back from its blocks.
Bytes EntryBytes(const FileStreamEntry& entry)
{
    Bytes bytes;
    entry.blocks->VisitRange(entry.start, entry.end,
                             [&bytes](const uint8_t* data, uint32_t count) { bytes.insert(bytes.end(), data, data + count); });
    return bytes;
}

std::vector<std::string> EntryNames(const FileStream& stream)
{
    const Mutex::AutoLock lock(stream.GetMutex());
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : stream.GetEntries())
        names.emplace_back(entry.name.c_str());
    return names;
}

std::string ErrorOf(const FileStream& stream)
{
    return std::string(stream.GetError().c_str());
}

// Records the size of every decoding round.
class RecordingCompressedStream : public CompressedFileStream
{
public:
    void AddDirectoryEntry(const char*, uint32_t, uint32_t) override {}
    FileStreamKind GetKind() const override { return kFileStreamCompressedMemory; }

    std::vector<size_t> rounds;
    std::vector<uint32_t> positions;

protected:
    bool WriteDecompressed(size_t count) override
    {
        rounds.push_back(count);
        positions.push_back(GetProducedCount());
        return true;
    }
};

std::unique_ptr<UncompressedFileStream> StoredStream(const Bytes& body, uint32_t expectedSize)
{
    auto stream = std::make_unique<UncompressedFileStream>();
    stream->SetExpectedSize(expectedSize);
    if (!body.empty())
        stream->FeedData(body.data(), body.size());
    return stream;
}
}

TEST(CompressedFileStream, TheLzmaHeaderNeedsThirteenBytesInTheFirstPiece)
{
    const Bytes coded = Coded(PatternBytes(1000, 3));
    CompressedFileStreamMemory tooShort;
    tooShort.FeedData(coded.data(), 12);
    EXPECT_EQ(ErrorOf(tooShort), "Invalid Tamso Web File (LZMA header to short, got 12, needed 13).");

    CompressedFileStreamMemory exact;
    exact.FeedData(coded.data(), 13);
    EXPECT_FALSE(exact.HasError());
    EXPECT_EQ(exact.GetSize(), 1000u);
    FeedInPieces(exact, Bytes(coded.begin() + 13, coded.end()), 100);
    EXPECT_FALSE(exact.HasError()) << ErrorOf(exact);
    EXPECT_EQ(exact.GetProcessedSize(), 1000u);
}

TEST(CompressedFileStream, OnlyTheLowHalfOfTheSizeCounts)
{
    Bytes header = Coded({1, 2, 3});
    header.resize(13);
    const uint8_t size[8] = {0x00, 0x10, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    std::memcpy(header.data() + 5, size, 8);
    CompressedFileStreamMemory stream;
    stream.FeedData(header.data(), header.size());
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(stream.GetSize(), 4096u);
}

// The dictionary a stream may use is bounded; within the bound, only what the declared size
// needs is held.
TEST(CompressedFileStream, ADictionaryBeyondSixtyFourMebibytesIsRefused)
{
    struct Case
    {
        uint32_t dictionary;
        uint32_t declaredSize;
        bool refused;
    };
    const Case cases[] = {
        {128u << 20, 128u << 20, true},
        {0xFFFFFFFFu, 0xFFFFFFFFu, true},
        {(64u << 20) + 1, 100u << 20, true},
        // More than the bound, but the declared size needs less.
        {0xFFFFFFFFu, 1000, false},
        {64u << 20, 4096, false},
    };
    for (const Case& c : cases)
    {
        Bytes header = Coded({1, 2, 3});
        header.resize(13);
        for (int i = 0; i < 4; ++i)
        {
            header[1 + i] = static_cast<uint8_t>(c.dictionary >> (8 * i));
            header[5 + i] = static_cast<uint8_t>(c.declaredSize >> (8 * i));
        }
        CompressedFileStreamMemory stream;
        stream.FeedData(header.data(), header.size());
        if (c.refused)
        {
            char expected[96];
            std::snprintf(expected, sizeof(expected), "Invalid Tamso Web File (LZMA dictionary of %u bytes, larger than 67108864).",
                          std::min(c.dictionary, c.declaredSize));
            EXPECT_EQ(ErrorOf(stream), expected) << c.dictionary;
        }
        else
            EXPECT_FALSE(stream.HasError()) << c.dictionary << " " << ErrorOf(stream);
    }
}

TEST(CompressedFileStream, RefusedPropertiesAndDamagedBytes)
{
    const Bytes coded = Coded(PatternBytes(5000, 4));
    Bytes badProperties = coded;
    badProperties[0] = 0xE1;  // lc, lp and pb beyond their ranges
    CompressedFileStreamMemory refused;
    refused.FeedData(badProperties.data(), badProperties.size());
    char expected[160];
    std::snprintf(expected, sizeof(expected),
                  "Invalid Tamso Web File (Couldn't Decode LZMA Header, Error 8, props: e1%02x%02x%02x%02x)", coded[1],
                  coded[2], coded[3], coded[4]);
    EXPECT_EQ(ErrorOf(refused), expected);

    Bytes damaged = coded;
    damaged[13] = 0xFF;  // the range coder's first byte is always 0
    CompressedFileStreamMemory failed;
    failed.FeedData(damaged.data(), damaged.size());
    EXPECT_EQ(ErrorOf(failed), "Invalid Tamso Web File (Decompression Failure).");

    // Further bytes after an error are ignored.
    failed.FeedData(coded.data() + 13, 100);
    EXPECT_EQ(failed.GetProcessedSize(), 0u);
}

TEST(CompressedFileStream, DecodesInRoundsOfAtMost256KiB)
{
    const Bytes body = PatternBytes(600000, 5);
    const Bytes coded = Coded(body);
    RecordingCompressedStream stream;
    stream.FeedData(coded.data(), coded.size());
    EXPECT_FALSE(stream.HasError()) << ErrorOf(stream);
    ASSERT_FALSE(stream.rounds.empty());
    size_t total = 0;
    for (size_t i = 0; i < stream.rounds.size(); ++i)
    {
        EXPECT_LE(stream.rounds[i], CompressedFileStream::kOutputBufferSize);
        EXPECT_EQ(stream.positions[i], total) << "the produced count is the position of the first new byte";
        total += stream.rounds[i];
    }
    EXPECT_EQ(total, body.size());
    EXPECT_GE(stream.rounds.size(), 3u);
    stream.Finish();
}

TEST(CompressedFileStream, BytesAfterTheDeclaredSizeAreIgnored)
{
    const Bytes body = BuildWebStreamBody({Member("only", 2000, 6)});
    Bytes coded = Coded(body);
    coded.insert(coded.end(), 300, 0x5A);
    CompressedFileStreamMemory stream;
    FeedInPieces(stream, coded, 777);
    EXPECT_FALSE(stream.HasError()) << ErrorOf(stream);
    EXPECT_EQ(stream.GetProcessedSize(), body.size());
    stream.Finish();
    EXPECT_EQ(EntryNames(stream), std::vector<std::string>{"only"});
}

TEST(FileStreamBlocks, TheTableHasOneBlockMoreThanWholeBlocksAndBlocksComeWhenWritten)
{
    FileStreamBlocks blocks;
    ASSERT_TRUE(blocks.Reserve(204800));
    EXPECT_EQ(blocks.GetBlockCount(), 3u);
    const size_t before = GetMemoryManager().GetAllocator(kMemFile)->GetAllocatedMemorySize();
    const Bytes bytes = PatternBytes(10, 7);
    ASSERT_TRUE(blocks.Write(FileStreamBlocks::kBlockSize - 5, bytes.data(), bytes.size()));
    const size_t after = GetMemoryManager().GetAllocator(kMemFile)->GetAllocatedMemorySize();
    EXPECT_GE(after - before, 2 * FileStreamBlocks::kBlockSize);
    EXPECT_LT(after - before, 3 * FileStreamBlocks::kBlockSize);
    EXPECT_EQ(blocks.GetBlock(1)[4], bytes[9]);
}

TEST(CompressedFileStream, MembersAreReadBackAcrossBlocks)
{
    const std::vector<WebStreamMember> members = {Member("CAB-first", 150000, 8), Member("CAB-second", 70000, 9)};
    const Bytes body = BuildWebStreamBody(members);
    const Bytes coded = Coded(body);
    CompressedFileStreamMemory stream;
    stream.SetExpectedCRC(MembersCRC(members));
    FeedInPieces(stream, coded, 4096);
    stream.Finish();
    EXPECT_FALSE(stream.HasError()) << ErrorOf(stream);
    EXPECT_EQ(stream.GetBlocks().GetBlockCount(), body.size() / FileStreamBlocks::kBlockSize + 1);
    const Mutex::AutoLock lock(stream.GetMutex());
    ASSERT_EQ(stream.GetEntries().size(), 2u);
    EXPECT_EQ(EntryBytes(stream.GetEntries()[0]), members[0].bytes);
    EXPECT_EQ(EntryBytes(stream.GetEntries()[1]), members[1].bytes);
}

TEST(UncompressedFileStream, OneByteBeyondTheExpectedSizeIsLoggedAndNotStored)
{
    const Bytes body = BuildWebStreamBody({Member("m", 100, 10)});
    const uint32_t expected = static_cast<uint32_t>(body.size());
    auto stream = StoredStream(Bytes(body.begin(), body.end() - 1), expected);
    LogCapture capture;
    const uint8_t extra[2] = {body.back(), 0x77};
    stream->FeedData(extra, 2);
    EXPECT_TRUE(capture.Contains("Processing more than expected, " + std::to_string(expected + 1) + " < " +
                                 std::to_string(expected)))
        << capture.Text();
    EXPECT_EQ(stream->GetProcessedSize(), expected + 1);
    EXPECT_FALSE(stream->HasError());
    stream->Finish();
    // The member's last byte never arrived: it is not listed.
    EXPECT_TRUE(EntryNames(*stream).empty());
}

TEST(FileStreamDirectory, MembersAreListedOnceTheirLastByteIsThere)
{
    const std::vector<WebStreamMember> members = {Member("a", 50, 11), Member("b", 60, 12)};
    const Bytes body = BuildWebStreamBody(members);
    const size_t aEnd = WebStreamMemberOffsets(members)[0] + 50;
    auto stream = StoredStream(Bytes(body.begin(), body.begin() + aEnd - 1), static_cast<uint32_t>(body.size()));
    EXPECT_TRUE(stream->ReadDirectoryFromBlocks(true));
    EXPECT_TRUE(EntryNames(*stream).empty()) << "a's last byte is missing";
    stream->FeedData(body.data() + aEnd - 1, body.size() - aEnd);
    EXPECT_TRUE(stream->ReadDirectoryFromBlocks(true));
    EXPECT_EQ(EntryNames(*stream), std::vector<std::string>{"a"});
    stream->FeedData(body.data() + body.size() - 1, 1);
    EXPECT_TRUE(stream->ReadDirectoryFromBlocks(true));
    EXPECT_EQ(EntryNames(*stream), (std::vector<std::string>{"a", "b"}));
}

TEST(FileStreamDirectory, AnUnfinishedDirectoryIsAnErrorOnlyWhenTheDataEnds)
{
    const Bytes body = BuildWebStreamBody({Member("a-long-member-name", 10, 13)});
    auto stream = StoredStream(Bytes(body.begin(), body.begin() + 9), static_cast<uint32_t>(body.size()));
    UncompressedFileStream empty;
    EXPECT_TRUE(empty.ReadDirectoryFromBlocks(true)) << "nothing written yet";
    EXPECT_FALSE(stream->ReadDirectoryFromBlocks(true));
    EXPECT_FALSE(stream->HasError());
    stream->Finish();
    EXPECT_EQ(ErrorOf(*stream), "Invalid Tamso Web File (Can't read Directory).");
}

TEST(FileStreamDirectory, ADirectoryLongerThanOneBlockIsNeverRead)
{
    std::vector<WebStreamMember> members;
    for (int i = 0; i < 1100; ++i)
        members.push_back({std::string(90, static_cast<char>('a' + i % 26)) + std::to_string(i), {1}});
    const Bytes body = BuildWebStreamBody(members);
    ASSERT_GT(body.size() - members.size(), FileStreamBlocks::kBlockSize);
    auto stream = StoredStream(body, static_cast<uint32_t>(body.size()));
    stream->Finish();
    EXPECT_EQ(ErrorOf(*stream), "Invalid Tamso Web File (Can't read Directory).");
}

TEST(FileStreamDirectory, MembersOutsideTheDeclaredSizeFailTheDirectory)
{
    struct Case
    {
        const char* what;
        uint32_t offset;
        uint32_t size;
    };
    const Case cases[] = {
        {"wrapping", 0xFFFFFFF0u, 0x20u},
        {"past the size", 20, 1000},
    };
    for (const Case& c : cases)
    {
        const Bytes directory = ByteWriter().U32(1).Str("x").U32(c.offset).U32(c.size).Fill(16).Get();
        auto stream = StoredStream(directory, static_cast<uint32_t>(directory.size()));
        stream->Finish();
        EXPECT_EQ(ErrorOf(*stream), "Invalid Tamso Web File (Can't read Directory).") << c.what;
        EXPECT_TRUE(EntryNames(*stream).empty()) << c.what;
    }
}

TEST(FileStreamCRC, ZeroChecksNothingAndOtherValuesCoverTheListedMembers)
{
    const std::vector<WebStreamMember> members = {Member("a", 120000, 14), Member("b", 33, 15)};
    const Bytes body = BuildWebStreamBody(members);
    const uint32_t right = MembersCRC(members);
    struct Case
    {
        uint32_t expected;
        std::string error;
    };
    char mismatch[128];
    std::snprintf(mismatch, sizeof(mismatch), "CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle", 0x1234ul,
                  static_cast<unsigned long>(right));
    const Case cases[] = {{0, ""}, {right, ""}, {0x1234, mismatch}};
    for (const Case& c : cases)
    {
        auto stream = StoredStream({}, static_cast<uint32_t>(body.size()));
        stream->SetExpectedCRC(c.expected);
        FeedInPieces(*stream, body, 30000);
        stream->Finish();
        EXPECT_EQ(ErrorOf(*stream), c.error) << c.expected;
    }
}

TEST(LzmaDictionaryCache, TheFirstDictionaryRequestTakesTheCachedBlock)
{
    void* first = WebStreamLzmaAlloc(nullptr, 1, 8388608 + 16);
    void* second = WebStreamLzmaAlloc(nullptr, 1, 8388608);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(IsCachedLzmaDictionary(first));
    EXPECT_FALSE(IsCachedLzmaDictionary(second));
    void* other = WebStreamLzmaAlloc(nullptr, 1, 1000);
    EXPECT_FALSE(IsCachedLzmaDictionary(other));
    WebStreamLzmaFree(nullptr, other);
    WebStreamLzmaFree(nullptr, second);
    // Freed, the cached block is only marked free: the next request gets it back.
    WebStreamLzmaFree(nullptr, first);
    EXPECT_TRUE(IsCachedLzmaDictionary(first));
    void* again = WebStreamLzmaAlloc(nullptr, 1, 8388608);
    EXPECT_EQ(again, first);
    WebStreamLzmaFree(nullptr, again);
}

TEST(LzmaDictionaryCache, TwoStreamsWithEightMiBDictionariesAtOnce)
{
    // 16 MiB declared, so that the whole dictionary is asked for; only the LZMA header is fed.
    Bytes header = Coded({1, 2, 3}, 8388608);
    header.resize(13);
    header[5] = 0x00;
    header[6] = 0x00;
    header[7] = 0x00;
    header[8] = 0x01;
    BaseAllocator& files = *GetMemoryManager().GetAllocator(kMemFile);
    // The process's cached block exists from here on.
    WebStreamLzmaFree(nullptr, WebStreamLzmaAlloc(nullptr, 1, 8388608));

    const size_t start = files.GetAllocatedMemorySize();
    CompressedFileStreamMemory first;
    first.FeedData(header.data(), header.size());
    ASSERT_FALSE(first.HasError()) << ErrorOf(first);
    const size_t afterFirst = files.GetAllocatedMemorySize();
    CompressedFileStreamMemory second;
    second.FeedData(header.data(), header.size());
    ASSERT_FALSE(second.HasError()) << ErrorOf(second);
    const size_t afterSecond = files.GetAllocatedMemorySize();
    EXPECT_LT(afterFirst - start, size_t(8388608)) << "the first decoder takes the cached block";
    EXPECT_GE(afterSecond - afterFirst, size_t(8388608)) << "the second allocates its own";
    first.Finish();
    second.Finish();
    EXPECT_LE(files.GetAllocatedMemorySize(), start);
}
