/*
 * Checks how a terrain's detail map stores, clips and reports its counts per sample, without
 * building a mesh. Most tests get a 16 x 16 sample map from NewDetails, write blocks with
 * SetLayers, then read them back with GetLayer and GetSupportedLayers or look straight at the
 * slots of a patch. NewDetails has to come before the writes under test, because it also empties
 * the static message list of TerrainChangeRecorder that later checks count. The last test sets up
 * its own terrain, damages one patch by hand and runs the load step over it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "TerrainTestSupport.h"

namespace
{
// A detail map of 2 x 2 patches of 8 samples and three texture-less prototypes: enough for the
// counts, which do not need meshes.
class DetailDatabaseTest : public TerrainRenderTest
{
protected:
    // With the default argument the valid layers are 0 to 2. Setting the resolution and the
    // prototypes may itself notify the user, so the messages are cleared last and a test then
    // counts those of its own writes.
    DetailDatabase& NewDetails(int prototypes = 3)
    {
        TerrainData& data = NewTerrainData(33);
        m_User = &NewUser(data);
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailResolution(16, 8);
        LogCapture quiet;
        details.SetDetailPrototypes(TerrainVector<DetailPrototype>(size_t(prototypes)));
        TerrainChangeRecorder::s_Messages.clear();
        return details;
    }

    // The buffer starts at zero and GetLayer leaves elements outside the map alone, so a 0 in the
    // result means either a count of zero or a sample that was never read.
    static std::vector<int> Layer(const DetailDatabase& details, int x, int z, int width, int height, int layer)
    {
        std::vector<int> map(size_t(width * height), 0);
        details.GetLayer(x, z, width, height, layer, map.data());
        return map;
    }

    static std::vector<int> Supported(const DetailDatabase& details, int x, int z, int width, int height)
    {
        // Eight entries are room enough for the three prototypes of these tests. The returned
        // number cuts off the unused tail, so a -1 in a result would mean that an entry was
        // counted but not written.
        std::vector<int> layers(8, -1);
        layers.resize(size_t(details.GetSupportedLayers(x, z, width, height, layers.data())));
        return layers;
    }

    Tamso::GameObject* m_User = nullptr;
};

TEST_F(DetailDatabaseTest, TheResolutionIsDividedIntoPatchesBeforeEitherIsClamped)
{
    const struct
    {
        // The first two are inputs, the last two the expected grid. 1024 / 4 gives 256 patches
        // before the 4 is raised to 8 samples. 100000 / 8 = 12500 is cut to 10000 patches, and 100
        // / 2000 is 0 patches although the samples then drop to 1000. Zero samples per patch must
        // not divide, and a negative resolution ends at 0 patches.
        int resolution, perPatch, patches, samples;
    } cases[] = {{1024, 16, 64, 16}, {1024, 4, 256, 8}, {100000, 8, 10000, 8}, {100, 2000, 0, 1000},
                 {100, 0, 0, 8},     {-64, 8, 0, 8}};
    for (const auto& c : cases)
    {
        const DetailGrid grid = DetailDatabase::ComputeGrid(c.resolution, c.perPatch);
        EXPECT_EQ(grid.patchCount, c.patches) << c.resolution << " / " << c.perPatch;
        EXPECT_EQ(grid.patchSamples, c.samples) << c.resolution << " / " << c.perPatch;
    }
    DetailDatabase& details = NewDetails();
    details.SetDetailResolution(1024, 4);
    EXPECT_EQ(details.GetPatchCount(), 256);
    EXPECT_EQ(details.GetPatchSamples(), 8);
    EXPECT_EQ(details.GetPatches().size(), 256u * 256u);
    // 256 patches of 8 samples make 2048, twice the resolution asked for, since the patch count
    // was fixed before the samples were raised.
    EXPECT_EQ(details.GetResolution(), 2048);
    EXPECT_TRUE(details.HasConsistentPatches());
    details.SetDetailResolution(100, 0);
    EXPECT_EQ(details.GetPatchCount(), 0);
    EXPECT_TRUE(details.GetPatches().empty());
}

TEST_F(DetailDatabaseTest, WrittenCountsAreClampedClippedAndReadBack)
{
    DetailDatabase& details = NewDetails();
    // A 4 x 3 block at (6, 7): it spans all four patches, values beyond 0..255 clamped.
    const std::vector<int> block = {1, 2, 3, 300, 5, 6, 7, 8, -4, 10, 11, 12};
    details.SetLayers(6, 7, 4, 3, 1, block.data());
    EXPECT_EQ(Layer(details, 6, 7, 4, 3, 1), (std::vector<int>{1, 2, 3, 255, 5, 6, 7, 8, 0, 10, 11, 12}));
    EXPECT_EQ(Layer(details, 6, 7, 4, 3, 0), std::vector<int>(12, 0));
    // The block covers x 6 to 9 and z 7 to 9, and the patch border lies at 8 on both axes, so each
    // patch receives at least one count above zero.
    for (int patch = 0; patch < 4; ++patch)
        EXPECT_FALSE(details.IsPatchEmpty(patch % 2, patch / 2)) << patch;

    // Partly outside the map: only the samples inside are written, and the elements outside stay.
    const std::vector<int> corner(16, 9);
    details.SetLayers(14, 14, 4, 4, 2, corner.data());
    std::vector<int> read = Layer(details, 14, 14, 4, 4, 2);
    // Samples 14 and 15 exist, 16 and 17 do not. x runs fastest, so the inside samples are
    // elements 0, 1, 4 and 5; the other zeros come from the buffer's initial fill.
    EXPECT_EQ(read, (std::vector<int>{9, 9, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Supported(details, 0, 0, 16, 16), (std::vector<int>{1, 2}));
    // Listed per patch: patch (0, 0) holds layer 1 only.
    EXPECT_EQ(Supported(details, 0, 0, 4, 4), (std::vector<int>{1}));
}

TEST_F(DetailDatabaseTest, ARectangleBeyondTheMapsFarSidesTouchesNoSample)
{
    DetailDatabase& details = NewDetails();
    // The map is 16 x 16 samples; each rectangle starts past its right or top side.
    const struct
    {
        int x, z;
    } beyond[] = {{20, 0}, {0, 20}, {20, 20}, {16, 4}, {4, 16}};
    const std::vector<int> nines(16, 9);
    for (const auto& at : beyond)
    {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.z);
        details.SetLayers(at.x, at.z, 4, 4, 1, nines.data());
        // The whole layer is read, so a write that was wrongly clamped onto the last row or column
        // would show up as a 9.
        EXPECT_EQ(Layer(details, 0, 0, 16, 16, 1), std::vector<int>(256, 0));
    }
    // Reading there writes no element either, not even with the edge samples set.
    details.SetLayers(0, 0, 16, 16, 1, std::vector<int>(256, 5).data());
    for (const auto& at : beyond)
    {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.z);
        EXPECT_EQ(Layer(details, at.x, at.z, 4, 4, 1), std::vector<int>(16, 0));
    }
}

TEST_F(DetailDatabaseTest, AllZeroCountsRemoveTheSlotAndAPartialRegionKeepsItWhileAnyCountRemains)
{
    DetailDatabase& details = NewDetails();
    const std::vector<int> ones(64, 1);
    details.SetLayers(0, 0, 8, 8, 0, ones.data());
    details.SetLayers(0, 0, 8, 8, 2, ones.data());
    // The reference is kept across the writes below and sees their effect. This holds as long as
    // the patch array is not rebuilt, which a new resolution would do.
    const DetailPatch& patch = details.GetPatches()[0];
    EXPECT_EQ(std::vector<uint8_t>(patch.layerIndices.begin(), patch.layerIndices.end()), (std::vector<uint8_t>{0, 2}));
    // Two slots of 8 x 8 counts each.
    EXPECT_EQ(patch.numberOfObjects.size(), 128u);

    const std::vector<int> zeros(64, 0);
    // This clears x 0 to 3. The other 32 counts of layer 0 are still 1, so its slot has to stay
    // until the second half is cleared too.
    details.SetLayers(0, 0, 4, 8, 0, zeros.data());
    EXPECT_EQ(patch.layerIndices.size(), 2u);
    details.SetLayers(4, 0, 4, 8, 0, zeros.data());
    // Slot 0 went; layer 2 moved down with its counts.
    EXPECT_EQ(std::vector<uint8_t>(patch.layerIndices.begin(), patch.layerIndices.end()), (std::vector<uint8_t>{2}));
    EXPECT_EQ(patch.numberOfObjects.size(), 64u);
    EXPECT_EQ(Layer(details, 0, 0, 8, 8, 2), std::vector<int>(64, 1));
    EXPECT_EQ(Supported(details, 0, 0, 16, 16), (std::vector<int>{2}));
}

TEST_F(DetailDatabaseTest, UsersHearEveryWriteAndTheDirtyFlagsAreClearedAfterThem)
{
    DetailDatabase& details = NewDetails();
    const std::vector<int> ones(4, 1);
    details.SetLayers(1, 1, 2, 2, 0, ones.data());
    ASSERT_EQ(TerrainChangeRecorder::s_Messages.size(), 1u);
    EXPECT_EQ(TerrainChangeRecorder::s_Messages[0].flags, TerrainData::kDetailsChanged);
    // Cleared again after the users heard.
    EXPECT_FALSE(details.IsPatchDirty(0, 0));
    // Writing the same values again still sends a message: a write is not compared with what the
    // map holds.
    details.SetLayers(1, 1, 2, 2, 0, ones.data());
    EXPECT_EQ(TerrainChangeRecorder::s_Messages.size(), 2u);
}

TEST_F(DetailDatabaseTest, BadLayersAndAnEmptyMapAreRefusedWithTheirErrors)
{
    DetailDatabase& details = NewDetails();
    const std::vector<int> ones(4, 1);
    // One value past each end of the valid range 0 to 2.
    for (const int layer : {3, -1})
    {
        LogCapture log;
        details.SetLayers(0, 0, 2, 2, layer, ones.data());
        EXPECT_NE(log.Text().find("Detail index out of bounds in DetailDatabase.SetLayers"), std::string::npos);
    }
    EXPECT_TRUE(TerrainChangeRecorder::s_Messages.empty());
    {
        LogCapture log;
        details.RemoveDetailPrototype(0);
        EXPECT_NE(log.Text().find("only implemented in editor"), std::string::npos);
        EXPECT_EQ(details.GetDetailPrototypes().size(), 3u);
    }
    // 100 / 2000 leaves no patches, so the three calls below meet an empty map.
    details.SetDetailResolution(100, 2000);
    LogCapture log;
    details.SetLayers(0, 0, 2, 2, 0, ones.data());
    // The sevens reveal any write: GetLayer must leave the caller's buffer as it was, not fill it
    // with zeros.
    std::vector<int> map(4, 7);
    details.GetLayer(0, 0, 2, 2, 0, map.data());
    EXPECT_EQ(details.GetSupportedLayers(0, 0, 2, 2, nullptr), 0);
    EXPECT_EQ(map, std::vector<int>(4, 7));
    size_t errors = 0;
    for (size_t at = log.Text().find("Terrain has zero detail resolution"); at != std::string::npos;
         at = log.Text().find("Terrain has zero detail resolution", at + 1))
        ++errors;
    // One error each from SetLayers, GetLayer and GetSupportedLayers.
    EXPECT_EQ(errors, 3u) << log.Text();
}

TEST_F(DetailDatabaseTest, ADamagedLoadedDetailMapIsRefusedWithOneError)
{
    // Built without NewDetails, because the terrain data itself is needed for the load call below.
    TerrainData& data = NewTerrainData(33);
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetDetailResolution(16, 8);
    const std::vector<int> ones(4, 1);
    LogCapture quiet;
    details.SetDetailPrototypes(TerrainVector<DetailPrototype>(1));
    details.SetLayers(0, 0, 2, 2, 0, ones.data());
    // A patch whose counts do not cover its slots, as a damaged file could hold.
    const_cast<DetailPatch&>(details.GetPatches()[3]).numberOfObjects.resize(5);
    EXPECT_FALSE(details.HasConsistentPatches());
    LogCapture log;
    data.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_NE(log.Text().find("The detail map of the terrain asset 'Terrain' is damaged"), std::string::npos);
    // One bad patch costs the whole map: it falls back to zero patches instead of keeping the
    // three that are intact.
    EXPECT_EQ(details.GetPatchCount(), 0);
    EXPECT_TRUE(details.GetPatches().empty());
}
}
