using System;
using System.Collections;
using System.Reflection;
using AdKit;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Counts the closing messages of the first network's interstitials.
    public class ClosedCounter : MonoBehaviour
    {
        public int closed;

        void InterstitialClosed()
        {
            closed++;
        }
    }

    // The interstitial controller over the two network sources and the platform interstitial, and
    // the banner controller, with the advertising clients answering on the advertising clock (an
    // advertisement loads in 20 frames and shows for 60).
    public static class AdvertisingCases
    {
        const int LoadFrames = 40;
        const int ShowFrames = 100;

        class Ads
        {
            public readonly GameObject holder = new GameObject("Ads");
            public readonly AdController controller;
            public readonly CachedInterstitialSource first;
            public readonly SessionInterstitialSource second;

            public Ads(bool firstCredentials, bool secondCredentials)
            {
                first = new GameObject("First Network").AddComponent<CachedInterstitialSource>();
                second = new GameObject("Second Network").AddComponent<SessionInterstitialSource>();
                if (firstCredentials)
                {
                    first.appId = "placeholder";
                    first.signature = "placeholder";
                }
                if (secondCredentials)
                    second.appId = "placeholder";
                controller = holder.AddComponent<AdController>();
            }

            public int Rotation { get { return Members.Get<int>(controller, "rotation"); } }

            public void Unlock()
            {
                Members.Set(controller, "adsUnlocked", 1);
            }

            public void Remove()
            {
                Object.DestroyImmediate(holder);
                Object.DestroyImmediate(first.gameObject);
                Object.DestroyImmediate(second.gameObject);
            }
        }

        // Player frames until the condition holds, at most the given number.
        static IEnumerator Until(Func<bool> condition, int most)
        {
            for (int frame = 0; frame < most && !condition(); frame++)
                yield return null;
        }

        static bool StaticCall(Type type, string method, object argument)
        {
            MethodInfo info = type.GetMethod(method, BindingFlags.NonPublic | BindingFlags.Public | BindingFlags.Static);
            return (bool)info.Invoke(null, new object[] { argument });
        }

        public static IEnumerator Rotation(CaseTable t)
        {
            Ads ads = new Ads(false, false);
            yield return null;
            AdController.ShowNext();
            t.Equal("before the unlock the rotation stays", ads.Rotation, 0);
            ads.Unlock();
            AdController.ShowNext();
            t.Equal("with nothing cached one request passes all three slots", ads.Rotation, 3);
            MenuButton advertisement = new MenuScene().Button(MenuButton.ShowAdvertisement);
            advertisement.OnPress();
            t.Equal("the menu's code -2 asks for the next one, which starts by resetting the rotation", ads.Rotation, 2);
            ads.Remove();

            ads = new Ads(false, true);
            yield return Until(() => ads.second.HasCached(GameNames.DefaultLocation), LoadFrames);
            t.True("the second network's connection loads an advertisement", ads.second.HasCached(GameNames.DefaultLocation));
            ads.Unlock();
            Members.Set(ads.controller, "rotation", 1);
            InterstitialSource.gateTime = 50.0f;
            AdController.ShowNext();
            t.Equal("at rotation 1 the platform slot is skipped and the second source shows", ads.Rotation, 3);
            t.Exact("closing the idle gate", InterstitialSource.gateTime, 0.0f);
            yield return Until(() => Time.timeScale == 0.0f, 3);
            t.Exact("the network's displayed event pauses the game", Time.timeScale, 0.0f);
            yield return Until(() => Time.timeScale == 1.0f, ShowFrames);
            t.Exact("its closing event resumes it", Time.timeScale, 1.0f);
            ads.Remove();
            AdController.ShowNext();
            t.True("without a controller the statics do nothing", Members.Static<AdController>(typeof(AdController), "instance") == null);
        }

        public static IEnumerator Controllers(CaseTable t)
        {
            PlayerPrefs.StoreFloat(GameNames.PlayTimeKey, 599.99f);
            Ads ads = new Ads(true, false);
            yield return null;
            t.Equal("stored play time counts toward the unlock", Members.Get<int>(ads.controller, "adsUnlocked"), 1);
            t.Equal("which is stored", PlayerPrefs.GetInt(GameNames.AdsUnlockedKey), 1);
            ads.Remove();

            PlayerPrefs.DeleteAll();
            ads = new Ads(true, false);
            yield return null;
            ads.first.SendMessage("InterstitialCached", GameNames.DefaultLocation);
            t.True("the network's message caches the location", ads.first.HasCached(GameNames.DefaultLocation));
            AdController.ShowCachedAfter(0.0f);
            yield return null;
            yield return null;
            t.True("cached interstitials show before the unlock too", !ads.first.HasCached(GameNames.DefaultLocation));
            t.Exact("showing closes the idle gate", InterstitialSource.gateTime, 0.0f);

            GameObject duplicate = new GameObject("Later Ads");
            duplicate.AddComponent<AdController>();
            yield return null;
            t.True("a duplicate controller destroys itself", duplicate == null && Members.Static<AdController>(typeof(AdController), "instance") == ads.controller);

            ads.second.SendMessage("AdDisplayed");
            t.Exact("a displayed advertisement pauses the game", Time.timeScale, 0.0f);
            ads.second.SendMessage("AdClosed");
            t.Exact("closing it resumes", Time.timeScale, 1.0f);

            Members.Set(ads.controller, "playSeconds", 42.0f);
            Members.Set(ads.controller, "adsUnlocked", 0);
            ads.holder.SendMessage("OnApplicationPause");
            t.Exact("the play time is saved at a pause", PlayerPrefs.GetFloat(GameNames.PlayTimeKey), 42.0f);
            Members.Set(ads.controller, "playSeconds", 43.0f);
            ads.holder.SendMessage("OnApplicationQuit");
            t.Exact("and at quitting", PlayerPrefs.GetFloat(GameNames.PlayTimeKey), 43.0f);
            // The network's own answer to the request of the start, before the next table.
            yield return Until(() => ads.first.HasCached(GameNames.DefaultLocation), LoadFrames);
            ads.Remove();
        }

        // Both networks' clients: requests, the events that come back as messages, the closing.
        public static IEnumerator Networks(CaseTable t)
        {
            ClosedCounter notified = new GameObject("Notified").AddComponent<ClosedCounter>();
            Ads ads = new Ads(true, true);
            ads.first.notifyObject = notified.gameObject;
            yield return Until(() => ads.first.HasCached(GameNames.DefaultLocation) && ads.second.HasCached(GameNames.DefaultLocation),
                               LoadFrames);
            t.True("the first network reports its cached interstitial", ads.first.HasCached(GameNames.DefaultLocation));
            t.True("the second keeps an advertisement loaded", ads.second.HasCached(GameNames.DefaultLocation));

            AdController.ShowCached();
            t.True("showing takes the cached interstitial", !ads.first.HasCached(GameNames.DefaultLocation));
            t.Exact("and closes the idle gate", InterstitialSource.gateTime, 0.0f);
            yield return Until(() => Time.timeScale == 0.0f, 3);
            t.Exact("the second network's advertisement pauses the game", Time.timeScale, 0.0f);
            yield return Until(() => notified.closed > 0 && Time.timeScale == 1.0f, ShowFrames);
            t.Equal("the first network's closing is passed to the notified object", notified.closed, 1);
            t.Exact("the second's closing resumes the game", Time.timeScale, 1.0f);
            t.True("the closing restarts the gate's clock", InterstitialSource.gateTime > 0.0f);
            t.True("the second source lets its shown advertisement go", !ads.second.HasCached(GameNames.DefaultLocation));
            yield return Until(() => ads.second.HasCached(GameNames.DefaultLocation), LoadFrames);
            t.True("and fetches the next one", ads.second.HasCached(GameNames.DefaultLocation));
            // The first source asks again 5 s after the closing.
            yield return Until(() => ads.first.HasCached(GameNames.DefaultLocation), 250 + LoadFrames);
            t.True("the first source caches its location again", ads.first.HasCached(GameNames.DefaultLocation));
            ads.Remove();
            Object.DestroyImmediate(notified.gameObject);
        }

        public static IEnumerator PlatformInterstitial(CaseTable t)
        {
            int loadedEvents = 0;
            ADInterstitialAd.InterstitialWasLoadedDelegate onLoaded = () => loadedEvents++;
            ADInterstitialAd.InterstitialWasLoaded += onLoaded;
            Ads ads = new Ads(false, false);
            yield return null;
            ADInterstitialAd shown = Members.Get<ADInterstitialAd>(ads.controller, "iadInterstitial");
            t.True("on an iPad the controller makes a platform interstitial", shown != null);
            yield return Until(() => shown.loaded, LoadFrames);
            t.True("which loads", shown.loaded);
            yield return null;
            t.True("and raises its loaded event in the scripts", loadedEvents > 0);
            ADInterstitialAd.InterstitialWasLoaded -= onLoaded;
            ads.Unlock();
            Members.Set(ads.controller, "rotation", 1);
            AdController.ShowNext();
            t.True("a request without the platform slot passes it", shown.loaded && !GameProbe.PlayerPaused());
            Members.Set(ads.controller, "rotation", 1);
            AdController.ShowNextOrIAd();
            t.Equal("a platform interstitial shown leaves the rotation at 1", ads.Rotation, 1);
            t.True("the engine pauses while it covers the screen", GameProbe.PlayerPaused());
            t.True("the shown one is no longer loaded", !shown.loaded);
            t.True("and the controller makes a new one", Members.Get<ADInterstitialAd>(ads.controller, "iadInterstitial") != shown);
            // Scripts stand still while the engine is paused: the touch comes in this frame.
            t.True("a touch on it closes it", GameProbe.TouchPresentedView());
            t.True("and the engine runs again", !GameProbe.PlayerPaused());
            t.True("nothing is presented any more", !GameProbe.TouchPresentedView());
            ads.Remove();
        }

        public static IEnumerator Generations(CaseTable t)
        {
            int[] interstitialTablets = { 10002, 7, 10, 12, 16, 15 };
            int[] bannerTablets = { 10002, 7, 10, 12 };
            int[] codes = { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 10001, 10002, 10003 };
            foreach (int code in codes)
            {
                t.Equal("generation " + code + " for the interstitials",
                        StaticCall(typeof(AdController), "IsInterstitialTablet", (iPhoneGeneration)code),
                        Array.IndexOf(interstitialTablets, code) >= 0);
                t.Equal("generation " + code + " for the banner", StaticCall(typeof(AdBanner), "IsBannerTablet", (iPhoneGeneration)code),
                        Array.IndexOf(bannerTablets, code) >= 0);
            }
            t.Equal("the device of the tables is a fourth-generation iPad", iPhone.generation, iPhoneGeneration.iPad4Gen);
            yield return null;
        }

        public static IEnumerator Banner(CaseTable t)
        {
            int opens = GameProbe.BannerAppOpens();
            bool loaded = false;
            BannerEvents.BannerEvent onLoaded = () => loaded = true;
            BannerEvents.BannerWasLoaded += onLoaded;
            GameObject holder = new GameObject("Banner");
            AdBanner banner = holder.AddComponent<AdBanner>();
            banner.unitIds.appId = "placeholder";
            banner.unitIds.phoneUnitId = "phone-placeholder";
            banner.unitIds.tabletUnitId = "tablet-placeholder";
            t.Equal("the banner's event component is on a child", holder.transform.childCount, 1);
            yield return null;
            t.Equal("the start reports the opening", GameProbe.BannerAppOpens(), opens + 1);
            t.Text("a fourth-generation iPad gets the phone's banner", GameProbe.BannerState(), "0 1 phone-placeholder hidden loading");
            yield return Until(() => loaded, LoadFrames);
            t.True("the banner's loaded event reaches the event component", loaded);
            AdBanner.Show();
            t.Text("showing", GameProbe.BannerState(), "0 1 phone-placeholder shown loaded");
            t.True("stops the controller", !banner.enabled);
            AdBanner.Hide();
            t.Text("hiding", GameProbe.BannerState(), "0 1 phone-placeholder hidden loaded");
            GameObject duplicate = new GameObject("Later Banner");
            duplicate.AddComponent<AdBanner>();
            yield return null;
            t.True("a duplicate banner controller destroys itself", duplicate == null);
            BannerEvents.BannerWasLoaded -= onLoaded;
            Object.DestroyImmediate(holder);
        }
    }
}
