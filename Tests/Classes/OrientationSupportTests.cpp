/*
 * Checks how the engine picks, forces and reports interface orientations, and how launch images,
 * status bar settings and movie controllers follow them. Tests put a request into the screen
 * manager or a pending orientation into the shared state, call CheckOrientationRequest, and read
 * the result from the fake services, which record forced orientations and notifications.
 * Orientations are the numbers 1 to 4, and supported sets are masks with bit 1 << orientation.
 */
#include <gtest/gtest.h>

#include "FakeAppServices.h"
#include "Classes/Display/OrientationSupport.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/App/SplashScreen.h"
#include "Classes/Movies/TamsoVideoViewController.h"
#include "Classes/Display/TamsoViewController.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"
#include "Platform/Display/Window.h"

namespace
{
class OrientationTest : public testing::Test
{
protected:
    // Members are constructed before this body runs and destroyed after the destructor's body. The
    // screen manager pointer is therefore set to a live object here and cleared before that object
    // goes.
    OrientationTest()
    {
        ScreenList::ResetWithMainScreen(320, 480, 2);
        ResetOrientationState();
        InterfaceState::Reset();
        SetScreenManagerIPhone(&screen);
    }
    ~OrientationTest() override
    {
        SetScreenManagerIPhone(nullptr);
        ResetOrientationState();
        InterfaceState::Reset();
    }
    FakeAppServices services;
    ScreenManagerIPhone screen;
    TamsoDefaultViewController controller;
};

TEST_F(OrientationTest, ARequestedFixedOrientationRotatesTheContentOnce)
{
    screen.SetRequestedOrientation(kScreenLandscapeLeft);
    CheckOrientationRequest();
    EXPECT_EQ(std::vector<int>{3}, services.forcedOrientations);
    EXPECT_EQ(3, InterfaceState::GetStatusBarOrientation());
    EXPECT_EQ(3, GetContentOrientation());
    // The content already stands at 3, so repeating the check forces nothing.
    CheckOrientationRequest();
    EXPECT_EQ(1u, services.forcedOrientations.size());
}

TEST_F(OrientationTest, AutoRotationAsksTheInterfaceAgainOnlyAfterTheSetChanged)
{
    screen.SetRequestedOrientation(kScreenAutoRotation);
    CheckOrientationRequest();
    EXPECT_EQ(0, InterfaceState::GetRotationAttempts());
    // Changing the permitted set is what triggers the next attempt. The first check after it uses
    // the change up, so two checks still count one attempt.
    screen.SetAutorotation(8, true);
    CheckOrientationRequest();
    CheckOrientationRequest();
    EXPECT_EQ(1, InterfaceState::GetRotationAttempts());
    EXPECT_TRUE(services.forcedOrientations.empty());
}

TEST_F(OrientationTest, APendingForcedOrientationEqualToTheContentIsDropped)
{
    // The content starts at 1 after the reset, so a pending 1 has nothing to change.
    SetPendingForcedOrientation(1);
    CheckOrientationRequest();
    EXPECT_TRUE(services.forcedOrientations.empty());
    // A pending orientation wins over the request: landscape left alone would force 3, but only 4
    // is recorded.
    SetPendingForcedOrientation(4);
    screen.SetRequestedOrientation(kScreenLandscapeLeft);
    CheckOrientationRequest();
    EXPECT_EQ(std::vector<int>{4}, services.forcedOrientations);
}

TEST_F(OrientationTest, SupportedOrientationsFollowTheRequest)
{
    // A fixed request gives a single bit: landscape right is orientation 4, so 1 << 4 = 16.
    // Unknown and out-of-range requests fall back to portrait, 1 << 1 = 2.
    const struct
    {
        ScreenOrientation requested;
        unsigned mask;
    } cases[] = {{kScreenLandscapeRight, 16},
                 {kScreenPortrait, 2},
                 {kScreenOrientationUnknown, 2},
                 {static_cast<ScreenOrientation>(7), 2}};
    for (const auto& c : cases)
    {
        screen.SetRequestedOrientation(c.requested);
        EXPECT_EQ(c.mask, EngineSupportedOrientations(controller)) << c.requested;
        EXPECT_FALSE(EngineShouldAutorotate(controller));
    }
    screen.SetRequestedOrientation(kScreenAutoRotation);
    // These arguments are the manager's own flags, not orientation numbers: 1 permits portrait
    // (mask 2) and 4 permits orientation 3 (mask 8). Orientation 4 therefore stays refused.
    screen.SetAutorotation(1, true);
    screen.SetAutorotation(4, true);
    EXPECT_EQ(2u | 8u, EngineSupportedOrientations(controller));
    EXPECT_TRUE(EngineShouldAutorotateTo(controller, 3));
    EXPECT_FALSE(EngineShouldAutorotateTo(controller, 4));
}

TEST_F(OrientationTest, OlderSystemsGetTheOldRotationQuestion)
{
    ViewControllerMethods modern, old;
    AddViewControllerMethods(modern);
    EXPECT_EQ(nullptr, modern.shouldAutorotateToInterfaceOrientation);
    // With system version 5 the older callback is added beside the newer ones and does not replace
    // them.
    services.systemMajor = 5;
    AddViewControllerMethods(old);
    EXPECT_NE(nullptr, old.shouldAutorotateToInterfaceOrientation);
    EXPECT_NE(nullptr, old.supportedInterfaceOrientations);
}

TEST_F(OrientationTest, StatusBarAnswersComeFromThePropertyList)
{
    EXPECT_TRUE(StatusBarHiddenFromInfo(controller));
    services.info["UIStatusBarHidden"] = "NO";
    EXPECT_FALSE(StatusBarHiddenFromInfo(controller));
    EXPECT_EQ(0, StatusBarStyleFromInfo(controller));
    services.info["UIStatusBarStyle"] = "UIStatusBarStyleBlackTranslucent";
    EXPECT_EQ(1, StatusBarStyleFromInfo(controller));
}

TEST_F(OrientationTest, LandscapeContentBoundsExchangeTheSides)
{
    // The 320 by 480 screen becomes 480 by 320, and the angle is minus a quarter turn in radians.
    EXPECT_EQ(Rectf(0, 0, 480, 320), ContentBoundsForOrientation(4));
    EXPECT_FLOAT_EQ(-1.5707964f, TransformForOrientation(4));
    int bit = 0;
    // An orientation outside the range is read as portrait with flag 1, while 3 is kept and gives
    // flag 4, the same flags that SetAutorotation takes.
    EXPECT_EQ(1, FromUIInterfaceOrientation(9, &bit));
    EXPECT_EQ(1, bit);
    EXPECT_EQ(3, FromUIInterfaceOrientation(3, &bit));
    EXPECT_EQ(4, bit);
}

TEST_F(OrientationTest, LaunchImageNamesFollowDeviceScreenAndOrientation)
{
    EXPECT_EQ("Default@2x", LaunchImageName(1));
    ScreenList::ResetWithMainScreen(320, 568, 2);
    EXPECT_EQ("Default-568h@2x", LaunchImageName(1));
    ScreenList::ResetWithMainScreen(320, 480, 1);
    // On a phone the landscape orientation does not change the name; only the height of 568 and
    // the scale of 2 add to it.
    EXPECT_EQ("Default", LaunchImageName(3));

    InterfaceState::SetIdiom(kUserInterfaceIdiomPad);
    services.infoArrays["UISupportedInterfaceOrientations"] = {"UIInterfaceOrientationLandscapeLeft"};
    Window window(Rectf(0, 0, 320, 480));
    ShowSplashScreen(&window);
    // Orientation 1 is asked for, yet the name is the landscape one, because the property list
    // supports landscape only.
    EXPECT_EQ("Default-Landscape", LaunchImageName(1));
    EXPECT_FALSE(GetSplashScreen()->HasImage());
    HideSplashScreen();
    EXPECT_EQ(nullptr, window.GetRootViewController());
}

TEST_F(OrientationTest, ControllerRotationsReachTheViewAndAreAnnounced)
{
    controller.WillRotateToInterfaceOrientation(3, 0.3f);
    controller.DidRotateFromInterfaceOrientation(1);
    EXPECT_EQ((std::vector<std::string>{"kTamsoViewWillRotate", "kTamsoViewDidRotate"}), services.notifications);
    EXPECT_TRUE(InterfaceState::AreAnimationsEnabled());
}
}

namespace
{
TEST_F(OrientationTest, AMovieTurnsWithTheEnginesRulesAndLeavesTheEngineInItsLastOrientation)
{
    TamsoVideoViewController::Initialize();
    TamsoVideoViewController movie(MediaURL{});
    const ViewControllerMethods& methods = movie.GetMethods();
    ASSERT_NE(nullptr, methods.supportedInterfaceOrientations);
    ASSERT_NE(nullptr, methods.shouldAutorotate);
    screen.SetRequestedOrientation(kScreenAutoRotation);
    screen.SetAutorotation(1, true);
    screen.SetAutorotation(4, true);
    // Compares with the engine's own answers instead of fixed values, so the movie has to follow
    // the same rules even if they change.
    EXPECT_EQ(EngineSupportedOrientations(controller), methods.supportedInterfaceOrientations(movie));
    EXPECT_EQ(EngineShouldAutorotate(controller), methods.shouldAutorotate(movie));

    // The person turned the movie to landscape right: the engine follows once it is gone.
    movie.SetInterfaceOrientation(4);
    // The argument is the orientation being left; the new one was set just before. The next check
    // forces 4 on the engine although the permitted set holds only orientations 1 and 3.
    movie.DidRotateFromInterfaceOrientation(1);
    CheckOrientationRequest();
    EXPECT_EQ(std::vector<int>{4}, services.forcedOrientations);
    EXPECT_EQ(4, GetContentOrientation());
}
}
