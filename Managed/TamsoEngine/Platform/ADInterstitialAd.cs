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

        public bool loaded
        {
            get { return Native_InterstitialAdLoaded(interstitialView); }
        }

        // Covers the screen with a loaded interstitial; the game pauses until it closes.
        public void Show()
        {
            Native_ShowInterstitial(interstitialView);
        }

        static void FireInterstitialWasLoaded()
        {
            if (InterstitialWasLoaded != null)
                InterstitialWasLoaded();
        }
    }
}
