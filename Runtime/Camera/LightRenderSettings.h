#pragma once

#include "Runtime/Math/Color.h"

class Texture;

// What lights, halos and flares read of the scene's render settings: those of the loaded level;
// while there are none, the values are the render settings' defaults (halo strength 0.5, flare
// strength 1, flare fade speed 3, ambient (0.2, 0.2, 0.2, 1), no spot cookie, no fog).
class ILightRenderSettings
{
public:
    virtual ~ILightRenderSettings() = default;
    virtual float GetHaloStrength() const = 0;
    virtual float GetFlareStrength() const = 0;
    virtual float GetFlareFadeSpeed() const = 0;
    virtual const ColorRGBAf& GetAmbientLight() const = 0;
    // The default cookie of spot lights without one of their own; null when there is none.
    virtual Texture* GetSpotCookie() = 0;
    // 0 without fog, else the fog's attenuation over the distance.
    virtual float CalculateFogFactor(float distance) const = 0;
};

// The settings in force, or null: the render settings (Lighting/RenderSettings.h) implement it.
ILightRenderSettings* GetILightRenderSettings();

float GetLightHaloStrength();
float GetLightFlareStrength();
float GetLightFlareFadeSpeed();
ColorRGBAf GetLightAmbientColor();
Texture* GetLightSpotCookie();
float GetLightFogFactor(float distance);
