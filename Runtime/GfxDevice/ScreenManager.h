#pragma once

#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// Screen orientations as scripts name them; kScreenAutoRotation asks the platform to follow the device.
// Stored as int, so other numbers pass and are kept.
enum ScreenOrientation : int
{
    kScreenOrientationUnknown = 0,
    kScreenPortrait = 1,
    kScreenPortraitUpsideDown = 2,
    kScreenLandscapeLeft = 3,
    kScreenLandscapeRight = 4,
    kScreenAutoRotation = 5
};

// The bits of the autorotation mask.
enum AutorotationBit
{
    kAutorotatePortrait = 1,
    kAutorotatePortraitUpsideDown = 2,
    kAutorotateLandscapeLeft = 4,
    kAutorotateLandscapeRight = 8
};

// The process-wide holder of the screen's size, full-screen state, orientation, autorotation
// permissions and cursor state, and of the resolution changes scripts request, which the end of
// each frame applies. The platform's subclass overrides what touches the real display; the
// application layer creates it (labelled kMemManager) and hands it to the engine before engine
// start-up, and engine shut-down destroys it. Main thread only.
class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // End of frame: a pending resolution request goes through SetResolutionImmediate with its
    // full-screen value and is cleared; otherwise a pending full-screen request that differs from
    // the current state is applied at the current size. Either way the requests are cleared.
    virtual void ApplyRequestedResolution();
    // Changes the display at once; the base has no display and refuses.
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual void GetResolutions(dynamic_array<Resolution>& resolutions) const;
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetCursorInsideWindow() const { return m_MouseInsideWindow; }
    // Stores whether the mouse lies in the screen, then applies the cursor visibility again.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_FullScreen; }
    virtual ScreenOrientation GetScreenOrientation() const { return static_cast<ScreenOrientation>(m_Orientation); }
    virtual void SetScreenOrientation(ScreenOrientation orientation) { m_Orientation = orientation; }
    // Stores each size rounded to the nearest integer.
    virtual void SetScreenSize(float width, float height);

    // Focus: losing it unlocks the cursor.
    virtual void SetIsFocused(bool focused);
    bool GetIsFocused() const { return m_Focused; }

    // Recorded; the end of the frame applies it.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    void RequestFullScreen(bool fullScreen) { m_RequestedFullScreen = fullScreen ? 1 : 0; }
    // Clearing the permission also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_CursorLockAllowed; }

    int GetAutorotationMask() const { return m_AutorotationMask; }
    // Notes the change for the platform's view controllers, then sets or clears the bit.
    void SetAutorotation(int bit, bool enabled);
    // The four permissions in the player settings' order: portrait, portrait upside down,
    // landscape right, landscape left.
    void LoadAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft);
    // Player-settings default orientation 0..3 as the requested orientation 1, 2, 4, 3; others
    // leave it unchanged.
    void SetDefaultOrientation(int playerSettingsOrientation);
    ScreenOrientation GetRequestedOrientation() const { return static_cast<ScreenOrientation>(m_RequestedOrientation); }
    void SetRequestedOrientation(ScreenOrientation orientation) { m_RequestedOrientation = orientation; }

    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedFullScreen() const { return m_RequestedFullScreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

protected:
    // What the platform's subclass lays out when it changes the display.
    void SetStoredSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetStoredFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }
    // The raised orientation-settings flag of the platform; nothing in the base.
    virtual void OnAutorotationSettingsChanged() {}

private:
    void ClearRequest() { m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = -1; }

    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullScreen = -1;
    int m_RequestedRefreshRate = -1;
    bool m_CursorLockAllowed = true;
    bool m_MouseInsideWindow = false;
    bool m_FullScreen = false;
    bool m_Focused = true;
    int m_Width = 0;
    int m_Height = 0;
    int m_AutorotationMask = 0;
    int m_Orientation = kScreenPortrait;
    int m_RequestedOrientation = kScreenOrientationUnknown;
};
template<> Seam<ScreenManager> Seams::Slot<ScreenManager>;

// The screen manager handed over (Seams::Set<ScreenManager>); a reference only while one is.
ScreenManager& GetScreenManager();
// Engine shut-down: destroys the manager handed over and clears it.
void ReleaseScreenManager();
