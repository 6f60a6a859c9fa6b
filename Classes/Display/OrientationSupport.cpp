/*
 * Keeps the rendered content turned the way the engine or the device asks, and supplies the
 * answers a view controller gives about rotation and the status bar. Requests from the engine are
 * polled by CheckOrientationRequest, while rotations made by the system arrive through
 * SyncOrientationFromViewController. Both end in OrientContentTo, which performs the turn and
 * records it. The file-level variables hold the orientation now shown, one forced orientation
 * waiting for the next poll, and whether the auto-rotation settings have changed since they were
 * last acted on.
 */
#include "Classes/Display/OrientationSupport.h"

#include <numbers>

#include "Classes/Display/AppEngineServices.h"
#include "Classes/Display/GLESHelper.h"
#include "Classes/Display/RenderPluginDelegate.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Screen.h"
#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"

namespace
{
int s_ContentOrientation = 1;
// 0 means nothing is pending. A later request replaces one that has not been polled yet.
int s_PendingForcedOrientation = 0;
bool s_AutorotationSettingsChanged = false;
}

int ToUIInterfaceOrientation(int orientation)
{
    // Auto-rotation (5) and unknown values have no interface orientation of their own and fall
    // back to portrait.
    return orientation >= 1 && orientation <= 4 ? orientation : 1;
}

int FromUIInterfaceOrientation(int uiOrientation, int* maskBit)
{
    const int orientation = uiOrientation >= 1 && uiOrientation <= 4 ? uiOrientation : 1;
    if (maskBit != nullptr)
        *maskBit = 1 << (orientation - 1);
    return orientation;
}

float TransformForOrientation(int orientation)
{
    const float pi = std::numbers::pi_v<float>;
    switch (orientation)
    {
    case 2: return pi;
    case 3: return pi / 2.0f;
    case 4: return -pi / 2.0f;
    default: return 0.0f;
    }
}

Rectf ContentBoundsForOrientation(int orientation)
{
    const Screen* const main = ScreenList::GetMainScreen();
    // Without a main screen the bounds are an empty rectangle, not an error.
    const Rectf bounds = main != nullptr ? main->GetBounds() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (orientation == 3 || orientation == 4)
        return Rectf(bounds.y, bounds.x, bounds.height, bounds.width);
    return bounds;
}

// The bounds are in the view's own rotated coordinates, hence the exchanged sides: on a 320 x 480
// screen orientation 3 gives a quarter turn and bounds of 480 x 320.
void ApplyOrientationToView(View* view, int orientation)
{
    view->SetRotation(TransformForOrientation(orientation));
    view->SetBounds(ContentBoundsForOrientation(orientation));
}

int GetContentOrientation() { return s_ContentOrientation; }
void SetContentOrientation(int orientation) { s_ContentOrientation = orientation; }
void SetPendingForcedOrientation(int orientation) { s_PendingForcedOrientation = orientation; }
void NotifyAutorotationSettingsChanged() { s_AutorotationSettingsChanged = true; }
bool AreAutorotationSettingsChanged() { return s_AutorotationSettingsChanged; }

// Looks at changed auto-rotation settings first, then at a pending forced orientation, and last at
// a requested fixed one. Nothing is turned when the content already has the wanted orientation, so
// polling is cheap.
void CheckOrientationRequest()
{
    const int requested = GetRequestedOrientation();
    if (requested == 5)
    {
        // The system is asked to rotate just once per change of settings. Older systems skip the
        // call but still clear the flag. While a fixed orientation is requested the flag stays
        // set, and it is acted on once auto-rotation is requested.
        if (GetAppEngineServices().SystemVersionAtLeast(5, 0) && s_AutorotationSettingsChanged)
            InterfaceState::AttemptRotationToDeviceOrientation();
        s_AutorotationSettingsChanged = false;
    }
    // A forced orientation wins over the requested one for this call. It is cleared even if the
    // content already matches, and the return leaves a requested fixed orientation to the next
    // call.
    if (s_PendingForcedOrientation != 0)
    {
        if (s_PendingForcedOrientation != s_ContentOrientation)
            OrientContentTo(s_PendingForcedOrientation);
        s_PendingForcedOrientation = 0;
        return;
    }
    // 0 is "nothing requested yet": only a fixed orientation is followed.
    if (requested >= 1 && requested <= 4 && requested != s_ContentOrientation)
        OrientContentTo(requested);
}

// Rendering is finished before anything turns, provided the engine has started. The keyboard calls
// must bracket the turn and the status bar change. The new orientation is recorded last, so a turn
// started by CheckOrientationRequest still shows the old value to code called on the way.
void OrientContentTo(int orientation)
{
    AppEngineServices& services = GetAppEngineServices();
    if (services.IsEngineStarted())
        FinishRendering();
    services.KeyboardStartReorientation();
    services.OnForcedOrientation(orientation);
    InterfaceState::SetStatusBarOrientation(ToUIInterfaceOrientation(orientation));
    services.KeyboardFinishReorientation();
    s_ContentOrientation = orientation;
}

// Takes over a rotation the system has decided. The screen manager learns of it before the render
// delegate does, and the content is turned last, even when the orientation is the same as before.
void SyncOrientationFromViewController(const ViewController& controller)
{
    const int orientation = FromUIInterfaceOrientation(controller.GetInterfaceOrientation());
    s_ContentOrientation = orientation;
    if (ScreenManagerIPhone* const screen = GetScreenManagerIPhone())
        screen->SetCurrentOrientation(static_cast<ScreenOrientation>(orientation));
    NotifyRenderDelegateWithArg(&RenderPluginDelegate::OnOrientationChange, orientation);
    OrientContentTo(orientation);
}

float MainScreenScale()
{
    const Screen* const main = ScreenList::GetMainScreen();
    // A scale of 1 leaves points equal to pixels when there is no main screen.
    return main != nullptr ? main->GetScale() : 1.0f;
}

void ApplyMainScreenScale(View* view)
{
    if (view != nullptr)
        view->SetContentScaleFactor(MainScreenScale());
}

void AddShouldAutorotateMethod(ViewControllerMethods& methods, ShouldAutorotateToFunction implementation)
{
    // From 6.0 on the entry is left as it was, and the other two orientation answers are used
    // instead.
    if (!GetAppEngineServices().SystemVersionAtLeast(6, 0))
        methods.shouldAutorotateToInterfaceOrientation = implementation;
}

void AddOrientationMethods(ViewControllerMethods& methods, SupportedOrientationsFunction supported,
                           ShouldAutorotateFunction shouldAutorotate, ShouldAutorotateToFunction shouldAutorotateTo)
{
    AddShouldAutorotateMethod(methods, shouldAutorotateTo);
    methods.supportedInterfaceOrientations = supported;
    methods.shouldAutorotate = shouldAutorotate;
}

void AddDefaultOrientationMethods(ViewControllerMethods& methods)
{
    AddOrientationMethods(methods, &EngineSupportedOrientations, &EngineShouldAutorotate, &EngineShouldAutorotateTo);
}

void AddStatusBarMethods(ViewControllerMethods& methods)
{
    methods.prefersStatusBarHidden = &StatusBarHiddenFromInfo;
    methods.preferredStatusBarStyle = &StatusBarStyleFromInfo;
}

void AddViewControllerMethods(ViewControllerMethods& methods)
{
    AddDefaultOrientationMethods(methods);
    AddStatusBarMethods(methods);
}

// Under auto-rotation the mask decides: interface orientation 4 gives bit 8, which must be
// enabled. Otherwise just the requested orientation is accepted.
bool EngineShouldAutorotateTo(const ViewController&, int uiOrientation)
{
    int bit = 0;
    const int orientation = FromUIInterfaceOrientation(uiOrientation, &bit);
    const int requested = GetRequestedOrientation();
    return requested == 5 ? IsAutorotationEnabled(bit) : orientation == requested;
}

unsigned EngineSupportedOrientations(const ViewController&)
{
    const int requested = GetRequestedOrientation();
    // The system's mask has bit 1 << o where the engine's has 1 << (o - 1), so each bit moves up
    // by one. With portrait (1) and landscape left (4) enabled the result is 2 | 8 = 10.
    if (requested == 5)
        return (IsAutorotationEnabled(1) ? 2u : 0u) | (IsAutorotationEnabled(2) ? 4u : 0u) |
               (IsAutorotationEnabled(4) ? 8u : 0u) | (IsAutorotationEnabled(8) ? 16u : 0u);
    if (requested >= 1 && requested <= 4)
        return 1u << requested;
    // With no usable request, portrait alone is supported.
    return 2u;
}

bool EngineShouldAutorotate(const ViewController&)
{
    return GetRequestedOrientation() == 5;
}

bool StatusBarHiddenFromInfo(const ViewController&)
{
    AppEngineServices& services = GetAppEngineServices();
    // A missing key counts as hidden, unlike a key that is present and false.
    return services.HasInfoKey("UIStatusBarHidden") ? services.GetInfoBool("UIStatusBarHidden") : true;
}

int StatusBarStyleFromInfo(const ViewController&)
{
    const EngineString style = GetAppEngineServices().GetInfoString("UIStatusBarStyle");
    // Both black styles give 1. Any other value gives 0, the default style.
    return style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}

void ResetOrientationState()
{
    s_ContentOrientation = 1;
    s_PendingForcedOrientation = 0;
    s_AutorotationSettingsChanged = false;
}
