/*
 * Checks how tag, layer and sorting-layer names map to numbers, through the global lookup
 * functions and the TagManager behind them. A test builds stored bytes with TagManagerBytes, loads
 * them into the manager in its slot, and then queries the lookups or writes the manager out again.
 * Registered tags and layers are shared between tests, so the fixture registers the defaults
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Settings/TagManager.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "SettingsTestHelpers.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
struct SortingLayerBytes
{
    std::string name;
    unsigned userID;
    unsigned uniqueID;
};

// A stored tag manager: tags, 32 layer names (empty where not given), sorting layers.
std::vector<uint8_t> TagManagerBytes(const std::vector<std::string>& tags, const std::vector<std::pair<int, std::string>>& layers,
                                     const std::vector<SortingLayerBytes>& sortingLayers)
{
    ByteWriter writer;
    writer.Int(static_cast<int32_t>(tags.size()));
    for (const std::string& tag : tags)
        writer.String(tag);
    // The layer names have no count in front of them, so every slot is written, including the
    // empty ones. If an index is given twice, the later name wins.
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        std::string name;
        for (const auto& [index, layerName] : layers)
            if (index == layer)
                name = layerName;
        writer.String(name);
    }
    writer.Int(static_cast<int32_t>(sortingLayers.size()));
    for (const SortingLayerBytes& entry : sortingLayers)
        writer.String(entry.name).UInt(entry.userID).UInt(entry.uniqueID);
    return writer.Bytes();
}

// The strings of the stored "tags" list.
std::vector<std::string> StoredTags(const std::vector<uint8_t>& bytes)
{
    size_t at = 0;
    auto readInt = [&] {
        int32_t value;
        // Copying the bytes avoids reading an int through a pointer that may not be aligned for
        // it.
        std::memcpy(&value, bytes.data() + at, 4);
        at += 4;
        return value;
    };
    std::vector<std::string> tags(static_cast<size_t>(readInt()));
    for (std::string& tag : tags)
    {
        const int32_t length = readInt();
        tag.assign(reinterpret_cast<const char*>(bytes.data() + at), static_cast<size_t>(length));
        // Strings are padded to a multiple of four bytes. "Enemy" as the first tag starts at 8 and
        // ends at 13, and (13 + 3) / 4 * 4 puts the next length at 16.
        at = (at + static_cast<size_t>(length) + 3) / 4 * 4;
    }
    return tags;
}

class TagManagerTest : public testing::Test
{
protected:
    void SetUp() override { RegisterDefaultTagsAndLayers(); }
    void TearDown() override { RegisterDefaultTagsAndLayers(); }

    // Built with the fixture, so the manager is in its slot before SetUp runs and stays there
    // until TearDown has finished.
    ManagerInSlot<TagManager> m_TagManager{kTagManagerSlot};
};

TEST_F(TagManagerTest, BuiltinTagsAndLayers)
{
    EXPECT_EQ(StringToTag("Untagged"), 0);
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(StringToTag("GameController"), 7);
    EXPECT_EQ(StringToTag("Unknown"), -1);
    // A number without a tag gives an empty name, while an unknown name gives -1, because 0 is a
    // real tag.
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(2), "Finish");
    EXPECT_EQ(StringToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(StringToLayer("Water"), 4);
    EXPECT_EQ(LayerToString(1), "TransparentFX");
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(StringToLayer("Nothing"), -1);
    EXPECT_EQ(m_TagManager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_TagManager->GetSortingLayerName(0), "Default");
}

// An unnamed layer such as 3 also gives an empty string, so the logged error is what tells an
// index outside 0 to 31 apart.
TEST_F(TagManagerTest, LayerBeyondTheLastIsAnError)
{
    LogCapture capture;
    EXPECT_EQ(LayerToString(32), "");
    EXPECT_TRUE(capture.Contains("Layer index out of bounds"));
    // Without clearing, the message from layer 32 would satisfy the check for layer -1.
    capture.Clear();
    EXPECT_EQ(LayerToString(-1), "");
    EXPECT_TRUE(capture.Contains("Layer index out of bounds"));
}

// A clash can come from either side: a known name under a new number, as with Respawn, or a new
// name for a number in use, as with Goal. Both are logged and leave the earlier entry as it was.
TEST_F(TagManagerTest, DuplicatesAreReportedAndTheFirstEntryKept)
{
    LogCapture capture;
    RegisterTag(9, "Respawn");
    EXPECT_TRUE(capture.Contains("Default GameObject Tag: Respawn already registered"));
    EXPECT_EQ(StringToTag("Respawn"), 1);
    RegisterTag(2, "Goal");
    EXPECT_TRUE(capture.Contains("Default GameObject Tag for name: Goal already registered"));
    EXPECT_EQ(TagToString(2), "Finish");
    RegisterLayer(0, "Ground");
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask for name: Ground already registered"));
    EXPECT_EQ(LayerToString(0), "Default");
}

// User tags are numbered from 20000 by their position in the list, so Pickup, the second, becomes
// 20001.
TEST_F(TagManagerTest, ReadingRegistersUserTagsAndLayers)
{
    LogCapture capture;
    const std::vector<uint8_t> bytes = TagManagerBytes({"Enemy", "Pickup", ""}, {{4, "Other"}, {9, "Water"}, {12, "Walls"}}, {});
    EXPECT_EQ(ReadFromBytes(*m_TagManager, bytes), bytes.size());

    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(TagToString(20000), "Enemy");
    EXPECT_EQ(TagToString(20002), "");
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    // Layer 4 is built in, so the stored name "Other" is ignored and does not become a lookup key
    // either.
    EXPECT_EQ(LayerToString(4), "Water");
    EXPECT_EQ(StringToLayer("Other"), -1);
    EXPECT_TRUE(capture.Contains("Default GameObject BitMask: Water already registered"));
    // A repeated layer name is kept for its own index but does not take over the name lookup:
    // layer 9 reads as "Water", yet "Water" still finds layer 4.
    EXPECT_EQ(StringToLayer("Water"), 4);
    EXPECT_EQ(LayerToString(9), "Water");
    EXPECT_EQ(StringToLayer("Walls"), 12);
}

// The empty name is written even when there are no user tags. Reading it back must not add another
// one, or the list would grow with each save.
TEST_F(TagManagerTest, WritingEndsTheTagListWithAnEmptyName)
{
    EXPECT_EQ(StoredTags(WriteToBytes(*m_TagManager)), std::vector<std::string>{""});
    ReadFromBytes(*m_TagManager, TagManagerBytes({"Enemy", "Pickup"}, {{8, "Floor"}}, {}));
    const std::vector<uint8_t> written = WriteToBytes(*m_TagManager);
    EXPECT_EQ(StoredTags(written), (std::vector<std::string>{"Enemy", "Pickup", ""}));

    // What is written reads back to the same tables and bytes.
    RegisterDefaultTagsAndLayers();
    // The defaults are registered again first, so that Floor and Pickup can come from the written
    // bytes alone and not from the earlier read.
    ReadFromBytes(*m_TagManager, written);
    EXPECT_EQ(LayerToString(8), "Floor");
    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(WriteToBytes(*m_TagManager), written);
}

// The lookups number sorting layers relative to Default, not by stored position. Default is stored
// at position 1, so Back becomes 0 - 1 = -1 and Front becomes 2 - 1 = 1.
TEST_F(TagManagerTest, SortingLayersCountFromTheDefaultLayer)
{
    ReadFromBytes(*m_TagManager, TagManagerBytes({}, {}, {{"Back", 5, 11}, {"Default", 0, 0}, {"Front", 7, 12}}));
    EXPECT_EQ(m_TagManager->GetDefaultSortingLayerIndex(), 1);
    EXPECT_EQ(GetSortingLayerIndexFromName("Back"), -1);
    EXPECT_EQ(GetSortingLayerIndexFromName("Front"), 1);
    EXPECT_EQ(GetSortingLayerIndexFromName(""), 0);
    // Names must match in full. An unknown or empty name falls back to 0, the index of Default, so
    // the result alone cannot show that a name was missing.
    EXPECT_EQ(GetSortingLayerIndexFromName("Fron"), 0);
    EXPECT_EQ(GetSortingLayerUserID(1), 7u);
    EXPECT_EQ(GetSortingLayerUserID(-1), 5u);
    // An index past the end gives user ID 0, which is also the ID of Default, but an empty name.
    EXPECT_EQ(GetSortingLayerUserID(5), 0u);
    EXPECT_EQ(GetSortingLayerName(2), "");
    EXPECT_EQ(GetSortingLayerName(-1), "Back");
    EXPECT_EQ(GetSortingLayerIndexFromUserID(7), 1);
    EXPECT_EQ(GetSortingLayerIndexFromUserID(99), 0);
}

// Inserting Default at the front shifts the stored layers up by one, so Front moves from position
// 1 to 2 and no layer has a negative index.
TEST_F(TagManagerTest, MissingDefaultSortingLayerIsInsertedInFront)
{
    ReadFromBytes(*m_TagManager, TagManagerBytes({}, {}, {{"Back", 5, 11}, {"Front", 7, 12}}));
    const std::vector<SortingLayerEntry>& layers = m_TagManager->GetSortingLayers();
    // Stops the test here on a wrong size, since the next lines index into the list.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "Default");
    EXPECT_EQ(layers[0].userID, 0u);
    EXPECT_EQ(m_TagManager->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(GetSortingLayerIndexFromName("Front"), 2);
}

TEST_F(TagManagerTest, TypeTreeFlagsTheTagListAndBuiltinLayers)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_TagManager, tree);
    const TypeTree* tags = TypeTree::FindByPath(tree, "tags");
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->m_Type, "vector");
    // The mask picks out the one flag under test, so other flags on the node do not matter.
    EXPECT_EQ(tags->m_MetaFlags & 0x800u, 0x800u);
    const TypeTree* builtin = TypeTree::FindByPath(tree, "Builtin Layer 7");
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->m_MetaFlags & 0x10u, 0x10u);
    const TypeTree* user = TypeTree::FindByPath(tree, "User Layer 31");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_MetaFlags & 0x10u, 0u);
    EXPECT_NE(TypeTree::FindByPath(tree, "m_SortingLayers"), nullptr);
    EXPECT_TRUE(m_TagManager->ExcludeFromReferenceScan());
}
}
