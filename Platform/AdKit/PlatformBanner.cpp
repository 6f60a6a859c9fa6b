/*
 * Schedules the banner's load on construction and its action on an accepted touch, and reports
 * both to the listener. A failed load is not tried again by the banner, so Touch then keeps
 * returning false.
 */
#include "Platform/AdKit/PlatformBanner.h"

namespace AdKit
{
BannerPoints GetBannerContentPoints(BannerContentSize size)
{
    switch (size)
    {
        case BannerContentSize::kLandscape:
        case BannerContentSize::k480x32:
            return BannerPoints{480.0f, 32.0f};
        case BannerContentSize::kPortrait:
        case BannerContentSize::k320x50:
        default:
            return BannerPoints{320.0f, 50.0f};
    }
}

PlatformBanner::PlatformBanner(AdService& service, Listener& listener) : m_Service(service), m_Listener(listener)
{
    m_Loading = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this] {
        m_Loading = 0;
        if (const std::optional<AdError>& error = m_Service.GetDef().bannerError)
        {
            m_Listener.BannerFailed(*error);
            return;
        }
        m_Loaded = true;
        m_Listener.BannerLoaded();
    });
}

PlatformBanner::~PlatformBanner()
{
    m_Service.Cancel(m_Loading);
    m_Service.Cancel(m_Action);
}

bool PlatformBanner::Touch()
{
    // m_Action is nonzero exactly while an action runs.
    if (!m_Loaded || m_Action != 0)
        return false;
    const bool leaves = m_Service.GetDef().bannerActionLeavesApplication;
    // The listener is asked before anything is scheduled, so a refusal leaves the banner ready for
    // another touch.
    if (!m_Listener.BannerActionShouldBegin(leaves))
        return false;
    m_Action = m_Service.Schedule(m_Service.GetDef().showSeconds, [this] {
        // Cleared first, so the listener already sees the action as over.
        m_Action = 0;
        m_Listener.BannerActionFinished();
    });
    return true;
}
}
