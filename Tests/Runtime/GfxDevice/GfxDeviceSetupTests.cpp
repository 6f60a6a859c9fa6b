#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordingGLES2.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// What the stand-in application layer below hands to InitializeGfxDevice.
GfxDevice* s_PlatformDevice = nullptr;
}

GfxDevice* CreatePlatformGfxDevice()
{
    return s_PlatformDevice;
}

namespace
{
TEST(InitializeGfxDeviceTests, TheCreatedDeviceBecomesCurrent)
{
    RecordingGLES2 gl;
    GfxDevice* const previous = GetUncheckedGfxDevice();
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;
    {
        LogCapture quiet;
        device = CreateGLES20GfxDevice(GLES2HostInfo{512, 0, "1.0"});
        s_PlatformDevice = device.get();
        EXPECT_TRUE(quiet.Contains("Creating OpenGLES2.0 graphics device\n"));
    }
    EXPECT_TRUE(InitializeGfxDevice());
    EXPECT_TRUE(IsGfxDeviceAvailable());
    EXPECT_EQ(s_PlatformDevice, &GetGfxDevice());
    EXPECT_EQ(s_PlatformDevice, &GetRealGfxDevice());
    EXPECT_EQ(4, GetGraphicsCaps().maxLights);
    EXPECT_EQ(128.0f, GetGraphicsCaps().videoMemoryMB);

    device.reset();
    s_PlatformDevice = nullptr;
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_FALSE(IsGfxDeviceAvailable());
    SetGfxDevice(previous);
    GetGraphicsCaps() = GraphicsCaps();
}
}
