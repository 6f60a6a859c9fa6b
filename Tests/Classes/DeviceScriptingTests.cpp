/*
 * Runs static methods of the test scripts and compares the text they return with what the C++ side
 * answers or with fixed strings. The scripts join several results with a bar, so one comparison
 * covers a whole sequence of calls. Between the calls the tests drive the native side by hand:
 * they report a location, move the advertising clock or fire the pending events. The scripts keep
 * their banner, interstitial and counters between calls, so the order of the calls within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppScriptingEnvironment.h"
#include "Classes/Advertising/Advertising.h"
#include "Classes/Base/AppEngineInterface.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/LocationService.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/DeviceInput/LocationManager.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptCalls.h"

namespace
{
std::string ReadSettings(const char* member)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("DeviceSettingsReader"), member);
}

void StartLocation(int arguments)
{
    // The argument goes in by address, as Mono takes value types when a method is invoked.
    TestSupport::CallStatic(AppScriptingTest::AppClass("DeviceSettingsReader"), "StartLocation", {&arguments});
}

TEST(DeviceSettingsForScripts, BothGenerationsAreTheModelsGeneration)
{
    // The expected number is worked out from the model at run time, so the test holds on whatever
    // device model is configured.
    const std::string generation = std::to_string(DeviceGenerationFromModel(GetDeviceModel()));
    EXPECT_EQ(ReadSettings("Generations"), generation + "|" + generation);
}

TEST(DeviceSettingsForScripts, VerticalOrientationTurnsAtOnceAndTheRequestIsKeptApart)
{
    FixedScreenManager screen(320, 480);
    // The starting orientation is set before the script runs, since its answers depend on it. The
    // request is read back afterwards from the same screen object.
    screen.SetCurrentOrientation(kScreenLandscapeRight);
    EXPECT_EQ(ReadSettings("Orientations"), "True,1|True|False,3|3");
    EXPECT_EQ(screen.GetRequestedOrientation(), kScreenPortraitUpsideDown);
}

// Reads the script's darkening once launched, then ends the run.
class DarkeningReader : public ApplicationDelegate
{
public:
    bool DidFinishLaunching(Application& application) override
    {
        text = ReadSettings("Darkening");
        timerDisabledAfter = application.IsIdleTimerDisabled();
        // Ends the run from inside the launch callback, so that Run returns and the test can look
        // at what was stored.
        application.Terminate();
        return true;
    }

    std::string text;
    // Starts as true, the opposite of what the test expects, so the check fails if the callback
    // never ran.
    bool timerDisabledAfter = true;
};

TEST(DeviceSettingsForScripts, TheScreenDarkensWhileTheIdleTimerRuns)
{
    RunLoop loop(kRunLoopVirtualTime);
    Application application(loop);
    DarkeningReader reader;
    application.Run(reader);
    EXPECT_EQ(reader.text, "False|True");
    EXPECT_FALSE(reader.timerDisabledAfter);
}

TEST(DeviceSettingsForScripts, TheDeviceStringsAreTheMachinesAnswers)
{
    // A device string may be null, and a std::string must not be built from a null pointer.
    auto text = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    EXPECT_EQ(ReadSettings("DeviceStrings"), text(GetDeviceModel()) + "|" + text(GetSystemName()) + "|" +
                                                 text(GetSystemVersion()) + "|" + text(GetDeviceName()) + "|" +
                                                 text(GetDeviceUniqueIdentifier()) + "|" +
                                                 std::to_string(GetInternetReachability()));
}

// Each start stops first: a stop while the service starts does nothing, so the fix ends it.
TEST(DeviceSettingsForScripts, LocationRequestsFillInTenMetresAndAStopWhileStartingWaits)
{
    struct Case
    {
        int arguments;
        double accuracy;
        double distance;
    };
    // An argument that is not given falls back to 10 metres: with one argument the accuracy is 25
    // and the distance stays 10, with two they are 25 and 40.
    for (const Case& test : {Case{0, 10.0, 10.0}, Case{1, 25.0, 10.0}, Case{2, 25.0, 40.0}})
    {
        StartLocation(test.arguments);
        const LocationManager& manager = LocationService::GetManager();
        EXPECT_EQ(manager.GetDesiredAccuracy(), test.accuracy) << test.arguments << " arguments";
        EXPECT_EQ(manager.GetDistanceFilter(), test.distance) << test.arguments << " arguments";
        EXPECT_EQ(ReadSettings("StopLocation"), "1") << "still starting";
        // The reported location ends the starting state. The stop after it therefore takes effect,
        // and the next pass begins with a stopped service.
        LocationHardware::ReportLocation(Location());
        EXPECT_EQ(ReadSettings("StopLocation"), "0");
    }
}

TEST(DeviceSettingsForScripts, TheLegacyMovieFormsCastTheirEnumerations)
{
    ReadSettings("LegacyMovies");
    EXPECT_EQ(ReadSettings("MovieEnumerations"), "2|2|2|2");
}

std::string ReadAds(const char* member)
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("AdReader"), member);
}

// The engine's view on a 320 x 480 screen, a tablet, the advertising clock of the test.
class AdsForScripts : public testing::Test, public IAdvertisingClock
{
protected:
    // The screen and the display manager come first because the main view is created on them. The
    // fixture then installs itself as the advertising clock. The update with no time passed and
    // the firing of events clear what an earlier test left pending, so the event counts of a test
    // hold only its own.
    AdsForScripts() : m_Screen(320, 480)
    {
        ScreenList::ResetWithMainScreen(320.0f, 480.0f, 1.0f);
        DisplayManager::Initialize();
        DisplayManager::Instance().GetMainDisplay()->CreateView(true, false);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPad);
        Seams::Set<IAdvertisingClock>(this);
        Advance(0.0);
        FirePendingAppEvents();
    }
    // The banner is dropped and one more update is run while the clock is still installed. The
    // clock must be taken out before the fixture is gone, or advertising would keep a pointer to a
    // dead object.
    ~AdsForScripts() override
    {
        ReadAds("DropBanner");
        Advance(0.0);
        Seams::Set<IAdvertisingClock>(nullptr);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
        DisplayManager::Release();
    }

    double GetRealtime() override { return s_Now; }
    static void Advance(double seconds)
    {
        s_Now += seconds;
        UpdateAdvertising();
    }

    // Static and never set back, so the time seen by advertising does not run backwards from one
    // test to the next.
    static double s_Now;
    FixedScreenManager m_Screen;
};

double AdsForScripts::s_Now = 0.0;

TEST_F(AdsForScripts, TheStandardBannerAlwaysAndTheRectangleFromSystemSix)
{
    EXPECT_EQ(ReadAds("Availability"),
              std::string("True|") + (IsSystemVersionAtLeast("6.0") ? "True" : "False") + "|" +
                  (IsSystemVersionAtLeast("4.3") ? "True" : "False"));
}

TEST_F(AdsForScripts, APlacedBannerKeepsItsLayoutAndLoadsRaiseOneEventAFrame)
{
    EXPECT_EQ(ReadAds("MakeBanner"), "9|False|False");
    EXPECT_EQ(ReadAds("PlaceBanner"), "0,200|320,50|9|True") << "centred across, its top edge at 200";
    // Two load periods pass before events are fired, and events are then fired twice. The final
    // count of 1 shows that the loads were merged and that the second firing had nothing left.
    Advance(GetAdService().GetDef().loadSeconds);
    Advance(GetAdService().GetDef().loadSeconds);
    FirePendingAppEvents();
    FirePendingAppEvents();
    EXPECT_EQ(ReadAds("BannerState"), "True|True|1");
}

TEST_F(AdsForScripts, AReloadOnATabletLoadsAFreshInterstitialOnce)
{
    EXPECT_EQ(ReadAds("MakeInterstitial"), "False");
    Advance(GetAdService().GetDef().loadSeconds);
    FirePendingAppEvents();
    EXPECT_EQ(ReadAds("InterstitialState"), "True|1");
    // The reload drops the loaded advertisement at once but raises no event, so the count stays at
    // 1 until another load period has passed. It then becomes 2, and the second firing adds
    // nothing.
    ReadAds("ReloadInterstitial");
    EXPECT_EQ(ReadAds("InterstitialState"), "False|1") << "the loaded one is dropped";
    Advance(GetAdService().GetDef().loadSeconds);
    FirePendingAppEvents();
    FirePendingAppEvents();
    EXPECT_EQ(ReadAds("InterstitialState"), "True|2");
}

TEST(PhoneAdsForScripts, AnInterstitialOnAPhoneIsPrintedAndDoesNothing)
{
    // Set here as well, although the tablet fixture puts it back, so the test does not depend on
    // which tests ran before.
    InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
    // Must exist before the first call, because the message is printed when the interstitial is
    // made.
    const LogCapture log;
    EXPECT_EQ(ReadAds("MakeInterstitial"), "False");
    EXPECT_TRUE(log.Contains("ADInterstitialAd is not available.")) << log.Text();
    ReadAds("ReloadInterstitial");
    ReadAds("ShowInterstitial");
    EXPECT_EQ(ReadAds("InterstitialState"), "False|0");
}
}
