#pragma once

#include "Platform/DeviceInput/Touch.h"

class View;

// Receives every touch event: the touches that changed and all touches of the event.
typedef void (*TouchEventHandler)(const TouchSet& changed, const TouchSet& all);

// The device's touch screen: fingers identified by a number come, move and go, and each change
// is one event to the installed handler. The touched view is the frontmost visible view under
// the finger in the root view (the key window unless one is set). Main thread only.
namespace TouchScreen
{
void SetEventHandler(TouchEventHandler handler);
void SetRootView(View* root);

// Positions in points of the window. A finger that is down again or not down is ignored.
void Begin(int finger, const Vector2f& location, double timestamp);
void Move(int finger, const Vector2f& location, double timestamp);
void End(int finger, const Vector2f& location, double timestamp);
void Cancel(int finger, double timestamp);
int GetTouchCount();

// Lifts every finger without an event.
void Reset();
}

// The frontmost visible view containing the point, given in the root's superview coordinates.
View* HitTestView(View* root, const Vector2f& point);
