#pragma once

#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

enum SubstanceProcessorUsage : int;

class ProceduralMaterial;
class ProceduralTexture;
class Texture;

// Hand-written bodies of the internal calls of Bindings/Graphics/Shaders/ProceduralMaterial.bindings.

// One new managed description per input, in input order: name, label, group, type, whether it
// has a range, the range and step, and the texts of its items.
ScriptingArrayPtr ProceduralPropertyDescriptions(ProceduralMaterial& material);
// The four value components; zeros for an unknown name.
Vector4f ProceduralVector(ProceduralMaterial& material, const ScriptingStringArg& name);
ColorRGBAf ProceduralColor(ProceduralMaterial& material, const ScriptingStringArg& name);
void SetProceduralVector(ProceduralMaterial& material, const ScriptingStringArg& name, const Vector4f& value);
void SetProceduralColor(ProceduralMaterial& material, const ScriptingStringArg& name, const ColorRGBAf& value);
void RebuildProceduralTexturesImmediately(ProceduralMaterial& material);
void StopProceduralRebuilds();
// All without a generation system.
SubstanceProcessorUsage ProceduralProcessorUsageOfSystem();
void SetProceduralProcessorUsageOfSystem(SubstanceProcessorUsage usage);
void SetProceduralPreset(ProceduralMaterial& material, const ScriptingStringArg& preset);
std::vector<Texture*> ProceduralGeneratedTextures(ProceduralMaterial& material);
void SetProceduralReadable(ProceduralMaterial& material, bool readable);
// max(1, blockWidth) × max(1, blockHeight) colours.
ScriptingArrayPtr ProceduralTexturePixels32(ProceduralTexture& texture, int x, int y, int blockWidth, int blockHeight);
