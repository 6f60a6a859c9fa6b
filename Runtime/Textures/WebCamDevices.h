#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

// The cameras of the machine as the camera textures see them. There are none until a test
// pattern camera is switched on: one front-facing device whose frames are a moving colour ramp.
enum WebCamDeviceFlags
{
    kWebCamFrontFacing = 1
};

struct WebCamDeviceInfo
{
    EngineString name;
    int flags = 0;
};

constexpr const char* kTestPatternCameraName = "Test Pattern Camera";

std::vector<WebCamDeviceInfo> GetWebCamDevices();
void SetTestPatternCameraEnabled(bool enabled);
bool IsTestPatternCameraEnabled();
