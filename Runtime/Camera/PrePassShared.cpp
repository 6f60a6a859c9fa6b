/*
 * Gives pre-pass rendering its shared pieces: shadow fade values, ambient colour, hidden shaders
 * and materials, a full-screen draw and a shadow keyword reset. The functions keep no state of
 * their own; they read the quality settings, script mapper, device and active keywords on each
 * call. Missing settings or shaders yield 0 or null, which callers must expect.
 */
#include "Runtime/Camera/PrePassShared.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
constexpr int kHiddenMaterialFlags = 13;
// Shadows fade over the last fifth of the shadow distance.
constexpr float kShadowFadeFraction = 0.2f;
}

float GetPrePassShadowDistance()
{
    const QualitySettings* const settings = GetQualitySettingsPtr();
    const QualitySetting* const quality = settings != nullptr ? settings->GetCurrent() : nullptr;
    return quality != nullptr ? quality->shadowDistance : 0.0f;
}

void CalculatePrePassShadowFade(const Camera& camera, float strength, Vector4f& fade, Vector4f& centerAndType)
{
    const float distance = GetPrePassShadowDistance();
    const Vector3f position = camera.GetPosition();
    centerAndType = Vector4f(position.x, position.y, position.z, 0.0f);
    if (distance <= 0.0f)
    {
        // Zero scale and an offset of 1 make the fade complete at every distance, so no shadow
        // shows.
        fade = Vector4f(1.0f - strength, 0.0f, 0.0f, 1.0f);
        return;
    }
    // The last two components form a ramp, distance * scale + offset. For a shadow distance of 50
    // the scale is 0.1 and the offset -4, so the ramp is 0 at 40 and 1 at 50.
    const float scale = 1.0f / (distance * kShadowFadeFraction);
    fade = Vector4f(1.0f - strength, camera.GetFar() / distance, scale, 1.0f - distance * scale);
}

ColorRGBAf PrePassAmbient(bool linearColorSpace)
{
    const ColorRGBAf ambient = GetLightAmbientColor();
    return linearColorSpace ? GammaToLinearSpace(ambient) : ambient;
}

Shader* GetCameraDepthTextureShader()
{
    ScriptMapper* const mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthTexture") : nullptr;
}

Tamso::Material* CreateHiddenMaterial(const char* shaderName)
{
    ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* const shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    // Nothing is cached here, so callers should keep the result instead of asking on every draw.
    return shader != nullptr ? Tamso::Material::CreateMaterial(*shader, kHiddenMaterialFlags) : nullptr;
}

void DrawFullScreenWithMaterial(Tamso::Material& material, int pass)
{
    GfxDevice& device = GetGfxDevice();
    // Copies, not references, because LoadOrthoMatrix replaces the device's matrices and both are
    // put back at the end.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    LoadOrthoMatrix(device, -1.0f, 100.0f, false);
    // If the pass cannot be set, only the quad is skipped; the matrices are still restored.
    if (material.SetPass(pass, 0) != nullptr)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (const auto& corner : corners)
        {
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    device.SetViewMatrix(view.GetPtr());
    device.SetProjectionMatrix(projection);
}

void ResetPrePassShadowKeywords()
{
    // These keywords are shared by later draws, so any left on would select a shadowed shader
    // variant there.
    ShaderKeywordSet& keywords = GetActiveShaderKeywords();
    for (const char* name : {"SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_DEPTH",
                             "SHADOWS_NATIVE"})
        keywords.Disable(GetOrCreateShaderKeyword(name));
    keywords.Enable(GetOrCreateShaderKeyword("SHADOWS_OFF"));
}
