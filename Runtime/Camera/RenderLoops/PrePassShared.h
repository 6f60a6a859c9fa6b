#pragma once

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;
class Shader;
struct ActiveLight;
namespace Tamso
{
class Material;
}

// What the pre-pass loop and its lighting step share.

// The render settings' ambient colour in the active colour space; black without settings.
ColorRGBAf PrePassAmbient(bool linearColorSpace);

// The light casts shadows in this view: culling left it a shadow candidate, it has a shadow type
// and the device can draw shadows.
bool PrePassLightCastsShadows(const ActiveLight& light);

// The depth surface the pre-pass draws into: the target's, or the back buffer's without one.
RenderSurfaceHandle PrePassDepthSurface(const RenderTexture* target);

// "Hidden/Camera-DepthTexture" through the script mapper, or null.
Shader* GetCameraDepthTextureShader();

// The shader of the name through the script mapper when the device can draw it, else null.
Shader* FindSupportedShader(const char* name);

// A material of the shader found by name through the script mapper, hidden and never saved
// (hide flags 13); null when the shader is missing.
Tamso::Material* CreateHiddenMaterial(const char* shaderName);

// Draws a pass of the material over the whole active target, texture coordinates 0..1, with the
// device's view and projection kept.
void DrawFullScreenWithMaterial(Tamso::Material& material, int pass);

