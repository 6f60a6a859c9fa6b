#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Shader;
namespace Tamso
{
class Material;
}

// What the pre-pass loop and its lighting step share.

// The shadow distance of the current quality level (0 without quality settings).
float GetPrePassShadowDistance();

// The shadow fade vectors of a camera: F = (1 - strength, far plane / shadow distance, scale,
// offset) with scale and offset fading shadows and realtime lighting out over the last fifth of
// the shadow distance (saturate(view distance * scale + offset)), and C = (camera position, 0).
void CalculatePrePassShadowFade(const Camera& camera, float strength, Vector4f& fade, Vector4f& centerAndType);

// The render settings' ambient colour in the active colour space; black without settings.
ColorRGBAf PrePassAmbient(bool linearColorSpace);

// "Hidden/Camera-DepthTexture" through the script mapper, or null.
Shader* GetCameraDepthTextureShader();

// A material of the shader found by name through the script mapper, hidden and never saved
// (hide flags 13); null when the shader is missing.
Tamso::Material* CreateHiddenMaterial(const char* shaderName);

// Draws a pass of the material over the whole active target, texture coordinates 0..1, with the
// device's view and projection kept.
void DrawFullScreenWithMaterial(Tamso::Material& material, int pass);

// "SHADOWS_OFF" on and every other shadow keyword off.
void ResetPrePassShadowKeywords();
