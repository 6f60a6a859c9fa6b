/*
 * Checks how a level name or build index becomes file names and what a load then reads from those
 * files. The fixture puts short text files where levels are expected, which is enough for
 * resolving names; tests that load a level from disk first write a serialized file over them. Two
 * tables drive the resolved and refused cases, and the other tests register a stream or write
 * files of their own. Expected indices follow the order of the build settings in LevelFixture:
 * Start 0, Forest 1, Cave 2, Lake 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "LevelFixture.h"
#include "LogCapture.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"

namespace
{
class LevelFiles : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // Lake's "level2" must stay absent, because the UnknownLevels table relies on a listed
        // level without a file.
        for (const char* file : {"mainData", "level0", "level1"})
            std::ofstream(PathOf(file)) << "level";
    }

    // A streamed level: a serialized file registered under "BuildPlayer-<name>".
    void RegisterStream(const char* name)
    {
        LevelFileBuilder stream;
        stream.AddGameObject("Streamed");
        ASSERT_TRUE(stream.Write(PathOf("streamed")));
        ASSERT_TRUE(GetPersistentManager()->LoadExternalStream((std::string("BuildPlayer-") + name).c_str(), PathOf("streamed").c_str()));
    }
};

struct ResolveCase
{
    const char* name;
    // With -1 the level is looked up by name; an index from 0 up wins over the name, so "Cave"
    // with 0 gives "mainData".
    int index;
    const char* levelPath;
    const char* assetsPath;
    int levelIndex;
};

// LevelFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ResolvedLevelFiles : public LevelFiles, public testing::WithParamInterface<ResolveCase>
{
};

TEST_P(ResolvedLevelFiles, NameTheLevelAndItsSharedAssets)
{
    const ResolveCase& c = GetParam();
    LevelFileNames files;
    ASSERT_TRUE(ResolveLevelFileNames(c.name, c.index, files));
    EXPECT_EQ(files.levelPath, c.levelPath);
    EXPECT_EQ(files.assetsPath, c.assetsPath);
    EXPECT_EQ(files.levelIndex, c.levelIndex);
}

// The level file's number is one below the index while the shared assets keep the index: Cave is
// entry 2, hence "level1" and "sharedassets2.assets". Entry 0 is "mainData". The lower-case
// "forest" shows that the lookup ignores case.
INSTANTIATE_TEST_SUITE_P(Table, ResolvedLevelFiles,
                         testing::Values(ResolveCase{"Cave", -1, "level1", "sharedassets2.assets", 2},
                                         ResolveCase{"forest", -1, "level0", "sharedassets1.assets", 1},
                                         ResolveCase{"Cave", 0, "mainData", "sharedassets0.assets", 0},
                                         ResolveCase{"", 1, "level0", "sharedassets1.assets", 1}));

struct UnknownCase
{
    const char* name;
    int index;
    const char* message;
};

class UnknownLevels : public LevelFiles, public testing::WithParamInterface<UnknownCase>
{
};

// A refused load returns null and queues nothing, so there is no operation to wait for or release.
TEST_P(UnknownLevels, AreRefusedWithTheBuildSettingsMessage)
{
    LogCapture capture;
    EXPECT_EQ(LoadLevelAsync(GetParam().name, GetParam().index, false, false), nullptr);
    EXPECT_TRUE(capture.Contains(GetParam().message)) << capture.Text();
    EXPECT_TRUE(capture.Contains("\nTo add a level to the build settings use the menu File->Build Settings..."));
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

// The number in the message is the index after the lookup: Desert is not found and keeps -1, while
// Lake is also asked for with -1 but reported as 3.
INSTANTIATE_TEST_SUITE_P(
    Table, UnknownLevels,
    testing::Values(UnknownCase{"Desert", -1, "Level 'Desert' (-1) couldn't be loaded because it has not been added to the build settings."},
                    UnknownCase{"", 7, "Level '' (7) couldn't be loaded because it has not been added to the build settings."},
                    // Listed, but its file "level2" is missing.
                    UnknownCase{"Lake", -1, "Level 'Lake' (3) couldn't be loaded because it has not been added to the build settings."}));

TEST_F(LevelFiles, AStreamedLevelOfTheNameWinsOverTheBuildSettings)
{
    RegisterStream("Forest");
    LevelFileNames files;
    ASSERT_TRUE(ResolveLevelFileNames("Forest", -1, files));
    EXPECT_EQ(files.levelPath, "BuildPlayer-Forest");
    EXPECT_EQ(files.assetsPath, "BuildPlayer-Forest.sharedAssets");
    EXPECT_EQ(files.levelIndex, -1);
    EXPECT_EQ(GetLevelState().pendingLevelName, "Forest");
    // The stream is still registered here, yet an explicit index goes to the build settings and
    // gives the file on disk.
    ASSERT_TRUE(ResolveLevelFileNames("Forest", 1, files));
    EXPECT_EQ(files.levelPath, "level0");
}

TEST_F(LevelFiles, AStreamedLevelLoadedByNameIsReportedByItsName)
{
    RegisterStream("Harbour");
    LogCapture capture;
    LoadAndWait("Harbour", -1, false);
    EXPECT_EQ(GetLoadedLevel(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Harbour");
    EXPECT_NE(FindGameObject("Streamed"), nullptr);
    // The stream stays registered, unlike a level file read from disk.
    EXPECT_TRUE(IsStreamedLevelLoaded("Harbour"));
    LevelFileBuilder forest;
    forest.AddGameObject("Tree");
    ASSERT_TRUE(forest.Write(PathOf("level0")));
    // Loading by index replaces both the -1 and the streamed name; "Forest" now comes from the
    // build settings entry "Assets/Forest.tamso".
    LoadAndWait("", 1, false);
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Forest");
}

// The shared-assets file's first object lists what an object-list load reads; nothing else of
// the file is read.
TEST_F(LevelFiles, ThePreloadDataOfTheSharedAssetsSaysWhatAnObjectListLoadReads)
{
    LevelFileBuilder assets;
    // The order of the AddObject calls matters: this object gets path ID 1 and acts as the list,
    // "Wanted" gets 2 and "Unwanted" 3.
    PreloadData& list = static_cast<PreloadData&>(assets.AddObject(ClassID(PreloadData)));
    PreloadData& wanted = static_cast<PreloadData&>(assets.AddObject(ClassID(PreloadData)));
    wanted.SetName("Wanted");
    assets.AddObject(ClassID(PreloadData)).SetName("Unwanted");
    // The reference has to be set before Write, which destroys the built objects. What the search
    // below finds therefore came from the file.
    list.m_Assets.push_back(PPtr<Object>(&wanted));
    ASSERT_TRUE(assets.Write(PathOf("sharedassets9.assets")));

    PreloadLevelOperation* operation = CreatePreloadLevelOperation("", "sharedassets9.assets", -1, kLoadObjectList, false);
    GetPreloadManager().CompleteAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    operation->Release();

    dynamic_array<Object*> loaded(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(PreloadData), &loaded, 1);
    std::vector<std::string> names;
    for (Object* object : loaded)
        names.emplace_back(object->GetName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Wanted"}));
}

// Forest resolves to "sharedassets1.assets", which the fixture never writes, so there is no list
// to preload from.
TEST_F(LevelFiles, AMissingSharedAssetsFilePreloadsNothingAndTheLoadGoesOn)
{
    LevelFileBuilder level;
    level.AddGameObject("Tree");
    ASSERT_TRUE(level.Write(PathOf("level0")));
    LogCapture capture;
    LoadAndWait("Forest", -1, false);
    EXPECT_NE(FindGameObject("Tree"), nullptr);
    // Leaving off the first letter catches both "Error" and "error".
    EXPECT_FALSE(capture.Contains("rror")) << capture.Text();
}
}
