/*
 * Checks the advertisement clients against one service whose clock moves just when a test calls
 * At. The clients put their loads and closings on the service, Update runs what has come due, and
 * the events land in the AdKitEvents list. At and Take both empty that list, so an expectation
 * covers the events since the previous read. The platform interstitial reports to a listener
 * instead, whose list keeps growing through the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdKitEvents.h"
#include "Platform/AdKit/BannerNetwork.h"
#include "Platform/AdKit/CachedNetwork.h"
#include "Platform/AdKit/PlatformInterstitial.h"
#include "Platform/AdKit/SessionNetwork.h"

namespace
{
using Events = std::vector<std::string>;

// A service loading in 1 s and showing for 3 s, its events recorded.
class AdNetworkTest : public testing::Test
{
protected:
    // The event list is static and outlives a test, so what an earlier one left is dropped here.
    void SetUp() override { AdKitEvents::Take(); }

    // Moves the clock on and returns the events of that time.
    Events At(double now)
    {
        // The time is absolute, not a step: At(1.0) followed by At(4.0) moves the clock three
        // seconds.
        m_Service.Update(now);
        return AdKitEvents::Take();
    }

    // Clients are locals of the test bodies, so they are destroyed before this service they were
    // built on.
    AdKit::AdService m_Service{AdKit::AdServiceDef{}, &AdKitEvents::Record};
};

TEST_F(AdNetworkTest, TheFirstNetworkNeedsBothCredentials)
{
    AdKit::CachedNetwork network(m_Service);
    EXPECT_FALSE(network.Initialize("app", "", "First"));
    EXPECT_FALSE(network.Initialize("", "signature", "First"));
    // Both refused calls leave the network uninitialised, so this request must come to nothing
    // even at 5.0, well past the load time.
    network.CacheInterstitial("Default");
    EXPECT_TRUE(At(5.0).empty()) << "nothing is cached before initialisation";
    EXPECT_TRUE(network.Initialize("placeholder", "placeholder", "First"));
    EXPECT_TRUE(network.IsInitialized());
}

TEST_F(AdNetworkTest, TheFirstNetworkCachesAfterTheLoadTimeAndCloses)
{
    AdKit::CachedNetwork network(m_Service);
    ASSERT_TRUE(network.Initialize("placeholder", "placeholder", "First"));
    network.CacheInterstitial("Default");
    // The second request falls within the first one's load and must not start another.
    network.CacheInterstitial("Default");
    EXPECT_TRUE(At(0.5).empty());
    EXPECT_FALSE(network.HasCachedInterstitial("Default"));
    EXPECT_EQ(At(1.0), (Events{"First.InterstitialCached(Default)"})) << "one event for two requests";
    EXPECT_TRUE(network.HasCachedInterstitial("Default"));

    network.CacheInterstitial("Default");
    // The clock has not moved since the last read, so this report comes from within the call
    // itself.
    EXPECT_EQ(AdKitEvents::Take(), (Events{"First.InterstitialCached(Default)"})) << "a cached location is reported again";

    network.ShowInterstitial("Default");
    EXPECT_TRUE(network.IsShowing());
    EXPECT_FALSE(network.HasCachedInterstitial("Default"));
    // Shown at 1.0 for 3 s, the interstitial is due to close at 4.0, so 3.9 is still too early.
    EXPECT_TRUE(At(3.9).empty());
    EXPECT_EQ(At(4.0), (Events{"First.InterstitialClosed(Default)"}));
    EXPECT_FALSE(network.IsShowing());
}

TEST_F(AdNetworkTest, ShowingWhatIsNotCachedAsksForTheLocationAgain)
{
    AdKit::CachedNetwork network(m_Service);
    ASSERT_TRUE(network.Initialize("placeholder", "placeholder", "First"));
    network.ShowInterstitial("Default");
    EXPECT_EQ(AdKitEvents::Take(), (Events{"First.InterstitialRecache(Default)"}));
    EXPECT_FALSE(network.IsShowing());
    network.CacheInterstitial("Default");
    network.CacheInterstitial("Other");
    // Both locations load here. At also takes their cached events, so the next read holds just
    // what the two show calls sent.
    At(1.0);
    network.ShowInterstitial("Default");
    network.ShowInterstitial("Other");
    EXPECT_EQ(AdKitEvents::Take(), (Events{"First.InterstitialRecache(Other)"})) << "one interstitial on screen at a time";
    // The refused show does not use up the cached interstitial.
    EXPECT_TRUE(network.HasCachedInterstitial("Other"));
}

TEST_F(AdNetworkTest, TheSecondNetworkKeepsOneAdvertisementLoaded)
{
    AdKit::SessionNetwork network(m_Service);
    // An empty identifier yields connection 0, which the calls below answer with false.
    EXPECT_EQ(network.OpenConnection("", "Second"), 0);
    EXPECT_FALSE(network.HasLoadedAd(0));
    EXPECT_FALSE(network.ShowFullScreenAd(0));
    // Opening the connection is enough to start a load; no separate request is made before the
    // advertisement is there at 1.0.
    const AdKit::SessionNetwork::Connection connection = network.OpenConnection("placeholder", "Second");
    ASSERT_NE(connection, 0);
    EXPECT_FALSE(network.HasLoadedAd(connection));
    EXPECT_FALSE(network.ShowFullScreenAd(connection));
    At(1.0);
    ASSERT_TRUE(network.HasLoadedAd(connection));

    EXPECT_TRUE(network.ShowFullScreenAd(connection));
    EXPECT_EQ(AdKitEvents::Take(), (Events{"Second.AdDisplayed"}));
    EXPECT_FALSE(network.ShowFullScreenAd(connection)) << "while one shows";
    // Showing uses up the loaded advertisement, and no other is ready in the meantime.
    EXPECT_FALSE(network.HasLoadedAd(connection));
    EXPECT_EQ(At(4.0), (Events{"Second.AdClosed"}));
    EXPECT_FALSE(network.IsShowing(connection));
    // The next load begins at the closing at 4.0 and takes 1 s, so it is not ready yet and is
    // there at 5.0.
    EXPECT_FALSE(network.HasLoadedAd(connection));
    At(5.0);
    EXPECT_TRUE(network.HasLoadedAd(connection)) << "the next one loads after the closing";
}

TEST_F(AdNetworkTest, FollowingTheLinkLeavesTheAdvertisement)
{
    AdKit::SessionNetwork network(m_Service);
    const AdKit::SessionNetwork::Connection connection = network.OpenConnection("placeholder", "Second");
    network.OpenAdLink(connection);
    At(1.0);
    EXPECT_TRUE(AdKitEvents::Take().empty()) << "no link without a shown advertisement";
    ASSERT_TRUE(network.ShowFullScreenAd(connection));
    AdKitEvents::Take();
    At(2.0);
    // Shown at 1.0, the advertisement would have closed at 4.0. The click at 2.0 ends it early,
    // and by 10.0 the next one has loaded without any closing event.
    network.OpenAdLink(connection);
    EXPECT_EQ(AdKitEvents::Take(), (Events{"Second.AdClicked"}));
    EXPECT_TRUE(At(10.0).empty()) << "the closing after the show time is dropped";
    EXPECT_TRUE(network.HasLoadedAd(connection));
}

TEST_F(AdNetworkTest, TheBannerLoadsShowsAndHides)
{
    AdKit::BannerNetwork network(m_Service);
    // A show request made before there is a banner is not remembered: the banner created below
    // starts hidden.
    network.SetBannerShown(true);
    EXPECT_FALSE(network.IsBannerShown()) << "no banner yet";
    network.ReportAppOpen("placeholder");
    network.SetEventReceiver("/Ads/Events");
    network.CreateBanner(0, 1, "phone unit");
    EXPECT_EQ(network.GetAppOpenCount(), 1);
    EXPECT_EQ(network.GetAppId(), "placeholder");
    EXPECT_EQ(network.GetBannerType(), 0);
    EXPECT_EQ(network.GetBannerPosition(), 1);
    EXPECT_EQ(network.GetUnitId(), "phone unit");
    EXPECT_FALSE(network.IsBannerShown());
    // Replaces the first banner while its load is still pending, so just one loaded event may come
    // at 1.0.
    network.CreateBanner(2, 1, "tablet unit");
    EXPECT_EQ(At(1.0), (Events{"/Ads/Events.BannerLoaded"})) << "the replaced banner never loads";
    EXPECT_TRUE(network.IsBannerLoaded());
    network.SetBannerShown(true);
    EXPECT_TRUE(network.IsBannerShown());
    network.SetBannerShown(false);
    EXPECT_FALSE(network.IsBannerShown());
}

// Turns the callbacks into words in the order they arrive. For a failure it keeps the description
// and leaves out the domain and the code.
class InterstitialListener : public AdKit::PlatformInterstitial::Listener
{
public:
    void InterstitialLoaded() override { events.push_back("loaded"); }
    void InterstitialFailed(const AdKit::AdError& error) override { events.push_back("failed " + std::string(error.description.c_str())); }
    void InterstitialUnloaded() override { events.push_back("unloaded"); }
    void InterstitialFinished() override { events.push_back("finished"); }
    Events events;
};

TEST_F(AdNetworkTest, ThePlatformInterstitialPresentsOnlyWhenLoaded)
{
    // Declared before the interstitial that reports to it, so it is destroyed after it.
    InterstitialListener listener;
    AdKit::PlatformInterstitial interstitial(m_Service, listener);
    EXPECT_FALSE(interstitial.Present());
    interstitial.Load();
    At(0.5);
    EXPECT_FALSE(interstitial.IsLoaded());
    EXPECT_FALSE(interstitial.Present());
    At(1.0);
    EXPECT_TRUE(interstitial.IsLoaded());
    EXPECT_TRUE(interstitial.Present());
    EXPECT_TRUE(interstitial.IsPresented());
    // Neither call may touch a presented interstitial; the list checked below has no "unloaded"
    // and no second "loaded".
    interstitial.Unload();
    interstitial.Load();
    EXPECT_TRUE(interstitial.IsPresented()) << "nothing changes while on screen";
    At(100.0);
    EXPECT_TRUE(interstitial.IsPresented()) << "only the person closes it";
    interstitial.Close();
    EXPECT_EQ(listener.events, (Events{"loaded", "finished"}));
    EXPECT_FALSE(interstitial.IsLoaded());
    EXPECT_FALSE(interstitial.IsPresented());
    interstitial.Close();
    EXPECT_EQ(listener.events.size(), 2u) << "closing twice finishes once";
}

TEST_F(AdNetworkTest, ThePlatformInterstitialFailsWithTheServicesErrorAndGoesAwayAfterItsLifetime)
{
    AdKit::AdServiceDef def;
    def.interstitialError = AdKit::AdError{"ADErrorDomain", 3, "no inventory"};
    // The error is set before Load, so the load ends in a failure at 1.0 instead of a loaded
    // interstitial.
    m_Service.SetDef(def);
    InterstitialListener listener;
    AdKit::PlatformInterstitial interstitial(m_Service, listener);
    interstitial.Load();
    At(1.0);
    EXPECT_EQ(listener.events, (Events{"failed no inventory"}));
    EXPECT_FALSE(interstitial.IsLoaded());

    def.interstitialError.reset();
    def.interstitialLifetimeSeconds = 3.0;
    m_Service.SetDef(def);
    interstitial.Load();
    // Asked for at 1.0, the load is done at 2.0. A lifetime of 3 s then ends at 5.0, so 4.9 still
    // finds it loaded.
    At(2.0);
    At(4.9);
    EXPECT_TRUE(interstitial.IsLoaded());
    At(5.0);
    EXPECT_EQ(listener.events, (Events{"failed no inventory", "loaded", "unloaded"}));
    EXPECT_FALSE(interstitial.IsLoaded());

    // Presenting stops the lifetime: a shown interstitial stays until it is closed.
    interstitial.Load();
    // This load, asked for at 5.0, is done at 6.0 and would expire at 9.0 if it were not
    // presented.
    At(6.0);
    ASSERT_TRUE(interstitial.Present());
    At(20.0);
    EXPECT_TRUE(interstitial.IsPresented());
}

TEST_F(AdNetworkTest, AGoneClientLeavesNoWorkBehind)
{
    {
        // All clients leave this scope with a load pending. Their work must go with them, or a
        // later Update would run it on destroyed objects.
        InterstitialListener listener;
        AdKit::PlatformInterstitial interstitial(m_Service, listener);
        interstitial.Load();
        AdKit::CachedNetwork cached(m_Service);
        cached.Initialize("placeholder", "placeholder", "First");
        cached.CacheInterstitial("Default");
        AdKit::SessionNetwork session(m_Service);
        session.OpenConnection("placeholder", "Second");
        AdKit::BannerNetwork banner(m_Service);
        banner.CreateBanner(0, 1, "unit");
    }
    EXPECT_EQ(m_Service.GetPendingCount(), 0);
    EXPECT_TRUE(At(10.0).empty());
}
}
