#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;

// The device's built-in shadow parameters by the names the shaders see; a name the device's
// tables do not hold is skipped.
void SetShadowBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value);
const Vector4f& GetShadowBuiltinVector(const GfxDevice& device, const char* name);
void SetShadowBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value);
const Matrix4x4f& GetShadowBuiltinMatrix(const GfxDevice& device, const char* name);
