/*
 * A state machine for one interstitial: empty, loading, loaded, presented. m_Pending holds either
 * the load or the expiry task, never both, so cancelling that one id is enough before a change of
 * state.
 */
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
    m_Pending = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this] { FinishLoading(); });
}

void PlatformInterstitial::FinishLoading()
{
    m_Pending = 0;
    const std::optional<AdError>& error = m_Service.GetDef().interstitialError;
    if (error.has_value())
    {
        m_State = kEmpty;
        m_Listener.InterstitialFailed(*error);
        return;
    }
    // State and expiry are set before the listener hears of the load, so it may call Present at
    // once and that call can cancel the expiry.
    m_State = kLoaded;
    const double lifetime = m_Service.GetDef().interstitialLifetimeSeconds;
    if (lifetime > 0.0)
    {
        m_Pending = m_Service.Schedule(lifetime, [this] {
            m_State = kEmpty;
            m_Pending = 0;
            m_Listener.InterstitialUnloaded();
        });
    }
    m_Listener.InterstitialLoaded();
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
    // An expiry left running would empty the state while the interstitial is on screen.
    m_Service.Cancel(m_Pending);
    m_Pending = 0;
    m_State = kPresented;
    return true;
}

void PlatformInterstitial::Close()
{
    if (m_State != kPresented)
        return;
    // Emptied before the call, since Load does nothing while presented and the listener may want
    // to load the next one there.
    m_State = kEmpty;
    m_Listener.InterstitialFinished();
}
}
