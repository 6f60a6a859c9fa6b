#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Records every display change and keeps a lock state, as a platform with a cursor would.
class RecordingScreen : public ScreenManager
{
public:
    struct Change
    {
        int width, height;
        bool fullScreen;
        int refreshRate;
        bool operator==(const Change&) const = default;
    };

    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override
    {
        changes.push_back({width, height, fullScreen, refreshRate});
        SetStoredSize(width, height);
        SetStoredFullScreen(fullScreen);
        return true;
    }
    bool GetLockCursor() const override { return locked; }
    void SetLockCursor(bool lock) override { locked = lock; }
    void SetShowCursor(bool show) override { shows.push_back(show); }

    std::vector<Change> changes;
    std::vector<bool> shows;
    bool locked = false;
};

TEST(ScreenManager, StartsWithNoRequestsPortraitAndTheBaseAnswers)
{
    ScreenManager screen;
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedHeight(), -1);
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), -1);
    EXPECT_EQ(screen.GetScreenOrientation(), kScreenPortrait);
    EXPECT_EQ(screen.GetRequestedOrientation(), 0);
    EXPECT_EQ(screen.GetAutorotationMask(), 0);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    EXPECT_FALSE(screen.SetResolutionImmediate(320, 480, true, 60));
    dynamic_array<Resolution> resolutions(kMemTempAlloc);
    resolutions.push_back(Resolution());
    screen.GetResolutions(resolutions);
    EXPECT_TRUE(resolutions.empty());
}

TEST(ScreenManager, AResolutionAndAFullScreenRequestInOneFrameApplyOnceThroughTheResolution)
{
    RecordingScreen screen;
    screen.RequestFullScreen(false);
    screen.RequestResolution(640, 480, true, 30);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes, (std::vector<RecordingScreen::Change>{{640, 480, true, 30}}));
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), -1);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes.size(), 1u);
}

TEST(ScreenManager, AFullScreenRequestAppliesAtTheCurrentSizeOnlyWhenItChangesTheState)
{
    RecordingScreen screen;
    screen.SetScreenSize(320, 480);
    screen.RequestFullScreen(false);
    screen.ApplyRequestedResolution();
    EXPECT_TRUE(screen.changes.empty());
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);

    screen.RequestFullScreen(true);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(screen.changes, (std::vector<RecordingScreen::Change>{{320, 480, true, 0}}));
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
}

TEST(ScreenManager, AHalfRequestWaits)
{
    RecordingScreen screen;
    screen.RequestResolution(-1, 480, false, 60);
    screen.ApplyRequestedResolution();
    EXPECT_TRUE(screen.changes.empty());
}

TEST(ScreenManager, ScreenSizesRoundToTheNearestPixel)
{
    ScreenManager screen;
    screen.SetScreenSize(319.5f, 480.4f);
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_EQ(screen.GetHeight(), 480);
    EXPECT_EQ(screen.GetCurrentResolution().width, 320);
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 0);
}

TEST(ScreenManager, ClearingCursorLockPermissionOrFocusUnlocksTheCursor)
{
    RecordingScreen screen;
    screen.SetLockCursor(true);
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.locked);
    EXPECT_FALSE(screen.GetAllowCursorLock());

    screen.SetLockCursor(true);
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.locked);
    screen.SetIsFocused(false);
    EXPECT_FALSE(screen.locked);
}

TEST(ScreenManager, TheMouseInsideFlagReappliesTheCursorVisibility)
{
    RecordingScreen screen;
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    EXPECT_EQ(screen.shows, std::vector<bool>{true});
}

TEST(ScreenManager, AutorotationBitsAndDefaultOrientations)
{
    ScreenManager screen;
    screen.LoadAutorotationFromPlayerSettings(true, false, true, false);
    EXPECT_EQ(screen.GetAutorotationMask(), kAutorotatePortrait | kAutorotateLandscapeRight);
    screen.SetAutorotation(kAutorotatePortrait, false);
    EXPECT_EQ(screen.GetAutorotationMask(), kAutorotateLandscapeRight);

    const int expected[] = {1, 2, 4, 3};
    for (int value = 0; value < 4; ++value)
    {
        screen.SetDefaultOrientation(value);
        EXPECT_EQ(screen.GetRequestedOrientation(), expected[value]) << value;
    }
    screen.SetDefaultOrientation(4);
    EXPECT_EQ(screen.GetRequestedOrientation(), 3);
}

TEST(ScreenManager, TheHandedOverManagerIsTheOneReached)
{
    RecordingScreen screen;
    Seams::Set<ScreenManager>(&screen);
    EXPECT_EQ(&GetScreenManager(), &screen);
    Seams::Set<ScreenManager>(nullptr);
    EXPECT_EQ(Seams::Get<ScreenManager>(), nullptr);
}
}
