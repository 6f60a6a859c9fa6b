#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;

// The device's built-in parameters by the names the shaders see; a name the device's
// tables do not hold is skipped.
void SetBuiltinVectorByName(GfxDevice& device, const char* name, const Vector4f& value);
const Vector4f& GetBuiltinVectorByName(const GfxDevice& device, const char* name);
void SetBuiltinMatrixByName(GfxDevice& device, const char* name, const Matrix4x4f& value);
const Matrix4x4f& GetBuiltinMatrixByName(const GfxDevice& device, const char* name);
