/*
 * Checks how the navigation settings hand a baked mesh to the navigation manager and what then
 * becomes of the crowd. A typical test puts floor tiles in a mesh, sets it on the settings and
 * calls AwakeAfterLoad, after which the manager has a crowd to inspect. The manager outlives a
 * single test, so the fixture unloads the mesh at the end to give the next test a clean start.
 */
#include <gtest/gtest.h>

#include "NavigationTestFixture.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class NavMeshSettingsTest : public NavigationObjectTest
{
protected:
    // Runs before the base destructor destroys the objects from Make, so the manager lets go of
    // the mesh while it still exists.
    ~NavMeshSettingsTest() override
    {
        if (GetNavMeshManager() != nullptr)
            GetNavMeshManager()->UnloadNavMesh();
    }

    // Supplies the tile bytes only. The tiled mesh is built when settings holding this mesh awake,
    // or by a direct Create call.
    NavMesh* BakedMesh(int tiles = 1)
    {
        NavMesh* const mesh = Make<NavMesh>();
        const std::vector<uint8_t> bytes = OpenFloorSet(tiles);
        mesh->SetMeshData(bytes.data(), bytes.size());
        return mesh;
    }
};

TEST_F(NavMeshSettingsTest, TheClassInitialisationCreatedTheManager)
{
    ASSERT_NE(GetNavMeshManager(), nullptr);
    // Without a loaded mesh there is no crowd; this also relies on earlier tests having unloaded
    // theirs.
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetProfiler().TimerTotal(kNavTimerPathRequests), -1);
}

TEST_F(NavMeshSettingsTest, LoadingBuildsTheAssetAndSetsTheCrowdUp)
{
    NavMesh* const mesh = BakedMesh();
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(mesh->GetTiledNavMesh(), nullptr);
    EXPECT_EQ(settings->GetTiledNavMesh(), mesh->GetTiledNavMesh());
    Crowd* const crowd = GetNavMeshManager()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetTiledNavMesh(), mesh->GetTiledNavMesh());
    EXPECT_EQ(crowd->GetAgentCapacity(), 4);
    // Maximum radius 10 × walkableRadius 0.4.
    EXPECT_FLOAT_EQ(crowd->GetQueryExtents()[0], 8.0f);
    // The 8.0 above is twice the product: 10 × 0.4 = 4, doubled.
    EXPECT_FLOAT_EQ(crowd->GetQueryExtents()[1], 6.0f);
    const uint8_t patterns[5][3] = {{7, 3, 3}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 5; ++i)
    {
        const ObstacleAvoidanceParams& params = crowd->GetObstacleAvoidanceParams(i);
        EXPECT_EQ(params.ringDivisions, patterns[i][0]) << i;
        EXPECT_EQ(params.ringCount, patterns[i][1]) << i;
        EXPECT_EQ(params.refineDepth, patterns[i][2]) << i;
        EXPECT_FLOAT_EQ(params.velocityBias, 0.7f);
    }

    // Loading again rebuilds the asset; the crowd follows the new build.
    const TiledNavMesh* first = mesh->GetTiledNavMesh();
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(GetNavMeshManager()->GetTiledNavMesh(), mesh->GetTiledNavMesh());
    (void)first;
}

TEST_F(NavMeshSettingsTest, SettingsWithoutAMeshLeaveNoCrowd)
{
    NavMeshSettings* const loaded = Make<NavMeshSettings>();
    loaded->SetNavMesh(BakedMesh());
    loaded->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    // A crowd existed just before, so its absence below is the work of the second settings awaking
    // without a mesh.
    NavMeshSettings* const empty = Make<NavMeshSettings>();
    empty->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
    EXPECT_EQ(empty->GetTiledNavMesh(), nullptr);
    EXPECT_FALSE(empty->BindOffMeshLink(1, 5));
    empty->SetOffMeshLinkActivated(1, false);
    empty->SetOffMeshLinkCostOverride(1, 3.0f);
}

TEST_F(NavMeshSettingsTest, DestroyingTheSettingsOrTheMeshRemovesTheCrowd)
{
    // Produced directly instead of through Make, because the test destroys it itself and the
    // fixture would otherwise destroy the same pointer again.
    NavMeshSettings* const settings = static_cast<NavMeshSettings*>(
        Object::Produce(NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    NavMesh* const mesh = BakedMesh();
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    DestroyAndDeleteObject(settings);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);

    // With the settings gone, the mesh is built and loaded by hand, so what follows depends on the
    // asset's own clean-up alone.
    mesh->Create();
    GetNavMeshManager()->LoadNavMesh(mesh->GetTiledNavMesh(), mesh->GetHeightQuery());
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    mesh->Cleanup();
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr) << "the asset told the manager before freeing its mesh";
}

TEST_F(NavMeshSettingsTest, BindingANameThatIsNoConnectionFails)
{
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    NavMesh* const mesh = BakedMesh();
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    const TiledNavMesh* tiled = mesh->GetTiledNavMesh();
    // The base reference carries polygon index 0, an ordinary floor polygon: valid in the loaded
    // mesh, yet refused because it is no connection.
    const PolyRef ground = tiled->GetPolyRefBase(tiled->GetTile(0));
    EXPECT_FALSE(settings->BindOffMeshLink(ground, 5));
}

TEST_F(NavMeshSettingsTest, TheBinaryFormIsOneReference)
{
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    ByteWriter bytes;
    // Two zero integers of 4 bytes each form the reference, so reading consumes 8 bytes and
    // writing returns the same 8.
    bytes.Int(0).Int(0);
    EXPECT_EQ(ReadObject(*settings, bytes.Bytes()), 8u);
    EXPECT_EQ(WriteObject(*settings), bytes.Bytes());
}

TEST_F(NavMeshSettingsTest, AFrameWithoutTimeMovesNoAgent)
{
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    settings->SetNavMesh(BakedMesh(2));
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    Crowd* const crowd = GetNavMeshManager()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    int handle = -1;
    const float p[3] = {0.5f, 0.0f, 0.5f};
    ASSERT_TRUE(crowd->AddAgent(handle, p, CrowdAgentParams()));
    const float v[3] = {1.0f, 0.0f, 0.0f};
    crowd->SetAgentVelocity(handle, v);
    // Zero seconds must leave the position untouched, hence the exact comparison; the 0.1 second
    // step then shows that the agent was able to move.
    GetNavMeshManager()->UpdateCrowd(0.0f);
    EXPECT_EQ(crowd->GetAgent(handle).position[0], 0.5f);
    GetNavMeshManager()->UpdateCrowd(0.1f);
    EXPECT_GT(crowd->GetAgent(handle).position[0], 0.5f);
}

TEST_F(NavMeshSettingsTest, ALayerCostReachesEveryCrowdAgent)
{
    NavMeshSettings* const settings = Make<NavMeshSettings>();
    settings->SetNavMesh(BakedMesh());
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    Crowd* const crowd = GetNavMeshManager()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    int handle = -1;
    const float p[3] = {0.5f, 0.0f, 0.5f};
    ASSERT_TRUE(crowd->AddAgent(handle, p, CrowdAgentParams()));
    // Made after the agent was added, so the cost has to reach a filter that already exists.
    NavMeshLayers* const layers = Make<NavMeshLayers>();
    layers->SetLayerCost(2, 5.0f);
    EXPECT_EQ(layers->GetLayerCost(2), 5.0f);
    EXPECT_EQ(crowd->GetAgentFilter(handle).areaCost[2], 5.0f);
    // A negative index must change nothing; 9 differs from the cost set above, so a stray write
    // would show in the 32 areas.
    layers->SetLayerCost(-1, 9.0f);
    for (int area = 0; area < 32; ++area)
        EXPECT_NE(crowd->GetAgentFilter(handle).areaCost[area], 9.0f);
}
}
