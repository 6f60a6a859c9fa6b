#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;

// The bodies of the light internal calls that are more than a forward.

// A range that is not above 0 stores 0.
void SetLightRange(Light& light, float range);
// Stored, then every setting is clamped into its range.
void SetLightSpotAngle(Light& light, float angle);
void SetLightCookieSize(Light& light, float size);
// Stored as given.
void SetLightShadowStrength(Light& light, float strength);
void SetLightShadowBias(Light& light, float bias);
void SetLightShadowSoftness(Light& light, float softness);
void SetLightShadowSoftnessFade(Light& light, float fade);

// The current quality level's; 0 without quality settings.
int CurrentPixelLightCount();
void SetCurrentPixelLightCount(int count);
// The active lights of the type whose culling mask holds the layer; none for a layer outside 0..31.
dynamic_array<Light*> ActiveLightsForScripts(LightType type, int layer);
