/*
 * Lists the capture devices under unique names and finds one by name. A lookup enumerates afresh
 * each time, so it sees the devices present at that moment. No device is skipped, so an index here
 * is also the position in the media layer's list.
 */
#include "Runtime/Textures/WebCamDevices.h"

#include <algorithm>

#include "Platform/Media/CaptureDevice.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

void EnumerateWebCamDevices(std::vector<WebCamDeviceInfo>& devices)
{
    devices.clear();
    for (const CaptureDeviceRef& device : GetVideoCaptureDevices())
    {
        WebCamDeviceInfo info;
        info.name = device->LocalizedName().c_str();
        info.flags = device->Position() == kCaptureDevicePositionFront ? kWebCamFrontFacing : 0;
        // Done before the push: once in the list, the entry would match its own name and be
        // renamed.
        MakeUniqueDeviceName(info.name, devices);
        devices.push_back(info);
    }
}

void MakeUniqueDeviceName(EngineString& name, const std::vector<WebCamDeviceInfo>& earlier)
{
    const auto taken = [&]() {
        return std::any_of(earlier.begin(), earlier.end(), [&](const WebCamDeviceInfo& device) { return device.name == name; });
    };
    // Three cameras called "Cam" become "Cam", "Cam 1" and "Cam 1 2": the third finds "Cam" taken,
    // then "Cam 1" too.
    for (int counter = 1; taken(); ++counter)
        name = FormatString("%s %d", name.c_str(), counter);
}

int FindWebCamDevice(const EngineString& name)
{
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
        {
            if (devices[i].name == name)
                return static_cast<int>(i);
        }
        ErrorString(FormatString("Cannot find webcam device %s.", name.c_str()).c_str());
        return -1;
    }
    if (!devices.empty())
        return 0;
    ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by other "
                "applications (like Skype).");
    return -1;
}
