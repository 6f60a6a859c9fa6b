#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Utilities/Seam.h"
#include "TerrainTestSupport.h"

namespace
{
class TerrainInstanceTest : public TerrainRenderTest
{
protected:
    ITerrainManager& Manager() { return *Seams::Get<ITerrainManager>(); }
};

TEST_F(TerrainInstanceTest, ANewStateHoldsTheDefaultSettings)
{
    TerrainInstance& terrain = NewTerrain(nullptr);
    EXPECT_EQ(terrain.GetSettings().treeDistanceMetres, 5000.0f);
    EXPECT_EQ(terrain.GetSettings().treeBillboardDistanceMetres, 50.0f);
    EXPECT_EQ(terrain.GetSettings().treeCrossFadeLengthMetres, 5.0f);
    EXPECT_EQ(terrain.GetSettings().treeMaximumFullLODCount, 50);
    EXPECT_EQ(terrain.GetSettings().detailObjectDistanceMetres, 80.0f);
    EXPECT_EQ(terrain.GetSettings().detailObjectDensity, 1.0f);
    EXPECT_EQ(terrain.GetSettings().heightmapPixelError, 5.0f);
    EXPECT_EQ(terrain.GetSettings().basemapDistanceMetres, 1000.0f);
    EXPECT_EQ(terrain.GetSettings().heightmapMaximumLOD, 0);
    EXPECT_TRUE(terrain.GetSettings().castShadows);
    EXPECT_EQ(terrain.GetSettings().lightmapIndex, -1);
    EXPECT_EQ(terrain.GetSettings().lightmapSizeTexels, 1024);
    EXPECT_TRUE(terrain.GetSettings().drawTreesAndFoliage);
    EXPECT_EQ(terrain.GetSettings().editorRenderFlags, 7);
}

TEST_F(TerrainInstanceTest, TheDetailDensityIsClampedToZeroToOne)
{
    TerrainInstance& terrain = NewTerrain(nullptr);
    const std::vector<std::pair<float, float>> cases = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.25f}};
    for (const auto& [set, stored] : cases)
    {
        EditSettings(terrain, [&](TerrainSettings& settings) { settings.detailObjectDensity = set; });
        EXPECT_EQ(terrain.GetSettings().detailObjectDensity, stored) << set;
    }
}

TEST_F(TerrainInstanceTest, WithoutAnAssetNothingIsDrawnSampledOrEdited)
{
    TerrainInstance& terrain = NewTerrain(nullptr);
    Camera& camera = NewCamera(Vector3f(0.0f, 10.0f, 0.0f));
    PrepareTerrains(camera);
    EXPECT_TRUE(terrain.GetRenderers().empty());
    EXPECT_EQ(terrain.SampleHeight(Vector3f(1.0f, 0.0f, 1.0f)), 0.0f);
    terrain.AddTreeInstance(TreeInstance());
    terrain.RemoveTrees(Vector2f(0.5f, 0.5f), 1.0f, -1);
    terrain.ApplyDelayedHeightmapModification();
}

TEST_F(TerrainInstanceTest, ARecordIsMadeOnTheCamerasFirstPassAndKeptForAHundredUnusedFrames)
{
    TerrainData& data = NewTerrainData(33);
    TerrainInstance& terrain = NewTerrain(&data);
    Camera& camera = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    PrepareTerrains(camera);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].camera, &camera);
    const TerrainRenderer* const first = terrain.GetRenderers()[0].terrain.get();
    PrepareTerrains(camera);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].terrain.get(), first);

    // Another camera draws the terrain: the first camera's record ages.
    Camera& other = NewCamera(Vector3f(16.0f, 10.0f, 60.0f));
    for (int frame = 0; frame < 100; ++frame)
    {
        NextFrame();
        PrepareTerrains(other);
    }
    EXPECT_EQ(terrain.GetRenderers().size(), 2u);
    NextFrame();
    PrepareTerrains(other);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].camera, &other);
}

TEST_F(TerrainInstanceTest, AMaskWithoutTheTerrainsLayerNeitherUpdatesNorDrawsIt)
{
    TerrainData& data = NewTerrainData(33);
    TerrainInstance& terrain = NewTerrain(&data);
    terrain.GetGameObject()->SetLayer(5);
    Camera& sees = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    Camera& blind = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    blind.SetCullingMask(~(1u << 5));
    PrepareTerrains(sees);
    terrain.OnTerrainChanged(TerrainData::kTreesChanged);
    PrepareTerrains(blind);
    EXPECT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetPendingChanges(), TerrainData::kTreesChanged);
    EXPECT_EQ(blind.GetIntermediateRenderers().GetRendererCount(), 0u);
}

TEST_F(TerrainInstanceTest, EverythingChangedFlushesAfterTheDetailsAndOtherChangesWaitForTheNextPass)
{
    TerrainData& data = NewTerrainData(33);
    TerrainInstance& terrain = NewTerrain(&data);
    Camera& camera = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    PrepareTerrains(camera);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    terrain.OnTerrainChanged(TerrainData::kEverythingChanged | TerrainData::kDetailsChanged);
    EXPECT_TRUE(terrain.GetRenderers().empty());
    EXPECT_EQ(terrain.GetPendingChanges(), 0);

    PrepareTerrains(camera);
    const TerrainRenderer* const renderer = terrain.GetRenderers()[0].terrain.get();
    // Deferred heights: +infinity errors until the pending reload reads them again.
    std::vector<float> heights(33 * 33, 0.5f);
    data.GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), true);
    terrain.OnTerrainChanged(TerrainData::kHeightmapChangedDeferredLOD);
    terrain.OnTerrainChanged(TerrainData::kHeightmapChanged);
    EXPECT_EQ(terrain.GetPendingChanges(), 5);
    dynamic_array<int> patches(kMemTempAlloc);
    data.GetHeightmap().ApplyDeferredErrors(patches);
    PrepareTerrains(camera);
    EXPECT_EQ(terrain.GetPendingChanges(), 0);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].terrain.get(), renderer);
    for (const QuadTreeNode& node : renderer->GetNodes())
        EXPECT_EQ(node.maxError, data.GetHeightmap().GetPatchError(node.x, node.y, node.level));
}

// A heightmap shrunk under a camera's renderer and edited with deferred errors in the same frame:
// the renderer's quadtree is made again for the new levels before any patch is read, whether the
// edit is applied by script or by the next camera pass.
TEST_F(TerrainInstanceTest, AShrunkHeightmapEditedInTheSameFrameIsReadWithItsOwnLevels)
{
    Camera& camera = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    const std::vector<float> heights(33 * 33, 0.5f);
    for (const bool byScript : {true, false})
    {
        TerrainData& data = NewTerrainData(65);
        TerrainInstance& terrain = NewTerrain(&data);
        PrepareTerrains(camera);
        ASSERT_EQ(terrain.GetRenderers()[0].terrain->GetLevels(), 2);
        const Heightmap& heightmap = data.GetHeightmap();
        data.GetHeightmap().SetResolution(33);
        terrain.OnTerrainChanged(TerrainData::kHeightmapChanged);
        data.GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), true);
        terrain.OnTerrainChanged(TerrainData::kHeightmapChangedDeferredLOD);
        if (byScript)
            terrain.ApplyDelayedHeightmapModification();
        else
            PrepareTerrains(camera);
        ASSERT_EQ(terrain.GetRenderers().size(), 1u) << byScript;
        const TerrainRenderer& renderer = *terrain.GetRenderers()[0].terrain;
        EXPECT_EQ(renderer.GetLevels(), 1) << byScript;
        ASSERT_EQ(renderer.GetNodes().size(), size_t(heightmap.GetPatchCount())) << byScript;
        for (const QuadTreeNode& node : renderer.GetNodes())
            EXPECT_EQ(node.maxError, heightmap.GetPatchError(node.x, node.y, node.level)) << byScript;
        camera.GetIntermediateRenderers().Clear();
    }
}

TEST_F(TerrainInstanceTest, TheFirstTreeReplacesEachTreeRendererAndLaterTreesAreInjected)
{
    TerrainData& data = NewTerrainData(33);
    TerrainInstance& terrain = NewTerrain(&data);
    Camera& camera = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    PrepareTerrains(camera);
    const TreeRenderer* const empty = terrain.GetRenderers()[0].trees.get();
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0.0f, 0.5f);
    terrain.AddTreeInstance(tree);
    const TreeRenderer* const replaced = terrain.GetRenderers()[0].trees.get();
    EXPECT_NE(replaced, empty);
    terrain.AddTreeInstance(tree);
    EXPECT_EQ(terrain.GetRenderers()[0].trees.get(), replaced);
    EXPECT_EQ(data.GetTreeDatabase().GetInstances().size(), 2u);
}

TEST_F(TerrainInstanceTest, TheLastEnabledTerrainIsActiveAndEachIsListedOnce)
{
    TerrainInstance& a = NewTerrain(nullptr);
    TerrainInstance& b = NewTerrain(nullptr);
    EXPECT_EQ(Manager().GetActiveTerrain(), &b);
    Manager().RemoveTerrain(b);
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    ASSERT_EQ(Manager().GetActiveTerrains().size(), 1u);
    Manager().AddTerrainAndSetActive(a);
    EXPECT_EQ(Manager().GetActiveTerrain(), &a);
    EXPECT_EQ(Manager().GetActiveTerrains().size(), 1u);
}

TEST_F(TerrainInstanceTest, MovingTheTerrainFlushesEveryCamerasRenderers)
{
    TerrainData& data = NewTerrainData(33);
    TerrainInstance& terrain = NewTerrain(&data);
    Camera& first = NewCamera(Vector3f(16.0f, 10.0f, -20.0f));
    Camera& second = NewCamera(Vector3f(16.0f, 10.0f, 60.0f));
    PrepareTerrains(first);
    PrepareTerrains(second);
    ASSERT_EQ(terrain.GetRenderers().size(), 2u);
    terrain.GetGameObject()->GetTransform()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    PrepareTerrains(first);
    ASSERT_EQ(terrain.GetRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetRenderers()[0].camera, &first);
    EXPECT_EQ(terrain.GetRenderers()[0].terrain->GetPosition(), Vector3f(3.0f, 0.0f, 0.0f));
}

TEST_F(TerrainInstanceTest, SamplingAnswersOnTheFarEdgeAndNotBeyondNorForOtherObjects)
{
    TerrainData& data = NewTerrainData(33);
    data.GetHeightmap().SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    std::vector<float> heights(33 * 33, 0.5f);
    data.GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), false);
    const Vector3f position(10.0f, 2.0f, 20.0f);
    float height = -1.0f;
    EXPECT_TRUE(Manager().SampleHeightAt(data, position, Vector3f(42.0f, 0.0f, 52.0f), height));
    EXPECT_NEAR(height, 7.0f, 1e-3f);
    height = -1.0f;
    EXPECT_FALSE(Manager().SampleHeightAt(data, position, Vector3f(42.01f, 0.0f, 30.0f), height));
    EXPECT_FALSE(Manager().SampleHeightAt(data, position, Vector3f(20.0f, 0.0f, 19.9f), height));
    EXPECT_EQ(height, -1.0f);
    Tamso::GameObject& notTerrain = CreateGameObject("Other", "Transform", nullptr);
    Keep(notTerrain);
    EXPECT_FALSE(Manager().SampleHeightAt(notTerrain, position, Vector3f(20.0f, 0.0f, 30.0f), height));

    // The state's own sampling leaves the terrain's y out.
    TerrainInstance& terrain = NewTerrain(&data, position);
    EXPECT_NEAR(terrain.SampleHeight(Vector3f(10.0f, 100.0f, 20.0f)), 5.0f, 1e-3f);
}

TEST_F(TerrainInstanceTest, DestroyingAStateUnlinksItEverywhereAndStaleHandlesAreRefused)
{
    TerrainInstance& a = NewTerrain(nullptr);
    TerrainInstance* const b = TAMSO_NEW(TerrainInstance, kMemTerrain)(a.GetGameObject());
    const TerrainHandle handle = b->GetHandle();
    Manager().AddTerrainAndSetActive(*b);
    a.SetNeighbors(b, nullptr, b, nullptr);
    EXPECT_EQ(TerrainRegistry::Resolve(handle), b);
    TAMSO_DELETE(b, kMemTerrain);
    EXPECT_EQ(TerrainRegistry::Resolve(handle), nullptr);
    EXPECT_EQ(a.GetNeighbor(kPatchSideLeft), nullptr);
    EXPECT_EQ(a.GetNeighbor(kPatchSideRight), nullptr);
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    EXPECT_EQ(Manager().GetActiveTerrains().size(), 1u);
    EXPECT_EQ(TerrainRegistry::Resolve(TerrainHandle()), nullptr);
}

TEST_F(TerrainInstanceTest, AHandleKeptPastItsStateNamesNoneAfterAnotherStateTakesItsSlot)
{
    TerrainInstance& a = NewTerrain(nullptr);
    TerrainInstance* const b = TAMSO_NEW(TerrainInstance, kMemTerrain)(a.GetGameObject());
    const TerrainHandle stale = b->GetHandle();
    TAMSO_DELETE(b, kMemTerrain);
    TerrainInstance& c = NewTerrain(nullptr);
    EXPECT_EQ(c.GetHandle().slot, stale.slot);
    EXPECT_EQ(TerrainRegistry::Resolve(stale), nullptr);
    EXPECT_EQ(TerrainRegistry::Resolve(c.GetHandle()), &c);
    // As the managed component keeps it.
    EXPECT_EQ(TerrainHandle::FromScript(c.GetHandle().ToScript()), c.GetHandle());
    EXPECT_EQ(TerrainRegistry::Resolve(TerrainHandle::FromScript(stale.ToScript())), nullptr);
    // A neighbour link made before the slot changed hands names none either.
    a.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(a.GetNeighbor(kPatchSideTop), nullptr);
}

TEST_F(TerrainInstanceTest, SettingsThatAreNotNumbersAreRefusedAndTheOthersKept)
{
    TerrainInstance& terrain = NewTerrain(nullptr);
    EXPECT_TRUE(TerrainSettings().IsValid());
    TerrainSettings settings = terrain.GetSettings();
    settings.treeDistanceMetres = 200.0f;
    settings.basemapDistanceMetres = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(settings.IsValid());
    EXPECT_FALSE(terrain.SetSettings(settings));
    EXPECT_EQ(terrain.GetSettings().treeDistanceMetres, 5000.0f);
    EXPECT_EQ(terrain.GetSettings().basemapDistanceMetres, 1000.0f);
    // Negative distances and other editor bits are numbers a script may set: they are kept.
    settings.basemapDistanceMetres = -1.0f;
    settings.editorRenderFlags = TerrainSettings::RenderFlags(8);
    EXPECT_TRUE(terrain.SetSettings(settings));
    EXPECT_EQ(terrain.GetSettings().basemapDistanceMetres, -1.0f);
    EXPECT_EQ(terrain.GetSettings().editorRenderFlags, 8);
}
}
