#pragma once

#include <memory>
#include "Runtime/Allocator/OwnedVector.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"

// A display mode in pixels.
struct ScreenMode
{
    int width = 0;
    int height = 0;
};

// How a screen meets a display that hides its edges.
enum ScreenOverscanCompensation : int
{
    kOverscanCompensationScale = 0,  // the picture is scaled into the visible area
    kOverscanCompensationNone = 2    // the whole screen is used unchanged
};

// One screen the game can draw to: the device screen or an external one. Sizes in points;
// the scale turns points into pixels.
class Screen
{
public:
    Screen(const char* name, float pointWidth, float pointHeight, float scale);

    const EngineString& GetName() const { return m_Name; }
    Rectf GetBounds() const { return Rectf(0.0f, 0.0f, m_PointWidth, m_PointHeight); }
    float GetScale() const { return m_Scale; }

    ScreenMode GetPreferredMode() const { return m_PreferredMode; }
    ScreenMode GetCurrentMode() const { return m_CurrentMode; }
    void SetCurrentMode(ScreenMode mode) { m_CurrentMode = mode; }
    ScreenOverscanCompensation GetOverscanCompensation() const { return m_OverscanCompensation; }
    void SetOverscanCompensation(ScreenOverscanCompensation mode) { m_OverscanCompensation = mode; }

private:
    EngineString m_Name;
    float m_PointWidth;
    float m_PointHeight;
    float m_Scale;
    ScreenMode m_PreferredMode;
    ScreenMode m_CurrentMode;
    ScreenOverscanCompensation m_OverscanCompensation = kOverscanCompensationScale;
};

// Told on the main thread when a screen appears or goes away (before it is destroyed).
class ScreenObserver
{
public:
    virtual ~ScreenObserver() = default;
    virtual void ScreenDidConnect(Screen& screen) = 0;
    virtual void ScreenDidDisconnect(Screen& screen) = 0;
};

// The registry owns the screens; readers see them as plain pointers.
typedef OwnedVectorView<Screen, kMemDefault> ScreenArray;

// The connected screens, the main screen first. Main thread only.
namespace ScreenList
{
// Replaces every screen by one main screen of that size.
void ResetWithMainScreen(float pointWidth, float pointHeight, float scale);
Screen* GetMainScreen();
ScreenArray GetScreens();

// An external screen appears; observers are told. Returns the new screen.
Screen& Connect(const char* name, float pointWidth, float pointHeight, float scale);
// Observers are told, then the screen is removed and destroyed; unknown screens are ignored.
void Disconnect(Screen* screen);

void AddObserver(ScreenObserver* observer);
void RemoveObserver(ScreenObserver* observer);
}
