/*
 * Checks that cameras sharing a name are listed in configuration order under distinct names, and
 * that a lookup by name gives the index in that list.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Platform/Media/CaptureDevice.h"
#include "Runtime/Textures/WebCamDevices.h"

TEST(WebCamDeviceTests, SameNamesAreMadeUniqueInOrder)
{
    CaptureDeviceConfig camera;
    CaptureDeviceConfig front;
    front.position = kCaptureDevicePositionFront;
    SetCaptureDeviceConfiguration({camera, front, camera});
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    ASSERT_EQ(3u, devices.size());
    EXPECT_EQ("Camera", devices[0].name);
    EXPECT_EQ("Camera 1", devices[1].name);
    // The third name extends Camera 1, which the second camera already has.
    EXPECT_EQ("Camera 1 2", devices[2].name);
    EXPECT_EQ(0, devices[0].flags);
    EXPECT_EQ(kWebCamFrontFacing, devices[1].flags);
    EXPECT_EQ(2, FindWebCamDevice("Camera 1 2"));
    EXPECT_EQ(0, FindWebCamDevice(""));
    SetCaptureDeviceConfiguration({});
}
