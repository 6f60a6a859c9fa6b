#pragma once

#include "Runtime/GfxDevice/ScreenManager.h"

// The screen state that scripts see, as the device shows it: the size the engine renders at
// (the drawable keeps its native size) laid out for the current orientation.
class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone();
    ~ScreenManagerIPhone() override;

    // Lays the size out for the current orientation; false (and nothing changes) for a size
    // other than the native one when render textures must be powers of two.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override;
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    float GetDPI() const override { return m_DPI; }
    // Takes the orientation (1..5) and lays the size out anew, a pending request winning.
    void SetScreenOrientation(ScreenOrientation orientation) override;

    void SetNativeResolution(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }
    // Told by the application layer at every rotation.
    void SetCurrentOrientation(ScreenOrientation orientation) { ScreenManager::SetScreenOrientation(orientation); }
    void SetDPI(float dpi) { m_DPI = dpi; }

private:
    void OnAutorotationSettingsChanged() override;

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
ScreenOrientation GetRequestedOrientation();
void SetScreenOrientationInEngine(ScreenOrientation orientation);
void RequestMainResolution(unsigned width, unsigned height);
