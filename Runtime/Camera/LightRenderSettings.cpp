/*
 * Gives lights, halos and flares their scene settings through free functions that also work when
 * no settings exist. Each call asks for the settings in force again, so nothing is cached and a
 * change of level shows at the next call.
 */
#include "Runtime/Camera/LightRenderSettings.h"

float GetLightHaloStrength()
{
    const ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->GetHaloStrength() : 0.5f;
}

float GetLightFlareStrength()
{
    const ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->GetFlareStrength() : 1.0f;
}

float GetLightFlareFadeSpeed()
{
    const ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
}

// Returned by value, because the fallback colour is a temporary that a reference would outlive.
ColorRGBAf GetLightAmbientColor()
{
    const ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
}

Texture* GetLightSpotCookie()
{
    ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->GetSpotCookie() : nullptr;
}

float GetLightFogFactor(float distance)
{
    const ILightRenderSettings* const settings = GetILightRenderSettings();
    return settings != nullptr ? settings->CalculateFogFactor(distance) : 0.0f;
}
