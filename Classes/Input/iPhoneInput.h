#pragma once

#include "Platform/Display/InterfaceState.h"

class InputManager;
class View;

// Small input services of the application layer and its connection to the device's input.
// Main thread only.

// Routes the device's keys to the input manager (touches reach the touch table through the
// engine view).
void ConnectDeviceInput();

// The input manager of the manager context, or null before one is loaded.
InputManager* GetInputManagerIfLoaded();
void SetJoystickAxis(int joystick, int axis, float value);
void SetInputKeyState(int key, bool down);
// The key of that name from the input manager's names, down or up; false for an unknown name.
bool SetInputKeyStateByName(const char* name, bool down);

// The engine's GL view on the main display, or null.
View* GetEngineView();
// The view whose subviews FindGLView searches.
void SetInputRootView(View* view);
// The first subview of the root view drawn with OpenGL ES, or null.
View* FindGLView();
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

// The device orientation; starts the device's orientation notifications first.
DeviceOrientation GetDeviceOrientation();
void StopDeviceOrientationNotifications();
bool IsGeneratingDeviceOrientationNotifications();

// Nothing to do on this device.
void ResetPlatformInput();
void ResumePlatformInput();
