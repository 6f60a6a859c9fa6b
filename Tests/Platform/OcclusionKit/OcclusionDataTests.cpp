#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Platform/OcclusionKit/OcclusionData.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
OcclusionBox Box(float minX, float maxX)
{
    return {Vector3f(minX, 0.0f, 0.0f), Vector3f(maxX, 1.0f, 1.0f)};
}

OcclusionDataPtr LoadBytes(const std::vector<uint8_t>& bytes)
{
    return OcclusionData::Load(bytes.data(), bytes.size());
}

// Two objects (user IDs 7 and none) and one portal (user ID 2).
std::vector<uint8_t> HandMadeData(uint32_t flags = 0)
{
    ByteWriter w;
    w.Byte('O').Byte('C').Byte('C').Byte('D').UInt(1).UInt(flags).UInt(2).UInt(1);
    w.UInt(7).Float(-1).Float(0).Float(0).Float(1).Float(1).Float(1);
    w.UInt(0xFFFFFFFFu).Float(2).Float(0).Float(0).Float(3).Float(1).Float(1);
    w.UInt(2);
    return w.Bytes();
}

TEST(OcclusionData, AHandMadeBlockLoadsItsObjectsAndPortals)
{
    const std::vector<uint8_t> bytes = HandMadeData();
    OcclusionDataPtr data = LoadBytes(bytes);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsDeprecatedFormat());
    ASSERT_EQ(data->GetObjectCount(), 2);
    EXPECT_EQ(data->GetObjectUserID(0), 7u);
    EXPECT_EQ(data->GetObjectUserID(1), kOcclusionNoUserID);
    EXPECT_EQ(data->GetObjectBox(1).min, Vector3f(2, 0, 0));
    EXPECT_EQ(data->GetObjectBox(1).max, Vector3f(3, 1, 1));
    ASSERT_EQ(data->GetPortalCount(), 1);
    EXPECT_EQ(data->GetPortalUserID(0), 2u);
    EXPECT_EQ(data->GetPortalStateSize(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(data->GetBytes(), data->GetBytes() + data->GetSize()), bytes);
    data.reset();
}

TEST(OcclusionData, TheWriterProducesWhatTheReaderReads)
{
    OcclusionDataDesc desc;
    for (uint32_t i = 0; i < 3; ++i)
    {
        desc.objectUserIDs.push_back(i * 10);
        desc.objectBoxes.push_back(Box(static_cast<float>(i), static_cast<float>(i) + 0.5f));
    }
    for (uint32_t i = 0; i < 33; ++i)
        desc.portalUserIDs.push_back(100 + i);
    desc.deprecated = true;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    OcclusionData::Write(desc, bytes);
    OcclusionDataPtr data = OcclusionData::Load(bytes.data(), bytes.size());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsDeprecatedFormat());
    EXPECT_EQ(data->GetObjectCount(), 3);
    EXPECT_EQ(data->GetObjectUserID(2), 20u);
    EXPECT_EQ(data->GetObjectBox(2).max.x, 2.5f);
    EXPECT_EQ(data->GetPortalCount(), 33);
    EXPECT_EQ(data->GetPortalUserID(32), 132u);
    EXPECT_EQ(data->GetPortalStateSize(), 8u);
    data.reset();

    const std::vector<uint8_t> handMade = HandMadeData(1);
    OcclusionDataDesc same;
    same.objectUserIDs.push_back(7);
    same.objectBoxes.push_back({Vector3f(-1, 0, 0), Vector3f(1, 1, 1)});
    same.objectUserIDs.push_back(kOcclusionNoUserID);
    same.objectBoxes.push_back({Vector3f(2, 0, 0), Vector3f(3, 1, 1)});
    same.portalUserIDs.push_back(2);
    same.deprecated = true;
    OcclusionData::Write(same, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), handMade);
}

// The cell records follow the portals when flag bit 1 is set.
std::vector<uint8_t> HandMadeCells()
{
    std::vector<uint8_t> bytes = HandMadeData(2);
    ByteWriter w;
    w.UInt(1).Float(-5).Float(-5).Float(-5).Float(5).Float(5).Float(5);
    w.UInt(0).UInt(0xFFFFFFFFu);
    w.Float(-1).Float(-1).Float(0).Float(1).Float(1).Float(0).UInt(0).UInt(0xFFFFFFFFu);
    const std::vector<uint8_t> cells = w.Bytes();
    bytes.insert(bytes.end(), cells.begin(), cells.end());
    return bytes;
}

TEST(OcclusionData, CellsPlaceObjectsAndPortalsJoinThem)
{
    const std::vector<uint8_t> bytes = HandMadeCells();
    OcclusionDataPtr data = LoadBytes(bytes);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetCellCount(), 1);
    EXPECT_EQ(data->GetCellBox(0).max, Vector3f(5, 5, 5));
    EXPECT_EQ(data->GetObjectCell(0), 0);
    EXPECT_EQ(data->GetObjectCell(1), kOcclusionNoCell);
    EXPECT_EQ(data->GetPortalShape(0).cells[0], 0);
    EXPECT_EQ(data->GetPortalShape(0).cells[1], kOcclusionNoCell);
    data.reset();

    OcclusionDataDesc same;
    same.objectUserIDs.push_back(7);
    same.objectBoxes.push_back({Vector3f(-1, 0, 0), Vector3f(1, 1, 1)});
    same.objectUserIDs.push_back(kOcclusionNoUserID);
    same.objectBoxes.push_back({Vector3f(2, 0, 0), Vector3f(3, 1, 1)});
    same.portalUserIDs.push_back(2);
    same.cellBoxes.push_back({Vector3f(-5, -5, -5), Vector3f(5, 5, 5)});
    same.objectCells.push_back(0);
    same.objectCells.push_back(kOcclusionNoCell);
    OcclusionPortalShape shape;
    shape.box = {Vector3f(-1, -1, 0), Vector3f(1, 1, 0)};
    shape.cells[0] = 0;
    same.portalShapes.push_back(shape);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    OcclusionData::Write(same, written);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);

    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // The cell records start at byte 80: the count, the cell's box, the objects' cells from 108,
    // the portal's box and its cells from 140.
    const Case damaged[] = {{"a cell count past the end", 80, 2}, {"an object in a missing cell", 108, 3},
                            {"a portal to a missing cell", 140, 5}};
    for (const Case& c : damaged)
    {
        std::vector<uint8_t> broken = bytes;
        broken[c.offset] = c.value;
        LogCapture log;
        EXPECT_EQ(LoadBytes(broken), nullptr) << c.what;
        EXPECT_TRUE(log.Contains("Occlusion data is damaged")) << c.what << ": " << log.Text();
    }
    LogCapture log;
    EXPECT_EQ(LoadBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 80)), nullptr) << "no cell count";
}

TEST(OcclusionData, AnEmptyBlockIsNoDataWithoutAnError)
{
    LogCapture log;
    EXPECT_EQ(OcclusionData::Load(nullptr, 0), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST(OcclusionData, DamagedBlocksAreRefusedWithAnError)
{
    const std::vector<uint8_t> good = HandMadeData();
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"one byte over", longer});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    std::vector<uint8_t> version = good;
    version[4] = 2;
    cases.push_back({"version", version});
    std::vector<uint8_t> huge = good;
    huge[15] = 0xFF;
    cases.push_back({"object count", huge});
    std::vector<uint8_t> inverted = good;
    inverted[24] = 0x00;  // min x of the first object becomes a large positive float
    inverted[27] = 0x7F;
    cases.push_back({"inverted box", inverted});
    // The cells flag with an empty cell section: two objects with no cell, one portal between none.
    std::vector<uint8_t> noCells = HandMadeData(2);
    ByteWriter section;
    section.UInt(0).UInt(0xFFFFFFFFu).UInt(0xFFFFFFFFu);
    section.Float(0).Float(0).Float(0).Float(1).Float(1).Float(1).UInt(0xFFFFFFFFu).UInt(0xFFFFFFFFu);
    const std::vector<uint8_t> sectionBytes = section.Bytes();
    noCells.insert(noCells.end(), sectionBytes.begin(), sectionBytes.end());
    cases.push_back({"cells flag with no cells", noCells});
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(LoadBytes(c.bytes), nullptr) << c.what;
        EXPECT_TRUE(log.Contains("Occlusion data is damaged")) << c.what << ": " << log.Text();
    }
}
}
