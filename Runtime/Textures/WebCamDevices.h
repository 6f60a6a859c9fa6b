#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

// The cameras as the camera textures see them: the media layer's capture devices, in order,
// with names made unique.
enum WebCamDeviceFlags
{
    kWebCamFrontFacing = 1
};

struct WebCamDeviceInfo
{
    EngineString name;
    int flags = 0;
};

void EnumerateWebCamDevices(std::vector<WebCamDeviceInfo>& devices);
// The index of the named camera (the first for an empty name), or -1 with a logged error.
int FindWebCamDevice(const EngineString& name);
// Appends " 1", " 2", ... to the name while an earlier entry has it; the appends accumulate.
void MakeUniqueDeviceName(EngineString& name, const std::vector<WebCamDeviceInfo>& earlier);
