/*
 * Tests the lightmap list of LightmapSettings, the texture id cache built from it, its serialized
 * form and the conversions between native and managed lightmap data. Setting, appending or loading
 * lightmaps fills the cache, which holds three ids for each entry of the list. References are
 * given by instance id, so a test can also name an object that does not exist or one of the wrong
 * class; such references end up as id 0 or null.
 */
#include <vector>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/LightProbeGroup.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Bindings/Graphics/Textures/TextureConversion.h"
#include "Support/SerializeRoundTrip.h"
#include "TextureTestFixture.h"

namespace
{
class LightmapSettingsTests : public TextureObjectTest
{
protected:
    static std::vector<LightmapData> Lightmaps(int count, int lightmapID = 0)
    {
        // Only the first reference of an entry is set; the default id of 0 leaves it null, which
        // is enough where just the number of entries matters.
        std::vector<LightmapData> lightmaps(static_cast<size_t>(count));
        for (LightmapData& entry : lightmaps)
            entry.m_Lightmap.SetInstanceID(lightmapID);
        return lightmaps;
    }
};

TEST_F(LightmapSettingsTests, AppendingStopsAtTheLimit)
{
    struct Case
    {
        int existing, appended, resulting;
        const char* message;
    };
    // With 250 present there is room for 4 of the 10. A full list takes none and still warns,
    // appending nothing to it stays silent, and 253 + 1 reaches the limit exactly without a
    // warning.
    const Case cases[] = {
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 1, 254, "Can't append 1 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0"},
        {254, 0, 254, nullptr},
        {253, 1, 254, nullptr},
    };
    for (const Case& c : cases)
    {
        LightmapSettings* const settings = Make<LightmapSettings>();
        const std::vector<LightmapData> existing = Lightmaps(c.existing);
        settings->SetLightmaps(existing.data(), c.existing);
        const std::vector<LightmapData> appended = Lightmaps(c.appended);
        // The capture starts after the existing lightmaps are set, so it holds what the append
        // logs.
        LogCapture log;
        settings->AppendLightmaps(appended.data(), c.appended);
        EXPECT_EQ(static_cast<size_t>(c.resulting), settings->GetLightmaps().size()) << c.existing;
        // This count is in lightmaps, not in ids: the array behind it is three times as long.
        EXPECT_EQ(c.resulting, settings->GetLightmapTextureIDCount()) << c.existing;
        if (c.message != nullptr)
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        else
            EXPECT_TRUE(log.Text().empty()) << log.Text();
    }
}

TEST_F(LightmapSettingsTests, TheCacheHoldsTextureIDsOfEveryReference)
{
    Texture2D* const lightmap = Make<Texture2D>();
    Cubemap* const cubemap = Make<Cubemap>();
    LightmapData entries[2];
    entries[0].m_Lightmap = lightmap;
    entries[0].m_IndirectLightmap = cubemap;
    // No object has this id, and the next reference names a LightmapSettings, which is not a
    // texture. Both must give 0 and keep their places, or the ids of later entries would shift.
    entries[1].m_Lightmap.SetInstanceID(987654);
    entries[1].m_IndirectLightmap.SetInstanceID(Make<LightmapSettings>()->GetInstanceID());
    LightmapSettings* const settings = Make<LightmapSettings>();
    settings->SetLightmaps(entries, 2);
    // Two entries of three ids each make six. The third reference of the first entry was not set
    // and gives the 0 in the middle.
    const std::vector<int> ids(settings->GetLightmapTextureIDs(), settings->GetLightmapTextureIDs() + 6);
    EXPECT_EQ((std::vector<int>{lightmap->GetTextureID().m_ID, cubemap->GetTextureID().m_ID, 0, 0, 0, 0}), ids);
}

TEST_F(LightmapSettingsTests, DualLightmapsOnlyInModeOne)
{
    LightmapSettings* const settings = Make<LightmapSettings>();
    settings->SetUseDualLightmapsInForward(true);
    EXPECT_TRUE(settings->UseDualLightmapsInForward());
    // The getter combines the flag with the mode, so changing the mode alone turns its answer to
    // false.
    settings->SetLightmapsMode(kSingleLightmaps);
    EXPECT_FALSE(settings->UseDualLightmapsInForward());
}

TEST_F(LightmapSettingsTests, LightProbesAreOnlyLightProbeAssets)
{
    LightmapSettings* const settings = Make<LightmapSettings>();
    settings->SetLightProbes(Make<Texture2D>());
    EXPECT_EQ(nullptr, settings->GetLightProbes());
    settings->SetLightProbes(nullptr);
    EXPECT_EQ(nullptr, settings->GetLightProbes());
    const std::vector<uint8_t> bytes = WriteToBytes(*settings);
    // The light probes reference comes first in the stream, as two int32 values, and a null one is
    // eight zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));
}

TEST_F(LightmapSettingsTests, SerializedFormRoundTripsAndRebuildsTheCacheAfterLoad)
{
    Texture2D* const lightmap = Make<Texture2D>();
    LightmapSettings* const settings = Make<LightmapSettings>();
    const std::vector<LightmapData> entries = Lightmaps(2, lightmap->GetInstanceID());
    settings->SetLightmaps(entries.data(), 2);
    settings->SetLightmapsMode(kDirectionalLightmaps);
    settings->SetUseDualLightmapsInForward(true);
    const std::vector<uint8_t> bytes = WriteToBytes(*settings);

    // The whole stream is built by hand: 8 bytes for the null light probes, a count, 16 bytes per
    // entry, two int32 values and a padded flag, 8 + 4 + 32 + 8 + 4 = 56 bytes.
    std::vector<uint8_t> expected(8, 0);
    AppendInt(expected, 2);
    for (int i = 0; i < 2; ++i)
    {
        // An entry stores two references of two int32 each: the lightmap's id with a 0, then a
        // null reference.
        AppendInt(expected, lightmap->GetInstanceID());
        AppendInt(expected, 0);
        AppendInt(expected, 0);
        AppendInt(expected, 0);
    }
    AppendInt(expected, 2);
    AppendInt(expected, 0);
    // The dual lightmap flag is stored as it was set, although the mode is 2 here; three bytes of
    // padding bring it to four.
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(expected, bytes);

    LightmapSettings* const copy = Make<LightmapSettings>();
    EXPECT_EQ(bytes.size(), ReadFromBytes(*copy, bytes));
    // The cache is not part of the stream, so it has to be rebuilt from the loaded references at
    // this point.
    copy->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(2, copy->GetLightmapTextureIDCount());
    // Index 3 is the first id of the second entry, since each entry takes three.
    EXPECT_EQ(lightmap->GetTextureID().m_ID, copy->GetLightmapTextureIDs()[3]);
    EXPECT_EQ(2, copy->GetLightmapsMode());
}

TEST_F(LightmapSettingsTests, ManagedTexturesConvertOnlyToTexture2DClasses)
{
    Cubemap* const cubemap = Make<Cubemap>();
    LightmapSettings* const settings = Make<LightmapSettings>();
    EXPECT_EQ(cubemap, CastToTexture2D(cubemap));
    EXPECT_EQ(nullptr, CastToTexture2D(settings));
    // Without a pointer the object is looked up by its instance id; with a pointer, as in the next
    // line, an id of 0 does no harm.
    EXPECT_EQ(cubemap, WrapperFieldsToTexture2D(nullptr, cubemap->GetInstanceID()));
    EXPECT_EQ(cubemap, WrapperFieldsToTexture2D(cubemap, 0));
    // A cached pointer of another class is not taken for a texture.
    EXPECT_EQ(nullptr, WrapperFieldsToTexture2D(settings, cubemap->GetInstanceID()));
    EXPECT_EQ(nullptr, ScriptingObjectToTexture2D(nullptr));
}

TEST_F(LightmapSettingsTests, ManagedLightmapDataCarriesOnlyTextures)
{
    LightmapSettings* const settings = Make<LightmapSettings>();
    LightmapData data;
    data.m_Lightmap.SetInstanceID(settings->GetInstanceID());
    data.m_IndirectLightmap.SetInstanceID(987654);
    const LightmapDataScripting managed = LightmapDataToScripting(data);
    // One id belongs to an object of another class and the other to no object; the managed side
    // gets null for both.
    EXPECT_EQ(nullptr, managed.m_Lightmap);
    EXPECT_EQ(nullptr, managed.m_IndirectLightmap);

    const LightmapData native = LightmapDataFromScripting({nullptr, nullptr});
    EXPECT_EQ(0, native.m_Lightmap.GetInstanceID());
    EXPECT_EQ(0, native.m_IndirectLightmap.GetInstanceID());
    // The managed form is filled from two fields here, so the third native reference has to stay
    // at 0.
    EXPECT_EQ(0, native.m_ThirdLightmap.GetInstanceID());
}

TEST_F(LightmapSettingsTests, LightProbeGroupsAreEnabledBehavioursWithoutManagers)
{
    LightProbeGroup* const group = Make<LightProbeGroup>();
    EXPECT_TRUE(group->GetEnabled());
    EXPECT_FALSE(group->IsAddedToManager());
    EXPECT_EQ(ClassID(LightProbeGroup), group->GetClassID());
    EXPECT_TRUE(Object::IsDerivedFromClassID(group->GetClassID(), ClassID(Behaviour)));
}
}
