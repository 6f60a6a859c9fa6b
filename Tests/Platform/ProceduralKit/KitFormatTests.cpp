/*
 * Checks the binary formats of packages and linked blobs by writing, reading and damaging them in
 * memory. Round trips compare the bytes of a second write with those of the first, so a field the
 * reader loses shows up even when no line checks it by name. The refusal tests start from valid
 * data and change one thing at a time.
 */
#include <gtest/gtest.h>

#include "KitTestPackage.h"
#include "Platform/ProceduralKit/KitBlob.h"

using namespace ProceduralKit;

namespace
{
TEST(KitPackageFormat, APackageRoundTripsAndStartsWithItsMagic)
{
    const std::vector<uint8_t> bytes = WritePackage(TestPackage());
    ASSERT_GE(bytes.size(), 12u);
    // The header is the four magic characters, then the version and the graph count as
    // little-endian 32-bit words, both 1 here.
    EXPECT_EQ(std::vector<uint8_t>({'T', 'P', 'K', 'G', 1, 0, 0, 0, 1, 0, 0, 0}),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
    Package read;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(1u, read.graphs.size());
    EXPECT_EQ("wood", read.graphs[0].name);
    ASSERT_EQ(3u, read.graphs[0].inputs.size());
    EXPECT_EQ("tint", read.graphs[0].inputs[2].identifier);
    EXPECT_EQ(kInputFloat4, read.graphs[0].inputs[2].type);
    ASSERT_EQ(2u, read.graphs[0].outputs.size());
    EXPECT_EQ(3u, read.graphs[0].outputs[0].tintInputUID);
    EXPECT_EQ(bytes, WritePackage(read));
}

// The bytes are spelled out instead of coming from WritePackage, because a mistake shared by the
// writer and the reader would still survive a round trip.
TEST(KitPackageFormat, AHandMadePackageIsRead)
{
    // One graph "g" with one float input "x" (uid 7) and no outputs.
    const std::vector<uint8_t> bytes = {'T', 'P', 'K', 'G', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'g',
                                        1,   0,   0,   0,   7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x',
                                        0,   0,   0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0,   0,   0,   0};
    Package read;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(1u, read.graphs[0].inputs.size());
    EXPECT_EQ(7u, read.graphs[0].inputs[0].uid);
    EXPECT_EQ("x", read.graphs[0].inputs[0].identifier);
    EXPECT_FLOAT_EQ(1.0f, read.graphs[0].inputs[0].defaults[0]);
}

TEST(KitPackageFormat, DamagedPackagesAreRefused)
{
    const std::vector<uint8_t> good = WritePackage(TestPackage());
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // Three bytes short, so the last 32-bit word is incomplete.
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    std::vector<uint8_t> version = good;
    // The version word begins at offset 4, right after the magic.
    version[4] = 2;
    cases.push_back({"version", version});
    std::vector<uint8_t> count = good;
    // The count's bytes become FF 00 00 7F, or 0x7F0000FF: over two billion graphs in a package
    // that holds one.
    count[8] = 0xFF;
    count[11] = 0x7F;
    cases.push_back({"graph count", count});
    std::vector<uint8_t> trailing = good;
    // Everything before the extra byte is valid, so the reader has to check that it used up the
    // whole input.
    trailing.push_back(0);
    cases.push_back({"trailing byte", trailing});
    for (const Case& c : cases)
    {
        Package read;
        EXPECT_FALSE(ReadPackage(c.bytes.data(), c.bytes.size(), read)) << c.what;
    }
}

TEST(KitBlobFormat, ABlobRoundTripsAndRefusesUnknownFormats)
{
    Blob blob;
    blob.inputs = TestPackage().graphs[0].inputs;
    blob.sources = TestPackage().graphs[0].outputs;
    BlobOutput output;
    output.uid = 40;
    output.format = kPixelPVRTC4;
    output.shuffle.channels[3] = {10, 0, 0.0f, 1.0f};
    output.shuffle.useLevels = 1;
    blob.outputs.push_back(output);
    std::vector<uint8_t> bytes = WriteBlob(blob);
    Blob read;
    ASSERT_TRUE(ReadBlob(bytes.data(), bytes.size(), read));
    EXPECT_EQ(bytes, WriteBlob(read));
    ASSERT_EQ(1u, read.outputs.size());
    EXPECT_EQ(kPixelPVRTC4, read.outputs[0].format);

    // The output's format is the word after its UID, 8 bytes before the end of its record.
    bytes[bytes.size() - 72] = 17;
    EXPECT_FALSE(ReadBlob(bytes.data(), bytes.size(), read));
    EXPECT_FALSE(ReadBlob(bytes.data(), 10, read));
}
}
