/*
 * Reads and writes built-in shader parameters by name: each function looks up the index, then goes
 * to the device's parameter values. An unknown name makes a setter do nothing and a getter return
 * zeros.
 */
#include "Runtime/Camera/ShadowShaderParams.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The getters return references, so their fallback values need static storage; a local zero would
// dangle.
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const Matrix4x4f kZeroMatrix = Matrix4x4f().SetZero();
}

void SetShadowBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int index = -1;
    if (FindBuiltinVectorParam(name, index))
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

const Vector4f& GetShadowBuiltinVector(const GfxDevice& device, const char* name)
{
    int index = -1;
    return FindBuiltinVectorParam(name, index) ? device.GetBuiltinParamValues().GetVectorParam(index) : kZeroVector;
}

void SetShadowBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    int index = -1;
    if (FindBuiltinMatrixParam(name, index))
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}

const Matrix4x4f& GetShadowBuiltinMatrix(const GfxDevice& device, const char* name)
{
    int index = -1;
    return FindBuiltinMatrixParam(name, index) ? device.GetBuiltinParamValues().GetMatrixParam(index) : kZeroMatrix;
}
