/*
 * Checks how the screen manager turns resolution, orientation and sleep requests into its current
 * state. The fixture registers a manager with a native size of 640 x 960 and lets render textures
 * have any size. Immediate changes show at once, while requested ones wait for
 * ApplyRequestedResolution or are picked up by a rotation. The last test runs without the fixture
 * and checks the plain functions when no manager is registered.
 */
#include <gtest/gtest.h>

#include "FakeAppServices.h"
#include "LogCapture.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
class ScreenManagerIPhoneTest : public testing::Test
{
protected:
    // The graphics caps are global, so a copy is taken before npotRTSupport is changed and is
    // written back in the destructor.
    ScreenManagerIPhoneTest() : m_SavedCaps(GetGraphicsCaps())
    {
        GetGraphicsCaps().npotRTSupport = 2;
        screen.SetNativeResolution(640, 960);
        SetScreenManagerIPhone(&screen);
    }
    ~ScreenManagerIPhoneTest() override
    {
        // The manager is a member of the fixture, so it is unregistered before it is destroyed and
        // no global pointer to it remains.
        SetScreenManagerIPhone(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        InterfaceState::Reset();
    }
    FakeAppServices services;
    ScreenManagerIPhone screen;

private:
    GraphicsCaps m_SavedCaps;
};

TEST_F(ScreenManagerIPhoneTest, PortraitLaysAWideRequestOutUpright)
{
    // The request is wider than high, but the screen is upright, so 480 x 320 becomes 320 x 480.
    EXPECT_TRUE(screen.SetResolutionImmediate(480, 320, true, 60));
    EXPECT_EQ(320, screen.GetWidth());
    EXPECT_EQ(480, screen.GetHeight());
    EXPECT_EQ(Rectf(0, 0, 320, 480), services.GetWindowRect());
}

TEST_F(ScreenManagerIPhoneTest, RotatingToLandscapeExchangesTheSidesAndAPendingRequestWins)
{
    screen.SetScreenOrientation(kScreenLandscapeLeft);
    EXPECT_EQ(960, screen.GetWidth());
    EXPECT_EQ(640, screen.GetHeight());

    screen.SetScreenOrientation(kScreenPortrait);
    screen.SetResolutionImmediate(320, 480, true, 60);
    // The pending 640 x 960 is what gets rotated, giving 960 x 640. Rotating the current 320 x 480
    // would have given 480 x 320.
    screen.RequestResolution(640, 960, true, -1);
    screen.SetScreenOrientation(kScreenLandscapeLeft);
    EXPECT_EQ(960, screen.GetWidth());
    EXPECT_EQ(640, screen.GetHeight());
}

TEST_F(ScreenManagerIPhoneTest, TheCurrentOrientationOrValuesAboveFiveChangeNothing)
{
    screen.SetResolutionImmediate(320, 480, true, 60);
    screen.SetScreenOrientation(kScreenPortrait);
    screen.SetScreenOrientation(static_cast<ScreenOrientation>(6));
    EXPECT_EQ(1, screen.GetScreenOrientation());
    EXPECT_EQ(320, screen.GetWidth());
}

TEST_F(ScreenManagerIPhoneTest, RequestsApplyAtTheEndOfTheFrame)
{
    LogCapture capture;
    RequestMainResolution(320, 480);
    EXPECT_TRUE(capture.Contains("Requesting Resolution: 320x480"));
    EXPECT_EQ(640, screen.GetWidth());
    screen.ApplyRequestedResolution();
    EXPECT_EQ(320, screen.GetWidth());
    // A requested width of -1 means that nothing is pending; applying a request resets it.
    EXPECT_EQ(-1, screen.GetRequestedWidth());
    int width = 0, height = 0;
    GetScreenManagerResolution(&width, &height);
    EXPECT_EQ(480, height);
}

TEST_F(ScreenManagerIPhoneTest, PowerOfTwoRenderTexturesRefuseOtherSizes)
{
    GetGraphicsCaps().npotRTSupport = 0;
    LogCapture capture;
    EXPECT_FALSE(screen.SetResolutionImmediate(320, 480, true, 60));
    EXPECT_TRUE(capture.Contains("NPOT RTs are not supported: ignoring SetResolution"));
    EXPECT_EQ(640, screen.GetWidth());
    // 640 x 960 is not a power of two either, but it is the native size and still the current one,
    // so it is accepted.
    EXPECT_TRUE(screen.SetResolutionImmediate(640, 960, true, 60));
}

TEST_F(ScreenManagerIPhoneTest, SleepTimeoutDrivesTheIdleTimer)
{
    // Zero selects the default of 15, while -1 is kept as it is and disables the idle timer.
    screen.SetSleepTimeout(0);
    EXPECT_EQ(15, screen.GetSleepTimeout());
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    EXPECT_TRUE(InterfaceState::IsIdleTimerDisabled());
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);
}

TEST(ScreenManagerIPhoneAbsentTest, PlainFunctionsAnswerZeroWithoutAManager)
{
    // Starting at 7 shows that the function writes zero and does not just leave its outputs alone.
    int width = 7, height = 7;
    GetScreenManagerResolution(&width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, GetRequestedOrientation());
    EXPECT_FALSE(IsAutorotationEnabled(1));
}
}
