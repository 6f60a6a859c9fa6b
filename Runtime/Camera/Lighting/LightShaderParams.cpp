/*
 * Passes light values to and from the device's built-in shader parameters, addressed by enumerator
 * instead of by name. Each access turns the enumerator into a name, the name into a cached index,
 * and the index into a slot of the device's parameter values. A name the device does not know
 * makes a write do nothing and a read return a constant default.
 */
#include "Runtime/Camera/Lighting/LightShaderParams.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
// Indexed by LightShaderParam, so the order here must follow the enum exactly.
constexpr const char* kParamNames[kLightShaderParamCount] = {
    "_WorldSpaceLightPos0", "_LightColor0",      "tamso_SHAr",        "tamso_SHAg",        "tamso_SHAb",
    "tamso_SHBr",           "tamso_SHBg",        "tamso_SHBb",        "tamso_SHC",         "tamso_4LightPosX0",
    "tamso_4LightPosY0",    "tamso_4LightPosZ0", "tamso_4LightAtten0", "tamso_LightColor0", "tamso_LightColor1",
    "tamso_LightColor2",    "tamso_LightColor3"};

// Positions in the device's fixed name tables never change, so a found index is kept.
int VectorIndex(LightShaderParam param)
{
    // One -1 per parameter, meaning not found yet. A parameter added without its own -1 would
    // start at 0, which reads as a found index. A failed lookup goes back to -1 and is tried again
    // on the next call.
    static int s_Indices[kLightShaderParamCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int& index = s_Indices[param];
    if (index < 0 && !FindBuiltinVectorParam(kParamNames[param], index))
        index = -1;
    return index;
}

int MatrixIndex()
{
    static int s_Index = -1;
    if (s_Index < 0 && !FindBuiltinMatrixParam("_LightMatrix0", s_Index))
        s_Index = -1;
    return s_Index;
}

const Vector4f kNoLightVector(0.0f, 0.0f, 0.0f, 0.0f);
}

void SetLightShaderVector(GfxDevice& device, LightShaderParam param, const Vector4f& value)
{
    const int index = VectorIndex(param);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

const Vector4f& GetLightShaderVector(const GfxDevice& device, LightShaderParam param)
{
    const int index = VectorIndex(param);
    return index >= 0 ? device.GetBuiltinParamValues().GetVectorParam(index) : kNoLightVector;
}

void SetLightShaderMatrix(GfxDevice& device, const Matrix4x4f& value)
{
    const int index = MatrixIndex();
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}

const Matrix4x4f& GetLightShaderMatrix(const GfxDevice& device)
{
    // Static because the function returns a reference, which must outlive the call.
    static Matrix4x4f s_Identity = Matrix4x4f().SetIdentity();
    const int index = MatrixIndex();
    return index >= 0 ? device.GetBuiltinParamValues().GetMatrixParam(index) : s_Identity;
}

int GetLightTexture0PropertyName()
{
    static FastPropertyName s_Name;
    if (!s_Name.IsValid())
        s_Name.Init("_LightTexture0");
    return s_Name.index;
}
