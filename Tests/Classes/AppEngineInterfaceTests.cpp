/*
 * Checks the values the application layer gets from the engine: player settings, anti-aliasing
 * level and key codes. A setting is put in its manager slot for the length of a scope, and the
 * getters are asked with and without it.
 */
#include <gtest/gtest.h>

#include "Classes/Base/AppEngineInterface.h"
#include "Classes/App/PlayerAppServices.h"
#include "InputTestEnvironment.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
TEST(AppSettings, WithoutPlayerSettingsTheDefaultsOfNewSettingsAnswer)
{
    // No PlayerSettings slot is filled here, so each getter has to fall back on its default.
    EXPECT_TRUE(Use32BitDisplayBuffer());
    EXPECT_TRUE(Use24BitDepthBuffer());
    EXPECT_TRUE(UseOSAutorotation());
    EXPECT_EQ(GetTargetResolutionSetting(), 0);
    EXPECT_EQ(GetActivityIndicatorStyleSetting(), -1);
    EXPECT_EQ(GetAccelerometerFrequencySetting(), 60);
}

TEST(AppSettings, ThePlayerSettingsAnswerOnceLoaded)
{
    InputManagerSlot<PlayerSettings> settings(kPlayerSettingsSlot);
    settings->use32BitDisplayBuffer = false;
    settings->use24BitDepthBuffer = false;
    settings->useOSAutorotation = false;
    settings->targetResolution = 3;
    settings->iosShowActivityIndicatorOnLoading = 2;
    // Zero has to come back as zero, not be replaced by the default of 60.
    settings->accelerometerFrequency = 0;
    EXPECT_FALSE(Use32BitDisplayBuffer());
    EXPECT_FALSE(Use24BitDepthBuffer());
    EXPECT_FALSE(UseOSAutorotation());
    EXPECT_EQ(GetTargetResolutionSetting(), 3);
    EXPECT_EQ(GetActivityIndicatorStyleSetting(), 2);
    EXPECT_EQ(GetAccelerometerFrequencySetting(), 0);
}

TEST(AppSettings, TheMainSurfaceSamplesAreTheQualityLevelsAntiAliasingClampedToFour)
{
    PlayerAppServices services;
    AppEngineServices* const previous = SetAppEngineServices(&services);
    // With no quality settings in place the level is 0.
    EXPECT_EQ(GetAntiAliasingLevel(0), 0);
    {
        // The inner scope removes the quality settings before the previous services are put back.
        InputManagerSlot<QualitySettings> quality(kQualitySettingsSlot);
        quality->m_QualitySettings.assign(1, QualitySetting());
        quality->m_CurrentQuality = 0;
        // A level of 8 is cut to 4, while 2 is below the limit and passes unchanged.
        quality->m_QualitySettings[0].antiAliasing = 8;
        EXPECT_EQ(GetAntiAliasingLevel(0), 4);
        quality->m_QualitySettings[0].antiAliasing = 2;
        EXPECT_EQ(GetAntiAliasingLevel(0), 2);
    }
    SetAppEngineServices(previous);
}

TEST(AppInput, KeyNamesGiveTheInputManagersCodesAndUnknownNamesZero)
{
    EXPECT_EQ(KeyCodeFromName("mouse 0"), 323);
    EXPECT_EQ(KeyCodeFromName("joystick 1 button 4"), 354);
    EXPECT_EQ(KeyCodeFromName("no such key"), 0);
    // A null name is treated like an unknown one.
    EXPECT_EQ(KeyCodeFromName(nullptr), 0);
}
}
