/*
 * Answers small questions for the pre-pass from engine-wide state (render settings, script mapper,
 * graphics device) and draws full-screen quads. The functions keep no state of their own. Shader
 * lookups yield null when the mapper or the shader is missing, so a result has to be tested before
 * use.
 */
#include "Runtime/Camera/RenderLoops/PrePassShared.h"

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Shadows/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"

ColorRGBAf PrePassAmbient(bool linearColorSpace)
{
    // The settings colour is in gamma space, so only a linear frame converts it.
    const ColorRGBAf ambient = GetLightAmbientColor();
    return linearColorSpace ? GammaToLinearSpace(ambient) : ambient;
}

bool PrePassLightCastsShadows(const ActiveLight& light)
{
    // The null test has to stay ahead of GetShadowType; the device check comes last and runs only
    // for lights that pass the others.
    return light.isShadowCandidate && light.light != nullptr && light.light->GetShadowType() != kShadowNone &&
           CheckPlatformSupportsShadows();
}

RenderSurfaceHandle PrePassDepthSurface(const RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurface() : GetGfxDevice().GetBackBufferDepthSurface();
}

Shader* GetCameraDepthTextureShader()
{
    ScriptMapper* const mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthTexture") : nullptr;
}

Shader* FindSupportedShader(const char* name)
{
    ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* const shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    // Stricter than CreateHiddenMaterial, which takes a shader that is found without asking
    // whether it is supported.
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

Tamso::Material* CreateHiddenMaterial(const char* shaderName)
{
    ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* const shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    return shader != nullptr ? Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave) : nullptr;
}

void DrawFullScreenWithMaterial(Tamso::Material& material, int pass)
{
    GfxDevice& device = GetGfxDevice();
    // Copies, not references: the orthographic setup below must not outlast this call. Both are
    // put back even when SetPass returns null and no quad is drawn.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    LoadOrthoMatrix(device, -1.0f, 100.0f, false);
    if (material.SetPass(pass, 0) != nullptr)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (const auto& corner : corners)
        {
            // Each corner serves as position and texture coordinate, so the vertex at (1, 1)
            // samples (1, 1).
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    device.SetViewMatrix(view.GetPtr());
    device.SetProjectionMatrix(projection);
}
