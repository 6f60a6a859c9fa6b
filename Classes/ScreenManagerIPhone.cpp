#include "Classes/ScreenManagerIPhone.h"

#include <algorithm>

#include "Classes/AppEngineServices.h"
#include "Classes/OrientationSupport.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"

ScreenManagerIPhone::ScreenManagerIPhone() = default;

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen ? 1 : 0;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManagerIPhone::ApplyRequestedResolution()
{
    if (m_RequestedWidth == -1 || m_RequestedHeight == -1)
        return;
    SetResolution(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen == 1, m_RequestedRefreshRate);
    m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = -1;
}

bool ScreenManagerIPhone::SetResolution(int width, int height, bool, int)
{
    const bool native = width == m_NativeWidth && height == m_NativeHeight;
    if (!native && GetGraphicsCaps().npotRTSupport == 0)
    {
        PrintConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    if (m_Orientation == 3 || m_Orientation == 4)
    {
        m_Width = std::max(width, height);
        m_Height = std::min(width, height);
    }
    else if (m_Orientation == 1 || m_Orientation == 2)
    {
        m_Width = std::min(width, height);
        m_Height = std::max(width, height);
    }
    GetAppEngineServices().SetWindowRect(
        Rectf(0.0f, 0.0f, static_cast<float>(GetWidth()), static_cast<float>(GetHeight())));
    return true;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    resolution.refreshRate = 60;
    return resolution;
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    return InterfaceState::IsIdleTimerDisabled() ? -1 : 15;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    InterfaceState::SetIdleTimerDisabled(timeout == -1);
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation == m_Orientation || orientation > 5)
        return;
    m_Orientation = orientation;
    SetResolution(m_RequestedWidth != -1 ? m_RequestedWidth : GetWidth(),
                  m_RequestedHeight != -1 ? m_RequestedHeight : GetHeight(), true, 60);
}

void ScreenManagerIPhone::SetNativeResolution(int width, int height)
{
    m_NativeWidth = m_Width = width;
    m_NativeHeight = m_Height = height;
}

void ScreenManagerIPhone::SetAutorotation(int bit, bool enabled)
{
    NotifyAutorotationSettingsChanged();
    m_AutorotationMask = enabled ? (m_AutorotationMask | bit) : (m_AutorotationMask & ~bit);
}

ScreenManagerIPhone* GetScreenManagerIPhone()
{
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
}

void SetScreenManagerIPhone(ScreenManagerIPhone* manager)
{
    SetScreenManager(manager);
}

void GetScreenManagerResolution(int* width, int* height)
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    *width = screen != nullptr ? screen->GetWidth() : 0;
    *height = screen != nullptr ? screen->GetHeight() : 0;
}

bool IsAutorotationEnabled(int bit)
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    return screen != nullptr && (screen->GetAutorotationMask() & bit) != 0;
}

int GetRequestedOrientation()
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    return screen != nullptr ? screen->GetRequestedOrientation() : 0;
}

void SetScreenOrientationInEngine(int orientation)
{
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetScreenOrientation(orientation);
}

void RequestMainResolution(unsigned width, unsigned height)
{
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->RequestResolution(static_cast<int>(width), static_cast<int>(height), true, -1);
}
