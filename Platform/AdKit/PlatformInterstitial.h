#pragma once

#include "Platform/AdKit/AdService.h"

// The platform's own full-screen interstitial: it loads after the load time, covers the screen
// when presented and finishes by itself after the show time. Its owner hears of both through the
// listener; after finishing it is no longer loaded until loaded again.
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

private:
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
