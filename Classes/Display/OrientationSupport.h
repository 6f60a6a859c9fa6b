#pragma once

#include "Runtime/Math/Rect.h"

class View;
class ViewController;
struct ViewControllerMethods;

// Engine orientations: 1 portrait, 2 upside down, 3 landscape left, 4 landscape right,
// 5 auto-rotation (requested only). 1..4 equal the interface orientations.
int ToUIInterfaceOrientation(int orientation);
// The engine orientation and its auto-rotation mask bit (1 << (o - 1)); 1 and 1 otherwise.
int FromUIInterfaceOrientation(int uiOrientation, int* maskBit = nullptr);
// Radians: pi for 2, pi / 2 for 3, -pi / 2 for 4, else 0.
float TransformForOrientation(int orientation);
// The main screen's bounds, width and height (and x and y) exchanged for landscape.
Rectf ContentBoundsForOrientation(int orientation);
void ApplyOrientationToView(View* view, int orientation);

int GetContentOrientation();
void SetContentOrientation(int orientation);
void SetPendingForcedOrientation(int orientation);
void NotifyAutorotationSettingsChanged();
bool AreAutorotationSettingsChanged();

// Every frame: follows a pending forced orientation or a requested fixed one.
void CheckOrientationRequest();
void OrientContentTo(int orientation);
void SyncOrientationFromViewController(const ViewController& controller);

float MainScreenScale();
void ApplyMainScreenScale(View* view);

// The answers added to view-controller classes at start-up.
typedef bool (*ShouldAutorotateToFunction)(const ViewController&, int);
typedef unsigned (*SupportedOrientationsFunction)(const ViewController&);
typedef bool (*ShouldAutorotateFunction)(const ViewController&);
// Only on systems before 6.0.
void AddShouldAutorotateMethod(ViewControllerMethods& methods, ShouldAutorotateToFunction implementation);
void AddOrientationMethods(ViewControllerMethods& methods, SupportedOrientationsFunction supported,
                           ShouldAutorotateFunction shouldAutorotate, ShouldAutorotateToFunction shouldAutorotateTo);
void AddDefaultOrientationMethods(ViewControllerMethods& methods);
void AddStatusBarMethods(ViewControllerMethods& methods);
void AddViewControllerMethods(ViewControllerMethods& methods);

// The engine-driven answers, from the screen manager's requested orientation and mask.
bool EngineShouldAutorotateTo(const ViewController& controller, int uiOrientation);
unsigned EngineSupportedOrientations(const ViewController& controller);
bool EngineShouldAutorotate(const ViewController& controller);
bool StatusBarHiddenFromInfo(const ViewController& controller);
int StatusBarStyleFromInfo(const ViewController& controller);

// Back to portrait with nothing pending (tests and restarts).
void ResetOrientationState();
