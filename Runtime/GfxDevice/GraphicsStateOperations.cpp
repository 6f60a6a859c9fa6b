/*
 * Turns shader state that may refer to properties into plain numbers and hands them to the current
 * device. Each operation resolves its values through the given property reader at the time of the
 * call, so a later property change has no effect until the state is applied again. Clearing takes
 * plain values and is passed straight on.
 */
#include "Runtime/GfxDevice/GraphicsStateOperations.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void ClearCurrentTarget(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    GetGfxDevice().Clear(clearFlags, color, depth, stencil);
}

void ApplyBlendState(const DeviceBlendState* state, const ShaderFloatValue& alphaRef, const ShaderPropertyReader& properties)
{
    GetGfxDevice().SetBlendState(state, ResolveFloatValue(alphaRef, properties));
}

void ApplyMaterial(const ShaderColorValue& ambient, const ShaderColorValue& diffuse, const ShaderColorValue& specular,
                   const ShaderColorValue& emission, const ShaderFloatValue& shininess,
                   const ShaderPropertyReader& properties)
{
    // The rows follow the argument order of SetMaterial: ambient, diffuse, specular, emission.
    float colors[4][4];
    ResolveColorValue(ambient, properties, colors[0]);
    ResolveColorValue(diffuse, properties, colors[1]);
    ResolveColorValue(specular, properties, colors[2]);
    ResolveColorValue(emission, properties, colors[3]);
    GetGfxDevice().SetMaterial(colors[0], colors[1], colors[2], colors[3], ResolveFloatValue(shininess, properties));
}

void ApplyColor(const ShaderColorValue& color, const ShaderPropertyReader& properties)
{
    float resolved[4];
    ResolveColorValue(color, properties, resolved);
    GetGfxDevice().SetColor(resolved);
}

void ApplyFog(FogMode fogMode, const ShaderFloatValue& start, const ShaderFloatValue& end, const ShaderFloatValue& density,
              const ShaderColorValue& color, const ShaderPropertyReader& properties)
{
    // Start, end and density are all resolved whatever the mode, so the device gets a fully filled
    // record.
    GfxFogParams fog;
    fog.mode = fogMode;
    ResolveColorValue(color, properties, fog.color);
    fog.start = ResolveFloatValue(start, properties);
    fog.end = ResolveFloatValue(end, properties);
    fog.density = ResolveFloatValue(density, properties);
    GetGfxDevice().EnableFog(fog);
}
