#pragma once

#include "Platform/AdKit/AdService.h"

// The platform's banner advertisement: it loads after the load time, or fails then with the
// service's banner error. A touch on a loaded banner starts its action, which ends by itself
// after the show time. Its owner hears of each through the listener.
namespace AdKit
{
class PlatformBanner
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Whether the action may begin; it stays in the application unless told otherwise.
        virtual bool BannerActionShouldBegin(bool willLeaveApplication) = 0;
        virtual void BannerActionFinished() = 0;
        virtual void BannerLoaded() = 0;
        virtual void BannerFailed(const AdError& error) = 0;
    };

    // Starts loading.
    PlatformBanner(AdService& service, Listener& listener);
    ~PlatformBanner();
    PlatformBanner(const PlatformBanner&) = delete;
    PlatformBanner& operator=(const PlatformBanner&) = delete;

    bool IsLoaded() const { return m_Loaded; }
    bool IsActionRunning() const { return m_Action != 0; }
    // A touch on the banner: false, and nothing happens, unless loaded and no action runs.
    bool Touch();

private:
    AdService& m_Service;
    Listener& m_Listener;
    bool m_Loaded = false;
    AdService::TaskId m_Loading = 0;
    AdService::TaskId m_Action = 0;
};
}
