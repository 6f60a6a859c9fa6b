#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderStateValues.h"

// Fixed-function state that a shader pass describes, resolved against the properties in use
// and set on the current device.

void ClearCurrentTarget(uint32_t clearFlags, const float color[4], float depth, int stencil);
void ApplyBlendState(const DeviceBlendState* state, const ShaderFloatValue& alphaRef, const ShaderPropertyReader& properties);
void ApplyMaterial(const ShaderColorValue& ambient, const ShaderColorValue& diffuse, const ShaderColorValue& specular,
                   const ShaderColorValue& emission, const ShaderFloatValue& shininess,
                   const ShaderPropertyReader& properties);
void ApplyColor(const ShaderColorValue& color, const ShaderPropertyReader& properties);
void ApplyFog(FogMode fogMode, const ShaderFloatValue& start, const ShaderFloatValue& end, const ShaderFloatValue& density,
              const ShaderColorValue& color, const ShaderPropertyReader& properties);
