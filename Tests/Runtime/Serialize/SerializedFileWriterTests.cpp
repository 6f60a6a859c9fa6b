/*
 * Builds serialized files in memory with SerializedFileWriter and takes the bytes apart again with
 * a small independent parser. FileParser supplies the primitive reads, and ParseTable uses them to
 * walk the header, object table and external references in file order, checking the parts the
 * tests share as it goes. ParseTable also leaves the data offset in m_DataOffset, so it has to run
 * before a test turns a table entry's byteStart into a position in the file. One test then reads
 * an object back through StreamedBinaryRead to check its references.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LogCapture.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "SerializeTestObjects.h"

namespace
{
// Walks a written file the way the format header describes it.
class FileParser
{
public:
    // Keeps a reference and no copy, so the array must outlive the parser.
    explicit FileParser(const dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    uint32_t BigEndian(size_t at) const
    {
        // The casts come before the shifts because a uint8_t promotes to signed int, where a byte
        // of 0x80 or more shifted by 24 would reach the sign bit. Bytes 00 00 01 20 give 0x120,
        // which is 288.
        return uint32_t(m_Bytes[at]) << 24 | uint32_t(m_Bytes[at + 1]) << 16 | uint32_t(m_Bytes[at + 2]) << 8 | m_Bytes[at + 3];
    }
    template<class T>
    T Next()
    {
        T value;
        // Copied rather than cast because a value that follows a string can start at any address.
        // The bytes are taken in the host's order, so the header words have to go through
        // BigEndian instead.
        std::memcpy(&value, m_Bytes.data() + m_At, sizeof(T));
        m_At += sizeof(T);
        return value;
    }
    std::string NextString()
    {
        const std::string text(reinterpret_cast<const char*>(m_Bytes.data() + m_At));
        // Steps over the terminating zero as well, so an empty string still advances by one byte.
        m_At += text.size() + 1;
        return text;
    }
    void Seek(size_t at) { m_At = at; }
    size_t Position() const { return m_At; }

private:
    const dynamic_array<uint8_t>& m_Bytes;
    size_t m_At = 0;
};

// One row of the object table. pathID is 64 bits wide here even when the table stores 32, so both
// layouts parse into the same type.
struct Entry
{
    int64_t pathID;
    uint32_t byteStart, byteSize;
    int32_t typeID;
    int16_t classID;
    uint16_t destroyed;
};

class SerializedFileWriterTest : public ObjectTest
{
protected:
    // Parses header and metadata; checks what every file of this writer has in common.
    std::vector<Entry> ParseTable(const dynamic_array<uint8_t>& bytes, bool longPathIDs, std::vector<FileIdentifier>& externals)
    {
        FileParser parser(bytes);
        // The header's sizes and offsets are big-endian, while the metadata from byte 20 on is
        // read in host order.
        const uint32_t metadataSize = parser.BigEndian(0);
        EXPECT_EQ(parser.BigEndian(4), bytes.size());
        EXPECT_EQ(parser.BigEndian(8), 9u);
        m_DataOffset = parser.BigEndian(12);
        EXPECT_EQ(m_DataOffset % 16, 0u);
        // Not an equality: the data offset is a multiple of 16, so padding may lie between the
        // metadata and the data.
        EXPECT_GE(m_DataOffset, 20 + metadataSize);
        EXPECT_EQ(bytes[16], 0);

        parser.Seek(20);
        EXPECT_EQ(parser.NextString(), kTamsoReleaseVersion);
        EXPECT_EQ(parser.Next<int32_t>(), 9);
        EXPECT_EQ(parser.Next<int32_t>(), 0);
        EXPECT_EQ(parser.Next<int32_t>(), longPathIDs ? 1 : 0);
        std::vector<Entry> entries(static_cast<size_t>(parser.Next<int32_t>()));
        for (Entry& entry : entries)
        {
            // The width of this field changes the position of everything after it, so longPathIDs
            // must match the writer's settings. A 32-bit ID is sign-extended into pathID.
            entry.pathID = longPathIDs ? parser.Next<int64_t>() : parser.Next<int32_t>();
            entry.byteStart = parser.Next<uint32_t>();
            entry.byteSize = parser.Next<uint32_t>();
            entry.typeID = parser.Next<int32_t>();
            entry.classID = parser.Next<int16_t>();
            entry.destroyed = parser.Next<uint16_t>();
        }
        externals.resize(static_cast<size_t>(parser.Next<int32_t>()));
        for (FileIdentifier& file : externals)
        {
            EXPECT_EQ(parser.NextString(), "");
            for (uint32_t& word : file.guid)
                word = parser.Next<uint32_t>();
            file.type = parser.Next<int32_t>();
            file.pathName = parser.NextString().c_str();
        }
        EXPECT_EQ(parser.NextString(), "");
        // Ending exactly at the declared size shows that no metadata field was missed or read at
        // the wrong width.
        EXPECT_EQ(parser.Position(), 20 + metadataSize);
        return entries;
    }

    // Set by ParseTable. A row's byteStart counts from here, not from the start of the file.
    uint32_t m_DataOffset = 0;
};
}

TEST_F(SerializedFileWriterTest, WritesHeaderTableReferencesAndObjectData)
{
    TestGameObject* owner = Make<TestGameObject>();
    TestScript* script = Make<TestScript>();
    script->m_GameObject = owner;
    script->m_Name = "mover";
    // Covers the three ways a reference can resolve: an object in this file, an object registered
    // as external, and an ID the writer knows nothing about.
    script->m_Targets = {PPtr<Object>(owner), PPtr<Object>(-6000), PPtr<Object>(-6002)};
    script->m_Parent.SetTaggedInstanceID(owner->GetInstanceID());
    script->m_Speed = 3.0f;

    SerializedFileWriter writer;
    FileIdentifier shared;
    shared.pathName = "sharedassets0.assets";
    shared.type = 2;
    shared.guid[0] = 0xAABBCCDD;
    // External files count from 1, because file 0 in a reference means the file itself.
    EXPECT_EQ(writer.AddExternalReference(shared), 1);
    // From here a reference to instance -6000 is written as file 1, path 77.
    writer.AddExternalObject(-6000, 1, 77);
    // Added as 9 and then 3, while the table below lists 3 before 9: rows are ordered by path ID
    // and not by insertion.
    ASSERT_TRUE(writer.AddObject(*script, 9));
    ASSERT_TRUE(writer.AddObject(*owner, 3));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.WriteToMemory(bytes));

    std::vector<FileIdentifier> externals;
    const std::vector<Entry> entries = ParseTable(bytes, false, externals);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pathID, 3);
    EXPECT_EQ(entries[0].classID, ClassID(GameObject));
    EXPECT_EQ(entries[0].byteSize, 0u);
    EXPECT_EQ(entries[1].pathID, 9);
    EXPECT_EQ(entries[1].classID, ClassID(MonoBehaviour));
    EXPECT_EQ(entries[1].typeID, ClassID(MonoBehaviour));
    EXPECT_EQ(entries[1].destroyed, 0);
    EXPECT_EQ(entries[1].byteStart % 4, 0u);
    ASSERT_EQ(externals.size(), 1u);
    EXPECT_EQ(externals[0].pathName, "sharedassets0.assets");
    EXPECT_EQ(externals[0].type, 2);
    EXPECT_EQ(externals[0].guid[0], 0xAABBCCDDu);
    // The last object's data ends the file, with no padding behind it.
    EXPECT_EQ(m_DataOffset + entries[1].byteStart + entries[1].byteSize, bytes.size());

    // The object data reads back with the file's own identifiers.
    TableIdentifierMapper mapper;
    // The mapper gives the file's pairs new instance IDs, unlike those used for writing. Getting
    // -4 for (0, 3) and -6 for (1, 77) therefore proves that the references were stored as file
    // and path, not as the old instance IDs.
    mapper.Add(-4, 0, 3);
    mapper.Add(-6, 1, 77);
    TestScript* copy = Make<TestScript>();
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead read(reader, kTransferSerializedFile, &mapper);
    read.InitRead(cacher, m_DataOffset + entries[1].byteStart, entries[1].byteSize);
    copy->TransferRead(read);
    // End is an absolute position in the file, so equality means the read consumed exactly the
    // bytes the table declares.
    EXPECT_EQ(read.End(), m_DataOffset + entries[1].byteStart + entries[1].byteSize);
    EXPECT_EQ(copy->m_GameObject.GetInstanceID(), -4);
    ASSERT_EQ(copy->m_Targets.size(), 3u);
    EXPECT_EQ(copy->m_Targets[0].GetInstanceID(), -4);
    EXPECT_EQ(copy->m_Targets[1].GetInstanceID(), -6);
    EXPECT_EQ(copy->m_Targets[2].GetInstanceID(), 0); // unknown: written as (0, 0)
    EXPECT_EQ(copy->m_Parent.GetInstanceID(), -4);
    EXPECT_EQ(copy->m_Name, "mover");
    EXPECT_EQ(copy->m_Speed, 3.0f);
}

TEST_F(SerializedFileWriterTest, SettingsChangeWhatTheFileDeclares)
{
    TestBehaviour* behaviour = Make<TestBehaviour>();
    SerializedFileWriterSettings settings;
    settings.longPathIDs = true;
    SerializedFileWriter writer(settings);
    // A negative path ID also checks that the 64-bit field keeps its sign.
    ASSERT_TRUE(writer.AddObject(*behaviour, -5));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    std::vector<FileIdentifier> externals;
    const std::vector<Entry> entries = ParseTable(bytes, true, externals);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pathID, -5);
    EXPECT_EQ(entries[0].byteSize, 12u);

    settings = SerializedFileWriterSettings();
    settings.versionString = "2.0.0f1\n1";
    settings.targetPlatform = 13;
    SerializedFileWriter other(settings);
    // The same array is written again. Parsing from byte 20 finds the new version string, so the
    // earlier file has been replaced and not appended to. A file without objects is valid too.
    ASSERT_TRUE(other.WriteToMemory(bytes));
    FileParser parser(bytes);
    parser.Seek(20);
    // The line feed inside the version string must survive, since only a zero byte ends it.
    EXPECT_EQ(parser.NextString(), "2.0.0f1\n1");
    EXPECT_EQ(parser.Next<int32_t>(), 13);
}

TEST_F(SerializedFileWriterTest, RefusesZeroAndRepeatedPathIDs)
{
    TestGameObject* first = Make<TestGameObject>();
    TestGameObject* second = Make<TestGameObject>();
    SerializedFileWriter writer;
    LogCapture capture;
    EXPECT_FALSE(writer.AddObject(*first, 0));
    EXPECT_TRUE(writer.AddObject(*first, 1));
    EXPECT_FALSE(writer.AddObject(*second, 1));
    // Path ID 2 is free; the refusal comes from the object, which is already in the file as 1.
    EXPECT_FALSE(writer.AddObject(*first, 2));
    // One message for each of the three refusals; the accepted call logs nothing.
    EXPECT_EQ(capture.Count("Serialized file writer:"), 3);
}
