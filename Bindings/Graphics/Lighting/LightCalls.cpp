/*
 * Applies script changes to lights and answers light queries. Spot angle and cookie size are
 * stored first and then corrected by a consistency pass, while shadow values are written back
 * without one here. The pixel light count and the active light list come from global managers and
 * fall back to 0 or an empty list when those are absent.
 */
#include "Bindings/Graphics/Lighting/LightCalls.h"

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
constexpr int kLayerCount = 32;

// Copies the settings, lets the callback change the copy, then stores all of it, so the fields the
// callback leaves alone keep their values and the light sees each change through its own setter.
template<class Change>
void ChangeShadowSettings(Light& light, Change change)
{
    ShadowSettings settings = light.GetShadowSettings();
    change(settings);
    light.SetShadowSettings(settings);
}

// The setting stored, then every setting clamped, and the derived values rebuilt from the result.
void ClampSettings(Light& light)
{
    light.CheckConsistency();
    light.Precalc();
}
}

void SetLightRange(Light& light, float range)
{
    // Written as "above 0" and not "below 0" so that NaN, which fails every comparison, also
    // becomes 0.
    light.SetRange(range > 0.0f ? range : 0.0f);
}

void SetLightSpotAngle(Light& light, float angle)
{
    light.SetSpotAngle(angle);
    ClampSettings(light);
}

void SetLightCookieSize(Light& light, float size)
{
    light.SetCookieSize(size);
    ClampSettings(light);
}

void SetLightShadowStrength(Light& light, float strength)
{
    ChangeShadowSettings(light, [strength](ShadowSettings& settings) { settings.m_Strength = strength; });
}

void SetLightShadowBias(Light& light, float bias)
{
    ChangeShadowSettings(light, [bias](ShadowSettings& settings) { settings.m_Bias = bias; });
}

void SetLightShadowSoftness(Light& light, float softness)
{
    ChangeShadowSettings(light, [softness](ShadowSettings& settings) { settings.m_Softness = softness; });
}

void SetLightShadowSoftnessFade(Light& light, float fade)
{
    ChangeShadowSettings(light, [fade](ShadowSettings& settings) { settings.m_SoftnessFade = fade; });
}

int CurrentPixelLightCount()
{
    const QualitySetting* const current = GetCurrentQualitySetting();
    return current != nullptr ? current->pixelLightCount : 0;
}

void SetCurrentPixelLightCount(int count)
{
    if (QualitySettings* const settings = GetQualitySettingsPtr())
        settings->SetPixelLightCount(count);
}

dynamic_array<Light*> ActiveLightsForScripts(LightType type, int layer)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    const LightManager* const manager = GetLightManagerPtr();
    // A layer such as -1 or 32 never reaches the manager and gives the same empty list as a layer
    // without lights.
    if (manager != nullptr && layer >= 0 && layer < kLayerCount)
        manager->GetLights(type, layer, lights);
    return lights;
}
