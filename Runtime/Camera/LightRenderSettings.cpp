#include "Runtime/Camera/LightRenderSettings.h"

namespace
{
constinit ILightRenderSettings* s_LightRenderSettings = nullptr;
}

ILightRenderSettings* GetILightRenderSettings()
{
    return s_LightRenderSettings;
}

void SetILightRenderSettings(ILightRenderSettings* settings)
{
    s_LightRenderSettings = settings;
}

float GetLightHaloStrength()
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->GetHaloStrength() : 0.5f;
}

float GetLightFlareStrength()
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->GetFlareStrength() : 1.0f;
}

float GetLightFlareFadeSpeed()
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->GetFlareFadeSpeed() : 3.0f;
}

ColorRGBAf GetLightAmbientColor()
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->GetAmbientLight() : ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
}

Texture* GetLightSpotCookie()
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->GetSpotCookie() : nullptr;
}

float GetLightFogFactor(float distance)
{
    return s_LightRenderSettings != nullptr ? s_LightRenderSettings->CalculateFogFactor(distance) : 0.0f;
}
