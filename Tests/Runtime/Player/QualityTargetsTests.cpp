/*
 * Checks that selecting a quality level reaches the LOD group manager, the texture filtering and
 * the screen manager. The fixture installs the player's targets and a 480 x 320 screen around
 * reset settings; each test edits levels, selects one and reads the result from the place it was
 * pushed to. Those places are global, so the destructor puts them back for the next test.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Player/QualityTargets.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Seam.h"
#include "SettingsTestHelpers.h"

namespace
{
// The player's quality targets installed over a LOD group manager and a screen manager.
class PlayerQualityTargetsTest : public testing::Test
{
protected:
    PlayerQualityTargetsTest() : m_Quality(kQualitySettingsSlot)
    {
        PlayerQualityTargets::Install();
        Seams::Set<ScreenManager>(&m_Screen);
        m_Screen.SetScreenSize(480.0f, 320.0f);
        m_Quality->Reset();
        m_Quality->CheckConsistency();
    }
    ~PlayerQualityTargetsTest() override
    {
        // Also runs for tests that created no LOD group manager or have already destroyed it.
        DestroyLODGroupManager();
        Seams::Set<ScreenManager>(nullptr);
        PlayerQualityTargets::Remove();
        Texture::SetAnisotropicFiltering(m_AnisotropicFiltering);
    }

    // Gives a reference into the settings, so writing to it edits the level; it takes effect once
    // SelectLevel runs. The index is not checked.
    QualitySetting& Level(int index) { return m_Quality->m_QualitySettings[static_cast<size_t>(index)]; }

    TemporaryLibraryFolder m_Library;
    ScreenManager m_Screen;
    ManagerInSlot<QualitySettings> m_Quality;
    // Initialised before the constructor's body installs the targets, so it holds the value to
    // restore.
    const AnisotropicFiltering m_AnisotropicFiltering = Texture::GetAnisotropicFiltering();
};

TEST_F(PlayerQualityTargetsTest, ALevelPushesItsLODBiasAndMaximumLevelIntoTheManager)
{
    CreateLODGroupManager();
    Level(1).lodBias = 2.0f;
    Level(1).maximumLODLevel = 1;
    Level(1).anisotropicTextures = 2;
    m_Quality->SelectLevel(1, false);
    EXPECT_EQ(GetLODGroupManager().GetLODBias(), 2.0f);
    EXPECT_EQ(GetLODGroupManager().GetMaximumLODLevel(), 1);
    EXPECT_EQ(Texture::GetAnisotropicFiltering(), 2);
    // While playing the settings' own floor raises the maximum level.
    m_Quality->m_StrippedMaximumLODLevel = 3;
    // Selecting the same level again pushes its values again: the level asks for 1 and the floor
    // is 3, so the manager gets 3.
    m_Quality->SelectLevel(1, false);
    EXPECT_EQ(GetLODGroupManager().GetMaximumLODLevel(), 3);
}

TEST_F(PlayerQualityTargetsTest, WithoutAManagerALevelStillAppliesTheRest)
{
    DestroyLODGroupManager();
    Level(0).anisotropicTextures = 0;
    m_Quality->SelectLevel(0, false);
    EXPECT_EQ(Texture::GetAnisotropicFiltering(), 0);
}

TEST_F(PlayerQualityTargetsTest, AChangeOfMultisamplingRequestsTheScreensResolutionAgain)
{
    Level(0).antiAliasing = 0;
    Level(1).antiAliasing = 4;
    // Sets the starting point of 0 samples, so that the next selection is a change from 0 to 4.
    // The request then repeats the current 480 x 320 size.
    m_Quality->SelectLevel(0, true);
    m_Quality->SelectLevel(1, true);
    EXPECT_EQ(m_Screen.GetRequestedWidth(), 480);
    EXPECT_EQ(m_Screen.GetRequestedHeight(), 320);
    EXPECT_EQ(m_Screen.GetRequestedFullScreen(), 0);
}
}
