/*
 * Follows a device from creation through InitializeGfxDevice to becoming the current one, and
 * checks that passing null leaves none available.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordingGLES2.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
TEST(InitializeGfxDeviceTests, TheHandedOverDeviceBecomesCurrent)
{
    RecordingGLES2 gl;
    GfxDevice* const previous = GetUncheckedGfxDevice();
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;
    {
        LogCapture quiet;
        device = CreateGLES20GfxDevice(GLES2HostInfo{512, 0, "1.0"});
        EXPECT_TRUE(quiet.Contains("Creating OpenGLES2.0 graphics device\n"));
    }
    EXPECT_TRUE(InitializeGfxDevice(device.get()));
    EXPECT_TRUE(IsGfxDeviceAvailable());
    EXPECT_EQ(device.get(), &GetGfxDevice());
    EXPECT_EQ(device.get(), &GetRealGfxDevice());
    EXPECT_EQ(4, GetGraphicsCaps().maxLights);
    EXPECT_EQ(128.0f, GetGraphicsCaps().videoMemoryMB);

    device.reset();
    EXPECT_FALSE(InitializeGfxDevice(nullptr));
    EXPECT_FALSE(IsGfxDeviceAvailable());
    // The current device and the capabilities are shared by the whole process, so the device is
    // put back and the capabilities return to their defaults.
    SetGfxDevice(previous);
    GetGraphicsCaps() = GraphicsCaps();
}
}
