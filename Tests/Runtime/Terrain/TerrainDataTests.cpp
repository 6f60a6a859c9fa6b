#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "TerrainTestSupport.h"

namespace
{
class TerrainDataTest : public TerrainTest
{
};

TEST_F(TerrainDataTest, DestroyingTheAssetTellsEveryUserWhileItIsStillWhole)
{
    TerrainData& terrainData = NewTerrainData(65);
    const int first = NewUser(terrainData, "A").GetInstanceID();
    const int second = NewUser(terrainData, "B").GetInstanceID();
    TerrainChangeRecorder::s_Watched = &terrainData;
    Destroy(terrainData);
    TerrainChangeRecorder::s_Watched = nullptr;
    std::vector<TerrainMessage> expected = {{first, 256, 65}, {second, 256, 65}};
    if (second < first)
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(TerrainChangeRecorder::s_Messages, expected);
}

TEST_F(TerrainDataTest, AUserIsListedOnceAndRemovedOnce)
{
    TerrainData& terrainData = NewTerrainData();
    Tamso::GameObject& user = NewUser(terrainData);
    terrainData.AddUser(&user);
    EXPECT_EQ(terrainData.GetUsers().size(), 1u);
    EXPECT_TRUE(terrainData.HasUser(&user));
    EXPECT_EQ(terrainData.RemoveUser(&user), 1);
    EXPECT_EQ(terrainData.RemoveUser(&user), 0);
    EXPECT_FALSE(terrainData.HasUser(&user));
    // Null is instance ID 0, listed like any other.
    terrainData.AddUser(nullptr);
    EXPECT_TRUE(terrainData.HasUser(nullptr));
    terrainData.NotifyUsers(TerrainData::kEverythingChanged);
    EXPECT_TRUE(TerrainChangeRecorder::s_Messages.empty());
    EXPECT_EQ(terrainData.RemoveUser(nullptr), 1);
}

TEST_F(TerrainDataTest, UsersHearInAscendingInstanceIDOrderAndDestroyedOnesAreSkippedButKept)
{
    TerrainData& terrainData = NewTerrainData();
    Tamso::GameObject& first = NewUser(terrainData, "A");
    Tamso::GameObject& second = NewUser(terrainData, "B");
    Tamso::GameObject& third = NewUser(terrainData, "C");
    std::vector<int> ids = {first.GetInstanceID(), second.GetInstanceID(), third.GetInstanceID()};
    std::sort(ids.begin(), ids.end());
    terrainData.NotifyUsers(TerrainData::kTreesChanged);
    std::vector<int> heard;
    for (const TerrainMessage& message : TerrainChangeRecorder::s_Messages)
        heard.push_back(message.gameObjectID);
    EXPECT_EQ(heard, ids);

    const int gone = second.GetInstanceID();
    Destroy(second);
    TerrainChangeRecorder::s_Messages.clear();
    terrainData.NotifyUsers(TerrainData::kDetailsChanged);
    ASSERT_EQ(TerrainChangeRecorder::s_Messages.size(), 2u);
    for (const TerrainMessage& message : TerrainChangeRecorder::s_Messages)
    {
        EXPECT_NE(message.gameObjectID, gone);
        EXPECT_EQ(message.flags, 16);
    }
    EXPECT_EQ(terrainData.GetUsers().count(gone), 1u);
}

TEST_F(TerrainDataTest, ANewAssetSizedFromZeroIsTheSmallestGridAtUnitScale)
{
    TerrainData& terrainData = NewTerrainData(0);
    const Heightmap& heightmap = terrainData.GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetLength(), 33);
    EXPECT_EQ(heightmap.GetLevels(), 1);
    EXPECT_EQ(heightmap.GetScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(heightmap.GetSize(), Vector3f(32, 1, 32));
}

TEST_F(TerrainDataTest, WakingTellsTheUsersEverythingChanged)
{
    TerrainData& terrainData = NewTerrainData();
    const int user = NewUser(terrainData).GetInstanceID();
    terrainData.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Once from the tree records' refresh, once from the asset itself.
    const std::vector<TerrainMessage> expected = {{user, 8, -1}, {user, 8, -1}};
    EXPECT_EQ(TerrainChangeRecorder::s_Messages, expected);
}
}
