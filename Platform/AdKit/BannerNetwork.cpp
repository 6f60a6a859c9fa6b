/*
 * Holds the state of a single banner and simulates its load with one scheduled task, whose id
 * stays in m_Loading until it has run.
 */
#include "Platform/AdKit/BannerNetwork.h"

namespace AdKit
{
BannerNetwork::BannerNetwork(AdService& service) : m_Service(service)
{
}

BannerNetwork::~BannerNetwork()
{
    m_Service.Cancel(m_Loading);
}

void BannerNetwork::ReportAppOpen(std::string_view appId)
{
    m_AppId.assign(appId.data(), appId.size());
    ++m_AppOpens;
}

void BannerNetwork::CreateBanner(int type, int position, std::string_view unitId)
{
    // Otherwise the earlier banner's load would mark the new one loaded too soon. An id of 0
    // matches no task.
    m_Service.Cancel(m_Loading);
    m_HasBanner = true;
    m_Type = type;
    m_Position = position;
    m_UnitId.assign(unitId.data(), unitId.size());
    m_Shown = false;
    m_Loaded = false;
    m_Loading = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this] {
        m_Loaded = true;
        m_Loading = 0;
        m_Service.Send(m_Receiver, kLoadedMessage);
    });
}

void BannerNetwork::SetBannerShown(bool shown)
{
    if (m_HasBanner)
        m_Shown = shown;
}

void BannerNetwork::SetEventReceiver(std::string_view receiver)
{
    m_Receiver.assign(receiver.data(), receiver.size());
}
}
