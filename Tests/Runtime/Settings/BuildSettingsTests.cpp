/*
 * Builds stored records byte by byte, reads them into a BuildSettings that sits in its manager
 * slot, and checks the answers it gives about levels, flags, version and class hashes. StoredBuild
 * makes the bytes and Load reads them and then awakes the object, so the lookups run on a record
 * in its loaded state. One test leaves Load out to see the state of a new record. The type tree
 * test also works without stored bytes.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Utilities/VersionNumber.h"
#include "SettingsTestHelpers.h"

namespace
{
class BuildSettingsTest : public testing::Test
{
protected:
    BuildSettingsTest() : m_Build(kBuildSettingsSlot) {}

    // Reads the record and then awakes the object as after a load from disk. The read has to
    // consume every byte, so a field of the wrong size or a missing alignment fails here before a
    // lookup gives a confusing answer.
    void Load(const std::vector<uint8_t>& stored)
    {
        EXPECT_EQ(ReadObject(*m_Build, stored), stored.size());
        m_Build->AwakeAfterLoad(kDidLoadFromDisk);
    }

    ManagerInSlot<BuildSettings> m_Build;
};

// A stored record with the given scene paths, every flag after the first cleared.
std::vector<uint8_t> StoredBuild(const std::vector<std::string>& scenes)
{
    ByteWriter bytes;
    // The scene list is its count followed by the paths, so an empty list is a single zero.
    bytes.Int(static_cast<int32_t>(scenes.size()));
    for (const std::string& scene : scenes)
        bytes.String(scene);
    bytes.Bool(true);
    // With the leading true this makes 14 flags: true, then true, false, true and so on, ending
    // with true for flag 12. Neighbouring fields differ, so a shift by one place shows in the
    // tests.
    for (int flag = 0; flag < 13; ++flag)
        bytes.Bool(flag % 2 == 0);
    bytes.Align();
    bytes.String("2.1.0").String("");
    // A map of two entries: the count 2, then class 1 with its hash and class 4 with its hash.
    bytes.Int(2).Int(1).UInt(0xAAAA0001u).Int(4).UInt(0xBBBB0004u);
    return bytes.Bytes();
}

TEST_F(BuildSettingsTest, LevelsAreFoundByIndexAndByName)
{
    const std::vector<uint8_t> stored = StoredBuild({"Assets/Menu.scene", "Assets/Maze1.scene"});
    Load(stored);
    EXPECT_EQ(m_Build->GetLevelCount(), 2);
    // Level 0 lives in mainData and level n in "level" plus n - 1, so index 1 gives level0. An
    // index outside the list gives an empty name.
    EXPECT_EQ(m_Build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(m_Build->GetLevelFileName(1), "level0");
    EXPECT_EQ(m_Build->GetLevelFileName(2), "");
    EXPECT_EQ(m_Build->GetLevelFileName(-1), "");
    EXPECT_EQ(m_Build->GetLevelName(0), "Menu");
    EXPECT_EQ(m_Build->GetLevelName(1), "Maze1");
    EXPECT_EQ(m_Build->GetLevelName(2), "");
    // The lookup compares the short name without regard to case and gives -1 for a name that is
    // not in the list.
    EXPECT_EQ(m_Build->GetLevelIndexByName("maze1"), 1);
    EXPECT_EQ(m_Build->GetLevelIndexByName("MENU"), 0);
    EXPECT_EQ(m_Build->GetLevelIndexByName("Maze2"), -1);
    // Writing after the awake must give the same bytes, so the state derived for lookups may not
    // leak into the stored fields.
    EXPECT_EQ(WriteObject(*m_Build), stored);
}

TEST_F(BuildSettingsTest, ReadsFlagsVersionAndClassHashes)
{
    Load(StoredBuild({"A"}));
    EXPECT_TRUE(m_Build->hasRenderTexture);
    EXPECT_TRUE(m_Build->hasShadows);           // stored flags alternate, starting set after the first
    EXPECT_FALSE(m_Build->hasSoftShadows);
    EXPECT_TRUE(m_Build->hasLocalLightShadows);
    EXPECT_TRUE(m_Build->enableDynamicBatching);
    EXPECT_FALSE(m_Build->isDebugBuild);
    EXPECT_TRUE(m_Build->usesOnMouseEvents);
    EXPECT_EQ(m_Build->m_Version, "2.1.0");
    EXPECT_EQ(m_Build->GetNumericVersion(), ParseVersionString("2.1.0"));
    EXPECT_EQ(m_Build->GetRuntimeClassHash(4), 0xBBBB0004u);
    EXPECT_EQ(m_Build->GetRuntimeClassHash(1), 0xAAAA0001u);
    // Class 5 is not in the map, and a missing class reads as hash 0.
    EXPECT_EQ(m_Build->GetRuntimeClassHash(5), 0u);
}

TEST_F(BuildSettingsTest, ABuildWithoutLevelsHasOneUnnamedLevelInMainData)
{
    Load(StoredBuild({}));
    EXPECT_EQ(m_Build->GetLevelCount(), 1);
    EXPECT_EQ(m_Build->GetLevelName(0), "");
    EXPECT_EQ(m_Build->GetLevelFileName(0), "mainData");
    // The single level of an empty build has an empty name, so the empty string finds index 0 and
    // not -1.
    EXPECT_EQ(m_Build->GetLevelIndexByName(""), 0);
}

TEST_F(BuildSettingsTest, ANewRecordHasTheDefaultVersionAndNoFileNames)
{
    EXPECT_EQ(m_Build->m_Version, "1.6.0");
    EXPECT_EQ(m_Build->GetNumericVersion(), ParseVersionString("1.6.0"));
    // Without a load even index 0 has no file name, unlike a loaded record with an empty list,
    // which gives mainData.
    EXPECT_EQ(m_Build->GetLevelFileName(0), "");
    EXPECT_TRUE(m_Build->hasShadows);
    EXPECT_EQ(GetBuildSettingsPtr(), &*m_Build);
}

struct SceneName
{
    const char* path;
    const char* name;
};

class BuildSettingsSceneName : public BuildSettingsTest, public testing::WithParamInterface<SceneName> {};

TEST_P(BuildSettingsSceneName, DropsFolderAndExtension)
{
    Load(StoredBuild({GetParam().path}));
    EXPECT_EQ(m_Build->GetLevelName(0), GetParam().name);
}

// The extension starts at the last dot of the last path part. The dot in "Assets.v2/Maze" belongs
// to the folder and cuts nothing, and "Level.backup.scene" loses just ".scene".
INSTANTIATE_TEST_SUITE_P(Table, BuildSettingsSceneName,
                         testing::Values(SceneName{"Menu", "Menu"}, SceneName{"Menu.scene", "Menu"},
                                         SceneName{"Assets/Menu", "Menu"}, SceneName{"Assets.v2/Maze", "Maze"},
                                         SceneName{"a/b/Level.backup.scene", "Level.backup"}));

TEST_F(BuildSettingsTest, TypeTreeListsTheLevelsAsStrings)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_Build, tree);
    EXPECT_EQ(tree.m_Type, "BuildSettings");
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_TRUE(HasTypes(tree, {{"levels.Array.data", "string"},
                                {"runtimeClassHashes.Array.data", "pair"},
                                {"runtimeClassHashes.Array.data.second", "unsigned int"},
                                {"m_Version", "string"}}));
}
}
