#include "Runtime/Textures/WebCamDevices.h"

namespace
{
bool s_TestPattern = false;
}

std::vector<WebCamDeviceInfo> GetWebCamDevices()
{
    std::vector<WebCamDeviceInfo> devices;
    if (s_TestPattern)
    {
        WebCamDeviceInfo device;
        device.name = kTestPatternCameraName;
        device.flags = kWebCamFrontFacing;
        devices.push_back(device);
    }
    return devices;
}

void SetTestPatternCameraEnabled(bool enabled)
{
    s_TestPattern = enabled;
}

bool IsTestPatternCameraEnabled()
{
    return s_TestPattern;
}
