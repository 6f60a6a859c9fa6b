/*
 * Declares the functions through which scripted rendering cases prepare and inspect engine state.
 * Engine classes passed by pointer or reference are only forward declared, while the colour,
 * vector and script array types come from the includes.
 */
#pragma once

#include <string>
#include <string_view>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Camera;
class ProceduralMaterial;
class LightProbes;
class Sprite;
class Mesh;
class Renderer;
class Texture;
namespace Tamso
{
class Material;
}

// The native halves of RenderingProbe.bindings.
std::string RenderingCasesLogText();
void ClearRenderingCasesLog();
int RenderingCasesLogCount(std::string_view text);
Tamso::Material* NewRenderingCaseMaterial(std::string_view name);
ProceduralMaterial* NewRenderingCaseProceduralMaterial();
Texture* NewRenderingCaseTexture(int width, int height);
int RenderingCaseRendererMeshID(Renderer* renderer);
void SetRenderingCaseBlendShapes(Mesh* mesh, const ScriptingStringArrayArg& names);
// Returns the space active before, to be handed back in a second call.
int SetRenderingCaseColorSpace(int space);
void SetRenderingCaseNPOTRenderTextures(bool supported);
void SetRenderingCaseLargestSurface(int size);
// Takes 0 to 3; any other index gives 0.
int RenderingCaseViewport(int index);
void SetRenderingCaseOrientation(int orientation);
Tamso::Material* NewRenderingCaseShaderMaterial(std::string_view shaderText);
ColorRGBA32 ReadRenderingCasePixel(int x, int y);
// A null camera stands for the renderer scene's list, here and in the next function.
int RenderingCaseQueuedDrawCount(Camera* camera);
std::string RenderingCaseQueuedDraw(Camera* camera, int index, int nameID);
float RenderingCaseDeviceFogStart();
// Stays in force until RestoreRenderingCaseQualityLevels is called.
void SetRenderingCaseQualityLevels(const ScriptingStringArrayArg& names, const ScriptingArrayArg<int>& antiAliasing);
void RestoreRenderingCaseQualityLevels();
LightProbes* NewRenderingCaseLightProbes(const ScriptingArrayArg<Vector3f>& positions);
void PackRenderingCaseSprite(Sprite& sprite, bool rectangle, int rotation);
