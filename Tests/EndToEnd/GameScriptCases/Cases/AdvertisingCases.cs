using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The interstitial controller over the two network sources, and the banner controller.
    public static class AdvertisingCases
    {
        class Ads
        {
            public readonly GameObject holder = new GameObject("Ads");
            public readonly AdController controller;
            public readonly CachedInterstitialSource first;
            public readonly SessionInterstitialSource second;

            public Ads(bool credentials)
            {
                first = new GameObject("First Network").AddComponent<CachedInterstitialSource>();
                second = new GameObject("Second Network").AddComponent<SessionInterstitialSource>();
                if (credentials)
                {
                    first.appId = "placeholder";
                    first.signature = "placeholder";
                }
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

        public static IEnumerator Rotation(CaseTable t)
        {
            Ads ads = new Ads(false);
            yield return null;
            AdController.ShowNext();
            t.Equal("before the unlock the rotation stays", ads.Rotation, 0);
            ads.Unlock();
            AdController.ShowNext();
            t.Equal("with nothing cached one request passes all three slots", ads.Rotation, 3);
            MenuButton advertisement = new MenuScene().Button(MenuButton.ShowAdvertisement);
            advertisement.OnPress();
            t.Equal("the menu's code -2 asks for the next one, which starts by resetting the rotation", ads.Rotation, 2);
            Members.Set(ads.controller, "rotation", 1);
            Members.Set(ads.second, "loadedAd", new object());
            InterstitialSource.gateTime = 50.0f;
            AdController.ShowNext();
            t.Equal("at rotation 1 the platform slot is skipped and the second source shows", ads.Rotation, 3);
            t.Exact("closing the idle gate", InterstitialSource.gateTime, 0.0f);
            ads.Remove();
            AdController.ShowNext();
            t.True("without a controller the statics do nothing", Members.Static<AdController>(typeof(AdController), "instance") == null);
        }

        public static IEnumerator Controllers(CaseTable t)
        {
            PlayerPrefs.StoreFloat(GameNames.PlayTimeKey, 599.99f);
            Ads ads = new Ads(true);
            yield return null;
            t.Equal("stored play time counts toward the unlock", Members.Get<int>(ads.controller, "adsUnlocked"), 1);
            t.Equal("which is stored", PlayerPrefs.GetInt(GameNames.AdsUnlockedKey), 1);
            ads.Remove();

            PlayerPrefs.DeleteAll();
            ads = new Ads(true);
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
            ads.Remove();
        }
    }
}
