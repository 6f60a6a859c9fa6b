/*
 * Fills the process-wide table of built-in parameter values with its defaults and hands out the
 * single instance, a function-local static built on first call.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

#include <cstring>

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    for (Vector4f& vector : m_Vectors)
        vector = zero;
    // Has to follow the clearing loop, which would wipe it out; vectors 8 to 15 end as (1, 0, 0,
    // 0).
    for (int i = 0; i < 8; ++i)
        m_Vectors[kShaderVecLightPosition0 + i].x = 1.0f;
    for (Matrix4x4f& matrix : m_Matrices)
        std::memset(matrix.GetPtr(), 0, sizeof(float) * 16);
    for (BuiltinTexEnv& texEnv : m_TexEnvs)
    {
        texEnv.textureID = TextureID();
        texEnv.dimension = kTexDimAny;
        texEnv.scaleOffset = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        texEnv.matrix.SetIdentity();
        texEnv.texGen = kTexGenDisabled;
        texEnv.mipBias = 0.0f;
    }
    m_Scale = zero;
}

BuiltinShaderParamValues& GetBuiltinShaderParamValues()
{
    static BuiltinShaderParamValues values;
    return values;
}
