/*
 * Exercises how a terrain's splat prototypes and painted weights become alphamap textures and a
 * combined base map, and how both come back when an asset is loaded. Terrain() builds a small
 * asset, the tests change its SplatDatabase, and BaseMap() reads the result back as texels for
 * exact comparison. Painting marks the base map dirty, and RecalculateBasemapIfDirty() brings it
 * up to date. The last two tests follow loading, where AwakeAfterLoadThreaded() computes the base
 * map and AwakeAfterLoad() must come after it to register and upload the texture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Thread.h"
#include "TerrainTestSupport.h"

namespace
{
class SplatDatabaseTest : public TerrainRenderTest
{
protected:
    TerrainData& Terrain()
    {
        TerrainData& data = NewTerrainData(33);
        data.GetHeightmap().SetSize(Vector3f(64.0f, 10.0f, 64.0f));
        // Alphamap and base map both get 16 texels a side, so a painted column appears in the base
        // map at the same column.
        data.GetSplatDatabase().SetAlphamapResolution(16);
        data.GetSplatDatabase().SetBaseMapResolution(16);
        return data;
    }

    // The default tile repeats four times over the 64 units of Terrain(). With the solid textures
    // used here the tiling does not alter the colour.
    SplatPrototype Splat(Texture2D* texture, const Vector2f& tileSize = Vector2f(16.0f, 16.0f))
    {
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>(texture);
        splat.tileSize = tileSize;
        return splat;
    }

    static std::vector<ColorRGBA32> BaseMap(const SplatDatabase& splats)
    {
        // Reads the base map as it stands and does not recalculate a dirty one, which the painting
        // test relies on. There must be a base map, as the pointer is used unchecked.
        Texture2D* const baseMap = splats.GetBasemap();
        std::vector<ColorRGBA32> pixels(size_t(baseMap->GetPixelWidth()) * size_t(baseMap->GetPixelHeight()));
        baseMap->GetPixels32(0, pixels.data());
        return pixels;
    }

    static bool Equal(const ColorRGBA32& a, const ColorRGBA32& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    static void ExpectEverywhere(const std::vector<ColorRGBA32>& pixels, const ColorRGBA32& color)
    {
        // An ASSERT in a helper leaves the helper and not the calling test, so one bad map reports
        // its first wrong texel and the test goes on.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_TRUE(Equal(pixels[i], color)) << "texel " << i << ": " << int(pixels[i].r) << ","
                                                 << int(pixels[i].g) << "," << int(pixels[i].b) << ","
                                                 << int(pixels[i].a);
    }
};

TEST_F(SplatDatabaseTest, WithoutSplatsTheBaseMapIsOpaqueWhite)
{
    TerrainData& data = Terrain();
    data.GetSplatDatabase().SetSplatPrototypes({});
    EXPECT_TRUE(data.GetSplatDatabase().GetAlphaTextures().empty());
    // Alpha is 255 here, whereas each base map mixed from splats in these tests has alpha 0.
    ExpectEverywhere(BaseMap(data.GetSplatDatabase()), ColorRGBA32(255, 255, 255, 255));
    EXPECT_NE(data.GetSplatDatabase().GetBasemap()->GetInstanceID(), 0);
}

TEST_F(SplatDatabaseTest, OneSplatAtFullWeightResamplesItsTextureScaledBy255Over256)
{
    TerrainData& data = Terrain();
    Texture2D& orange = NewSolidTexture(ColorRGBA32(255, 128, 2, 255));
    data.GetSplatDatabase().SetSplatPrototypes({Splat(&orange)});
    // Each channel is value * 255 / 256 rounded down: 255 gives 254, 128 gives 127 (from 127.5)
    // and 2 gives 1 (from 1.99). The texture's own alpha of 255 does not come through.
    ExpectEverywhere(BaseMap(data.GetSplatDatabase()), ColorRGBA32(254, 127, 1, 0));
}

TEST_F(SplatDatabaseTest, PaintedWeightsReachTheBaseMapAtTheNextRecalculation)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    Texture2D& red = NewSolidTexture(ColorRGBA32(255, 0, 0, 255));
    Texture2D& green = NewSolidTexture(ColorRGBA32(0, 255, 0, 255));
    splats.SetSplatPrototypes({Splat(&red), Splat(&green)});
    // The right half (columns 8..15) all green.
    std::vector<float> weights(16 * 8 * 2);
    for (size_t t = 0; t < 16 * 8; ++t)
        weights[t * 2 + 1] = 1.0f;
    // The arguments are the first column and row, then width and height: columns 8 to 15 over all
    // 16 rows.
    splats.SetAlphamaps(8, 0, 8, 16, weights.data());
    EXPECT_TRUE(splats.IsBaseMapDirty());
    // Painting has only marked the map dirty. It still shows the state after SetSplatPrototypes(),
    // where the first splat has full weight everywhere.
    ExpectEverywhere(BaseMap(splats), ColorRGBA32(254, 0, 0, 0));
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());
    // The first call cleared the flag, so the second has nothing to do and says so.
    EXPECT_FALSE(splats.RecalculateBasemapIfDirty());
    const std::vector<ColorRGBA32> pixels = BaseMap(splats);
    // Row 3, column 2 is texel 50 in the unpainted half; column 12 is texel 60 in the green half.
    EXPECT_TRUE(Equal(pixels[3 * 16 + 2], ColorRGBA32(254, 0, 0, 0)));
    EXPECT_TRUE(Equal(pixels[3 * 16 + 12], ColorRGBA32(0, 254, 0, 0)));

    std::vector<float> read(16 * 16 * 2);
    splats.GetAlphamaps(0, 0, 16, 16, read.data());
    // Same layout as for writing: texel * 2 + layer. Column 2 kept its default weights, which
    // shows that painting left the columns outside its rectangle alone.
    EXPECT_FLOAT_EQ(read[(5 * 16 + 2) * 2 + 0], 1.0f);
    EXPECT_FLOAT_EQ(read[(5 * 16 + 2) * 2 + 1], 0.0f);
    EXPECT_FLOAT_EQ(read[(5 * 16 + 12) * 2 + 0], 0.0f);
    EXPECT_FLOAT_EQ(read[(5 * 16 + 12) * 2 + 1], 1.0f);
}

TEST_F(SplatDatabaseTest, HeavyWeightsSaturateEachChannelWithoutCarryingIntoTheNext)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    Texture2D& white = NewSolidTexture(ColorRGBA32(255, 255, 0, 255));
    splats.SetSplatPrototypes({Splat(&white), Splat(&white)});
    // Two weights of 1 are not normalized to a sum of 1: red adds up to 254 + 254 = 508 and must
    // stop at 255.
    std::vector<float> weights(16 * 16 * 2, 1.0f);
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    splats.RecalculateBasemapIfDirty();
    // Blue and alpha have no input at all, so anything but 0 there would be an overflow carried
    // over from another channel.
    ExpectEverywhere(BaseMap(splats), ColorRGBA32(255, 255, 0, 0));
}

TEST_F(SplatDatabaseTest, FourSplatsShareAnAlphamapAndAFifthAddsTheNextWhichGoesAgainAtFour)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    Texture2D& texture = NewSolidTexture(ColorRGBA32(10, 20, 30, 255));
    // One texture holds four weights, one in each channel of ARGB32, so five splats need a second
    // texture.
    TerrainVector<SplatPrototype> five(5, Splat(&texture));
    splats.SetSplatPrototypes(five);
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    EXPECT_STREQ(splats.GetAlphaTexture(0)->GetName(), "SplatAlpha 0");
    EXPECT_STREQ(splats.GetAlphaTexture(1)->GetName(), "SplatAlpha 1");
    EXPECT_EQ(splats.GetAlphaTexture(1)->GetTextureFormat(), kTexFormatARGB32);
    // The ID is noted while the texture exists, so that its destruction can be proved by a failed
    // lookup later.
    const int secondID = splats.GetAlphaTextures()[1].GetInstanceID();
    five.pop_back();
    splats.SetSplatPrototypes(five);
    EXPECT_EQ(splats.GetAlphaTextures().size(), 1u);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr);
    // An index past the end or below zero gives null and not an error.
    EXPECT_EQ(splats.GetAlphaTexture(1), nullptr);
    EXPECT_EQ(splats.GetAlphaTexture(-1), nullptr);
}

TEST_F(SplatDatabaseTest, ANewAlphamapResolutionIsClampedAndResetsThePaintedWeights)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    Texture2D& texture = NewSolidTexture(ColorRGBA32(10, 20, 30, 255));
    splats.SetSplatPrototypes({Splat(&texture), Splat(&texture)});
    std::vector<float> weights(16 * 16 * 2);
    for (size_t t = 0; t < 16 * 16; ++t)
        weights[t * 2 + 1] = 1.0f;
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    // 3 is raised to the minimum of 16, the resolution already set. The weights are reset even so,
    // as the reads below show.
    splats.SetAlphamapResolution(3);
    EXPECT_EQ(splats.GetAlphamapResolution(), 16);
    EXPECT_EQ(splats.GetAlphaTexture(0)->GetPixelWidth(), 16);
    std::vector<float> read(16 * 16 * 2);
    splats.GetAlphamaps(0, 0, 16, 16, read.data());
    // The first layer is back at 1 although the paint had put all weight on the second.
    EXPECT_FLOAT_EQ(read[0], 1.0f);
    EXPECT_FLOAT_EQ(read[1], 0.0f);
    // The base map's limits are 16 and 2048; the two calls try one value beyond each.
    splats.SetBaseMapResolution(100000);
    EXPECT_EQ(splats.GetBaseMapResolution(), 2048);
    splats.SetBaseMapResolution(-5);
    EXPECT_EQ(splats.GetBaseMapResolution(), 16);
}

TEST_F(SplatDatabaseTest, MissingAndUntiledSplatsStillGiveABaseMap)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    LogCapture capture;
    // Two faults in one splat: no texture, and a tile size of zero, which could not be divided by.
    splats.SetSplatPrototypes({Splat(nullptr, Vector2f(0.0f, 0.0f))});
    EXPECT_EQ(capture.Count("Terrain splat 0 is null."), 1);
    // 254 in each colour is what a white texture gives at full weight (255 * 255 / 256), so a
    // missing texture counts as white.
    ExpectEverywhere(BaseMap(splats), ColorRGBA32(254, 254, 254, 0));
    Texture2D& texture = NewSolidTexture(ColorRGBA32(100, 0, 0, 255));
    splats.SetSplatPrototypes({Splat(&texture, Vector2f(0.0f, 0.0f))});
    // 100 * 255 / 256 is 99.6, cut to 99: the texture is still sampled in spite of the zero tile
    // size.
    ExpectEverywhere(BaseMap(splats), ColorRGBA32(99, 0, 0, 0));
}

TEST_F(SplatDatabaseTest, AwakeningMakesTheMissingAlphamapsOfAShortList)
{
    TerrainData& data = Terrain();
    SplatDatabase& splats = data.GetSplatDatabase();
    Texture2D& texture = NewSolidTexture(ColorRGBA32(100, 0, 0, 255));
    // Five splats are the fewest that need two alphamaps, so that one can go missing while the
    // other stays.
    splats.SetSplatPrototypes(TerrainVector<SplatPrototype>(5, Splat(&texture)));
    // The second texture goes behind the database's back, as a damaged asset would lose it.
    DestroyAndDeleteObject(splats.GetAlphaTexture(1));
    splats.AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(splats.GetAlphaTexture(1), nullptr);
    EXPECT_STREQ(splats.GetAlphaTexture(1)->GetName(), "SplatAlpha 1");
    EXPECT_TRUE(splats.IsBaseMapDirty());
    // A threaded load leaves the textures to the main thread.
    splats.SetBaseMapDirty(false);
    splats.AwakeAfterLoad(kDidLoadThreaded);
    EXPECT_FALSE(splats.IsBaseMapDirty());
}

// Counts how often the heightmap has it build its shape.
class ShapeCounter : public HeightmapCollider
{
public:
    void CreateShape() override { ++shapes; }
    int shapes = 0;
};

// What the asset's wake-up had done when its users heard that everything changed.
struct WakeStage
{
    size_t alphaTextures;
    int shapes;
    bool hasBaseMap;
    bool baseMapRegistered;
};

// The wake-up runs in its order: the splats' (their missing alphamaps made), the users told, the
// heightfield's colliders built, and last the base map, computed or, after a threaded load that
// computed it, only uploaded.
TEST_F(SplatDatabaseTest, TheAssetWakesItsSplatsThenTellsItsUsersThenBuildsItsShapesAndLastItsBaseMap)
{
    Texture2D& texture = NewSolidTexture(ColorRGBA32(100, 0, 0, 255));
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "from disk");
        // Serves as the source of the stored layers: its prototypes and, for the threaded pass,
        // its finished alphamap are handed to the other asset.
        TerrainData& painted = Terrain();
        painted.GetSplatDatabase().SetSplatPrototypes({Splat(&texture)});
        TerrainData& loaded = NewTerrainData(33, "Loaded");
        loaded.GetHeightmap().SetSize(Vector3f(64.0f, 10.0f, 64.0f));
        SplatDatabase& splats = loaded.GetSplatDatabase();
        // Read from disk, the stored alphamap is missing and the wake-up makes it; a threaded load
        // reads it, as the loading thread has no textures to make.
        splats.SetStoredLayers(painted.GetSplatDatabase().GetSplatPrototypes(),
                               threaded ? painted.GetSplatDatabase().GetAlphaTextures() : TerrainVector<PPtr<Texture2D>>(),
                               16);
        // The collider is a local registered with the heightmap, so the asset has to be destroyed
        // at the end of the pass while the collider still exists.
        ShapeCounter collider;
        loaded.GetHeightmap().AddCollider(collider);
        NewUser(loaded);
        std::vector<WakeStage> heard;
        // The callback takes its snapshot during the message itself, as the state after the
        // wake-up would no longer show the order.
        TerrainChangeRecorder::s_OnMessage = [&] {
            heard.push_back(WakeStage{splats.GetAlphaTextures().size(), collider.shapes, splats.GetBasemap() != nullptr,
                                      splats.GetBasemap() != nullptr && splats.GetBasemap()->GetInstanceID() != 0});
        };
        AwakeFromLoadMode mode = kDidLoadFromDisk;
        if (threaded)
        {
            // Called on the test's own thread here, as order alone matters; the next test uses a
            // real one.
            loaded.AwakeAfterLoadThreaded();
            mode = AwakeFromLoadMode(kDidLoadFromDisk | kDidLoadThreaded);
        }
        loaded.AwakeAfterLoad(mode);
        // The callback refers to locals of this pass and must be gone before they are.
        TerrainChangeRecorder::s_OnMessage = nullptr;

        // Without a message the loop below would pass without checking anything.
        ASSERT_FALSE(heard.empty());
        for (const WakeStage& stage : heard)
        {
            EXPECT_EQ(stage.alphaTextures, 1u);
            EXPECT_EQ(stage.shapes, 0);
            // A threaded load's base map is there, made on the loading thread, and not yet registered.
            EXPECT_EQ(stage.hasBaseMap, threaded);
            EXPECT_FALSE(stage.baseMapRegistered);
        }
        EXPECT_EQ(collider.shapes, 1);
        ASSERT_NE(splats.GetBasemap(), nullptr);
        EXPECT_NE(splats.GetBasemap()->GetInstanceID(), 0);
        EXPECT_FALSE(splats.IsBaseMapDirty());
        Destroy(loaded);
        // The message list is static and would carry over into the next pass.
        TerrainChangeRecorder::s_Messages.clear();
    }
}

// A stored asset with a splat, woken as a threaded load wakes it: the loading thread computes the
// base map, the main thread only registers and uploads it; no camera pass is needed for it.
TEST_F(SplatDatabaseTest, AThreadedLoadHasAnUploadedBaseMapBeforeAnyCameraPass)
{
    Texture2D& texture = NewSolidTexture(ColorRGBA32(100, 0, 0, 255));
    TerrainData& painted = Terrain();
    painted.GetSplatDatabase().SetSplatPrototypes({Splat(&texture)});
    TerrainData& loaded = NewTerrainData(33, "Loaded");
    loaded.GetHeightmap().SetSize(Vector3f(64.0f, 10.0f, 64.0f));
    SplatDatabase& splats = loaded.GetSplatDatabase();
    splats.SetStoredLayers(painted.GetSplatDatabase().GetSplatPrototypes(), painted.GetSplatDatabase().GetAlphaTextures(),
                           16);
    // Setting the stored layers makes no base map, so the one found later must come from the
    // loading thread.
    ASSERT_EQ(splats.GetBasemap(), nullptr);

    Thread loading;
    // The thread takes a plain function, so the lambda captures nothing and gets the asset through
    // the data pointer.
    loading.Run(
        [](void* data) -> void* {
            static_cast<TerrainData*>(data)->AwakeAfterLoadThreaded();
            return nullptr;
        },
        &loaded);
    // The main thread looks at the asset again only after the thread has ended, so the two do not
    // touch it at once.
    loading.WaitForExit();
    ASSERT_NE(splats.GetBasemap(), nullptr);
    // An instance ID of 0 means the texture exists as an object but is not registered yet; that is
    // left to AwakeAfterLoad() on the main thread.
    EXPECT_EQ(splats.GetBasemap()->GetInstanceID(), 0);
    EXPECT_FALSE(splats.IsBaseMapDirty());

    loaded.AwakeAfterLoad(AwakeFromLoadMode(kDidLoadFromDisk | kDidLoadThreaded));
    Texture2D* const baseMap = splats.GetBasemap();
    ASSERT_NE(baseMap, nullptr);
    EXPECT_NE(baseMap->GetInstanceID(), 0);
    EXPECT_TRUE(baseMap->IsUploaded());
    // With the flag clear, RecalculateBasemapIfDirty() would have nothing left to do.
    EXPECT_FALSE(splats.IsBaseMapDirty());
    ExpectEverywhere(BaseMap(splats), ColorRGBA32(99, 0, 0, 0));
}
}
