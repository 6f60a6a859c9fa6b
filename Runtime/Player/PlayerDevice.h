#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// The graphics-device calls of the player's start-up, frame and shutdown. While no device
// exists (programs without graphics) every frame is valid and ready and nothing is drawn.
namespace PlayerDevice
{
inline bool IsValidState()
{
    return !IsGfxDeviceAvailable() || GetGfxDevice().IsValidState();
}

inline bool IsReadyToRender()
{
    return !IsGfxDeviceAvailable() || GetGfxDevice().IsReadyToRender();
}

// True when the device could be brought back.
inline bool HandleInvalidState()
{
    return !IsGfxDeviceAvailable() || GetGfxDevice().HandleInvalidState();
}

inline bool IsInsideFrame()
{
    return IsGfxDeviceAvailable() && GetGfxDevice().IsInsideFrame();
}

// Runs the device's operation when there is a device.
template<void (GfxDevice::*Operation)()>
void Call()
{
    if (IsGfxDeviceAvailable())
        (GetGfxDevice().*Operation)();
}
}
