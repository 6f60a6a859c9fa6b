#pragma once

class Window;

enum UserInterfaceIdiom
{
    kUserInterfaceIdiomPhone = 0,
    kUserInterfaceIdiomPad = 1
};

// How the device is held. Portrait to landscape right are also the interface orientations it can
// turn the interface to; face up and down turn nothing. Any int passes and is kept.
enum DeviceOrientation : int
{
    kDeviceOrientationUnknown = 0,
    kDeviceOrientationPortrait = 1,
    kDeviceOrientationPortraitUpsideDown = 2,
    kDeviceOrientationLandscapeLeft = 3,
    kDeviceOrientationLandscapeRight = 4,
    kDeviceOrientationFaceUp = 5,
    kDeviceOrientationFaceDown = 6
};

// Process-wide interface state of the application: the status bar, the idle timer, view
// animations, the device kind and the device's physical orientation. Main thread only.
namespace InterfaceState
{
int GetStatusBarOrientation();
void SetStatusBarOrientation(int orientation);
bool IsStatusBarHidden();
void SetStatusBarHidden(bool hidden);
bool IsIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
bool AreAnimationsEnabled();
void SetAnimationsEnabled(bool enabled);
UserInterfaceIdiom GetIdiom();
void SetIdiom(UserInterfaceIdiom idiom);

// The key window, whose root view controller (or the topmost controller presented over it)
// follows the device's orientation.
Window* GetKeyWindow();
void SetKeyWindow(Window* window);

DeviceOrientation GetDeviceOrientation();
// The device turned: that controller rotates when it allows the orientation.
void SetDeviceOrientation(DeviceOrientation orientation);
// Asks that controller again whether it follows the current device orientation.
void AttemptRotationToDeviceOrientation();
int GetRotationAttempts();

// Back to portrait, the status bar shown, default settings, no key window.
void Reset();
}
