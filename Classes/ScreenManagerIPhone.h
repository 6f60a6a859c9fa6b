#pragma once

#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Utilities/dynamic_array.h"

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// The screen state that scripts see, as the device shows it: the size the engine renders at
// (the drawable keeps its native size), orientations and the pending resolution request. The
// members are those of the engine's screen manager that this class reads and writes.
class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone();

    // Records a request that the end of the frame applies.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    // End of frame: applies a recorded request through SetResolution and clears it.
    void ApplyRequestedResolution() override;

    // Lays the size out for the current orientation; false (and nothing changes) for a size
    // other than the native one when render textures must be powers of two.
    virtual bool SetResolution(int width, int height, bool fullScreen, int refreshRate);
    virtual Resolution GetCurrentResolution() const;
    virtual int GetSleepTimeout() const;
    virtual void SetSleepTimeout(int timeout);
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    virtual float GetDPI() const { return m_DPI; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    // Takes the orientation (1..5) and lays the size out anew, a pending request winning.
    virtual void SetScreenOrientation(int orientation);

    void SetNativeResolution(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }
    // Told by the application layer at every rotation.
    void SetCurrentOrientation(int orientation) { m_Orientation = orientation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    int GetAutorotationMask() const { return m_AutorotationMask; }
    // Sets or clears one allowed auto-rotation bit and notes the change for the view controllers.
    void SetAutorotation(int bit, bool enabled);
    void SetDPI(float dpi) { m_DPI = dpi; }

    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }

private:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullScreen = -1;
    int m_RequestedRefreshRate = -1;
    int m_Width = 0;
    int m_Height = 0;
    int m_AutorotationMask = 0;
    int m_Orientation = 1;
    int m_RequestedOrientation = 0;
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    float m_DPI = 0.0f;
};

// The engine's screen manager when it is this platform's, else null.
ScreenManagerIPhone* GetScreenManagerIPhone();
void SetScreenManagerIPhone(ScreenManagerIPhone* manager);

// Plain functions of the application layer.
void GetScreenManagerResolution(int* width, int* height);
bool IsAutorotationEnabled(int bit);
int GetRequestedOrientation();
void SetScreenOrientationInEngine(int orientation);
void RequestMainResolution(unsigned width, unsigned height);
