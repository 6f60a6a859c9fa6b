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
    GfxDevice* device = nullptr;
    {
        LogCapture quiet;
        device = CreateGLES20GfxDevice(GLES2HostInfo{512, 0, "1.0"});
        EXPECT_TRUE(quiet.Contains("Creating OpenGLES2.0 graphics device\n"));
    }
    EXPECT_TRUE(InitializeGfxDevice(device));
    EXPECT_TRUE(IsGfxDeviceAvailable());
    EXPECT_EQ(device, &GetGfxDevice());
    EXPECT_EQ(device, &GetRealGfxDevice());
    EXPECT_EQ(4, GetGraphicsCaps().maxLights);
    EXPECT_EQ(128.0f, GetGraphicsCaps().videoMemoryMB);

    TAMSO_DELETE(device, kMemGfxDevice);
    EXPECT_FALSE(InitializeGfxDevice(nullptr));
    EXPECT_FALSE(IsGfxDeviceAvailable());
    SetGfxDevice(previous);
    GetGraphicsCaps() = GraphicsCaps();
}
}
