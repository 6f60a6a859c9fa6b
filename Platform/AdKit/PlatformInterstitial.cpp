#include "Platform/AdKit/PlatformInterstitial.h"

namespace AdKit
{
PlatformInterstitial::PlatformInterstitial(AdService& service, Listener& listener) : m_Service(service), m_Listener(listener)
{
}

PlatformInterstitial::~PlatformInterstitial()
{
    m_Service.Cancel(m_Pending);
}

void PlatformInterstitial::Load()
{
    if (m_State == kPresented)
        return;
    m_Service.Cancel(m_Pending);
    m_State = kLoading;
    m_Pending = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this] {
        m_State = kLoaded;
        m_Pending = 0;
        m_Listener.InterstitialLoaded();
    });
}

void PlatformInterstitial::Unload()
{
    if (m_State == kPresented)
        return;
    m_Service.Cancel(m_Pending);
    m_Pending = 0;
    m_State = kEmpty;
}

bool PlatformInterstitial::Present()
{
    if (m_State != kLoaded)
        return false;
    m_State = kPresented;
    m_Pending = m_Service.Schedule(m_Service.GetDef().showSeconds, [this] {
        m_State = kEmpty;
        m_Pending = 0;
        m_Listener.InterstitialFinished();
    });
    return true;
}
}
