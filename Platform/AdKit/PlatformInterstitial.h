#pragma once

#include "Platform/AdKit/AdService.h"

// The platform's own full-screen interstitial: it loads after the load time (or fails with the
// service's interstitial error), covers the screen when presented until the person closes it, and
// a loaded one that is not shown goes away by itself after the service's lifetime, when it has
// one. Its owner hears of each through the listener; after closing it is no longer loaded until
// loaded again.
namespace AdKit
{
class PlatformInterstitial
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void InterstitialLoaded() = 0;
        // The load failed; nothing is loaded.
        virtual void InterstitialFailed(const AdError& error) = 0;
        // A loaded interstitial went away before it was shown.
        virtual void InterstitialUnloaded() = 0;
        // The person closed the presented interstitial.
        virtual void InterstitialFinished() = 0;
    };

    PlatformInterstitial(AdService& service, Listener& listener);
    ~PlatformInterstitial();
    PlatformInterstitial(const PlatformInterstitial&) = delete;
    PlatformInterstitial& operator=(const PlatformInterstitial&) = delete;

    // Drops what is loaded or loading and loads anew; nothing while presented.
    void Load();
    // Drops what is loaded or loading; nothing while presented.
    void Unload();
    bool IsLoaded() const { return m_State == kLoaded; }
    bool IsPresented() const { return m_State == kPresented; }
    // False, and nothing happens, unless loaded.
    bool Present();
    // Closes the presented interstitial (a touch on it); nothing unless presented.
    void Close();

private:
    void FinishLoading();

    enum State
    {
        kEmpty,
        kLoading,
        kLoaded,
        kPresented
    };

    AdService& m_Service;
    Listener& m_Listener;
    State m_State = kEmpty;
    AdService::TaskId m_Pending = 0;
};
}
