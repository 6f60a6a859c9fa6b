/*
 * Checks how QualitySettings repairs, selects, applies and stores its list of levels.
 * RecordingTargets stands in for textures, LOD groups and the screen and appends each push to one
 * string, so the tests compare both what is sent and in what order. The chosen level is also
 * remembered in PlayerPrefs, which is why the fixture has a temporary library folder. Most tests
 * start with MakeDefault and then change the level list, the current index or the screen state
 * before calling the settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Utilities/Seam.h"
#include "SettingsTestHelpers.h"

namespace
{
// Records what the quality settings push into textures, LOD groups and the screen.
class RecordingTargets : public QualitySettingsTargets
{
public:
    // The numbers in the text are those of the enum, so "aniso 1" is the mode with value 1.
    void SetAnisotropicFiltering(AnisotropicFiltering mode) override { calls += "aniso " + std::to_string(mode) + ";"; }
    void SetMasterTextureLimit(int limit, bool reload) override
    {
        calls += "limit " + std::to_string(limit) + (reload ? " reload;" : ";");
    }
    bool HasLODGroupManager() const override { return hasLODGroupManager; }
    // std::to_string writes a float with six decimals, so a bias of 0.3 is expected as 0.300000.
    void SetLODBias(float bias) override { calls += "bias " + std::to_string(bias) + ";"; }
    void SetMaximumLODLevel(int level) override { calls += "maxlod " + std::to_string(level) + ";"; }
    ScreenResolutionState GetScreenResolutionState() const override { return screen; }
    // Writes the request as one entry, for example "resolution 640x480 full 60;". The tests either
    // compare the whole text or search for its first word.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate) override
    {
        calls += "resolution " + std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full " : " window ") +
                 std::to_string(refreshRate) + ";";
    }

    // Grows in call order until a test clears it.
    std::string calls;
    // When this is false, neither the LOD bias nor the maximum LOD level is expected.
    bool hasLODGroupManager = true;
    ScreenResolutionState screen;
};

class QualitySettingsTest : public testing::Test
{
protected:
    // The current screen is 640x480, full screen, at 60 Hz. Requests that have no pending value
    // fall back to these numbers. The targets are installed last, when their screen state is
    // complete.
    QualitySettingsTest() : m_Quality(kQualitySettingsSlot)
    {
        m_Targets.screen.width = 640;
        m_Targets.screen.height = 480;
        m_Targets.screen.fullScreen = true;
        m_Targets.screen.refreshRate = 60;
        Seams::Set<QualitySettingsTargets>(&m_Targets);
    }
    // The seam is emptied before the members are destroyed, so it does not keep a pointer to the
    // dead m_Targets.
    ~QualitySettingsTest() override { Seams::Set<QualitySettingsTargets>(nullptr); }

    // Reset and consistency check, as a manager created from code gets them.
    void MakeDefault()
    {
        m_Quality->Reset();
        m_Quality->CheckConsistency();
        // Drops whatever the set-up pushed, so a test sees just the calls it causes itself.
        m_Targets.calls.clear();
    }

    TemporaryLibraryFolder m_Library;
    RecordingTargets m_Targets;
    ManagerInSlot<QualitySettings> m_Quality;
};

TEST_F(QualitySettingsTest, ResetMakesTheSixDefaultLevelsWithGoodCurrent)
{
    MakeDefault();
    const QualitySettings::LevelNames names = m_Quality->GetLevelNames();
    const char* const expected[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    // Asserted, because the loop indexes six names and the checks below index the levels up to 5.
    ASSERT_EQ(names.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(names[i], expected[i]);
    EXPECT_EQ(m_Quality->m_CurrentQuality, 3);
    const QualitySettings::Levels& levels = m_Quality->m_QualitySettings;
    EXPECT_EQ(levels[0].textureQuality, 1);
    EXPECT_EQ(levels[1].textureQuality, 0);
    EXPECT_EQ(levels[3].shadows, 2);
    EXPECT_EQ(levels[3].vSyncCount, 1);
    EXPECT_TRUE(levels[3].softVegetation);
    EXPECT_FALSE(levels[3].softParticles);
    EXPECT_EQ(levels[4].antiAliasing, 2);
    EXPECT_EQ(levels[5].shadowCascades, 4);
    EXPECT_EQ(levels[5].shadowDistance, 150.0f);
    EXPECT_EQ(levels[5].lodBias, 2.0f);
    EXPECT_EQ(levels[5].particleRaycastBudget, 4096);
    // The global accessor reads the current level, so 40 is the shadow distance of "Good" at index
    // 3.
    EXPECT_EQ(GetQualityShadowDistance(), 40.0f);
}

// A sample count as it is stored and the one left after the consistency check.
struct AntiAliasingCase
{
    int stored;
    int checked;
};

class QualityAntiAliasing : public QualitySettingsTest, public testing::WithParamInterface<AntiAliasingCase> {};

TEST_P(QualityAntiAliasing, SnapsToASampleCount)
{
    MakeDefault();
    // Level 2 is not the current one, which is 3. The check has to go through the whole list.
    m_Quality->m_QualitySettings[2].antiAliasing = GetParam().stored;
    m_Quality->CheckConsistency();
    EXPECT_EQ(m_Quality->m_QualitySettings[2].antiAliasing, GetParam().checked);
}

// The results are 0, 2, 4 and 8, and a value in between goes down to the next lower one: 3 gives 2
// and 7 gives 4. Negative values and 1 give 0, and anything from 8 on gives 8, as 16 shows.
INSTANTIATE_TEST_SUITE_P(Table, QualityAntiAliasing,
                         testing::Values(AntiAliasingCase{-3, 0}, AntiAliasingCase{1, 0}, AntiAliasingCase{2, 2},
                                         AntiAliasingCase{3, 2}, AntiAliasingCase{4, 4}, AntiAliasingCase{5, 4},
                                         AntiAliasingCase{7, 4}, AntiAliasingCase{8, 8}, AntiAliasingCase{16, 8}));

TEST_F(QualitySettingsTest, CheckConsistencyClampsEveryLevel)
{
    MakeDefault();
    QualitySetting& level = m_Quality->m_QualitySettings[1];
    // Thirteen fields of one level get values at or beyond the limits. All but the ray cast budget
    // are corrected.
    level.pixelLightCount = -2;
    level.shadows = 5;
    level.shadowResolution = -1;
    level.shadowProjection = 4;
    level.shadowCascades = 3;
    level.shadowDistance = -10.0f;
    level.blendWeights = 3;
    level.textureQuality = 11;
    level.anisotropicTextures = 9;
    level.vSyncCount = 3;
    level.lodBias = -1.0f;
    level.maximumLODLevel = 8;
    level.particleRaycastBudget = -7;
    // A bias of exactly 0 is within the range and stays, so no warning is expected for it.
    m_Quality->m_QualitySettings[2].lodBias = 0.0f;
    // Cascades are 1, 2 or 4 samples of a range that is not continuous: 3 above becomes 2, and 9
    // here becomes 4.
    m_Quality->m_QualitySettings[3].shadowCascades = 9;
    m_Quality->m_QualitySettings[3].blendWeights = 0;
    // The pixel light count has a lower limit of 0 but 1000 passes, so no upper limit takes hold
    // here.
    m_Quality->m_QualitySettings[4].pixelLightCount = 1000;
    // Starts after the values are set, so it holds just the messages of the check below.
    LogCapture capture;
    m_Quality->CheckConsistency();
    // Each value brought into range is one warning naming the level's field.
    EXPECT_EQ(capture.Count(" in the field m_QualitySettings["), 14) << capture.Text();
    EXPECT_EQ(capture.Count("The QualitySettings stores 5 in the field m_QualitySettings[1].shadows; 2 is used instead."), 1)
        << capture.Text();
    EXPECT_EQ(capture.Count("stores 9 in the field m_QualitySettings[3].shadowCascades; 4 is used instead."), 1) << capture.Text();

    EXPECT_EQ(level.pixelLightCount, 0);
    EXPECT_EQ(level.shadows, 2);
    EXPECT_EQ(level.shadowResolution, 0);
    EXPECT_EQ(level.shadowProjection, 1);
    EXPECT_EQ(level.shadowCascades, 2);
    EXPECT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.blendWeights, 2);
    EXPECT_EQ(level.textureQuality, 10);
    EXPECT_EQ(level.anisotropicTextures, 3);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.lodBias, 0.0f);
    EXPECT_EQ(level.maximumLODLevel, 7);
    // The ray cast budget is not clamped, so the negative number survives the check.
    EXPECT_EQ(level.particleRaycastBudget, -7);
    EXPECT_EQ(m_Quality->m_QualitySettings[2].lodBias, 0.0f);
    EXPECT_EQ(m_Quality->m_QualitySettings[3].shadowCascades, 4);
    EXPECT_EQ(m_Quality->m_QualitySettings[3].blendWeights, 1);
    EXPECT_EQ(m_Quality->m_QualitySettings[4].pixelLightCount, 1000);
}

// A script's value is clamped as a stored one is, but it is no damaged data: nothing is said.
TEST_F(QualitySettingsTest, ASettersValueIsClampedWithoutAWarning)
{
    MakeDefault();
    LogCapture capture;
    m_Quality->SetVSyncCount(7);
    // The setter brings 7 down to 2, the same upper limit that the consistency check uses for
    // stored data.
    EXPECT_EQ(m_Quality->GetCurrent()->vSyncCount, 2);
    EXPECT_EQ(capture.Count("stores"), 0) << capture.Text();
}

TEST_F(QualitySettingsTest, AnEmptyListBecomesGood)
{
    m_Quality->m_QualitySettings.clear();
    m_Quality->m_CurrentQuality = 3;
    LogCapture capture;
    // The first call puts in the level "Good" and the second finds a list that is no longer empty.
    // That is why two calls give one warning.
    m_Quality->CheckConsistency();
    m_Quality->CheckConsistency();
    // Damaged data: the replaced list is one warning naming the field and what is used instead.
    EXPECT_EQ(capture.Count("The QualitySettings stores an empty list in the field m_QualitySettings; the level 'Good' is used "
                            "instead."),
              1)
        << capture.Text();
    ASSERT_EQ(m_Quality->m_QualitySettings.size(), 1u);
    EXPECT_EQ(m_Quality->m_QualitySettings[0].name, "Good");
    EXPECT_EQ(m_Quality->m_QualitySettings[0].pixelLightCount, 2);
    // The index 3 pointed behind the new list of one level and has been moved to 0.
    EXPECT_EQ(m_Quality->m_CurrentQuality, 0);
}

TEST_F(QualitySettingsTest, AnEmptyListAppliesNothing)
{
    m_Quality->m_QualitySettings.clear();
    // No consistency check ran, so the list is still empty here. Awaking, selecting and the
    // setters all have to cope with that and push nothing.
    m_Quality->AwakeAfterLoad(kDidLoadFromDisk);
    m_Quality->SelectLevel(2, true);
    m_Quality->SetLODBias(5.0f);
    m_Quality->SetShadowDistance(5.0f);
    EXPECT_EQ(m_Targets.calls, "");
    // Callers get a null pointer when there is no level and have to test for it.
    EXPECT_EQ(m_Quality->GetCurrent(), nullptr);
}

// A stored preference, how it is stored, and the level that is current after the awake.
struct RememberedLevel
{
    const char* what;
    int stored;     // INT32_MIN: nothing stored
    bool asFloat;
    int current;
};

class QualityRememberedLevel : public QualitySettingsTest, public testing::WithParamInterface<RememberedLevel> {};

TEST_P(QualityRememberedLevel, AwakeSelectsTheClampedPreference)
{
    // Four levels make 0 to 3 the valid indices, and the current level 1 differs from both ends,
    // so a kept value can be told from a clamped one.
    m_Quality->m_QualitySettings.resize(4);
    m_Quality->m_CurrentQuality = 1;
    if (GetParam().asFloat)
        PlayerPrefs::SetFloat("TamsoGraphicsQuality", static_cast<float>(GetParam().stored));
    else if (GetParam().stored != INT32_MIN)
        PlayerPrefs::SetInt("TamsoGraphicsQuality", GetParam().stored);
    // The preference has to be stored before this call, which reads it, clamps it to the list and
    // selects that level. Without a usable preference the current level stays.
    m_Quality->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(m_Quality->m_CurrentQuality, GetParam().current);
    // Awaking may apply the level but must not ask the screen for a new resolution.
    EXPECT_EQ(m_Targets.calls.find("resolution"), std::string::npos);
}

// With four levels 9 becomes 3 and -2 becomes 0. The float 2 is of another kind, so it reads as if
// nothing were stored and the level stays 1. The first member names the test case and has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, QualityRememberedLevel,
                         testing::Values(RememberedLevel{"above", 9, false, 3}, RememberedLevel{"below", -2, false, 0},
                                         RememberedLevel{"inside", 2, false, 2},
                                         RememberedLevel{"missing", INT32_MIN, false, 1},
                                         RememberedLevel{"float", 2, true, 1}),
                         [](const testing::TestParamInfo<RememberedLevel>& info) { return info.param.what; });

TEST_F(QualitySettingsTest, ApplyingPushesTexturesAndLODs)
{
    MakeDefault();
    m_Quality->ApplyCurrentLevel(-1, false);
    // The values of "Good": filtering 1, full texture size, bias 1 and LOD level 0. Textures come
    // first and the LOD groups after them.
    EXPECT_EQ(m_Targets.calls, "aniso 1;limit 0 reload;bias 1.000000;maxlod 0;");

    m_Targets.calls.clear();
    // The stripped LOD level 2 is sent although the level itself asks for 0, since the more
    // detailed LODs are then not there.
    m_Quality->m_StrippedMaximumLODLevel = 2;
    m_Quality->ApplyCurrentLevel(-1, false);
    EXPECT_EQ(m_Targets.calls, "aniso 1;limit 0 reload;bias 1.000000;maxlod 2;");

    m_Targets.calls.clear();
    // Without an LOD group manager the last two calls are left out, while the texture calls still
    // happen.
    m_Targets.hasLODGroupManager = false;
    m_Quality->ApplyCurrentLevel(-1, false);
    EXPECT_EQ(m_Targets.calls, "aniso 1;limit 0 reload;");
}

TEST_F(QualitySettingsTest, SelectingClampsRemembersAndApplies)
{
    MakeDefault();
    m_Quality->SelectLevel(-1, false);
    EXPECT_EQ(m_Quality->m_CurrentQuality, 0);
    // The clamped index 0 is remembered, not the -1 that was passed in. The default -1 would show
    // a preference that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("TamsoGraphicsQuality", -1), 0);
    EXPECT_EQ(m_Targets.calls, "aniso 0;limit 1 reload;bias 0.300000;maxlod 0;");

    m_Quality->SelectLevel(5, false);
    m_Targets.calls.clear();
    // The preference is deleted first, so finding 5 below proves that selecting wrote it again.
    // The index 6 is clamped to 5, the level already current, and is still remembered and applied.
    PlayerPrefs::DeleteAll();
    m_Quality->SelectLevel(m_Quality->m_CurrentQuality + 1, false);
    EXPECT_EQ(m_Quality->m_CurrentQuality, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("TamsoGraphicsQuality", -1), 5);
    EXPECT_EQ(m_Targets.calls, "aniso 2;limit 0 reload;bias 2.000000;maxlod 0;");
}

TEST_F(QualitySettingsTest, ASurfaceChangeIsRequestedOnlyWhenAllowedAndNeeded)
{
    MakeDefault();
    // From "Good" to "Beautiful" the multisampling changes from 0 to 2, but the second argument is
    // false, so no request may follow.
    m_Quality->SelectLevel(4, false);
    EXPECT_EQ(m_Targets.calls.find("resolution"), std::string::npos);

    // The way back changes the multisampling again, from 2 to 0. Now a request is allowed, and it
    // repeats the current size, mode and refresh rate.
    m_Quality->SelectLevel(3, true);
    EXPECT_NE(m_Targets.calls.find("resolution 640x480 full 60;"), std::string::npos);

    m_Targets.calls.clear();
    m_Quality->SelectLevel(2, true);  // "Good" to "Simple": vertical sync differs
    EXPECT_NE(m_Targets.calls.find("resolution"), std::string::npos);

    m_Targets.calls.clear();
    m_Quality->SelectLevel(1, true);  // "Simple" to "Fast": same multisampling and vertical sync
    EXPECT_EQ(m_Targets.calls.find("resolution"), std::string::npos);
}

// Pending screen values, where -1 means that nothing is pending, and the request expected from
// them.
struct PendingResolution
{
    int width, height, fullScreen, refreshRate;
    const char* request;
};

class QualityReapplyResolution : public QualitySettingsTest, public testing::WithParamInterface<PendingResolution> {};

TEST_P(QualityReapplyResolution, FillsWhatIsNotPendingFromTheScreen)
{
    m_Targets.screen.pendingWidth = GetParam().width;
    m_Targets.screen.pendingHeight = GetParam().height;
    m_Targets.screen.pendingFullScreen = GetParam().fullScreen;
    m_Targets.screen.pendingRefreshRate = GetParam().refreshRate;
    ReapplyScreenResolution();
    EXPECT_EQ(m_Targets.calls, GetParam().request);
}

// Every value is filled in on its own: with a pending width of 800, window mode and 30 Hz, just
// the height 480 comes from the screen. A pending mode of 1 means full screen, while 0 and 2 both
// give a window.
INSTANTIATE_TEST_SUITE_P(Table, QualityReapplyResolution,
                         testing::Values(PendingResolution{-1, -1, -1, -1, "resolution 640x480 full 60;"},
                                         PendingResolution{800, -1, 0, 30, "resolution 800x480 window 30;"},
                                         PendingResolution{-1, 600, 1, -1, "resolution 640x600 full 60;"},
                                         PendingResolution{-1, -1, 2, -1, "resolution 640x480 window 60;"}));

TEST_F(QualitySettingsTest, SettersStoreTheClampedValueOfTheCurrentLevel)
{
    MakeDefault();
    m_Quality->SetShadowDistance(-5.0f);
    m_Quality->SetShadowCascades(3);
    // The cast makes a value outside the enum, as a script could pass it. It ends as 1, the
    // highest projection.
    m_Quality->SetShadowProjection(static_cast<ShadowProjection>(7));
    m_Quality->SetPixelLightCount(-4);
    m_Quality->SetSoftVegetation(false);
    const QualitySetting& good = m_Quality->m_QualitySettings[3];
    EXPECT_EQ(good.shadowDistance, 0.0f);
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_EQ(good.shadowProjection, 1);
    // This setter keeps the number as given. The consistency check is what raises a negative light
    // count to 0.
    EXPECT_EQ(good.pixelLightCount, -4);
    EXPECT_FALSE(good.softVegetation);
    // These five setters change the stored level and push nothing to the targets.
    EXPECT_EQ(m_Targets.calls, "");
}

TEST_F(QualitySettingsTest, SettersThatReapplyDoNothingForTheStoredValue)
{
    MakeDefault();
    // The three values equal those of "Good", so each setter returns without applying the level
    // again.
    m_Quality->SetLODBias(1.0f);
    m_Quality->SetAntiAliasing(0);
    m_Quality->SetMasterTextureLimit(0);
    EXPECT_EQ(m_Targets.calls, "");

    // The value is clamped to 0, which differs from the stored 1, so the whole level is applied
    // and not just the bias.
    m_Quality->SetLODBias(-2.0f);
    EXPECT_EQ(m_Quality->m_QualitySettings[3].lodBias, 0.0f);
    EXPECT_EQ(m_Targets.calls, "aniso 1;limit 0 reload;bias 0.000000;maxlod 0;");

    m_Targets.calls.clear();
    // The count 3 snaps to 2. A multisampling change needs a new surface, so it leads to a
    // resolution request and no texture or LOD calls.
    m_Quality->SetAntiAliasing(3);
    EXPECT_EQ(m_Quality->m_QualitySettings[3].antiAliasing, 2);
    EXPECT_EQ(m_Targets.calls, "resolution 640x480 full 60;");

    m_Targets.calls.clear();
    // Clamped to 2 and applied like the LOD bias. The bias in the text is 0 because the step above
    // changed it in the same level.
    m_Quality->SetBlendWeights(static_cast<BlendWeights>(3));
    EXPECT_EQ(m_Quality->m_QualitySettings[3].blendWeights, 2);
    EXPECT_EQ(m_Targets.calls, "aniso 1;limit 0 reload;bias 0.000000;maxlod 0;");
}

// The stored record: current level 1, then the two levels, then the stripped LOD level.
std::vector<uint8_t> StoredQuality()
{
    ByteWriter bytes;
    bytes.Int(1).Int(2);
    for (int i = 0; i < 2; ++i)
    {
        bytes.String(i == 0 ? "Low" : "High");
        // In order: pixel lights, shadows, shadow resolution, projection, cascades, distance,
        // blend weights, texture quality, anisotropic filtering and multisampling. The index goes
        // into the first and the distance, so the second level has 1 light and a distance of 26.
        bytes.Int(i).Int(1).Int(2).Int(0).Int(4).Float(25.0f + i).Int(2).Int(0).Int(1).Int(4);
        // Soft particles differ between the levels and soft vegetation does not. The two bytes are
        // padded before the next number.
        bytes.Bool(i == 1).Bool(true).Align();
        // Vertical sync, LOD bias, maximum LOD level and ray cast budget close the level.
        bytes.Int(1).Float(0.5f).Int(3).Int(128).Align();
    }
    bytes.Int(2);
    return bytes.Bytes();
}

TEST_F(QualitySettingsTest, ReadsAndWritesTheStoredRecord)
{
    const std::vector<uint8_t> stored = StoredQuality();
    EXPECT_EQ(ReadObject(*m_Quality, stored), stored.size());
    EXPECT_EQ(m_Quality->m_CurrentQuality, 1);
    EXPECT_EQ(m_Quality->m_StrippedMaximumLODLevel, 2);
    // Ends the test on a wrong count, because the reference below needs the second element.
    ASSERT_EQ(m_Quality->m_QualitySettings.size(), 2u);
    const QualitySetting& high = m_Quality->m_QualitySettings[1];
    EXPECT_EQ(high.name, "High");
    EXPECT_EQ(high.pixelLightCount, 1);
    EXPECT_EQ(high.shadowResolution, 2);
    EXPECT_EQ(high.shadowProjection, 0);
    EXPECT_EQ(high.shadowCascades, 4);
    EXPECT_EQ(high.shadowDistance, 26.0f);
    EXPECT_EQ(high.blendWeights, 2);
    EXPECT_EQ(high.textureQuality, 0);
    EXPECT_EQ(high.anisotropicTextures, 1);
    EXPECT_EQ(high.antiAliasing, 4);
    EXPECT_TRUE(high.softParticles);
    EXPECT_TRUE(high.softVegetation);
    EXPECT_EQ(high.vSyncCount, 1);
    EXPECT_EQ(high.lodBias, 0.5f);
    EXPECT_EQ(high.maximumLODLevel, 3);
    EXPECT_EQ(high.particleRaycastBudget, 128);
    // The first level has the flag cleared, so a reader that mixed up the two levels would fail
    // here.
    EXPECT_FALSE(m_Quality->m_QualitySettings[0].softParticles);
    // Reading changes no value, so writing straight afterwards gives back the same bytes.
    EXPECT_EQ(WriteObject(*m_Quality), stored);
}

TEST_F(QualitySettingsTest, TypeTreeFollowsTheStreamOrder)
{
    MakeDefault();
    TypeTree tree;
    BuildObjectTypeTree(*m_Quality, tree);
    EXPECT_EQ(tree.m_Type, "QualitySettings");
    EXPECT_EQ(tree.m_Version, 5);
    // The whole list is compared, so an added, missing or moved field fails. The order has to
    // match the one in which StoredQuality writes its bytes.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}));
    const TypeTree* level = TypeTree::FindByPath(tree, "m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "QualitySetting");
    EXPECT_EQ(level->m_Version, 2);
    // This is the field order of one level; changing it means changing the byte layout of stored
    // records.
    EXPECT_EQ(ChildNames(*level),
              (std::vector<std::string>{"name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection",
                                        "shadowCascades", "shadowDistance", "blendWeights", "textureQuality",
                                        "anisotropicTextures", "antiAliasing", "softParticles", "softVegetation",
                                        "vSyncCount", "lodBias", "maximumLODLevel", "particleRaycastBudget"}));
    // Both bits of the mask have to be set here, while soft particles must lack the lowest one.
    // Other bits are ignored.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_QualitySettings.Array.data.softVegetation")->m_MetaFlags & 0x801u, 0x801u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_QualitySettings.Array.data.softParticles")->m_MetaFlags & 0x1u, 0u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_StrippedMaximumLODLevel")->m_MetaFlags & 0x800u, 0u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CurrentQuality")->m_MetaFlags & 0x800u, 0x800u);
}
}
