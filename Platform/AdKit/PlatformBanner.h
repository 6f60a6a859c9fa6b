#pragma once

#include "Platform/AdKit/AdService.h"

// The platform's banner advertisement: it loads after the load time, or fails then with the
// service's banner error. A touch on a loaded banner starts its action, which ends by itself
// after the show time. Its owner hears of each through the listener.
namespace AdKit
{
// The content size identifiers of a banner: the platform's portrait and landscape ones, and the
// fixed-size ones of systems before 4.2.
enum class BannerContentSize
{
    kPortrait = 0,
    kLandscape = 1,
    k320x50 = 2,
    k480x32 = 3
};

// A set of content size identifiers, one bit (1 << identifier) each.
using BannerContentSizes = unsigned;
constexpr BannerContentSizes ContentSizeBit(BannerContentSize size)
{
    return 1u << static_cast<unsigned>(size);
}

// The size in points a banner of the identifier takes: 320 x 50 in portrait, 480 x 32 in
// landscape.
struct BannerPoints
{
    float width = 0.0f;   // points
    float height = 0.0f;  // points
};
BannerPoints GetBannerContentPoints(BannerContentSize size);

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

    // The content sizes the banner may be shown in; none until its owner sets them.
    BannerContentSizes GetRequiredContentSizes() const { return m_RequiredContentSizes; }
    void SetRequiredContentSizes(BannerContentSizes sizes) { m_RequiredContentSizes = sizes; }
    // The content size it is shown in now.
    BannerContentSize GetCurrentContentSize() const { return m_CurrentContentSize; }
    void SetCurrentContentSize(BannerContentSize size) { m_CurrentContentSize = size; }

private:
    AdService& m_Service;
    Listener& m_Listener;
    bool m_Loaded = false;
    AdService::TaskId m_Loading = 0;
    AdService::TaskId m_Action = 0;
    BannerContentSizes m_RequiredContentSizes = 0;
    BannerContentSize m_CurrentContentSize = BannerContentSize::kPortrait;
};
}
