/*
 * Runs whole streams through the web stream class: packed bytes are appended in pieces, a decoder
 * works on them in the background, and the tests look at levels, progress, errors and file
 * entries. Tests of a finished stream wait for the decoder first; tests of a stream in progress
 * hold bytes back and update it until the wanted state is reached. Streams are reference counted,
 * and in all tests but the last a holder gives up the creator's reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LogCapture.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Streaming/WebStreamChunkPool.h"
#include "StreamFixtures.h"

namespace
{
// The creator's reference, released at the end of the test.
struct StreamHolder
{
    // An expected CRC of 0 means that none is checked. The holder must not be copied, or the same
    // reference would be released twice.
    explicit StreamHolder(uint32_t expectedCRC = 0) : stream(WebStream::Create(nullptr, 0, expectedCRC)) {}
    ~StreamHolder() { stream->Release(); }
    WebStream* operator->() const { return stream; }
    WebStream* stream;
};

// The end is told by a separate call without data, so empty input still ends the stream. A piece
// must be larger than 0, or the loop would not advance.
void AppendInPieces(WebStream& stream, const Bytes& bytes, size_t piece, bool last = true)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        stream.AppendData(bytes.data() + at, std::min(piece, bytes.size() - at), false);
    if (last)
        stream.AppendData(nullptr, 0, true);
}

std::vector<std::string> EntryNames(WebStream& stream)
{
    std::vector<std::string> names;
    FileStream* files = stream.GetFileStream();
    if (files == nullptr)
        return names;
    // Held while the names are copied, as the decoder may add entries at the same time.
    const Mutex::AutoLock lock(files->GetMutex());
    for (const FileStreamEntry& entry : files->GetEntries())
        names.emplace_back(entry.name.c_str());
    return names;
}

// Updates the stream until the condition holds, for at most ten seconds.
template<class Condition>
bool UpdateUntil(WebStream& stream, Condition condition)
{
    // A steady clock, so that a change of the system time can neither cut the wait short nor
    // stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The condition is tested before the update, so a state that has already been reached is
        // left as it is.
        UpdateWebStream(stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

WebStreamPackDefinition TwoLevels(WebStreamPacking packing)
{
    WebStreamPackDefinition definition;
    // 430000 bytes of members in all, which fit whole into the dictionary of 1 << 20 = 1048576
    // bytes set below.
    definition.members = {Member("CAB-level0", 180000, 21), Member("CAB-level1", 250000, 22)};
    definition.levelEnds = {1, 2};
    definition.packing = packing;
    // A small dictionary and a fast preset keep the encoder's set-up quick.
    definition.lzmaPreset = 1;
    definition.dictionarySize = 1 << 20;
    return definition;
}
}

TEST(WebStream, BothFormatsUnpackInAnyPieces)
{
    for (const WebStreamPacking packing : {kWebStreamPackLzma, kWebStreamPackStored})
    {
        const WebStreamPackDefinition definition = TwoLevels(packing);
        const Bytes bytes = Pack(definition);
        // The pieces follow neither member nor level borders, and the last size hands over
        // everything in one call. The result must not depend on it.
        for (const size_t piece : {size_t(1000), size_t(65536), bytes.size()})
        {
            StreamHolder stream(MembersCRC(definition.members));
            AppendInPieces(*stream.stream, bytes, piece);
            // Needed before the checks: the appending calls return while the decoder may still be
            // at work.
            stream->WaitUntilDecoded();
            EXPECT_FALSE(stream->HasError()) << stream->GetError().c_str();
            EXPECT_TRUE(stream->IsFinished());
            EXPECT_TRUE(stream->IsDone());
            EXPECT_EQ(stream->GetLevelsReady(), 2);
            EXPECT_FALSE(stream->IsLinked());
            EXPECT_EQ(stream->GetProgress(), 1.0F);
            // Only the body counts as received; the header is left out.
            EXPECT_EQ(stream->GetReceived(), bytes.size() - stream->GetHeader().headerSize);
            EXPECT_EQ(EntryNames(*stream.stream), (std::vector<std::string>{"CAB-level0", "CAB-level1"})) << piece;
        }
    }
}

TEST(WebStream, ACRCMismatchEndsTheStreamWithItsMessage)
{
    const Bytes bytes = Pack(TwoLevels(kWebStreamPackLzma));
    // A value with a leading zero digit: the message prints it without one, as badc0de.
    StreamHolder stream(0x0BADC0DE);
    AppendInPieces(*stream.stream, bytes, 50000);
    stream->WaitUntilDecoded();
    EXPECT_TRUE(stream->IsDone());
    // Searching backwards from position 0 can only match at the start, which makes this a test for
    // the prefix. The computed CRC after it is left open.
    EXPECT_EQ(std::string(stream->GetError().c_str()).rfind("CRC Mismatch. Expected badc0de, got ", 0), 0u)
        << stream->GetError().c_str();
}

TEST(WebStream, HeaderAndLengthFailures)
{
    WebStreamPackDefinition stored = TwoLevels(kWebStreamPackStored);
    const Bytes whole = Pack(stored);
    WebStreamPackDefinition version1 = stored;
    version1.streamVersion = 1;
    // A header size beyond the first chunk: the header is not in it.
    Bytes hugeHeader = whole;
    // Offset 31: the signature with its NUL, the version, the two version strings of 6 and 8 bytes
    // and one word. Setting the two high bytes of the header size to 00 03 makes it at least
    // 0x00030000 = 196608.
    const uint32_t headerSizeAt = 9 + 4 + 6 + 8 + 4;
    hugeHeader[headerSizeAt] = 0;
    hugeHeader[headerSizeAt + 1] = 0x03;
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // The cases fall into two groups: a header that cannot be used, and a good header whose body
    // is shorter or longer than announced. A single surplus byte is already an error.
    const Case cases[] = {
        {"not a stream", Bytes(200, 'x'), "Invalid Tamso Web File (Can't parse header)."},
        {"header beyond the first chunk", hugeHeader, "Invalid Tamso Web File (Can't parse header)."},
        {"a stored stream below version 2", Pack(version1), "Invalid Tamso Web File (Can't parse header)."},
        {"cut short (stored)", Bytes(whole.begin(), whole.end() - 1000), "Bad file length."},
        {"cut short (LZMA)", [] {
             const Bytes coded = Pack(TwoLevels(kWebStreamPackLzma));
             return Bytes(coded.begin(), coded.end() - 100);
         }(), "Bad file length."},
        {"one byte more (stored)", [&] {
             Bytes longer = whole;
             longer.push_back(0);
             return longer;
         }(), "Bad file length."},
        {"no bytes", Bytes(), "Invalid Tamso Web File (Can't parse header)."},
    };
    for (const Case& c : cases)
    {
        // No CRC is expected here, so a wrong length is reported as such and not as a mismatch.
        StreamHolder stream;
        LogCapture capture;
        AppendInPieces(*stream.stream, c.bytes, 70000);
        stream->WaitUntilDecoded();
        // A failed stream counts as done too, so a caller that waits for the end does not wait
        // forever.
        EXPECT_TRUE(stream->IsDone()) << c.what;
        EXPECT_EQ(std::string(stream->GetError().c_str()), c.error) << c.what;
    }
}

TEST(WebStream, IsDoneWaitsForTheFinishOnlyWithAnExpectedCRC)
{
    // Level 0 lies within the first two chunks; the rest is held back.
    WebStreamPackDefinition definition = TwoLevels(kWebStreamPackStored);
    // Only level 0 is asked for, so the stream may be done while level 1 is still missing.
    definition.levelsToDownload = 1;
    const Bytes bytes = Pack(definition);
    const Bytes firstChunks(bytes.begin(), bytes.begin() + 2 * WebStreamChunk::kCapacity);
    // The same steps without and with a CRC. The CRC covers the bytes of all members, so it cannot
    // be known before the held back part has come.
    for (const uint32_t crc : {0u, MembersCRC(definition.members)})
    {
        StreamHolder stream(crc);
        stream->AppendData(firstChunks.data(), firstChunks.size(), false);
        ASSERT_TRUE(UpdateUntil(*stream.stream, [&] { return stream->GetLevelsReady() == 1; })) << crc;
        EXPECT_EQ(EntryNames(*stream.stream), std::vector<std::string>{"CAB-level0"});
        EXPECT_EQ(stream->IsDone(), crc == 0) << crc;
        // Progress is measured against the levels to download and is full in both runs, even where
        // the stream is not done yet.
        EXPECT_EQ(stream->GetProgress(), 1.0F);
        EXPECT_TRUE(stream->IsLinked());
        stream->AppendData(bytes.data() + firstChunks.size(), bytes.size() - firstChunks.size(), true);
        stream->WaitUntilDecoded();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_FALSE(stream->HasError()) << stream->GetError().c_str();
    }
}

TEST(WebStream, ProgressOfLevelsOutOfRangeAndNotYetReady)
{
    WebStreamPackDefinition definition = TwoLevels(kWebStreamPackStored);
    // With nothing to download there is no last wanted level, and the overall progress asks for a
    // level that is out of range.
    definition.levelsToDownload = 0;
    const Bytes bytes = Pack(definition);
    StreamHolder stream;
    LogCapture capture;
    EXPECT_EQ(stream->GetProgress(), 0.0F) << "no header yet";
    stream->AppendData(bytes.data(), WebStreamChunk::kCapacity, false);
    ASSERT_TRUE(UpdateUntil(*stream.stream, [&] { return stream->GetReceived() > 0; }));
    // Just one chunk has been handed over, so the value stays put while it is compared below.
    const uint32_t received = stream->GetReceived();
    const WebStreamHeader& header = stream->GetHeader();
    EXPECT_EQ(stream->GetLevelsReady(), 0);
    EXPECT_FLOAT_EQ(stream->GetProgressForLevel(1),
                    static_cast<float>(received) / static_cast<float>(header.levels[1].compressedEnd));
    // Asked twice on purpose: the message is logged at each call. The count of 2 also shows that
    // the call before the header logged nothing.
    EXPECT_EQ(stream->GetProgress(), 0.0F);
    EXPECT_EQ(stream->GetProgress(), 0.0F);
    EXPECT_EQ(capture.Count("GetProgressForLevel level index is out of range"), 2);
    // The first index past the two levels; it gives 0 instead of reading beyond the table.
    EXPECT_EQ(stream->GetProgressForLevel(2), 0.0F);
    EXPECT_FALSE(stream->IsDone()) << "no level is ready yet";
    stream->AppendData(bytes.data() + WebStreamChunk::kCapacity, bytes.size() - WebStreamChunk::kCapacity, true);
    stream->WaitUntilDecoded();
    EXPECT_TRUE(stream->IsDone()) << "nothing to download";
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0F);
}

TEST(WebStream, OneBytePiecesFillAChunkBeforeTheDecoderTakesIt)
{
    const Bytes bytes = Pack(TwoLevels(kWebStreamPackStored));
    StreamHolder stream;
    for (size_t i = 0; i < 5000; ++i)
        stream->AppendData(bytes.data() + i, 1, false);
    // Time enough for the decoder to take the chunk if it were willing to. The 5000 bytes hold the
    // whole header, so only the unfilled chunk keeps it from being read.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(stream->IsHeaderConsumed()) << "the only chunk is not full";
    // The single bytes share one chunk instead of taking one each.
    EXPECT_EQ(stream->GetChunksInFlight(), 1);
    AppendInPieces(*stream.stream, Bytes(bytes.begin() + 5000, bytes.end()), 1);
    stream->WaitUntilDecoded();
    EXPECT_FALSE(stream->HasError()) << stream->GetError().c_str();
    EXPECT_EQ(stream->GetLevelsReady(), 2);
}

TEST(WebStream, AFailedStreamDropsWhatIsAppendedAfterwards)
{
    StreamHolder stream;
    // Twenty chunks in one call, none of which can hold a header.
    const Bytes garbage(WebStreamChunk::kCapacity * 20, 'g');
    stream->AppendData(garbage.data(), garbage.size(), true);
    // The limit holds even right after a large append; the rest must not pile up behind a decoder
    // that has failed.
    EXPECT_LE(stream->GetChunksInFlight(), WebStream::kMaxChunksInFlight);
    stream->WaitUntilDecoded();
    EXPECT_TRUE(stream->HasError());
    // Chunks given back are kept for later use only up to the pool's own limit.
    EXPECT_LE(WebStreamChunkPool::GetFreeChunkCount(), WebStreamChunkPool::kMaxFreeChunks);
}

TEST(WebStream, ReleasedBeforeItsDataIsCompleteTheDecoderEnds)
{
    const Bytes bytes = Pack(TwoLevels(kWebStreamPackLzma));
    WebStream* stream = WebStream::Create(nullptr, 0, 0);
    // The second reference keeps the stream alive over the first release, so that it can still be
    // asked for its state.
    stream->Retain();
    stream->AppendData(bytes.data(), bytes.size() / 2, false);
    stream->Release();
    EXPECT_TRUE(stream->IsLinked()) << "one reference left";
    // The last reference goes while half of the data is missing and no end was announced, so the
    // decoder must not go on waiting for it. The pointer is not to be used after this.
    stream->Release();
}
