#include "Bindings/Graphics/ScreenCalls.h"

static_assert(sizeof(Resolution) == 12, "the managed Resolution's layout: width, height, refresh rate");

dynamic_array<Resolution> ScreenResolutions()
{
    dynamic_array<Resolution> resolutions(kMemTempAlloc);
    GetScreenManager().GetResolutions(resolutions);
    return resolutions;
}

void SetScreenFullScreen(bool fullScreen)
{
    ScreenManager& screen = GetScreenManager();
    if (fullScreen != screen.IsFullScreen())
        screen.RequestFullScreen(fullScreen);
}

bool ScreenAutorotation(AutorotationBit bit)
{
    return (GetScreenManager().GetAutorotationMask() & bit) != 0;
}
