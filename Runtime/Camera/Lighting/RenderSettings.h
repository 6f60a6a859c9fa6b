#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Textures/Texture2D.h"

class GfxDevice;
namespace Tamso
{
class Material;
}

// The per-level manager of the scene's fog, ambient light, halo and flare strengths, skybox
// material, halo falloff texture and default spot cookie (manager-context slot 18). The fog
// reaches the device's built-in vectors and the scene fog mode whenever a fog field changes or
// the level loads; the ambient colour reaches the device once per camera render through
// SetupAmbient. Lights, halos and flares read the settings of the loaded level through
// ILightRenderSettings. Main thread only.
class RenderSettings : public LevelGameManager, public ILightRenderSettings
{
    TAMSO_OBJECT_CLASS(RenderSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    RenderSettings(MemLabelId label, ObjectCreationMode mode);

    // The "m_Ambient" renaming, the light manager, then the lights' lookup of the loaded level's
    // settings.
    static void InitializeClass();
    // The built-in generated textures, once.
    static void PostInitializeClass();
    // The lookup goes, then the light manager.
    static void CleanupClass();

    // The light attenuation and halo falloff textures, the fog, the fixed-function lights off,
    // then (unless bit 0 of the mode is set) every light's halo and flare.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Fog density and halo strength into [0, 1].
    void CheckConsistency() override;
    // The non-pointer fields to their defaults; the three references stay.
    void Reset() override;

    // The ambient colour in the active colour space, halved in all four channels, to the device.
    void SetupAmbient() const;
    // 1 - exp(-(density * distance)^2) with fog on, whatever its mode; 0 without fog.
    float CalculateFogFactor(float distance) const override;  // distance in metres
    // The spot cookie, or the built-in "Soft.psd" (looked up once while it stays loaded).
    Texture2D* GetSpotCookie() override;

    // Writes the scene fog mode and the fog built-ins of the device.
    void ApplyFogParams() const;
    // "_HaloFalloff" to the halo texture, or the built-in falloff texture.
    void ApplyHaloTexture() const;
    // Each loaded light refreshes its halo and flare.
    void UpdateAllLights() const;

    bool GetUseFog() const { return m_Fog; }
    FogMode GetFogMode() const { return static_cast<FogMode>(m_FogMode); }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientLight() const override { return m_AmbientLight; }
    PPtr<Tamso::Material> GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    float GetHaloStrength() const override { return m_HaloStrength; }
    float GetFlareStrength() const override { return m_FlareStrength; }
    float GetFlareFadeSpeed() const override { return m_FlareFadeSpeed; }
    PPtr<Texture2D> GetHaloTexture() const { return m_HaloTexture; }

    // None of the setters clamps; the fog and ambient ones re-apply the fog.
    void SetUseFog(bool fog);
    void SetFogMode(FogMode mode);
    void SetFogColor(const ColorRGBAf& color);
    void SetFogDensity(float density);
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    void SetAmbientLight(const ColorRGBAf& color);
    // The strengths re-refresh every light.
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetFlareFadeSpeed(float speed);
    void SetSkyboxMaterial(Tamso::Material* material);
    void SetHaloTexture(PPtr<Texture2D> texture) { m_HaloTexture = texture; }
    void SetSpotCookie(PPtr<Texture2D> texture) { m_SpotCookie = texture; }

private:
    bool m_Fog = false;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int m_FogMode = kFogExp2;
    float m_FogDensity = 0.01f;      // per metre
    float m_LinearFogStart = 0.0f;   // metres from the camera
    float m_LinearFogEnd = 300.0f;   // metres from the camera
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    PPtr<Tamso::Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_BuiltinSpotCookie;
};

// The loaded level's render settings; GetRenderSettingsPtr gives null when there are none.
RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();

// An sRGB colour in linear space (alpha kept).
ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color);
// The colour in the active colour space: converted to linear in linear space, else as it is.
ColorRGBAf ColorInActiveColorSpace(const ColorRGBAf& color);

void RegisterRenderSettingsClass();
