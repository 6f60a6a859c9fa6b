#include "Support/PlayerDeviceFixture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Shader.h"

void PlayerDeviceFixture::SetUp()
{
    MesaDeviceFixture::SetUp();
    if (!HasFatalFailure())
        ReloadAllShaders();
}

void PlayerDeviceFixture::TearDown()
{
    // Without a device the shaders only drop their programs and wait for the next one.
    SetGfxDevice(nullptr);
    ReloadAllShaders();
    MesaDeviceFixture::TearDown();
}
