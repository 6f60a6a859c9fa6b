#include "Runtime/GfxDevice/ScreenManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ScreenManager> Seams::Slot<ScreenManager>{"ScreenManager", SeamNeed::kRequired};

namespace
{
const SeamListing s_ScreenManagerListing{Seams::Slot<ScreenManager>};

int RoundToInt(float value)
{
    return static_cast<int>(value + 0.5f);
}
}

void ScreenManager::ApplyRequestedResolution()
{
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen == 1, m_RequestedRefreshRate);
        ClearRequest();
        return;
    }
    if (m_RequestedFullScreen == -1)
        return;
    const bool fullScreen = m_RequestedFullScreen == 1;
    m_RequestedFullScreen = -1;
    if (fullScreen != IsFullScreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

void ScreenManager::GetResolutions(dynamic_array<Resolution>& resolutions) const
{
    resolutions.clear();
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_MouseInsideWindow = inside;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(float width, float height)
{
    SetStoredSize(RoundToInt(width), RoundToInt(height));
}

void ScreenManager::SetIsFocused(bool focused)
{
    m_Focused = focused;
    if (!focused)
        SetLockCursor(false);
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen ? 1 : 0;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_CursorLockAllowed = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::SetAutorotation(int bit, bool enabled)
{
    OnAutorotationSettingsChanged();
    m_AutorotationMask = enabled ? (m_AutorotationMask | bit) : (m_AutorotationMask & ~bit);
}

void ScreenManager::LoadAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
                                                       bool landscapeLeft)
{
    SetAutorotation(kAutorotatePortrait, portrait);
    SetAutorotation(kAutorotatePortraitUpsideDown, portraitUpsideDown);
    SetAutorotation(kAutorotateLandscapeRight, landscapeRight);
    SetAutorotation(kAutorotateLandscapeLeft, landscapeLeft);
}

void ScreenManager::SetDefaultOrientation(int playerSettingsOrientation)
{
    static constexpr int kRequested[] = {kScreenPortrait, kScreenPortraitUpsideDown, kScreenLandscapeRight,
                                         kScreenLandscapeLeft};
    if (playerSettingsOrientation >= 0 && playerSettingsOrientation < 4)
        m_RequestedOrientation = kRequested[playerSettingsOrientation];
}

ScreenManager& GetScreenManager()
{
    return *Seams::Get<ScreenManager>();
}

void ReleaseScreenManager()
{
    ScreenManager* const manager = Seams::Get<ScreenManager>();
    Seams::Set<ScreenManager>(nullptr);
    TAMSO_DELETE(manager, kMemManager);
}
