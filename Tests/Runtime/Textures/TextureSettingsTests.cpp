/*
 * Checks how texture settings reach the device: filter, wrap, anisotropy and mip bias per texture,
 * and the limits that hold for all textures. The setters run on real texture objects, and the
 * recording device shows which parameters and uploads came out and how often. The anisotropy mode,
 * its limits and the master texture limit are global, so the fixture's destructor puts them back
 * after each test. Other tests follow the list of texture users through adding, removal and the
 * texture's destruction.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "TextureCallsDevice.h"

namespace
{
class TextureSettingsTest : public TextureCallsTest
{
protected:
    ~TextureSettingsTest() override
    {
        // Keeps messages from the resets out of the test output. One test leaves limits outside
        // the range, so the reset has to set both user limits and not just the mode.
        LogCapture quiet;
        Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
        Texture::SetAnisotropicFiltering(kAnisoPerTexture);
        SetUserAnisoLimits(1, 16);
        Texture::SetMasterTextureLimit(0, false);
    }

    size_t ParamsFor(const Texture* texture) const
    {
        size_t count = 0;
        // Counts by texture ID, because a global change may send parameters for other textures to
        // the same list.
        for (const TextureCallsDevice::Params& p : recorder->params)
            count += p.textureID == texture->GetTextureID().m_ID ? 1 : 0;
        return count;
    }

    // -1 stands for no record at all; an effective level in these tests is at least 1, so the two
    // cannot be confused.
    int LastAniso() const { return recorder->params.empty() ? -1 : recorder->params.back().aniso; }
};

TEST_F(TextureSettingsTest, EffectiveAnisotropyFollowsFilterAndMode)
{
    struct Case
    {
        AnisotropicFiltering mode;
        TextureFilterMode filter;
        int aniso;
        int expected;
    };
    // Nearest filtering and the disabled mode give 1 whatever the level. Per texture, the level is
    // held to 1 to 16, so 20 becomes 16 and 0 becomes 1. Forced mode raises 4 to 9 but leaves 12,
    // which is already higher.
    const Case cases[] = {{kAnisoPerTexture, kTexFilterNearest, 4, 1},   {kAnisoForced, kTexFilterBilinear, 4, 9},
                          {kAnisoPerTexture, kTexFilterBilinear, 20, 16}, {kAnisoDisabled, kTexFilterTrilinear, 8, 1},
                          {kAnisoPerTexture, kTexFilterBilinear, 0, 1},   {kAnisoPerTexture, kTexFilterBilinear, 4, 4},
                          {kAnisoForced, kTexFilterBilinear, 12, 12}};
    Texture2D* texture = MakeTexture(4, 4);
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFiltering(c.mode);
        texture->SetFilterMode(c.filter);
        texture->SetAnisoLevel(c.aniso);
        // The setters stay silent when a value does not change, so the settings are applied by
        // hand to make sure the last record belongs to this case.
        texture->ApplySettings();
        EXPECT_EQ(c.expected, LastAniso()) << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso;
    }
}

TEST_F(TextureSettingsTest, SettersApplyOnlyOnChange)
{
    Texture2D* texture = MakeTexture(4, 4);
    recorder->params.clear();
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetWrapMode(kTexWrapRepeat);
    // One record for three calls: the second trilinear call repeats the first, and repeat is the
    // wrap mode the texture already had.
    EXPECT_EQ(1u, recorder->params.size());
    texture->SetMipMapBias(0.5f);
    texture->SetMipMapBias(0.5f);
    EXPECT_EQ(2u, recorder->params.size());
}

TEST_F(TextureSettingsTest, ModeAndLimitChangesReapplyEveryTexture)
{
    const Texture2D* first = MakeTexture(4, 4);
    const Texture2D* second = MakeTexture(8, 8);
    recorder->params.clear();
    Texture::SetAnisotropicFiltering(kAnisoPerTexture);
    // Setting the mode and limits already in force sends nothing, so neither call costs a pass
    // over the textures.
    EXPECT_TRUE(recorder->params.empty());
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    EXPECT_TRUE(recorder->params.empty());
    Texture::SetGlobalAnisotropicFilteringLimits(4, 8);
    EXPECT_EQ(1u, ParamsFor(first));
    EXPECT_EQ(1u, ParamsFor(second));
    int minAniso = 0, maxAniso = 0;
    GetUserAnisoLimits(minAniso, maxAniso);
    // Of the limits 4 and 8 just the upper one shows in the user limits; the lower stays at 1.
    EXPECT_EQ(1, minAniso);
    EXPECT_EQ(8, maxAniso);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    // The list was not cleared after the first change, so 2 means one more record for the texture.
    // The limits -1, -1 bring the maximum back to 16.
    EXPECT_EQ(2u, ParamsFor(first));
    GetUserAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(16, maxAniso);
}

TEST_F(TextureSettingsTest, UserLimitsOutsideTheRangeAreLoggedAndKept)
{
    LogCapture log;
    // Both values are one step or more outside 1 to 16. They are reported, yet stored as given, so
    // a reader of the limits cannot count on that range.
    SetUserAnisoLimits(0, 20);
    EXPECT_EQ(1, log.Count("gUserMinAniso < 1"));
    EXPECT_EQ(1, log.Count("gUserMaxAniso > 16"));
    int minAniso = -1, maxAniso = -1;
    GetUserAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(0, minAniso);
    EXPECT_EQ(20, maxAniso);
}

TEST_F(TextureSettingsTest, ValidationClampsFilterAndWrapOnly)
{
    Texture2D* texture = MakeTexture(4, 4);
    GLTextureSettings stored;
    // Filter 7 comes down to 2 and wrap -1 up to 0, the ends of their ranges. Anisotropy 40 and
    // bias -3 pass through, so validation does not replace the clamping done when settings are
    // applied.
    stored.m_FilterMode = 7;
    stored.m_WrapMode = -1;
    stored.m_Aniso = 40;
    stored.m_MipBias = -3.0f;
    stored.Validate();
    EXPECT_EQ(2, stored.m_FilterMode);
    EXPECT_EQ(0, stored.m_WrapMode);
    EXPECT_EQ(40, stored.m_Aniso);
    EXPECT_EQ(-3.0f, stored.m_MipBias);
    texture->SetFilterMode(static_cast<TextureFilterMode>(-4));
    // The setter takes -4 without correcting it; the filter is clamped here, when CheckConsistency
    // runs.
    texture->CheckConsistency();
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode);
}

// Remembers the last values it was told. Both start at 0, so a user that was not notified can be
// recognised.
struct FakeUser : TextureUser
{
    void TextureUVScaleChanged(float x, float) override { scaleX = x; }
    void TextureMipBiasChanged(float bias) override { mipBias = bias; }
    float scaleX = 0.0f;
    float mipBias = 0.0f;
};

TEST_F(TextureSettingsTest, RemovingAUserMovesTheLastIntoItsPlace)
{
    Texture2D* texture = MakeTexture(4, 4);
    FakeUser users[3];
    for (FakeUser& user : users)
        texture->AddTexEnvUser(&user);
    EXPECT_EQ(2, users[2].GetUserIndex());
    // The list goes from users 0, 1, 2 to users 2, 1. The last entry fills the gap, so its stored
    // index must change from 2 to 0 or a later removal would take out the wrong user.
    texture->RemoveTexEnvUser(&users[0], users[0].GetUserIndex());
    ASSERT_EQ(2, texture->GetTexEnvUserCount());
    EXPECT_EQ(&users[2], texture->GetTexEnvUser(0));
    EXPECT_EQ(0, users[2].GetUserIndex());
    EXPECT_EQ(texture, users[2].GetUserTexture());
    // The removed user forgets its texture, and its index goes back to 0.
    EXPECT_EQ(nullptr, users[0].GetUserTexture());
    EXPECT_EQ(0, users[0].GetUserIndex());

    texture->SetMipMapBias(-1.5f);
    EXPECT_EQ(-1.5f, users[1].mipBias);
    // User 0 left the list before the change and must not hear of it, so its bias is still the
    // initial 0.
    EXPECT_EQ(0.0f, users[0].mipBias);
    texture->NotifyUVScaleChanged();
    EXPECT_EQ(1.0f, users[2].scaleX);
    // The users die before the fixture's texture.
    while (texture->GetTexEnvUserCount() > 0)
        texture->RemoveTexEnvUser(texture->GetTexEnvUser(0), 0);
}

TEST_F(TextureSettingsTest, DestroyingATextureClearsItsUsers)
{
    // Made directly and not through MakeTexture, because this test destroys the texture itself
    // while the user is still attached.
    Texture2D* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    FakeUser user;
    texture->AddTexEnvUser(&user);
    DestroyAndDeleteObject(texture);
    // The user outlives the texture, so its back pointer has to be cleared or it would dangle.
    EXPECT_EQ(nullptr, user.GetUserTexture());
}

TEST_F(TextureSettingsTest, MasterTextureLimitSkipsTopLevelsAtTheNextUpload)
{
    Texture2D* chain = MakeTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask); // 3 levels
    Texture2D* single = MakeTexture(4, 4);
    Texture::SetMasterTextureLimit(2, false);
    // With false the new limit is just stored; the uploads below are the first to use it.
    EXPECT_TRUE(recorder->uploads.empty());
    chain->UploadTexture(false);
    single->UploadTexture(false);
    ASSERT_EQ(2u, recorder->uploads.size());
    EXPECT_EQ(3, recorder->uploads[0].mipCount);
    // The chain has levels 0 to 2, so a limit of 2 starts at its smallest, while the count still
    // describes all three. The single texture has no level to skip and starts at 0.
    EXPECT_EQ(2, recorder->uploads[0].baseLevel);
    EXPECT_EQ(0, recorder->uploads[1].baseLevel);

    recorder->uploads.clear();
    // With true the change uploads the textures again at once, now from level 1 for the chain.
    Texture::SetMasterTextureLimit(1, true);
    int reloaded = 0;
    for (const TextureCallsDevice::Upload& upload : recorder->uploads)
    {
        // The reload may reach other textures as well, so uploads with foreign IDs are passed
        // over.
        if (upload.textureID == chain->GetTextureID().m_ID || upload.textureID == single->GetTextureID().m_ID)
        {
            EXPECT_EQ(upload.textureID == chain->GetTextureID().m_ID ? 1 : 0, upload.baseLevel);
            ++reloaded;
        }
    }
    EXPECT_EQ(2, reloaded);
}

TEST_F(TextureSettingsTest, ReloadAllReleasesAndRecreatesButSparesUnreloadableTextures)
{
    Texture2D* normal = MakeTexture(4, 4);
    Texture2D* unreloadable = MakeTexture(4, 4);
    normal->UploadTexture(false);
    unreloadable->UploadTexture(false);
    // Set after the first upload, so the texture has something on the device that the reload must
    // not release.
    unreloadable->SetIsUnreloadable(true);
    recorder->uploads.clear();
    Texture::ReloadAll(true, true, false);
    int normalUploads = 0, unreloadableUploads = 0;
    for (const TextureCallsDevice::Upload& upload : recorder->uploads)
    {
        // The ID is read after the reload, so it is the one the recreated texture has now.
        normalUploads += upload.textureID == normal->GetTextureID().m_ID ? 1 : 0;
        unreloadableUploads += upload.textureID == unreloadable->GetTextureID().m_ID ? 1 : 0;
    }
    EXPECT_EQ(1, normalUploads);
    EXPECT_EQ(0, unreloadableUploads);
    // No second upload alone could also mean the texture was released and lost; this shows that it
    // is still on the device.
    EXPECT_TRUE(unreloadable->IsUploaded());
}
} // namespace
