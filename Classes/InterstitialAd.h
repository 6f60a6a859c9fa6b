#pragma once

#include "Platform/AdKit/PlatformInterstitial.h"

// The platform interstitials of the scripts' TamsoEngine.ADInterstitialAd objects, each a
// TamsoInterstitialAd reached through an opaque handle (null where interstitials are not
// available). Presenting one pauses the engine until it finishes; it then loads a fresh one when
// created with auto-reload, else stays empty. The finalizer's release may come from any thread:
// the interstitial goes at the next advertising update, once it is no longer on screen.
class TamsoInterstitialAd : private AdKit::PlatformInterstitial::Listener
{
public:
    explicit TamsoInterstitialAd(bool autoReload);
    TamsoInterstitialAd(const TamsoInterstitialAd&) = delete;
    TamsoInterstitialAd& operator=(const TamsoInterstitialAd&) = delete;

    bool IsLoaded() const { return m_Interstitial.IsLoaded(); }
    bool IsPresented() const { return m_Interstitial.IsPresented(); }
    // Pauses the engine and presents a loaded interstitial; nothing otherwise.
    void Show();

private:
    void InterstitialLoaded() override;
    void InterstitialFinished() override;

    AdKit::PlatformInterstitial m_Interstitial;
    bool m_AutoReload;
};

// The system version is at least 4.3 and the device a tablet.
bool IsInterstitialAvailable();
// A new interstitial, loading; null with "ADInterstitialAd is not available." printed where
// interstitials are not available.
void* CreateInterstitialAd(bool autoReload);
// False for null.
bool IsInterstitialAdLoaded(void* handle);
// Nothing for null.
void ShowInterstitialAd(void* handle);
// Any thread; nothing for null.
void DestroyInterstitialAd(void* handle);
// Main thread: deletes the released interstitials that are not on screen.
void ReleaseDroppedInterstitials();
