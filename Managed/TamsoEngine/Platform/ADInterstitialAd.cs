using System;

namespace TamsoEngine
{
    // The platform's full-screen interstitial. It starts loading when made; where interstitials
    // are not available it is never loaded and showing it does nothing.
    public sealed partial class ADInterstitialAd
    {
        IntPtr interstitialView;

        public delegate void InterstitialWasLoadedDelegate();
        public static event InterstitialWasLoadedDelegate InterstitialWasLoaded = null;

        public ADInterstitialAd() : this(false)
        {
        }

        public ADInterstitialAd(bool autoReload)
        {
            interstitialView = Native_CreateInterstitial(autoReload);
        }

        ~ADInterstitialAd()
        {
            Native_DestroyInterstitial(interstitialView);
        }

        // From system 4.3, on a tablet.
        public static bool IsAvailable
        {
            get { return Native_InterstitialAvailable(); }
        }

        public bool loaded
        {
            get { return Native_InterstitialAdLoaded(interstitialView); }
        }

        // Covers the screen with a loaded interstitial; the game pauses until it closes.
        public void Show()
        {
            Native_ShowInterstitial(interstitialView);
        }

        // Drops the interstitial loaded or loading and loads a fresh one.
        public void ReloadAd()
        {
            Native_ReloadInterstitial(interstitialView);
        }

        static void FireInterstitialWasLoaded()
        {
            if (InterstitialWasLoaded != null)
                InterstitialWasLoaded();
        }
    }
}
