#pragma once

class Window;

enum UserInterfaceIdiom
{
    kUserInterfaceIdiomPhone = 0,
    kUserInterfaceIdiomPad = 1
};

// Process-wide interface state of the application: the status bar, the idle timer, view
// animations, the device kind and the device's physical orientation. Main thread only.
namespace InterfaceState
{
int GetStatusBarOrientation();
void SetStatusBarOrientation(int orientation);
bool IsIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
bool AreAnimationsEnabled();
void SetAnimationsEnabled(bool enabled);
UserInterfaceIdiom GetIdiom();
void SetIdiom(UserInterfaceIdiom idiom);

// The key window, whose root view controller follows the device's orientation.
Window* GetKeyWindow();
void SetKeyWindow(Window* window);

int GetDeviceOrientation();
// The device turned: the key window's root controller rotates when it allows the orientation.
void SetDeviceOrientation(int orientation);
// Asks the root controller again whether it follows the current device orientation.
void AttemptRotationToDeviceOrientation();
int GetRotationAttempts();

// Back to portrait, status bar visible settings, no key window.
void Reset();
}
