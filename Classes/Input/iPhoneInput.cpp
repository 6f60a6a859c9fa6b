/*
 * Forwards keys, joystick axes and multi-touch settings to the input manager or the GL view, and
 * keeps the root view and the orientation flag as its only state. Calls made while the manager or
 * view is absent do nothing or return a default.
 */
#include "Classes/Input/iPhoneInput.h"

#include "Classes/Display/DisplayManager.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
View* s_InputRootView = nullptr;
bool s_GeneratingOrientationNotifications = false;

// The keyboard's keys to the input manager by name.
class InputManagerKeys final : public DeviceInput::IKeyHandler
{
public:
    bool SetKeyState(const char* keyName, bool down) override { return SetInputKeyStateByName(keyName, down); }
};

constinit InputManagerKeys s_InputManagerKeys;
}

void ConnectDeviceInput()
{
    // The handler is a static object, so the registered pointer stays valid as long as the program
    // runs.
    Seams::Set<DeviceInput::IKeyHandler>(&s_InputManagerKeys);
}

InputManager* GetInputManagerIfLoaded()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerSlot));
}

void SetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* const input = GetInputManagerIfLoaded())
        input->SetJoystickPosition(joystick, axis, value);
}

void SetInputKeyState(int key, bool down)
{
    if (InputManager* const input = GetInputManagerIfLoaded())
        input->SetKeyState(key, down);
}

bool SetInputKeyStateByName(const char* name, bool down)
{
    // Key 0 stands for an unknown name. A known name returns true even when no input manager is
    // loaded and the state goes nowhere.
    const int key = StringToKey(name);
    if (key == 0)
        return false;
    SetInputKeyState(key, down);
    return true;
}

View* GetEngineView()
{
    const DisplayManager* const displays = DisplayManager::GetInstanceIfCreated();
    DisplayConnection* const main = displays != nullptr ? displays->GetMainDisplay() : nullptr;
    return main != nullptr ? main->GetTamsoView() : nullptr;
}

void SetInputRootView(View* view)
{
    // Only the pointer is kept, and FindGLView dereferences it, so it must be replaced or set to
    // null before the view goes away.
    s_InputRootView = view;
}

View* FindGLView()
{
    if (s_InputRootView == nullptr)
        return nullptr;
    // Searches direct subviews only; neither the root itself nor deeper levels are tested.
    for (View* view : s_InputRootView->GetSubviews())
        if (view->GetGLLayer() != nullptr)
            return view;
    return nullptr;
}

bool IsMultiTouchEnabled()
{
    const View* const view = FindGLView();
    return view != nullptr && view->IsMultipleTouchEnabled();
}

void SetMultiTouchEnabled(bool enabled)
{
    // Without a GL view the setting is dropped, not remembered for a later one.
    if (View* const view = FindGLView())
        view->SetMultipleTouchEnabled(enabled);
}

DeviceOrientation GetDeviceOrientation()
{
    // Reading the orientation has this side effect: the flag stays set until
    // StopDeviceOrientationNotifications, which ResetTouchInput also calls.
    s_GeneratingOrientationNotifications = true;
    return InterfaceState::GetDeviceOrientation();
}

void StopDeviceOrientationNotifications()
{
    s_GeneratingOrientationNotifications = false;
}

bool IsGeneratingDeviceOrientationNotifications()
{
    return s_GeneratingOrientationNotifications;
}

void ResetPlatformInput()
{
}

void ResumePlatformInput()
{
}
