/*
 * Checks how stream headers are parsed, mostly on headers written field by field, so that a single
 * field can be wrong while the rest stays valid. A test changes the default fields, turns them
 * into bytes and compares the parser's result and the filled header with them. The last test
 * closes the circle: it feeds the packer's own output to the parser for both packings.
 */
#include <gtest/gtest.h>

#include "Runtime/Streaming/WebStreamHeader.h"
#include "StreamFixtures.h"

namespace
{
// The defaults make a valid version 3 header with one level. The complete size of 1234 has nothing
// to do with the real length: the parser is expected to report it as it stands.
struct HeaderFields
{
    std::string signature = "TamsoRaw";
    uint32_t version = 3;
    uint32_t levelsToDownload = 1;
    std::vector<std::pair<uint32_t, uint32_t>> levels = {{100, 200}};
    uint32_t completeSize = 1234;
    uint32_t extra = 0xDEADBEEF;
    size_t padding = 0;            // bytes after the fields, inside the header size
    int headerSizeAdjust = 0;      // added to the true header size
};

// The header in file order: the header size counts every field written for the version.
Bytes WriteHeader(const HeaderFields& fields)
{
    // Written once only to measure the part before the header size, whose length depends on the
    // strings: 9 + 4 + 6 + 8 + 4 = 31 bytes by default.
    ByteWriter fixed;
    fixed.Str(fields.signature).U32(fields.version).Str("5.x.x").Str("1.0.0f1").U32(777);
    // The size counts its own word (4) and the two level words (8) as well. With one level and
    // version 3 that is 31 + 12 + 8 + 4 + 4 = 59.
    size_t size = fixed.Size() + 4 + 8 + fields.levels.size() * 8 + fields.padding;
    if (fields.version >= 2)
        size += 4;
    if (fields.version >= 3)
        size += 4;
    ByteWriter writer;
    writer.Str(fields.signature).U32(fields.version).Str("5.x.x").Str("1.0.0f1").U32(777);
    // The sum is taken as a signed number so that the adjustment may also be negative.
    writer.U32(static_cast<uint32_t>(static_cast<int>(size) + fields.headerSizeAdjust));
    writer.U32(fields.levelsToDownload).U32(static_cast<uint32_t>(fields.levels.size()));
    for (const auto& level : fields.levels)
        writer.U32(level.first).U32(level.second);
    if (fields.version >= 2)
        writer.U32(fields.completeSize);
    if (fields.version >= 3)
        writer.U32(fields.extra);
    writer.Fill(fields.padding, 0xEE);
    return writer.Get();
}

WebStreamHeaderResult Parse(const Bytes& bytes, WebStreamHeader& header)
{
    return ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size());
}
}

TEST(WebStreamHeader, ResultsOfHandMadeFixtures)
{
    // The text says which case failed, since all of them run through the same two checks.
    struct Case
    {
        const char* what;
        Bytes bytes;
        WebStreamHeaderResult result;
    };
    HeaderFields fewLevels;
    // Two levels are asked for while the table holds one.
    fewLevels.levelsToDownload = 2;
    HeaderFields oversized;
    // Claims 60 bytes where 59 are written.
    oversized.headerSizeAdjust = 1;
    HeaderFields compressed;
    compressed.signature = "TamsoWeb";
    const Bytes whole = WriteHeader({});
    // The unknown signatures are followed by 64 bytes, so a lack of data cannot explain their
    // result. "TamsoWebX" begins with a known signature and catches a comparison of the prefix
    // alone. The cut of 12 bytes leaves 47 of 59, which ends halfway through the only level pair.
    const Case cases[] = {
        {"signature without its NUL", ByteWriter().Raw("TamsoWeb").Get(), kWebStreamHeaderNeedsMoreData},
        {"an unknown signature", ByteWriter().Str("TamsoWec").Fill(64).Get(), kWebStreamHeaderUnknownFormat},
        {"a signature of another length", ByteWriter().Str("TamsoWebX").Fill(64).Get(), kWebStreamHeaderUnknownFormat},
        {"level count below levels to download", WriteHeader(fewLevels), kWebStreamHeaderUnknownFormat},
        {"header size beyond the bytes", WriteHeader(oversized), kWebStreamHeaderNeedsMoreData},
        {"cut in the level table", Bytes(whole.begin(), whole.end() - 12), kWebStreamHeaderNeedsMoreData},
        {"cut before the stream version", ByteWriter().Str("TamsoRaw").U32(3).Get(), kWebStreamHeaderNeedsMoreData},
        {"a stored stream", whole, kWebStreamHeaderParsed},
        {"an LZMA stream", WriteHeader(compressed), kWebStreamHeaderParsed},
    };
    for (const Case& c : cases)
    {
        WebStreamHeader header;
        EXPECT_EQ(Parse(c.bytes, header), c.result) << c.what;
        // The flag has to agree with the result, so a header that was given up halfway is never
        // marked as parsed.
        EXPECT_EQ(header.parsed, c.result == kWebStreamHeaderParsed) << c.what;
    }
}

TEST(WebStreamHeader, FieldsAndTheWordsAfterTheLevelTableFollowTheVersion)
{
    // Version 7 stands for the versions above 3, which are read with the same two words after the
    // table as version 3.
    for (const uint32_t version : {1u, 2u, 3u, 7u})
    {
        HeaderFields fields;
        fields.version = version;
        fields.levels = {{10, 20}, {30, 40}};
        const Bytes bytes = WriteHeader(fields);
        WebStreamHeader header;
        ASSERT_EQ(Parse(bytes, header), kWebStreamHeaderParsed) << version;
        EXPECT_EQ(header.headerSize, bytes.size()) << version;
        // Version 1 has no word for the complete size, and the field then stays 0 instead of
        // taking the bytes that follow.
        EXPECT_EQ(header.completeFileSize, version >= 2 ? 1234u : 0u) << version;
        EXPECT_FALSE(header.compressed);
        EXPECT_EQ(header.streamVersion, version);
        EXPECT_EQ(std::string(header.playerVersion.c_str()), "5.x.x");
        EXPECT_EQ(std::string(header.engineVersion.c_str()), "1.0.0f1");
        EXPECT_EQ(header.byteSize, 777u);
        ASSERT_EQ(header.levels.size(), 2u);
        // The first number of a pair is the compressed end and the second the uncompressed one;
        // checking the second level also shows that the table is stepped through by whole pairs.
        EXPECT_EQ(header.levels[1].compressedEnd, 30u);
        EXPECT_EQ(header.levels[1].uncompressedEnd, 40u);

        // Without the last word the header is incomplete, unless version 1 reads no word there.
        if (version >= 2)
        {
            Bytes cut(bytes.begin(), bytes.end() - 4);
            WebStreamHeader partial;
            // The header size still counts the word: the bytes end before it.
            EXPECT_EQ(Parse(cut, partial), kWebStreamHeaderNeedsMoreData) << version;
        }
    }
}

TEST(WebStreamHeader, NoLevelsParsesWithAnEmptyTable)
{
    HeaderFields fields;
    // Has to go down together with the table: a count below the levels to download is an unknown
    // format.
    fields.levelsToDownload = 0;
    fields.levels.clear();
    WebStreamHeader header;
    ASSERT_EQ(Parse(WriteHeader(fields), header), kWebStreamHeaderParsed);
    EXPECT_TRUE(header.levels.empty());
    EXPECT_EQ(header.levelsToDownload, 0u);
}

TEST(WebStreamHeader, TheBodyBeginsAtTheHeaderSize)
{
    HeaderFields fields;
    // Moves the body from offset 59 to 64. The padding is 0xEE, so a parser that took the end of
    // the last field for the body's start would not find 0x42.
    fields.padding = 5;
    Bytes bytes = WriteHeader(fields);
    bytes.push_back(0x42);
    WebStreamHeader header;
    ASSERT_EQ(Parse(bytes, header), kWebStreamHeaderParsed);
    EXPECT_EQ(bytes[header.headerSize], 0x42);
}

TEST(WebStreamHeader, ALevelCountBeyondTheBytesAllocatesNothing)
{
    // A header size that fits, then a count of 0x10000000 levels in a few bytes.
    ByteWriter writer;
    writer.Str("TamsoWeb").U32(3).Str("").Str("").U32(0).U32(40).U32(0).U32(0x10000000).Fill(8);
    WebStreamHeader header;
    EXPECT_EQ(Parse(writer.Get(), header), kWebStreamHeaderNeedsMoreData);
    // Capacity rather than size, as a vector that was grown and then cleared would have size 0 and
    // still hold the memory.
    EXPECT_EQ(header.levels.capacity(), 0u);
}

TEST(WebStreamHeader, ThePackerWritesWhatTheParserReads)
{
    WebStreamPackDefinition definition;
    definition.members = {Member("CAB-a", 300, 1), Member("CAB-b", 500, 2)};
    // The ends count members: level 0 stops after the first, level 1 after the second.
    definition.levelEnds = {1, 2};
    definition.levelsToDownload = 1;
    for (const WebStreamPacking packing : {kWebStreamPackLzma, kWebStreamPackStored})
    {
        definition.packing = packing;
        const Bytes stream = Pack(definition);
        WebStreamHeader header;
        ASSERT_EQ(Parse(stream, header), kWebStreamHeaderParsed);
        EXPECT_EQ(header.compressed, packing == kWebStreamPackLzma);
        EXPECT_EQ(header.completeFileSize, stream.size());
        EXPECT_EQ(header.levelsToDownload, 1u);
        ASSERT_EQ(header.levels.size(), 2u);
        // The directory takes 4 bytes, then for each member a name of 5 letters, its NUL and 8
        // bytes more: 4 + 14 * 2 = 32. The uncompressed ends include it, which makes them 332 and
        // 832.
        const uint32_t directory = 4 + (5 + 1 + 8) * 2;
        EXPECT_EQ(header.levels[0].uncompressedEnd, directory + 300);
        EXPECT_EQ(header.levels[1].uncompressedEnd, directory + 800);
        // Compressed ends count from the end of the header, so the last one is the length of the
        // body.
        EXPECT_EQ(header.levels[1].compressedEnd, stream.size() - header.headerSize);
        EXPECT_LE(header.levels[0].compressedEnd, header.levels[1].compressedEnd);
    }
}
