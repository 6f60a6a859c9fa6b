using System;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // The handheld's settings, location requests and advertisements as scripts use them,
    // reported as text.
    public static class DeviceSettingsReader
    {
        static string Text(bool value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        public static string Generations()
        {
            return (int)iPhone.generation + "|" + (int)iPhoneSettings.generation;
        }

        // Portrait, then portrait again, then landscape; the requested orientation stays apart.
        public static string Orientations()
        {
            iPhoneSettings.verticalOrientation = true;
            string first = Text(iPhoneSettings.verticalOrientation) + "," + (int)iPhoneSettings.screenOrientation;
            iPhoneSettings.verticalOrientation = true;
            string again = Text(iPhoneSettings.verticalOrientation);
            iPhoneSettings.verticalOrientation = false;
            string landscape = Text(iPhoneSettings.verticalOrientation) + "," + (int)iPhoneSettings.screenOrientation;
            iPhoneSettings.screenOrientation = iPhoneScreenOrientation.PortraitUpsideDown;
            return first + "|" + again + "|" + landscape + "|" + (int)iPhoneSettings.screenOrientation;
        }

        public static string Darkening()
        {
            iPhoneSettings.screenCanDarken = false;
            string off = Text(iPhoneSettings.screenCanDarken);
            iPhoneSettings.screenCanDarken = true;
            return off + "|" + Text(iPhoneSettings.screenCanDarken);
        }

        public static string DeviceStrings()
        {
            return iPhoneSettings.model + "|" + iPhoneSettings.systemName + "|" + iPhoneSettings.systemVersion + "|" +
                   iPhoneSettings.name + "|" + iPhoneSettings.uniqueIdentifier + "|" + (int)iPhoneSettings.internetReachability;
        }

        public static void StartLocation(int arguments)
        {
            if (arguments == 0)
                iPhoneSettings.StartLocationServiceUpdates();
            else if (arguments == 1)
                iPhoneSettings.StartLocationServiceUpdates(25f);
            else
                iPhoneSettings.StartLocationServiceUpdates(25f, 40f);
        }

        public static string StopLocation()
        {
            iPhoneSettings.StopLocationServiceUpdates();
            return ((int)iPhoneSettings.locationServiceStatus).ToString(CultureInfo.InvariantCulture);
        }

        // The legacy movie forms: an empty path is ignored whatever the form.
        public static void LegacyMovies()
        {
            iPhoneUtils.PlayMovie("", new Color(0f, 0f, 0f, 1f));
            iPhoneUtils.PlayMovie("", new Color(0f, 0f, 0f, 1f), iPhoneMovieControlMode.Hidden, iPhoneMovieScalingMode.Fill);
            iPhoneUtils.PlayMovieURL("", new Color(0f, 0f, 0f, 1f), 1);
        }

        public static string MovieEnumerations()
        {
            return (int)iPhoneMovieControlMode.CancelOnTouch + "|" + (int)iPhoneMovieScalingMode.AspectFill + "|" +
                   (int)FullScreenMovieControlMode.CancelOnInput + "|" + (int)FullScreenMovieScalingMode.AspectFill;
        }
    }

    // Banners and interstitials as scripts place and watch them.
    public static class AdReader
    {
        static ADBannerView banner;
        static ADInterstitialAd interstitial;
        static int bannerLoads;
        static int interstitialLoads;

        static AdReader()
        {
            ADBannerView.BannerWasLoaded += () => ++bannerLoads;
            ADInterstitialAd.InterstitialWasLoaded += () => ++interstitialLoads;
        }

        static string Text(Vector2 v)
        {
            return v.x.ToString(CultureInfo.InvariantCulture) + "," + v.y.ToString(CultureInfo.InvariantCulture);
        }

        public static string Availability()
        {
            return ADBannerView.IsAvailable(ADBannerView.BannerType.Banner) + "|" +
                   ADBannerView.IsAvailable(ADBannerView.BannerType.MediumRect) + "|" + ADInterstitialAd.IsAvailable;
        }

        public static string MakeBanner()
        {
            banner = new ADBannerView(ADBannerView.BannerType.Banner, ADBannerView.BannerLayout.BottomCenter);
            bannerLoads = 0;
            return ((int)banner.layout).ToString(CultureInfo.InvariantCulture) + "|" + banner.visible + "|" + banner.loaded;
        }

        // Shown, then placed by position: the layout keeps its value.
        public static string PlaceBanner()
        {
            banner.visible = true;
            banner.position = new Vector2(100f, 200f);
            return Text(banner.position) + "|" + Text(banner.size) + "|" + (int)banner.layout + "|" + banner.visible;
        }

        public static string BannerState()
        {
            return banner.loaded + "|" + banner.visible + "|" + bannerLoads;
        }

        public static void DropBanner()
        {
            banner = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        public static string MakeInterstitial()
        {
            interstitial = new ADInterstitialAd();
            interstitialLoads = 0;
            return interstitial.loaded.ToString(CultureInfo.InvariantCulture);
        }

        public static string InterstitialState()
        {
            return interstitial.loaded + "|" + interstitialLoads;
        }

        public static void ReloadInterstitial()
        {
            interstitial.ReloadAd();
        }

        public static void ShowInterstitial()
        {
            interstitial.Show();
        }
    }
}
