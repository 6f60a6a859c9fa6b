#pragma once

#include "Platform/AdKit/PlatformInterstitial.h"
#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"

class TamsoInterstitialAd;

// The full-screen view an interstitial is shown in; a touch on it closes the interstitial.
class InterstitialView : public View
{
public:
    explicit InterstitialView(TamsoInterstitialAd& owner);

    void TouchesBegan(const TouchSet&, const TouchSet&) override {}
    void TouchesEnded(const TouchSet& touches, const TouchSet& all) override;

private:
    TamsoInterstitialAd& m_Owner;
};

// Presents the interstitial's view modally over the root view controller.
class InterstitialViewController : public ViewController
{
public:
    explicit InterstitialViewController(TamsoInterstitialAd& owner);

    ViewControllerMethods& GetMethods() const override;

private:
    InterstitialView m_View;
};

// The platform interstitials of the scripts' TamsoEngine.ADInterstitialAd objects, each a
// TamsoInterstitialAd reached through an opaque handle (null where interstitials are not
// available). Presenting one from the root view controller pauses the engine until the person
// closes it with a touch; it then loads a fresh one when created with auto-reload, else stays
// empty, and so after a loaded one went away unshown. A failed load prints
// "ADInterstitialAd error: <description>" and loads again whatever the flag. The finalizer's
// release may come from any thread: the interstitial goes at the next advertising update, once it
// is no longer on screen.
class TamsoInterstitialAd : private AdKit::PlatformInterstitial::Listener
{
public:
    // Presented from the controller (not owned); without one it is never shown.
    TamsoInterstitialAd(ViewController* presentController, bool autoReload);
    ~TamsoInterstitialAd() override;
    TamsoInterstitialAd(const TamsoInterstitialAd&) = delete;
    TamsoInterstitialAd& operator=(const TamsoInterstitialAd&) = delete;

    bool IsLoaded() const { return m_Interstitial.IsLoaded(); }
    bool IsPresented() const { return m_Interstitial.IsPresented(); }
    // Pauses the engine and presents a loaded interstitial; nothing otherwise.
    void Show();
    // The person closed the presented interstitial.
    void Close() { m_Interstitial.Close(); }
    InterstitialViewController& GetController() { return m_Controller; }
    // Drops the interstitial loaded or loading and loads a fresh one; nothing while presented.
    void Reload() { m_Interstitial.Load(); }

private:
    void InterstitialLoaded() override;
    void InterstitialFailed(const AdKit::AdError& error) override;
    void InterstitialUnloaded() override;
    void InterstitialFinished() override;
    void Dismiss();
    void ResumeAfterClosing();

    AdKit::PlatformInterstitial m_Interstitial;
    InterstitialViewController m_Controller;
    ViewController* m_PresentController;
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
// Nothing for null.
void ReloadInterstitialAd(void* handle);
// Any thread; nothing for null.
void DestroyInterstitialAd(void* handle);
// Main thread: deletes the released interstitials that are not on screen.
void ReleaseDroppedInterstitials();
