#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

bool InitializeGfxDevice()
{
    GfxDevice* const device = CreatePlatformGfxDevice();
    SetGfxDevice(device);
    GetGraphicsCaps().UpdatePrePassSupport();
    return device != nullptr;
}
