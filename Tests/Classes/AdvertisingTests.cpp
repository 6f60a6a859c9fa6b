/*
 * Drives advertising messages, interstitials and banners on a clock that moves only when a test
 * moves it. Advance adds to that clock and runs one update, in which loads that have come due
 * finish, fail or expire; some tests let PlayerStep do the update instead. Messages for scripts
 * wait in the send message queue until a test drains it into Delivered. The player pause, the
 * interface state, the service definition and the clock seam belong to the whole process, so the
 * fixtures set them up and put them back around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/Advertising/Advertising.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/App/FrameDriver.h"
#include "Classes/Advertising/InterstitialAd.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Base/SendMessageQueue.h"
#include "Classes/App/TamsoAppController.h"
#include "Classes/Advertising/TamsoADBanner.h"
#include "Classes/Display/TamsoViewController.h"
#include "Classes/Input/TouchTable.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/NotificationCenter.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The advertising clock of the tests; it only goes forward, across tests too.
double s_Now = 0.0;

// Reads s_Now at each call, so a change of the variable is seen at once and no real time is
// involved.
class TestClock final : public IAdvertisingClock
{
public:
    double GetRealtime() override { return s_Now; }
};

TestClock s_TestClock;

// The list outlives a single test, so the fixture clears it in SetUp.
std::vector<QueuedMessage>& Delivered()
{
    static std::vector<QueuedMessage> s_Delivered;
    return s_Delivered;
}

// Keeps a copy of the message, so the checks can run after the drain has ended.
void RecordDelivery(const QueuedMessage& message)
{
    Delivered().push_back(message);
}

// The player state a pause touches, a tablet, the advertising clock of the test, an empty
// message queue.
class Advertising : public testing::Test
{
protected:
    void SetUp() override
    {
        SetLibraryFolder(m_Folder.Path());
        ReleaseStandardUserDefaults();
        SetPlayerPause(kPlayerRunning);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPad);
        Seams::Set<IAdvertisingClock>(&s_TestClock);
        // A step of zero only runs an update. It comes before the drain so that messages raised by
        // work already due are thrown away with the rest.
        Advance(0.0);
        GetSendMessageQueue().Drain([](const QueuedMessage&) {});
        Delivered().clear();
    }
    // The members are destroyed after this returns, so the temporary folder still exists while the
    // defaults are released and the system folders are reset.
    void TearDown() override
    {
        SetPlayerPause(kPlayerRunning);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
        Seams::Set<IAdvertisingClock>(nullptr);
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
    }

    // However long the step, there is a single update at its end. A test that needs two events one
    // after the other, such as a load and then an expiry, has to advance twice.
    static void Advance(double seconds)
    {
        s_Now += seconds;
        UpdateAdvertising();
    }

    TemporaryFolder m_Folder;
    InputManagerSlot<BuildSettings> m_BuildSettings{kBuildSettingsSlot};
    InputManagerSlot<InputManager> m_Input{kInputManagerSlot};
    InputManagerSlot<TimeManager> m_Time{kTimeManagerSlot};
};

TEST_F(Advertising, AnEventBecomesAPlugInMessageForItsReceiver)
{
    AdKit::AdEvent cached;
    cached.receiver = "First Network";
    cached.message = "InterstitialCached";
    cached.argument = "Default";
    // This flag makes the text count as an argument. The second event leaves it alone and arrives
    // with an argument of kind kNone.
    cached.hasArgument = true;
    QueueAdEvent(cached);
    AdKit::AdEvent displayed;
    displayed.receiver = "/Ads/Second Network";
    displayed.message = "AdDisplayed";
    QueueAdEvent(displayed);
    GetSendMessageQueue().Drain(&RecordDelivery);

    ASSERT_EQ(Delivered().size(), 2U);
    EXPECT_EQ(Delivered()[0].objectName, "First Network");
    EXPECT_EQ(Delivered()[0].methodName, "InterstitialCached");
    EXPECT_EQ(Delivered()[0].argument.kind, MessageArgument::kString);
    EXPECT_EQ(Delivered()[0].argument.stringValue, "Default");
    EXPECT_EQ(Delivered()[1].objectName, "/Ads/Second Network");
    EXPECT_EQ(Delivered()[1].argument.kind, MessageArgument::kNone);
}

TEST_F(Advertising, TheClientsAnswerThroughTheQueueOnTheAdvertisingClock)
{
    ASSERT_TRUE(GetCachedNetwork().Initialize("placeholder", "placeholder", "First Network"));
    GetCachedNetwork().CacheInterstitial("Queued");
    // The load time is split in two: 0.01 seconds before the end nothing may be queued, and the
    // remaining 0.01 must bring exactly one message.
    Advance(GetAdService().GetDef().loadSeconds - 0.01);
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
    Advance(0.01);
    GetSendMessageQueue().Drain(&RecordDelivery);
    ASSERT_EQ(Delivered().size(), 1U);
    EXPECT_EQ(Delivered()[0].objectName, "First Network");
    EXPECT_EQ(Delivered()[0].argument.stringValue, "Queued");
}

TEST_F(Advertising, InterstitialsNeedATablet)
{
    // Replaces the tablet that SetUp chose; the base TearDown sets the phone for the tests that
    // follow anyway.
    InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
    LogCapture log;
    EXPECT_EQ(CreateInterstitialAd(false), nullptr);
    EXPECT_TRUE(log.Contains("ADInterstitialAd is not available.\n"));
    // A failed creation gives the script a null handle, so the other calls have to accept null: it
    // counts as not loaded, and showing or destroying it leaves the player running.
    EXPECT_FALSE(IsInterstitialAdLoaded(nullptr));
    ShowInterstitialAd(nullptr);
    DestroyInterstitialAd(nullptr);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

class AdRootController : public ViewController
{
public:
    // All instances share one method table, left as its default constructor makes it.
    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods s_Methods;
        return s_Methods;
    }
};

// An application controller whose root view controller presents the interstitials.
class AdAppController : public TamsoAppController
{
public:
    AdAppController() { m_RootController = TAMSO_NEW_OWNED(AdRootController, kMemDefault)(); }
};

class Interstitials : public Advertising
{
protected:
    // The service outlives the test, so a failing or expiring definition must not reach the next
    // one. The base part runs last and takes away the test clock.
    void TearDown() override
    {
        GetAdService().SetDef(AdKit::AdServiceDef());
        Advertising::TearDown();
    }

    // The cast is unchecked: the handle must come from CreateInterstitialAd, must not be null, and
    // its object must still exist.
    static TamsoInterstitialAd& Of(void* handle) { return *static_cast<TamsoInterstitialAd*>(handle); }
    // Null means that the root controller presents nothing.
    ViewController* Presented() const { return m_App.GetRootViewController()->GetPresentedViewController(); }
    // Calls the view directly with empty touch sets, so the ad closes on the end of a touch
    // wherever the finger was.
    static void Touch(void* handle) { Of(handle).GetController().GetView()->TouchesEnded(TouchSet(), TouchSet()); }

    // The application is built on the loop, so the loop has to be declared first; it is then also
    // destroyed after the application.
    RunLoop m_Loop{kRunLoopVirtualTime};
    Application m_Application{m_Loop};
    AdAppController m_App;
};

TEST_F(Interstitials, AShownInterstitialCoversTheScreenAndPausesTheEngineUntilATouchClosesIt)
{
    void* const interstitial = CreateInterstitialAd(false);
    ASSERT_NE(interstitial, nullptr);
    // Shown before its load has finished, the ad must neither be presented nor pause the player.
    ShowInterstitialAd(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << "nothing is loaded to show";
    EXPECT_EQ(Presented(), nullptr);
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_TRUE(IsInterstitialAdLoaded(interstitial));

    ShowInterstitialAd(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    EXPECT_EQ(Presented(), &Of(interstitial).GetController()) << "presented modally from the root";
    // Showing uses up the loaded ad, so it counts as not loaded while it is still on screen.
    EXPECT_FALSE(IsInterstitialAdLoaded(interstitial));
    // The frame driver moves the advertising clock while the engine is paused; time alone closes nothing.
    s_Now += 10.0 * GetAdService().GetDef().showSeconds;
    // PlayerStep stands in for Advance here, so the update has to come from the frame loop
    // although the player is paused.
    PlayerStep();
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    EXPECT_TRUE(Of(interstitial).IsPresented());

    Touch(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_EQ(Presented(), nullptr);
    // One whole load time passes, enough for a reload to have finished if one had been started.
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_FALSE(IsInterstitialAdLoaded(interstitial)) << "without auto-reload it stays empty";
    DestroyInterstitialAd(interstitial);
    UpdateAdvertising();
}

TEST_F(Interstitials, AnAutoReloadingInterstitialLoadsAgainAfterClosing)
{
    void* const interstitial = CreateInterstitialAd(true);
    Advance(GetAdService().GetDef().loadSeconds);
    ShowInterstitialAd(interstitial);
    Touch(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // The reload takes the full load time again, so the ad is checked only after a second wait.
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_TRUE(IsInterstitialAdLoaded(interstitial));
    DestroyInterstitialAd(interstitial);
    UpdateAdvertising();
}

TEST_F(Interstitials, WithoutARootViewControllerNothingIsShownOrPaused)
{
    // Made directly with a null controller, past CreateInterstitialAd, which would use the
    // fixture's application. The load still completes, so the missing root is the only reason why
    // Show does nothing.
    TamsoInterstitialAd interstitial(nullptr, false);
    Advance(GetAdService().GetDef().loadSeconds);
    ASSERT_TRUE(interstitial.IsLoaded());
    interstitial.Show();
    EXPECT_FALSE(interstitial.IsPresented());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

// The script's finalizer lets go of the interstitial it replaced while that one is on screen.
TEST_F(Interstitials, AReleasedInterstitialOnScreenStillClosesAndResumes)
{
    void* const interstitial = CreateInterstitialAd(false);
    Advance(GetAdService().GetDef().loadSeconds);
    ShowInterstitialAd(interstitial);
    // The ad is on screen, so this only lets go of it: the object has to live on until the touch,
    // which reaches it through the same handle. The update that follows must not remove it either,
    // or the player would stay paused with nothing left to close.
    DestroyInterstitialAd(interstitial);
    Advance(0.0);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    Touch(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    Advance(10.0);
    // Counts the requests still waiting in the service; the released ad must not have started
    // another load.
    EXPECT_EQ(GetAdService().GetPendingCount(), 0) << "nothing is left of it";
    EXPECT_EQ(Presented(), nullptr);
}

TEST_F(Interstitials, AFailedLoadPrintsTheErrorAndLoadsAgainWhateverTheFlag)
{
    AdKit::AdServiceDef failing;
    // Only the text of the error appears in the printed line, not its domain or number.
    failing.interstitialError = AdKit::AdError{"ADErrorDomain", 3, "Ad inventory unavailable"};
    GetAdService().SetDef(failing);
    void* const interstitial = CreateInterstitialAd(false);
    LogCapture log;
    Advance(failing.loadSeconds);
    EXPECT_TRUE(log.Contains("ADInterstitialAd error: Ad inventory unavailable\n")) << log.Text();
    EXPECT_FALSE(IsInterstitialAdLoaded(interstitial));
    // The ad was created without auto-reload, so this pending request comes from the failure
    // alone.
    EXPECT_EQ(GetAdService().GetPendingCount(), 1) << "a new load is on its way";
    // The definition changes while the retry is already pending, and the retry then succeeds: the
    // outcome follows the definition in force when a load ends, not when it began.
    GetAdService().SetDef(AdKit::AdServiceDef());
    Advance(failing.loadSeconds);
    EXPECT_TRUE(IsInterstitialAdLoaded(interstitial));
    DestroyInterstitialAd(interstitial);
    UpdateAdvertising();
}

TEST_F(Interstitials, ALoadedInterstitialThatGoesAwayUnshownReloadsOnlyWithTheFlag)
{
    AdKit::AdServiceDef expiring;
    expiring.interstitialLifetimeSeconds = 5.0;
    GetAdService().SetDef(expiring);
    // Both passes follow the same times: loaded after loadSeconds, gone 5 seconds later, and
    // checked again after another loadSeconds. Only the pass with the flag finds an ad at that
    // last check.
    for (const bool autoReload : {false, true})
    {
        void* const interstitial = CreateInterstitialAd(autoReload);
        Advance(expiring.loadSeconds);
        ASSERT_TRUE(IsInterstitialAdLoaded(interstitial));
        Advance(expiring.interstitialLifetimeSeconds);
        EXPECT_FALSE(IsInterstitialAdLoaded(interstitial)) << autoReload;
        // The ad was never shown, so its going away must not touch the player's pause.
        EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
        Advance(expiring.loadSeconds);
        EXPECT_EQ(IsInterstitialAdLoaded(interstitial), autoReload);
        DestroyInterstitialAd(interstitial);
        UpdateAdvertising();
    }
}
}

namespace
{
// A parent of the iPhone's portrait size, the interface upright.
class Banners : public Advertising
{
protected:
    // The orientation found is kept for TearDown, since it belongs to the whole process. A new
    // banner reads it, so it has to be upright before a test makes one.
    void SetUp() override
    {
        Advertising::SetUp();
        m_StatusBarOrientation = InterfaceState::GetStatusBarOrientation();
        InterfaceState::SetStatusBarOrientation(1);
    }
    void TearDown() override
    {
        InterfaceState::SetStatusBarOrientation(m_StatusBarOrientation);
        GetAdService().SetDef(AdKit::AdServiceDef());
        Advertising::TearDown();
    }

    int m_StatusBarOrientation = 1;

    // Banner positions and sizes are fractions of this view, so 160 points across are 0.5 and 240
    // points down are 0.5.
    View m_Parent{Rectf(0.0f, 0.0f, 320.0f, 480.0f)};
};

TEST_F(Banners, LayoutCodesPlaceTheBannerAndPositionsComeBackAsFractions)
{
    struct Case
    {
        const char* what;
        AdBannerType type;
        int layout;
        Rectf frame;
    };
    // The same code can mean different places: 10 puts a standard banner at the top but a medium
    // rectangle in the middle, at (320 - 300) / 2 = 10 and (480 - 250) / 2 = 115. Bottom right for
    // the rectangle is 320 - 300 = 20 and 480 - 250 = 230.
    const Case cases[] = {
        {"standard, code 10: top centre", AdBannerType::kStandard, 10, Rectf(0.0f, 0.0f, 320.0f, 50.0f)},
        {"standard, bottom", AdBannerType::kStandard, 1, Rectf(0.0f, 430.0f, 320.0f, 50.0f)},
        {"medium rectangle, code 5: bottom right", AdBannerType::kMediumRectangle, 5, Rectf(20.0f, 230.0f, 300.0f, 250.0f)},
        {"medium rectangle, code 10: centre", AdBannerType::kMediumRectangle, 10, Rectf(10.0f, 115.0f, 300.0f, 250.0f)},
        {"medium rectangle, code 0: top left", AdBannerType::kMediumRectangle, 0, Rectf(0.0f, 0.0f, 300.0f, 250.0f)},
    };
    for (const Case& test : cases)
    {
        TamsoADBanner banner(m_Parent, test.layout, test.type);
        // Until it is shown a banner sits below its parent, so the frame matches the layout code
        // only after this call.
        banner.Show(true);
        EXPECT_EQ(banner.GetView().GetFrame(), test.frame) << test.what;
        // The origin comes back divided by the parent's size: the bottom right rectangle at x 20
        // gives 20 / 320 = 0.0625.
        EXPECT_FLOAT_EQ(banner.GetPosition().x, test.frame.x / 320.0f) << test.what;
        EXPECT_FLOAT_EQ(banner.GetPosition().y, test.frame.y / 480.0f) << test.what;
        EXPECT_FLOAT_EQ(banner.GetSize().x, test.frame.width / 320.0f) << test.what;
        EXPECT_FLOAT_EQ(banner.GetSize().y, test.frame.height / 480.0f) << test.what;
        EXPECT_EQ(GetViewTouchPolicy(&banner.GetView()), 1) << test.what;
    }
}

TEST_F(Banners, AHiddenBannerSitsBelowAndAMovedOneFollowsTheScriptsHeight)
{
    TamsoADBanner banner(m_Parent, 0, AdBannerType::kMediumRectangle);
    EXPECT_FALSE(banner.IsAdVisible());
    // The frame holds the top edge, so half the height, 125, is added to get the centre. The
    // centre is at 730 and the top at 605, wholly outside the 480 point parent.
    EXPECT_FLOAT_EQ(banner.GetView().GetFrame().y + 125.0f, 480.0f + 250.0f) << "centre at parent height + banner height";
    banner.Show(true);
    // A height of 0.5 puts the top edge at 240. The 0.9 would give x 288, but the banner is
    // centred at (320 - 300) / 2 = 10.
    banner.Move(0.9f, 0.5f);
    EXPECT_FLOAT_EQ(banner.GetPosition().y, 0.5f) << "the top edge at the middle";
    EXPECT_FLOAT_EQ(banner.GetView().GetFrame().x, 10.0f) << "x is not used";
    banner.Orient(3);
    banner.Layout(10);
    EXPECT_EQ(banner.GetView().GetFrame().width, 300.0f) << "a medium rectangle keeps its size in landscape";

    TamsoADBanner standard(m_Parent, 0, AdBannerType::kStandard);
    standard.Show(true);
    standard.Orient(4);
    standard.Layout(0);
    // The parent keeps its portrait width here, so the 480 point landscape banner is centred at
    // (320 - 480) / 2 = -80 and reaches past both sides.
    EXPECT_EQ(standard.GetView().GetFrame(), Rectf(-80.0f, 0.0f, 480.0f, 32.0f));
}

// The engine's view controller announces a rotation: the banner hides while it runs, and when it
// ends a banner being shown comes back in the size of the controller's new orientation.
TEST_F(Banners, ARotationHidesTheBannerAndItsEndLaysItOutForTheNewOrientation)
{
    TamsoDefaultViewController controller;
    TamsoADBanner shown(m_Parent, 1, AdBannerType::kStandard);
    shown.Show(true);
    // Never shown, this banner takes part in the same rotation to prove that its end does not
    // reveal it.
    TamsoADBanner waiting(m_Parent, 1, AdBannerType::kStandard);
    NotificationCenter& center = NotificationCenter::GetDefault();

    center.Post("kTamsoViewWillRotate", &controller);
    EXPECT_TRUE(shown.GetView().IsHidden());
    EXPECT_TRUE(waiting.GetView().IsHidden());

    // The orientation and the parent's bounds both have to change before the end is announced,
    // because the banners lay themselves out when that message arrives. The shown one then lands
    // at 320 - 32 = 288.
    controller.SetInterfaceOrientation(4);
    m_Parent.SetBounds(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    center.Post("kTamsoViewDidRotate", &controller);
    EXPECT_FALSE(shown.GetView().IsHidden());
    EXPECT_EQ(shown.GetView().GetFrame(), Rectf(0.0f, 288.0f, 480.0f, 32.0f)) << "landscape, at the bottom";
    EXPECT_TRUE(waiting.GetView().IsHidden()) << "a banner not shown stays hidden";
    // The centre is at 320 + 32 = 352, and half the banner's height, 16, is taken off for the top
    // edge, which gives 336.
    EXPECT_FLOAT_EQ(waiting.GetView().GetFrame().y, 320.0f + 32.0f - 16.0f) << "below the rotated view";

    // Turning back uses the portrait size again: 480 - 50 = 430 for a banner at the bottom.
    controller.SetInterfaceOrientation(2);
    m_Parent.SetBounds(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    center.Post("kTamsoViewWillRotate", &controller);
    center.Post("kTamsoViewDidRotate", &controller);
    EXPECT_EQ(shown.GetView().GetFrame(), Rectf(0.0f, 430.0f, 320.0f, 50.0f)) << "upside down is portrait";
}

// A banner made while the interface is turned takes the status bar's orientation.
TEST_F(Banners, ANewBannerTakesTheStatusBarsOrientation)
{
    // Must be set before the banner is made, since the test never calls Orient and the constructor
    // is what picks up the orientation.
    InterfaceState::SetStatusBarOrientation(3);
    View landscape(Rectf(0.0f, 0.0f, 480.0f, 320.0f));
    TamsoADBanner banner(landscape, 0, AdBannerType::kStandard);
    banner.Show(true);
    EXPECT_EQ(banner.GetView().GetFrame(), Rectf(0.0f, 0.0f, 480.0f, 32.0f));
}

// The content sizes a banner is made to take follow the orientations the screen allows: portrait
// for portrait or upside down, landscape for either landscape orientation.
TEST_F(Banners, TheRequiredContentSizesFollowTheScreensAllowedOrientations)
{
    ScreenManagerIPhone screen;
    SetScreenManagerIPhone(&screen);
    struct Case
    {
        const char* what;
        int allowed;
        bool portrait;
        bool landscape;
    };
    // Allowed orientations are a mask: 1 portrait, 2 upside down, 4 landscape right, 8 landscape
    // left. So 2 | 8 has one of each kind and needs both content sizes, while 0 needs none.
    const Case cases[] = {
        {"none allowed", 0, false, false},       {"portrait", 1, true, false},
        {"upside down", 2, true, false},         {"landscape right", 4, false, true},
        {"landscape left", 8, false, true},      {"upside down and landscape", 2 | 8, true, true},
        {"every orientation", 15, true, true},
    };
    for (const Case& test : cases)
    {
        // Each of the four bits is set on or off for every case, so nothing allowed by the case
        // before stays behind.
        for (const int bit : {1, 2, 4, 8})
            screen.SetAutorotation(bit, (test.allowed & bit) != 0);
        TamsoADBanner banner(m_Parent, 0, AdBannerType::kStandard);
        // Taken before the Orient calls, which serve only to learn which content size the banner
        // uses upright and which in landscape.
        const AdKit::BannerContentSizes required = banner.GetRequiredContentSizes();
        banner.Orient(1);
        const AdKit::BannerContentSize portrait = banner.GetCurrentContentSize();
        banner.Orient(3);
        const AdKit::BannerContentSize landscape = banner.GetCurrentContentSize();
        // If both orientations gave the same size, the expected mask could not tell them apart.
        ASSERT_NE(portrait, landscape) << test.what;
        const AdKit::BannerContentSizes expected = (test.portrait ? AdKit::ContentSizeBit(portrait) : 0u) |
                                                   (test.landscape ? AdKit::ContentSizeBit(landscape) : 0u);
        EXPECT_EQ(required, expected) << test.what;
    }
    SetScreenManagerIPhone(nullptr);
}

// Each size has two identifiers, one named by orientation and one by its points, and both must
// give the same measurements.
TEST(BannerContentSizes, PortraitIdentifiersTake320By50PointsAndLandscapeOnes480By32)
{
    for (const AdKit::BannerContentSize size : {AdKit::BannerContentSize::kPortrait, AdKit::BannerContentSize::k320x50})
    {
        EXPECT_EQ(AdKit::GetBannerContentPoints(size).width, 320.0f);
        EXPECT_EQ(AdKit::GetBannerContentPoints(size).height, 50.0f);
    }
    for (const AdKit::BannerContentSize size : {AdKit::BannerContentSize::kLandscape, AdKit::BannerContentSize::k480x32})
    {
        EXPECT_EQ(AdKit::GetBannerContentPoints(size).width, 480.0f);
        EXPECT_EQ(AdKit::GetBannerContentPoints(size).height, 32.0f);
    }
}

TEST_F(Banners, AnActionInTheApplicationPausesTheEngineUntilItEnds)
{
    TamsoADBanner banner(m_Parent, 0, AdBannerType::kStandard);
    banner.Show(true);
    EXPECT_FALSE(banner.IsBannerLoaded());
    Advance(GetAdService().GetDef().loadSeconds);
    ASSERT_TRUE(banner.IsBannerLoaded());
    // The touch starts the action only because an advertisement is loaded; the sets may be empty.
    banner.GetView().TouchesBegan(TouchSet(), TouchSet());
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    s_Now += GetAdService().GetDef().showSeconds;
    // The player is paused, so the update comes from the frame loop. Unlike an interstitial, a
    // banner's action ends by time alone, once showSeconds have passed.
    PlayerStep();
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(Banners, AFailedLoadIsPrintedAndMovesTheBannerBelow)
{
    AdKit::AdServiceDef def;
    def.bannerError = AdKit::AdError{"ADErrorDomain", 3, "Ad inventory unavailable"};
    GetAdService().SetDef(def);
    TamsoADBanner banner(m_Parent, 0, AdBannerType::kStandard);
    banner.Show(true);
    LogCapture capture;
    Advance(def.loadSeconds);
    // Compares the whole captured text, so the error must be printed exactly once and nothing else
    // with it.
    EXPECT_EQ(capture.Text(), "ADBannerView error: Ad inventory unavailable\n");
    EXPECT_FALSE(banner.IsAdVisible());
    EXPECT_FALSE(banner.IsBannerLoaded());
    // The centre is at 480 + 50 = 530, so the top edge is half a banner higher, at 505.
    EXPECT_FLOAT_EQ(banner.GetView().GetFrame().y, 480.0f + 50.0f - 25.0f);
    banner.GetView().TouchesBegan(TouchSet(), TouchSet());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << "a banner without an advertisement has no action";
}

TEST_F(Banners, TheMediumRectangleNeedsSystemSix)
{
    EXPECT_TRUE(IsBannerTypeAvailable(0));
    // The answer depends on the system version of this run, so it is compared with the version
    // check and not with a fixed value. Type 2 is unknown and never available.
    EXPECT_EQ(IsBannerTypeAvailable(1), IsSystemVersionAtLeast("6.0"));
    EXPECT_FALSE(IsBannerTypeAvailable(2));
}

// The system version is read once a process: each configured one is seen by a fresh run of the
// test alone.
TEST(BannerTypes, TheMediumRectangleFollowsTheConfiguredSystemVersion)
{
    // With this style each child is a new run of the binary, so the version has not been read when
    // the child sets the variable. A plain fork could inherit a version already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* version : {"5.1", "6.0", "7.1"})
    {
        // Looks at the first digit only, which is enough for these three versions: 5.1 expects 0,
        // while 6.0 and 7.1 expect 1.
        const std::string expected = std::string("standard 1, medium rectangle ") + (version[0] == '5' ? "0" : "1");
        // The child reports on standard error because that is the stream the expected text is
        // matched against. It leaves through _exit, so the rest of the test does not run in it.
        EXPECT_EXIT(
            {
                setenv("TAMSO_SYSTEM_VERSION", version, 1);
                std::fprintf(stderr, "standard %d, medium rectangle %d\n", IsBannerTypeAvailable(0), IsBannerTypeAvailable(1));
                std::fflush(stderr);
                _exit(0);
            },
            testing::ExitedWithCode(0), expected)
            << version;
    }
}
}
