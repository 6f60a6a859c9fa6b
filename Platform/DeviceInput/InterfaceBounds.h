#pragma once

#include "Runtime/Math/Rect.h"

// The area the interface lays out in, in points: the main screen's bounds with width and height
// exchanged while the status bar is in a landscape orientation (3 or 4). Zero without a screen.
Rectf GetInterfaceBounds();
