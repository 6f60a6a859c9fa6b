#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// A built-in texture environment in its plain form: texture, dimension and matrix.
struct BuiltinTexEnv
{
    TextureID textureID;
    int dimension;
    Vector4f scaleOffset;
    Matrix4x4f matrix;
    int texGen;
    float mipBias;
};

// The current values of the built-in shader parameters, indexed as the name tables.
class BuiltinShaderParamValues
{
public:
    // Vectors, matrices and the scale zero, light positions (1, 0, 0, 0), texture environments
    // without a texture, of any dimension, with identity matrices.
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    const BuiltinTexEnv& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    const Vector4f& GetInstanceVectorParam() const { return m_Scale; }

    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    BuiltinTexEnv& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }

    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    void SetInstanceVectorParam(const Vector4f& value) { m_Scale = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    BuiltinTexEnv m_TexEnvs[kShaderTexEnvCount];
    Vector4f m_Scale;
};

// The one table of the process. Property sheets point at its vectors (the companions of their
// textures), so it outlives every device; each new device starts it from the defaults.
BuiltinShaderParamValues& GetBuiltinShaderParamValues();
