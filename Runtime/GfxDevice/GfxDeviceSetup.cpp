/*
 * Installs the device before pre-pass support is updated; null gives false.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

bool InitializeGfxDevice(GfxDevice* device)
{
    SetGfxDevice(device);
    GetGraphicsCaps().UpdatePrePassSupport();
    return device != nullptr;
}
