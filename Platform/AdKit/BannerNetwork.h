#pragma once

#include <string_view>

#include "Platform/AdKit/AdService.h"

// The banner network: the application reports its opening, then creates its one banner (type and
// position in the network's numbering, a unit id) and shows or hides it. A created banner loads
// after the load time and tells the event receiver "BannerLoaded".
namespace AdKit
{
class BannerNetwork
{
public:
    static constexpr const char* kLoadedMessage = "BannerLoaded";

    explicit BannerNetwork(AdService& service);
    ~BannerNetwork();
    BannerNetwork(const BannerNetwork&) = delete;
    BannerNetwork& operator=(const BannerNetwork&) = delete;

    void ReportAppOpen(std::string_view appId);
    // A new banner replaces the one before; it starts hidden.
    void CreateBanner(int type, int position, std::string_view unitId);
    // Nothing without a banner.
    void SetBannerShown(bool shown);
    void SetEventReceiver(std::string_view receiver);

    int GetAppOpenCount() const { return m_AppOpens; }
    const AdString& GetAppId() const { return m_AppId; }
    bool HasBanner() const { return m_HasBanner; }
    int GetBannerType() const { return m_Type; }
    int GetBannerPosition() const { return m_Position; }
    const AdString& GetUnitId() const { return m_UnitId; }
    bool IsBannerShown() const { return m_Shown; }
    bool IsBannerLoaded() const { return m_Loaded; }

private:
    AdService& m_Service;
    AdString m_Receiver;
    AdString m_AppId;
    AdString m_UnitId;
    int m_AppOpens = 0;
    bool m_HasBanner = false;
    int m_Type = 0;
    int m_Position = 0;
    bool m_Shown = false;
    bool m_Loaded = false;
    AdService::TaskId m_Loading = 0;
};
}
