/*
 * Gives each test its own GLES2 device over a GL that records calls, with the global device and
 * capabilities borrowed for the test's duration.
 */
#pragma once

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "RecordingGLES2.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// A GLES2 device on the recording GL, made the current device, with capabilities that each
// test may change; the process-wide record is restored afterwards.
class RecordedDeviceTest : public testing::Test
{
protected:
    RecordedDeviceTest() : m_SavedCaps(GetGraphicsCaps()), m_PreviousDevice(GetUncheckedGfxDevice())
    {
        // Set before the device is built, so that its constructor already sees these limits.
        caps().maxTexImageUnits = 8;
        caps().maxLights = 4;
        {
            LogCapture quiet;
            device = TAMSO_NEW_OWNED(GfxDeviceGLES20, kMemGfxDevice)();
        }
        SetGfxDevice(device.get());
        // Drops the calls made while the device was built, so calls() starts empty in the test
        // body.
        gl.ClearCalls();
    }
    ~RecordedDeviceTest() override
    {
        // The current-device pointer is moved back before the device dies, so it is not left
        // pointing at a destroyed one.
        SetGfxDevice(m_PreviousDevice);
        device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }

    static GraphicsCaps& caps() { return GetGraphicsCaps(); }
    const std::vector<std::string>& calls() const { return gl.Calls(); }
    template<class... Args>
    static std::string Call(const char* name, Args... args)
    {
        return RecordingGLES2::Call(name, args...);
    }

    RecordingGLES2 gl;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;

private:
    GraphicsCaps m_SavedCaps;
    GfxDevice* m_PreviousDevice;
};
