#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Advertising.h"
#include "Classes/FrameDriver.h"
#include "Classes/InterstitialAd.h"
#include "Classes/SendMessageQueue.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// The advertising clock of the tests; it only goes forward, across tests too.
double s_Now = 0.0;

double TestClock()
{
    return s_Now;
}

std::vector<QueuedMessage>& Delivered()
{
    static std::vector<QueuedMessage> s_Delivered;
    return s_Delivered;
}

void Record(const QueuedMessage& message)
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
        SetAdvertisingClock(&TestClock);
        Advance(0.0);
        GetSendMessageQueue().Drain([](const QueuedMessage&) {});
        Delivered().clear();
    }
    void TearDown() override
    {
        SetPlayerPause(kPlayerRunning);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
        SetAdvertisingClock(nullptr);
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
    }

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
    cached.hasArgument = true;
    QueueAdEvent(cached);
    AdKit::AdEvent displayed;
    displayed.receiver = "/Ads/Second Network";
    displayed.message = "AdDisplayed";
    QueueAdEvent(displayed);
    GetSendMessageQueue().Drain(&Record);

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
    Advance(GetAdService().GetDef().loadSeconds - 0.01);
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0);
    Advance(0.01);
    GetSendMessageQueue().Drain(&Record);
    ASSERT_EQ(Delivered().size(), 1U);
    EXPECT_EQ(Delivered()[0].objectName, "First Network");
    EXPECT_EQ(Delivered()[0].argument.stringValue, "Queued");
}

TEST_F(Advertising, InterstitialsNeedATablet)
{
    InterfaceState::SetIdiom(kUserInterfaceIdiomPhone);
    LogCapture log;
    EXPECT_EQ(CreateInterstitialAd(false), nullptr);
    EXPECT_TRUE(log.Contains("ADInterstitialAd is not available.\n"));
    EXPECT_FALSE(IsInterstitialAdLoaded(nullptr));
    ShowInterstitialAd(nullptr);
    DestroyInterstitialAd(nullptr);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(Advertising, AShownInterstitialPausesTheEngineUntilItCloses)
{
    void* const interstitial = CreateInterstitialAd(false);
    ASSERT_NE(interstitial, nullptr);
    ShowInterstitialAd(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning) << "nothing is loaded to show";
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_TRUE(IsInterstitialAdLoaded(interstitial));

    ShowInterstitialAd(interstitial);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    EXPECT_FALSE(IsInterstitialAdLoaded(interstitial));
    // The frame driver moves the advertising clock while the engine is paused.
    s_Now += GetAdService().GetDef().showSeconds;
    PlayerStep();
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_FALSE(IsInterstitialAdLoaded(interstitial)) << "without auto-reload it stays empty";
    DestroyInterstitialAd(interstitial);
    UpdateAdvertising();
}

TEST_F(Advertising, AnAutoReloadingInterstitialLoadsAgainAfterClosing)
{
    void* const interstitial = CreateInterstitialAd(true);
    Advance(GetAdService().GetDef().loadSeconds);
    ShowInterstitialAd(interstitial);
    Advance(GetAdService().GetDef().showSeconds);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    Advance(GetAdService().GetDef().loadSeconds);
    EXPECT_TRUE(IsInterstitialAdLoaded(interstitial));
    DestroyInterstitialAd(interstitial);
    UpdateAdvertising();
}

// The script's finalizer lets go of the interstitial it replaced while that one is on screen.
TEST_F(Advertising, AReleasedInterstitialOnScreenStillClosesAndResumes)
{
    void* const interstitial = CreateInterstitialAd(false);
    Advance(GetAdService().GetDef().loadSeconds);
    ShowInterstitialAd(interstitial);
    DestroyInterstitialAd(interstitial);
    Advance(0.0);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedInBackground);
    Advance(GetAdService().GetDef().showSeconds);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    Advance(10.0);
    EXPECT_EQ(GetAdService().GetPendingCount(), 0) << "nothing is left of it";
}
}
