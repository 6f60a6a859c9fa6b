/*
 * Forwards screen queries and changes from scripts to the screen manager. Resolution requests are
 * checked against the device's limits first, and a refused one logs an error and leaves the screen
 * unchanged.
 */
#include "Bindings/Graphics/Display/ScreenCalls.h"

#include <algorithm>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

static_assert(sizeof(Resolution) == 12, "the managed Resolution's layout: width, height, refresh rate");

dynamic_array<Resolution> ScreenResolutions()
{
    dynamic_array<Resolution> resolutions(kMemTempAlloc);
    GetScreenManager().GetResolutions(resolutions);
    return resolutions;
}

void RequestScreenResolution(int width, int height, bool fullScreen, int refreshRate)
{
    if (width < 1 || height < 1)
    {
        ErrorString(FormatString("Screen.SetResolution: the width and height must be at least 1 (given %d x %d)", width, height).c_str());
        return;
    }
    // A size other than the surface's is drawn through a render texture of that size.
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Both limits must hold, so the smaller one counts: 16384 for textures and 8192 for render
    // textures allow at most 8192 per side.
    const int largest = std::min(caps.maxTextureSize, caps.maxRenderTextureSize);
    if (width > largest || height > largest)
    {
        ErrorString(FormatString("Screen.SetResolution: %d x %d is larger than the device draws (at most %d x %d)", width, height,
                                 largest, largest)
                        .c_str());
        return;
    }
    GetScreenManager().RequestResolution(width, height, fullScreen, refreshRate);
}

void SetScreenFullScreen(bool fullScreen)
{
    ScreenManager& screen = GetScreenManager();
    // Asking for the mode already in force sends no request.
    if (fullScreen != screen.IsFullScreen())
        screen.RequestFullScreen(fullScreen);
}

bool ScreenAutorotation(AutorotationBit bit)
{
    // A mask of 5 holds the bits 1 and 4, so testing 4 gives true and testing 2 gives false.
    return (GetScreenManager().GetAutorotationMask() & bit) != 0;
}
