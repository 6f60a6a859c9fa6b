#pragma once

#include <memory>

struct DeviceShaderState;
class VBO;

// Owners of what the device makes: each gives its object back through ReleaseShaderState or
// ReleaseVBO (GfxDevice.h) when it goes.
struct DeviceShaderStateDeleter
{
    void operator()(DeviceShaderState* state) const;
};
typedef std::unique_ptr<DeviceShaderState, DeviceShaderStateDeleter> DeviceShaderStatePtr;

struct VBODeleter
{
    void operator()(VBO* vbo) const;
};
typedef std::unique_ptr<VBO, VBODeleter> VBOPtr;
