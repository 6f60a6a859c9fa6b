#pragma once

#include "Platform/Display/Touch.h"

class View;

// The device's touch screen: fingers identified by a number come, move and go, and each change
// is one event, delivered to the touched view with the touch that changed and all touches of
// the event. The touched view is the frontmost view that takes touches under the finger where
// it began, in the root view (the key window unless one is set); a touch that began on no view
// is delivered nowhere. Main thread only.
namespace TouchScreen
{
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

// The frontmost view that takes touches (visible and with user interaction enabled, like all
// its superviews up to the root) containing the point, given in the root's superview
// coordinates; null when there is none.
View* HitTestView(View* root, const Vector2f& point);
