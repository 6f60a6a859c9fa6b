/*
 * Checks how a SerializedFile opens and reads bytes built in memory, plus one round trip through a
 * file on disk. The fixture tests start from a one-object file, change it where needed, pass the
 * built bytes to Open and check the result, the captured log or the object from Read. Open must
 * come before Read, since it creates the file object that Read uses. Expected log texts are
 * compared literally, so rewording a message breaks tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoadingTestObjects.h"
#include "LogCapture.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "SerializedFileFixture.h"

namespace
{
constexpr const char* kCorrupted = "Failed to read file 'none' because it is corrupted.";
constexpr const char* kOtherBuild = "Failed to read file 'none' because another build wrote it.";

// Lays out what a LoadTestObject reads: the padded name, the value, then the reference's file ID
// and path ID. For "ab" that is 8 + 3 * 4 = 20 bytes.
std::vector<uint8_t> LoadTestObjectBytes(const std::string& name, int32_t value, int32_t fileID = 0, int32_t pathID = 0)
{
    std::vector<uint8_t> bytes = NameBytes(name);
    for (int32_t word : {value, fileID, pathID})
    {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&word);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

// One LoadTestObject under path ID 1, in any format version.
SerializedFileFixture OneObjectFixture(uint32_t version = kSerializedFileFormatVersion)
{
    SerializedFileFixture fixture;
    fixture.version = version;
    fixture.data = LoadTestObjectBytes("ab", 7);
    fixture.objects.push_back({1, 0, static_cast<uint32_t>(fixture.data.size()), LoadTestObject::kClassID, LoadTestObject::kClassID});
    return fixture;
}

class SerializedFileTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterLoadingTestClasses(); }
    void TearDown() override { DeleteAllLoadTestObjects(); }

    // Presents the whole source as one memory block. Bytes and block pointer are members so that
    // they outlive the call and are still there when Read runs. m_File is kept after a refusal
    // too, so that GetRefusal can be asked.
    bool Open(const std::vector<uint8_t>& bytes, TransferOptions options = kNoTransferOptions, uint32_t baseOffset = 0)
    {
        m_Bytes = bytes;
        m_Block = m_Bytes.data();
        m_File = std::make_unique<SerializedFile>();
        return m_File->InitializeMemoryBlocks(&m_Block, m_Bytes.size(), baseOffset, options);
    }

    // Gives null when nothing was read, since the pointer starts out null and ReadObject's own
    // result is not looked at. The true passed here makes the object persistent; the round trip
    // test passes false.
    Object* Read(int32_t pathID, int instanceID = 2)
    {
        Object* object = nullptr;
        m_File->ReadObject(pathID, instanceID, kCreateObjectDefault, true, object);
        return object;
    }

    // Declaration order matters: members are destroyed in reverse, so m_File goes before the block
    // pointer and the bytes it was given.
    std::vector<uint8_t> m_Bytes;
    uint8_t* m_Block = nullptr;
    std::unique_ptr<SerializedFile> m_File;
};

// damage receives the sound fixture and the bytes built from it, and may patch the bytes or change
// the fixture and build again. reason is the text that must follow the opening sentence.
struct HeaderCase
{
    const char* name;
    void (*damage)(SerializedFileFixture& fixture, std::vector<uint8_t>& bytes);
    const char* reason;
    // Written by another build rather than damaged: said so, and told apart from damage.
    bool otherBuild = false;
};

TEST_F(SerializedFileTest, RejectsDamagedHeadersNamingTheFileAndTheReason)
{
    const HeaderCase cases[] = {
        {"19-byte source", [](SerializedFileFixture&, std::vector<uint8_t>& bytes) { bytes.resize(19); },
         "It is 19 bytes long, shorter than the 20-byte header."},
        {"metadata size 0xFFFFFFFF", [](SerializedFileFixture& f, std::vector<uint8_t>& b) { f.metadataSize = 0xFFFFFFFF; b = f.Build(); },
         "Its metadata size is 0xFFFFFFFF."},
        {"version 1", [](SerializedFileFixture& f, std::vector<uint8_t>& b) { f.version = 1; b = f.Build(); },
         "Its format version 1 cannot be read.", true},
        {"version 10", [](SerializedFileFixture& f, std::vector<uint8_t>& b) {
             b = f.Build();
             // The version is the third big-endian word, bytes 8 to 11, so its low byte is byte
             // 11. Setting f.version to 10 instead would make Build choose the layout of the older
             // versions.
             b[11] = 10;
         }, "Its format version 10 is newer than 9, the newest this player reads.", true},
        {"data offset past file size", [](SerializedFileFixture& f, std::vector<uint8_t>& b) { f.dataOffset = 0x10000; b = f.Build(); },
         "Its data offset 65536 lies beyond its file size of "},
        {"file size past source", [](SerializedFileFixture& f, std::vector<uint8_t>& b) {
             f.fileSize = static_cast<uint32_t>(f.Build().size() + 1);
             b = f.Build();
         }, "Its header gives a file size of "},
        {"version 8, metadata size 0", [](SerializedFileFixture& f, std::vector<uint8_t>& b) {
             f.version = 8;
             f.metadataSize = 0;
             b = f.Build();
         }, "Its metadata size is 0."},
        {"version 8, metadata larger than file", [](SerializedFileFixture& f, std::vector<uint8_t>& b) {
             f.version = 8;
             f.metadataSize = 0x1000;
             b = f.Build();
         }, "Its metadata size of 4096 bytes is larger than its file size of "},
        {"byte order 2", [](SerializedFileFixture& f, std::vector<uint8_t>& b) { f.byteOrder = 2; b = f.Build(); },
         "Its byte order 2 is neither 0 (little-endian) nor 1 (big-endian)."},
    };
    for (const HeaderCase& testCase : cases)
    {
        SerializedFileFixture fixture = OneObjectFixture();
        std::vector<uint8_t> bytes = fixture.Build();
        testCase.damage(fixture, bytes);
        LogCapture capture;
        EXPECT_FALSE(Open(bytes)) << testCase.name;
        const std::string opening = testCase.otherBuild ? kOtherBuild : kCorrupted;
        // rfind with position 0 matches only at the start, so the refusal must be the first thing
        // logged. A reason ending in "of " leaves the number after it open, as that depends on the
        // built size.
        EXPECT_EQ(capture.Text().rfind(opening + " " + testCase.reason, 0), 0u) << testCase.name << ": " << capture.Text();
        EXPECT_EQ(capture.Count(opening.c_str()), 1) << testCase.name;
        EXPECT_EQ(m_File->GetRefusal(), testCase.otherBuild ? SerializedFileRefusal::kOtherBuild : SerializedFileRefusal::kDamaged)
            << testCase.name;
    }
}

// With the 100-byte file and a base offset of 90, only 10 bytes are left for a header of 20.
TEST_F(SerializedFileTest, AHeaderPastTheEndOfTheSourceNamesItsOffset)
{
    const std::vector<uint8_t> bytes = OneObjectFixture().Build();
    LogCapture capture;
    EXPECT_FALSE(Open(bytes, kNoTransferOptions, static_cast<uint32_t>(bytes.size() - 10)));
    EXPECT_TRUE(capture.Contains(std::string(kCorrupted) + " Its 20-byte header at byte " + std::to_string(bytes.size() - 10) +
                                 " runs past the end of its " + std::to_string(bytes.size()) + " bytes."))
        << capture.Text();
}

TEST_F(SerializedFileTest, ReadsHandMadeFileIntoProducedObject)
{
    ASSERT_TRUE(Open(OneObjectFixture().Build()));
    EXPECT_EQ(m_File->GetTargetPlatform(), 9);
    EXPECT_EQ(m_File->GetOptions(), kSerializedFileOpenedOption);

    Object* object = Read(1, 42);
    ASSERT_NE(object, nullptr);
    LoadTestObject& loaded = dynamic_cast<LoadTestObject&>(*object);
    EXPECT_EQ(loaded.GetInstanceID(), 42);
    EXPECT_STREQ(loaded.GetName(), "ab");
    EXPECT_EQ(loaded.m_Value, 7);
    EXPECT_TRUE(loaded.IsPersistent());
    EXPECT_EQ(Object::IDToPointer(42), object);
    // Reading alone records no awake call.
    EXPECT_TRUE(loaded.m_AwakeModes.empty());
}

// The fixture's layout grows with the version: 5 adds 20 bytes to each external entry and a
// closing string, 6 a string before those bytes, 7 the version string and the long path ID flag, 8
// the target platform. Versions 0, 2 and 4 differ only in the header's version word.
TEST_F(SerializedFileTest, ReadsEveryOlderFormatVersion)
{
    for (uint32_t version : {0u, 2u, 4u, 5u, 6u, 7u, 8u})
    {
        SerializedFileFixture fixture = OneObjectFixture(version);
        fixture.versionString = "built\n1";
        fixture.externals = {"sharedassets0.assets"};
        // Files without a version string pass only as built-in resource files.
        const TransferOptions options = version < 7 ? kTransferBuiltinResourcesFile : kNoTransferOptions;
        ASSERT_TRUE(Open(fixture.Build(), options)) << version;
        ASSERT_EQ(m_File->GetExternalRefCount(), 1u) << version;
        EXPECT_EQ(m_File->GetExternalRef(0).pathName, "sharedassets0.assets") << version;
        // Objects of earlier rounds are still alive, so each version gets an instance ID of its
        // own: 2 for version 0, 6 for version 2, up to 18 for version 8.
        Object* object = Read(1, 2 + 2 * static_cast<int>(version));
        ASSERT_NE(object, nullptr) << version;
        EXPECT_EQ(dynamic_cast<LoadTestObject&>(*object).m_Value, 7) << version;
    }
}

// Offsets count from the file's own header, not from the start of the source: the object data at
// file offset 80 lies at 32 + 80 = 112 here.
TEST_F(SerializedFileTest, ReadsAtBaseOffsetInsideLargerSource)
{
    std::vector<uint8_t> bytes(32, 0xEE);
    const std::vector<uint8_t> file = OneObjectFixture().Build();
    bytes.insert(bytes.end(), file.begin(), file.end());
    ASSERT_TRUE(Open(bytes, kNoTransferOptions, 32));
    Object* object = Read(1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(dynamic_cast<LoadTestObject&>(*object).m_Value, 7);
}

// Version 0 stores no version string, so the log shows an empty actual version.
// ReadsEveryOlderFormatVersion opens such a file because the built-in resources option lifts the
// check.
TEST_F(SerializedFileTest, VersionZeroWithObjectsFailsTheVersionCheck)
{
    LogCapture capture;
    EXPECT_FALSE(Open(OneObjectFixture(0).Build()));
    EXPECT_TRUE(capture.Contains("Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: ."));
    EXPECT_TRUE(capture.Contains(kCorrupted));
}

TEST_F(SerializedFileTest, OtherTargetPlatformLogsBuildTargetThenCorruption)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.targetPlatform = 5;
    LogCapture capture;
    EXPECT_FALSE(Open(fixture.Build()));
    const std::string text = capture.Text();
    const size_t target = text.find("File's Build target is: 5\n");
    ASSERT_NE(target, std::string::npos);
    EXPECT_TRUE(capture.Contains("The file can not be loaded because it was created for another build target"));
    EXPECT_GT(text.find(kCorrupted), target);
}

// With objects, no type trees and no built-in resources option, the string must equal the release
// version or have exactly 1 after its newline. The last three rows each lift the check in one way:
// an empty object table, the type tree flag, or the option.
TEST_F(SerializedFileTest, VersionStringRules)
{
    struct Case
    {
        const char* versionString;
        bool withObjects;
        int32_t typeTreeFlag;
        TransferOptions options;
        bool opens;
    };
    const Case cases[] = {
        {"1.0.0f1", true, 0, 0, true},
        {"1.0.0f2", true, 0, 0, false},
        {"anything before\n1", true, 0, 0, true},
        {"anything before\n2", true, 0, 0, false},
        {"anything before\n1 and more", true, 0, 0, false},
        {"3.5.7f6", false, 0, 0, true},
        {"3.5.7f6", true, 1, 0, true},
        {"3.5.7f6", true, 0, kTransferBuiltinResourcesFile, true},
    };
    for (const Case& testCase : cases)
    {
        SerializedFileFixture fixture = OneObjectFixture();
        fixture.versionString = testCase.versionString;
        fixture.typeTreeFlag = testCase.typeTreeFlag;
        if (!testCase.withObjects)
            fixture.objects.clear();
        LogCapture capture;
        EXPECT_EQ(Open(fixture.Build(), testCase.options), testCase.opens) << testCase.versionString;
        EXPECT_EQ(capture.Contains("Invalid serialized file version."), !testCase.opens) << testCase.versionString;
        EXPECT_EQ(capture.Contains("Serialized file contains typetrees but the target can't use them. Will ignore typetrees."),
                  testCase.typeTreeFlag != 0);
    }
}

// 2^32 + 5 is cut to its low 32 bits, 5, so IDs that differ only in the high word become equal.
// The wide ID also makes the entry 24 bytes long instead of 20.
TEST_F(SerializedFileTest, LongPathIDKeepsItsLowWord)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.longPathIDs = true;
    fixture.objects[0].pathID = (int64_t(1) << 32) | 5;
    ASSERT_TRUE(Open(fixture.Build()));
    EXPECT_TRUE(m_File->IsAvailable(5));
    EXPECT_EQ(m_File->GetObjects()[0].pathID, 5);
}

// In the sound fixture the data runs from offset 80 to the end of the file at 100. One more byte
// of size therefore ends at 101, and a metadata size of 30 stops inside the object entry, which
// spans metadata bytes 24 to 43.
TEST_F(SerializedFileTest, DamagedObjectTableIsCorrupted)
{
    struct Case
    {
        const char* name;
        void (*damage)(SerializedFileFixture& fixture);
    };
    const Case cases[] = {
        {"start at 2^31", [](SerializedFileFixture& f) { f.objects[0].byteStart = 0x80000000u; }},
        {"size at 2^31", [](SerializedFileFixture& f) { f.objects[0].byteSize = 0x80000000u; }},
        {"end past the file", [](SerializedFileFixture& f) { f.objects[0].byteSize += 1; }},
        {"start and size wrap in 32 bits", [](SerializedFileFixture& f) {
             // The two sum to 0xFFFFFFE0; adding the data offset 80 passes 2^32 and leaves 48 in
             // 32 bits, which would seem to lie inside the 100-byte file.
             f.objects[0].byteStart = 0x7FFFFFF0u;
             f.objects[0].byteSize = 0x7FFFFFF0u;
         }},
        {"object count beyond the metadata", [](SerializedFileFixture& f) { f.objectCount = 0x7FFFFFFF; }},
        {"negative object count", [](SerializedFileFixture& f) { f.objectCount = -1; }},
        {"external count beyond the metadata", [](SerializedFileFixture& f) { f.externalCount = 0x40000000; }},
        {"metadata cut short", [](SerializedFileFixture& f) { f.metadataSize = 30; }},
    };
    for (const Case& testCase : cases)
    {
        SerializedFileFixture fixture = OneObjectFixture();
        testCase.damage(fixture);
        LogCapture capture;
        EXPECT_FALSE(Open(fixture.Build())) << testCase.name;
        EXPECT_TRUE(capture.Contains(kCorrupted)) << testCase.name;
    }
}

// Lookups search the table by path ID, so a table out of order or with a repeated ID is refused,
// naming the IDs; one byte of damage suffices.
TEST_F(SerializedFileTest, AnObjectTableOutOfPathIDOrderIsRefusedNamingTheIDs)
{
    struct Case
    {
        const char* name;
        std::vector<int64_t> pathIDs;
        const char* reason;
    };
    // IDs compare as signed numbers: taken as unsigned, -1 would be 0xFFFFFFFF and could follow 2.
    const Case cases[] = {
        {"descending", {1, 5, 3}, "Its object table is out of path-ID order: path ID 3 follows path ID 5."},
        {"repeated", {1, 4, 4}, "Its object table lists path ID 4 twice."},
        {"negative after positive", {2, -1}, "Its object table is out of path-ID order: path ID -1 follows path ID 2."},
    };
    for (const Case& testCase : cases)
    {
        SerializedFileFixture fixture = OneObjectFixture();
        fixture.objects.clear();
        for (const int64_t pathID : testCase.pathIDs)
            fixture.objects.push_back({pathID, 0, static_cast<uint32_t>(fixture.data.size()), LoadTestObject::kClassID,
                                       LoadTestObject::kClassID});
        LogCapture capture;
        EXPECT_FALSE(Open(fixture.Build())) << testCase.name;
        EXPECT_EQ(capture.Text().rfind(std::string(kCorrupted) + " " + testCase.reason, 0), 0u) << testCase.name << ": " << capture.Text();
        EXPECT_EQ(capture.Count(kCorrupted), 1) << testCase.name;
    }

    // Ascending IDs with gaps, negative ones first, are a sound table.
    SerializedFileFixture sound = OneObjectFixture();
    sound.objects.clear();
    for (const int64_t pathID : {-3, 1, 9})
        sound.objects.push_back({pathID, 0, static_cast<uint32_t>(sound.data.size()), LoadTestObject::kClassID, LoadTestObject::kClassID});
    ASSERT_TRUE(Open(sound.Build()));
    EXPECT_EQ(m_File->GetClassID(9), LoadTestObject::kClassID);
    // An ID that falls into a gap yields -1, not the class of a neighbour.
    EXPECT_EQ(m_File->GetClassID(2), -1);
}

// The override changes a header word and not the length, so both builds are 100 bytes; 20 + 100
// then puts the metadata's end at 120.
TEST_F(SerializedFileTest, MetadataPlacedBeyondTheFileIsCorrupted)
{
    SerializedFileFixture fixture = OneObjectFixture();
    std::vector<uint8_t> bytes = fixture.Build();
    fixture.metadataSize = static_cast<uint32_t>(bytes.size());
    LogCapture capture;
    EXPECT_FALSE(Open(fixture.Build()));
    EXPECT_TRUE(capture.Contains(kCorrupted));
}

TEST_F(SerializedFileTest, BigEndianFileIsRefusedWithError)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.byteOrder = kSerializedFileBigEndian;
    LogCapture capture;
    EXPECT_FALSE(Open(fixture.Build()));
    EXPECT_TRUE(capture.Contains("Failed to read file 'none' because it is big-endian"));
}

// The obsolete 1012 becomes 1011 in both ID fields of the entry. No class with ID 1011 can be
// produced, so the entry stays in the table but is left out of GetAllFileIDs, and reading it logs
// an error and gives null.
TEST_F(SerializedFileTest, ObsoleteClassIDReadsAsUnproducibleClass)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.objects[0].classID = 1012;
    fixture.objects[0].typeID = 1012;
    ASSERT_TRUE(Open(fixture.Build()));
    EXPECT_EQ(m_File->GetClassID(1), 1011);
    EXPECT_EQ(m_File->GetObjects()[0].typeID, 1011);
    dynamic_array<int> pathIDs(kMemTempAlloc);
    m_File->GetAllFileIDs(pathIDs);
    EXPECT_TRUE(pathIDs.empty());

    LogCapture capture;
    EXPECT_EQ(Read(1), nullptr);
    EXPECT_TRUE(capture.Contains("Could not produce class with ID 1011"));
}

// Path ID 2 has no entry and 3 carries the destroyed mark; an entry whose class cannot be produced
// does log.
TEST_F(SerializedFileTest, MissingOrDestroyedEntriesReadNothingSilently)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.objects.push_back({3, 0, static_cast<uint32_t>(fixture.data.size()), LoadTestObject::kClassID, LoadTestObject::kClassID, 1});
    ASSERT_TRUE(Open(fixture.Build()));
    LogCapture capture;
    EXPECT_EQ(Read(2), nullptr);
    EXPECT_EQ(Read(3), nullptr);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(SerializedFileTest, MarkObjectDestroyedKeepsTableSorted)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.objects.push_back({5, 0, static_cast<uint32_t>(fixture.data.size()), LoadTestObject::kClassID, LoadTestObject::kClassID});
    ASSERT_TRUE(Open(fixture.Build()));

    // No entry has ID 3, so the call returns false, yet it still inserts a destroyed entry. That
    // one lands at index 1, between 1 and 5, which keeps the order that lookups by path ID need.
    // For 5 the existing entry is marked.
    EXPECT_FALSE(m_File->MarkObjectDestroyed(3));
    EXPECT_TRUE(m_File->MarkObjectDestroyed(5));
    const dynamic_array<ObjectInfo>& objects = m_File->GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1].pathID, 3);
    EXPECT_EQ(objects[1].isDestroyed, 1);
    EXPECT_TRUE(m_File->IsAvailable(1));
    EXPECT_FALSE(m_File->IsAvailable(3));
    EXPECT_FALSE(m_File->IsAvailable(5));
    EXPECT_EQ(Read(5), nullptr);
}

// One case per entry: 1 and 4 are sound, 2 is marked destroyed, and 3 has a class that cannot be
// produced.
TEST_F(SerializedFileTest, GetAllFileIDsLeavesOutDestroyedAndUnproducibleEntries)
{
    SerializedFileFixture fixture = OneObjectFixture();
    const uint32_t size = static_cast<uint32_t>(fixture.data.size());
    fixture.objects.push_back({2, 0, size, LoadTestObject::kClassID, LoadTestObject::kClassID, 1});
    fixture.objects.push_back({3, 0, size, ClassID(Behaviour), ClassID(Behaviour)});
    fixture.objects.push_back({4, 0, size, LoadTestObject::kClassID, LoadTestObject::kClassID});
    ASSERT_TRUE(Open(fixture.Build()));
    dynamic_array<int> pathIDs(kMemTempAlloc);
    m_File->GetAllFileIDs(pathIDs);
    EXPECT_EQ(std::vector<int>(pathIDs.begin(), pathIDs.end()), (std::vector<int>{1, 4}));
}

// The string "old" would fail the version check for a file with objects; the option lifts it and
// also gives the object hide flags 15.
TEST_F(SerializedFileTest, BuiltinResourcesObjectsAreHidden)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.versionString = "old";
    ASSERT_TRUE(Open(fixture.Build(), kTransferBuiltinResourcesFile));
    Object* object = Read(1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetHideFlags(), 15);
}

TEST_F(SerializedFileTest, SizeMismatchIsReportedAndObjectKept)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.data.resize(fixture.data.size() + 8, 0);
    fixture.objects[0].byteSize += 8;
    // A script behaviour's entry of zeros, far longer than what its class reads.
    fixture.objects.push_back({2, static_cast<uint32_t>(fixture.data.size()), 4096, ClassID(MonoBehaviour), ClassID(MonoBehaviour)});
    // The entry had to be pushed before this growth, because its start of 28 is the data size up
    // to here.
    fixture.data.resize(fixture.data.size() + 4096, 0);
    ASSERT_TRUE(Open(fixture.Build()));

    LogCapture capture;
    Object* object = Read(1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(dynamic_cast<LoadTestObject&>(*object).m_Value, 7);
    // The class reads 20 bytes and the entry claims 28, so the text says 20 read and 28 expected.
    // The value is still right because the surplus follows the real fields.
    const std::string expected = "Mismatched serialization in the builtin class 'LoadTestObject'. (Read " +
                                 std::to_string(fixture.objects[0].byteSize - 8) + " bytes but expected " +
                                 std::to_string(fixture.objects[0].byteSize) + " bytes)";
    EXPECT_TRUE(capture.Contains(expected)) << capture.Text();
    EXPECT_TRUE(capture.Contains("The object of path ID 1 in 'none' does not have its class's layout; it is kept as read."))
        << capture.Text();

    Object* script = Read(2, 4);
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(capture.Contains("A script behaviour has a different serialization layout when loading. (Read "));
    EXPECT_TRUE(capture.Contains(" but expected 4096 bytes)\nDid you #ifdef TAMSO_EDITOR a section of your serialized properties in any of your scripts?"));
    DeleteObject(script);
}

// AddExternalRef returns a number counted from 1, while GetExternalRef takes an index from 0, so
// the reference numbered 3 is found at index 2.
TEST_F(SerializedFileTest, ExternalReferencesAreNumberedFromOne)
{
    SerializedFileFixture fixture = OneObjectFixture();
    fixture.externals = {"a.assets", "b.assets"};
    ASSERT_TRUE(Open(fixture.Build()));
    FileIdentifier added;
    added.pathName = "c.assets";
    EXPECT_EQ(m_File->AddExternalRef(added), 3);
    ASSERT_EQ(m_File->GetExternalRefCount(), 3u);
    EXPECT_EQ(m_File->GetExternalRef(2).pathName, "c.assets");
}

// Stands outside the fixture class, so it registers the classes and deletes the objects itself.
// folder is declared before file, so the file object is destroyed first, before the folder's
// destructor runs.
TEST(SerializedFileWriterRoundTrip, FileWrittenByWriterOpensAndReads)
{
    RegisterLoadingTestClasses();
    TemporaryFolder folder;
    const std::string path = folder / "level0";
    {
        // The inner block ends the writer's life and deletes the source objects once they are
        // written, so what is read afterwards comes from the file.
        SerializedFileWriter writer;
        FileIdentifier shared;
        shared.pathName = "sharedassets0.assets";
        shared.type = 2;
        shared.guid[1] = 0xABCD;
        EXPECT_EQ(writer.AddExternalReference(shared), 1);
        LoadTestObject* first = NewLoadTestObject("first", 11);
        LoadTestObject* second = NewLoadTestObject("second", 22);
        second->m_Reference = PPtr<Object>(first);
        // Instance ID -500 belongs to no object made here; AddExternalObject maps it to path ID 9
        // in external file 1, which gives the writer something to store.
        first->m_Reference = PPtr<Object>(-500);
        writer.AddExternalObject(-500, 1, 9);
        writer.AddObject(*first, 3);
        writer.AddObject(*second, 8);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        DeleteAllLoadTestObjects();
    }

    SerializedFile file;
    ASSERT_TRUE(file.InitializeRead(path.c_str(), ResourceImageFiles(), kSerializedFileCacheBlockSize, 2, kNoTransferOptions, 0));
    ASSERT_EQ(file.GetExternalRefCount(), 1u);
    EXPECT_EQ(file.GetExternalRef(0).pathName, "sharedassets0.assets");
    EXPECT_EQ(file.GetExternalRef(0).type, 2);
    EXPECT_EQ(file.GetExternalRef(0).guid[1], 0xABCDu);
    dynamic_array<int> pathIDs(kMemTempAlloc);
    file.GetAllFileIDs(pathIDs);
    EXPECT_EQ(std::vector<int>(pathIDs.begin(), pathIDs.end()), (std::vector<int>{3, 8}));

    LogCapture capture;
    Object* second = nullptr;
    file.ReadObject(8, 100, kCreateObjectDefault, false, second);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "second");
    EXPECT_EQ(dynamic_cast<LoadTestObject*>(second)->m_Value, 22);
    EXPECT_FALSE(second->IsPersistent());
    // The empty log also shows that the read consumed exactly the entry's size, since a mismatch
    // would be reported.
    EXPECT_EQ(capture.Text(), "");
    DeleteAllLoadTestObjects();
}
}
