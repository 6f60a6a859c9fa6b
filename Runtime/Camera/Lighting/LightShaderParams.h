#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;

// The device built-in values that lights write, by name as the shaders see them.
enum LightShaderParam
{
    kLightParamWorldSpaceLightPos0 = 0,  // "_WorldSpaceLightPos0"
    kLightParamLightColor0,              // "_LightColor0"
    kLightParamSHAr,
    kLightParamSHAg,
    kLightParamSHAb,
    kLightParamSHBr,
    kLightParamSHBg,
    kLightParamSHBb,
    kLightParamSHC,
    kLightParam4LightPosX0,
    kLightParam4LightPosY0,
    kLightParam4LightPosZ0,
    kLightParam4LightAtten0,
    kLightParamVertexLightColor0,  // "tamso_LightColor0" .. "tamso_LightColor3" follow
    kLightShaderParamCount = kLightParamVertexLightColor0 + 4
};

// Writes the built-in vector; nothing when the device's name tables do not know it.
void SetLightShaderVector(GfxDevice& device, LightShaderParam param, const Vector4f& value);
const Vector4f& GetLightShaderVector(const GfxDevice& device, LightShaderParam param);
// "_LightMatrix0".
void SetLightShaderMatrix(GfxDevice& device, const Matrix4x4f& value);
const Matrix4x4f& GetLightShaderMatrix(const GfxDevice& device);
// The global texture property "_LightTexture0".
int GetLightTexture0PropertyName();
