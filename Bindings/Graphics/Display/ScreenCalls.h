#pragma once

#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Utilities/dynamic_array.h"

// The bodies of the screen internal calls that are more than a forward.

dynamic_array<Resolution> ScreenResolutions();
// Records the request; a width or height below 1, or above the largest texture or render
// buffer the device makes, is refused with an error and records nothing.
void RequestScreenResolution(int width, int height, bool fullScreen, int refreshRate);
// Records a full-screen request only for a value other than the current flag.
void SetScreenFullScreen(bool fullScreen);
bool ScreenAutorotation(AutorotationBit bit);
