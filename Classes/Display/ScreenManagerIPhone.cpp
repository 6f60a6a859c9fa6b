/*
 * Holds the size and orientation the engine renders with and passes changes on to the window
 * rectangle and the system. Changes of size or orientation made by the engine pass through
 * SetResolutionImmediate, which arranges the sides to fit the orientation. The free functions let
 * the application layer query the manager without holding it, and fall back to neutral answers
 * when none is installed. SetScreenManagerIPhone must have run before they give real values.
 */
#include "Classes/Display/ScreenManagerIPhone.h"

#include <algorithm>

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/OrientationSupport.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
ScreenManagerIPhone* s_ScreenManagerIPhone = nullptr;
}

ScreenManagerIPhone::ScreenManagerIPhone() = default;

ScreenManagerIPhone::~ScreenManagerIPhone()
{
    // A manager that has already been replaced must not clear its successor.
    if (s_ScreenManagerIPhone == this)
        s_ScreenManagerIPhone = nullptr;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    // The sides are compared in order, so the native size with its sides exchanged does not count
    // as native.
    const bool native = width == m_NativeWidth && height == m_NativeHeight;
    if (!native && GetGraphicsCaps().npotRTSupport == 0)
    {
        PrintConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    // The caller's order of the sides does not matter: 640 x 960 is stored as 960 x 640 in
    // landscape and as 640 x 960 in portrait. For any other orientation the stored size stays as
    // it is.
    const ScreenOrientation orientation = GetScreenOrientation();
    if (orientation == kScreenLandscapeLeft || orientation == kScreenLandscapeRight)
        SetStoredSize(std::max(width, height), std::min(width, height));
    else if (orientation == kScreenPortrait || orientation == kScreenPortraitUpsideDown)
        SetStoredSize(std::min(width, height), std::max(width, height));
    // Uses the stored size, not the arguments, so the rectangle has the sides as laid out above.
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
    // The system keeps just an on or off state, so a timeout other than -1 reads back as 15:
    // setting 30 returns 15.
    return InterfaceState::IsIdleTimerDisabled() ? -1 : 15;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    InterfaceState::SetIdleTimerDisabled(timeout == -1);
}

void ScreenManagerIPhone::SetScreenOrientation(ScreenOrientation orientation)
{
    // An unchanged orientation returns early and avoids a needless new layout.
    if (orientation == GetScreenOrientation() || orientation > kScreenAutoRotation)
        return;
    ScreenManager::SetScreenOrientation(orientation);
    // -1 marks a side with no pending request, and the current size is used for it.
    // SetResolutionImmediate then exchanges the sides if the new orientation needs it.
    SetResolutionImmediate(GetRequestedWidth() != -1 ? GetRequestedWidth() : GetWidth(),
                           GetRequestedHeight() != -1 ? GetRequestedHeight() : GetHeight(), true, 60);
}

void ScreenManagerIPhone::SetNativeResolution(int width, int height)
{
    m_NativeWidth = width;
    m_NativeHeight = height;
    // Stored as given, with no layout for the orientation and no change to the window rectangle.
    SetStoredSize(width, height);
}

void ScreenManagerIPhone::OnAutorotationSettingsChanged()
{
    NotifyAutorotationSettingsChanged();
}

ScreenManagerIPhone* GetScreenManagerIPhone()
{
    const ScreenManager* const engine = Seams::Get<ScreenManager>();
    // Comparing with the pointer kept here shows that the engine's manager is of this type,
    // without a downcast. If another manager has been installed, the result is null.
    return engine != nullptr && engine == s_ScreenManagerIPhone ? s_ScreenManagerIPhone : nullptr;
}

void SetScreenManagerIPhone(ScreenManagerIPhone* manager)
{
    s_ScreenManagerIPhone = manager;
    // Both places must be set together, or GetScreenManagerIPhone would find a mismatch and return
    // null.
    Seams::Set<ScreenManager>(manager);
}

void GetScreenManagerResolution(int* width, int* height)
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    *width = screen != nullptr ? screen->GetWidth() : 0;
    *height = screen != nullptr ? screen->GetHeight() : 0;
}

// Takes a mask bit, not an orientation: landscape left (3) is asked for as 4.
bool IsAutorotationEnabled(int bit)
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    return screen != nullptr && (screen->GetAutorotationMask() & bit) != 0;
}

ScreenOrientation GetRequestedOrientation()
{
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    return screen != nullptr ? screen->GetRequestedOrientation() : kScreenOrientationUnknown;
}

void SetScreenOrientationInEngine(ScreenOrientation orientation)
{
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetScreenOrientation(orientation);
}

void RequestMainResolution(unsigned width, unsigned height)
{
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    // Without a manager the request is logged and then dropped.
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->RequestResolution(static_cast<int>(width), static_cast<int>(height), true, -1);
}
