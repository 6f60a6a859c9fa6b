/*
 * Holds the application-wide interface state in one struct and turns the topmost view controller
 * to follow the device. SetDeviceOrientation and AttemptRotationToDeviceOrientation share one
 * rotation step, which starts from the key window's root controller and asks the controller's
 * methods for permission. The other setters only store their value: changing the key window or the
 * status bar orientation rotates nothing.
 */
#include "Platform/Display/InterfaceState.h"

#include "Platform/Display/ViewController.h"
#include "Platform/Display/Window.h"

namespace InterfaceState
{
namespace
{
struct State
{
    int statusBarOrientation = 1;
    bool statusBarHidden = false;
    bool idleTimerDisabled = false;
    bool animationsEnabled = true;
    UserInterfaceIdiom idiom = kUserInterfaceIdiomPhone;
    Window* keyWindow = nullptr;
    DeviceOrientation deviceOrientation = kDeviceOrientationPortrait;
    int rotationAttempts = 0;
};

State s_State;

// Every orientation unless the class narrows it.
const unsigned kAllOrientations = 30;

bool Allows(const ViewController& controller, int orientation)
{
    const ViewControllerMethods& methods = controller.GetMethods();
    // When present, this callback decides alone and the other two are not consulted. Otherwise
    // shouldAutorotate can refuse outright, and only then does the mask count.
    if (methods.shouldAutorotateToInterfaceOrientation != nullptr)
        return methods.shouldAutorotateToInterfaceOrientation(controller, orientation);
    if (methods.shouldAutorotate != nullptr && !methods.shouldAutorotate(controller))
        return false;
    const unsigned supported =
        methods.supportedInterfaceOrientations != nullptr ? methods.supportedInterfaceOrientations(controller) : kAllOrientations;
    // Bit n of the mask stands for orientation n. The default 30 is 2 + 4 + 8 + 16, so
    // orientations 1 to 4 pass; orientation 3 tests 1 << 3 = 8.
    return (supported & (1u << orientation)) != 0;
}

void RotateRootController()
{
    ViewController* const root = s_State.keyWindow != nullptr ? s_State.keyWindow->GetRootViewController() : nullptr;
    ViewController* const controller = root != nullptr ? root->GetTopmostViewController() : nullptr;
    const int orientation = s_State.deviceOrientation;
    // Device orientations outside 1 to 4 leave the interface as it is. This check must come before
    // Allows, which shifts by the orientation.
    if (controller == nullptr || orientation < 1 || orientation > 4 ||
        controller->GetInterfaceOrientation() == orientation || !Allows(*controller, orientation))
        return;
    // Saved before the change because the closing callback is given the old orientation. The
    // controller is warned while it still has that one, and both it and the status bar hold the
    // new one by the time DidRotate runs.
    const int previous = controller->GetInterfaceOrientation();
    controller->WillRotateToInterfaceOrientation(orientation, 0.0f);
    controller->SetInterfaceOrientation(orientation);
    s_State.statusBarOrientation = orientation;
    controller->DidRotateFromInterfaceOrientation(previous);
}
}

int GetStatusBarOrientation() { return s_State.statusBarOrientation; }
void SetStatusBarOrientation(int orientation) { s_State.statusBarOrientation = orientation; }
bool IsStatusBarHidden() { return s_State.statusBarHidden; }
void SetStatusBarHidden(bool hidden) { s_State.statusBarHidden = hidden; }
bool IsIdleTimerDisabled() { return s_State.idleTimerDisabled; }
void SetIdleTimerDisabled(bool disabled) { s_State.idleTimerDisabled = disabled; }
bool AreAnimationsEnabled() { return s_State.animationsEnabled; }
void SetAnimationsEnabled(bool enabled) { s_State.animationsEnabled = enabled; }
UserInterfaceIdiom GetIdiom() { return s_State.idiom; }
void SetIdiom(UserInterfaceIdiom idiom) { s_State.idiom = idiom; }
Window* GetKeyWindow() { return s_State.keyWindow; }
void SetKeyWindow(Window* window) { s_State.keyWindow = window; }
DeviceOrientation GetDeviceOrientation() { return s_State.deviceOrientation; }

void SetDeviceOrientation(DeviceOrientation orientation)
{
    // Stored even when the controller refuses, so a later attempt can still turn to it.
    s_State.deviceOrientation = orientation;
    RotateRootController();
}

void AttemptRotationToDeviceOrientation()
{
    // Counts each request, whether or not anything turns.
    ++s_State.rotationAttempts;
    RotateRootController();
}

int GetRotationAttempts() { return s_State.rotationAttempts; }

void Reset()
{
    // Restores the defaults in one assignment, attempt count included. The key window is
    // forgotten, not destroyed, and no rotation callbacks run.
    s_State = State();
}
}
