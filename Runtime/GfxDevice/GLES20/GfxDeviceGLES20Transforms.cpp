/*
 * Keeps the device's transform, material, light and fog state and copies matrices, lights and
 * ambient into m_BuiltinParamValues. World and view are combined lazily: their setters raise dirty
 * flags, and GetWorldViewMatrix rebuilds the product only when one is set. Set the projection
 * first, then the view, then the world matrix, since SetViewMatrix multiplies by the stored
 * projection and resets the world matrix. Lights are moved into eye space with the current view,
 * so they too come after it.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const float kPi = 3.1415927f;

// The upper-left 3 x 3 of a column-major matrix applied to v.
void MultiplyRotation(const Matrix4x4f& m, const float v[3], float out[3])
{
    const float* e = m.GetPtr();
    // v and out must be separate arrays, since out[0] is written before v[0] is read for the next
    // row.
    for (int row = 0; row < 3; ++row)
        out[row] = e[row] * v[0] + e[4 + row] * v[1] + e[8 + row] * v[2];
}

void CopyColor(float destination[4], const float source[4], float alpha)
{
    destination[0] = source[0];
    destination[1] = source[1];
    destination[2] = source[2];
    destination[3] = alpha;
}
}

void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16])
{
    std::memcpy(m_WorldMatrix.GetPtr(), matrix, sizeof(float) * 16);
    m_TransformDirty |= kWorldDirty;
}

void GfxDeviceGLES20::SetViewMatrix(const float matrix[16])
{
    m_TransformDirty |= kWorldDirty | kViewDirty;
    Matrix4x4f& view = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatView);
    std::memcpy(view.GetPtr(), matrix, sizeof(float) * 16);
    // MultiplyInPlace overwrites its left operand, so the stored projection is copied first.
    Matrix4x4f viewProjection = m_ProjectionMatrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection.MultiplyInPlace(view));
    m_WorldMatrix.SetIdentity();
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& out)
{
    if (m_TransformDirty != 0)
    {
        // The product is view times world, so a vertex goes through the world matrix first.
        // Clearing the flags turns later calls into plain copies.
        m_WorldViewMatrix = GetViewMatrix();
        m_WorldViewMatrix.MultiplyInPlace(m_WorldMatrix);
        m_TransformDirty = 0;
    }
    out = m_WorldViewMatrix;
}

const Matrix4x4f& GfxDeviceGLES20::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    m_NormalizationMode = mode;
    if (backface == m_NormalizationBackface)
        return;
    m_NormalizationBackface = backface;
    ApplyFrontFace();
}

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_FFState.lightingEnabled = on;
    m_FFState.separateSpecular = separateSpecular;
    m_FFState.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    // Only the diffuse alpha is taken from the caller; the other colours get alpha 1.
    CopyColor(m_FFState.matAmbient, ambient, 1.0f);
    CopyColor(m_FFState.matDiffuse, diffuse, diffuse[3]);
    CopyColor(m_FFState.matSpecular, specular, 1.0f);
    CopyColor(m_FFState.matEmissive, emissive, 1.0f);
    // Maps 0 to 1 onto 0 to 128 and clamps what lies outside: 0.5 gives 64, 2 gives 128 and -1
    // gives 0.
    m_FFState.matShininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::memcpy(m_FFState.color, color, sizeof(m_FFState.color));
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::DisableLights(int startLight)
{
    const int maxLights = std::min(GetGraphicsCaps().maxLights, 4);
    m_FFState.lightCount = std::clamp(startLight, 0, maxLights);
    // Slots from lightCount up to 3 are overwritten with black. With a limit of 4, a startLight of
    // 1 keeps light 0 and blanks 1, 2 and 3.
    for (int i = m_FFState.lightCount; i < 4; ++i)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDeviceGLES20::SetLight(int light, const VertexLightParams& params)
{
    if (light < 0 || light >= 4)
        return;
    m_FFState.lightType[light] = params.type;
    SetupVertexLight(light, params);
}

void GfxDeviceGLES20::SetupVertexLight(int light, const VertexLightParams& params)
{
    const Matrix4x4f& view = GetViewMatrix();
    const float* const t = view.GetPtr() + 12;
    const float* c = params.color;
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(c[0], c[1], c[2], c[3]));

    float eye[3];
    MultiplyRotation(view, params.position, eye);
    // A directional light stores its reversed direction with w 0, pointing towards the light;
    // other types add the view translation and have w 1.
    const Vector4f position = params.type == kLightDirectional
                                  ? Vector4f(-eye[0], -eye[1], -eye[2], 0.0f)
                                  : Vector4f(eye[0] + t[0], eye[1] + t[1], eye[2] + t[2], 1.0f);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, position);

    Vector4f spotDirection(0.0f, 0.0f, 1.0f, 0.0f);
    float attenX = -1.0f;
    float attenY = 1.0f;
    if (params.spotAngle > 0.0f)
    {
        float spot[3];
        MultiplyRotation(view, params.spotDirection, spot);
        spotDirection = Vector4f(-spot[0], -spot[1], -spot[2], 0.0f);
        // For a 60 degree cone, cosHalf is cos 30 = 0.866 and the other cosine is cos 15 = 0.966,
        // so attenY is about 10.01. The term (c - attenX) * attenY then rises from 0 at the cone's
        // edge to 1 at half that angle.
        const float radians = params.spotAngle / 360.0f * 2.0f * kPi;
        const float cosHalf = std::cos(radians / 2.0f);
        const float difference = std::cos(radians / 4.0f) - cosHalf;
        attenX = cosHalf;
        attenY = difference != 0.0f ? 1.0f / difference : 1.0f;
    }
    m_BuiltinParamValues.SetVectorParam(kShaderVecSpotDirection0 + light, spotDirection);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightAtten0 + light,
                                        Vector4f(attenX, attenY, params.quadAtten, params.range * params.range));
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    std::memcpy(m_FFState.ambient, ambient, sizeof(m_FFState.ambient));
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient, Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode == kFogDisabled)
        return;
    // Only mode and density are reset; the other fog fields keep their values until EnableFog
    // replaces the whole struct.
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}
