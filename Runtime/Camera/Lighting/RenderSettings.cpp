/*
 * Holds a level's fog, ambient, halo, flare and cookie settings and pushes them to where rendering
 * reads them. Loading and the fog setters go through ApplyFogParams, which derives the scene fog
 * mode and the device's fog vectors from the fields. Halo and flare setters store the value and
 * then have every loaded light refresh itself. Ambient light is converted and sent only when
 * SetupAmbient is called. The free functions at the end find the current level's instance through
 * the manager context and may find none.
 */
#include "Runtime/Camera/Lighting/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Stand in for the level's start and end while fog is off. They lie so far out that a linear ramp
// has not begun at ordinary distances: at 300 it is still 9700 short of its start.
constexpr float kNoFogStart = 10000.0f;
constexpr float kNoFogEnd = 20000.0f;
constexpr AwakeFromLoadMode kAwakeSkipsLightRefresh = kDidLoadFromDisk;
constexpr const char* kBuiltinSpotCookieName = "Soft.psd";

struct FogBuiltins
{
    int start = -1;
    int end = -1;
    int density = -1;
    int color = -1;
};

const FogBuiltins& GetFogBuiltins()
{
    // The names are looked up once, on the first call, and the indices are kept for the rest of
    // the run.
    static const FogBuiltins builtins = [] {
        FogBuiltins found;
        FindBuiltinVectorParam("tamso_FogStart", found.start);
        FindBuiltinVectorParam("tamso_FogEnd", found.end);
        FindBuiltinVectorParam("tamso_FogDensity", found.density);
        FindBuiltinVectorParam("tamso_FogColor", found.color);
        return found;
    }();
    return builtins;
}

void SetGlobalTexture(const char* name, const Texture* texture)
{
    // Without global properties the texture is dropped, not queued, so it has to be set again once
    // they exist.
    ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties();
    if (globals == nullptr)
        return;
    FastPropertyName property;
    property.Init(name);
    globals->SetTexture(property.index, texture);
}
}

ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf ColorInActiveColorSpace(const ColorRGBAf& color)
{
    return GetActiveColorSpace() == kLinearColorSpace ? GammaToLinearSpace(color) : color;
}

RenderSettings::RenderSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

void RenderSettings::InitializeClass()
{
    // Lets data stored under the name m_Ambient load into m_AmbientLight.
    RegisterFieldRenaming("RenderSettings", "m_Ambient", "m_AmbientLight");
    CreateLightManager();
}

void RenderSettings::PostInitializeClass()
{
    // Generating the textures is skipped when there is no graphics device to hold them.
    if (IsGfxDeviceAvailable())
        InitializeBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    DestroyLightManager();
}

// The order and names of these calls define the stored layout, so a field moved or renamed here
// changes how existing data is read. m_BuiltinSpotCookie is left out because it is only a lookup
// cache that GetSpotCookie refills.
template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kMetaFlagEditableSetting);
    // The bool before this is a single byte, so the stream is padded before the colour's floats.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaFlagEditableSetting);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaFlagEditableSetting);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaFlagEditableSetting);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaFlagEditableSetting);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaFlagEditableSetting);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kMetaFlagEditableSetting);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kMetaFlagEditableSetting);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
}

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

void RenderSettings::Reset()
{
    Super::Reset();
    // These values repeat the member initialisers in the header; change both together.
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored density of 1.5 becomes 1 and -0.2 becomes 0. The linear start and end are left as
    // they are, even when start lies beyond end.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    SetGlobalTexture("_LightTextureB0", GetBuiltinAttenuationTexture());
    ApplyFogParams();
    ApplyHaloTexture();
    if (IsGfxDeviceAvailable())
        GetGfxDevice().DisableLights(0);
    if ((awakeMode & kAwakeSkipsLightRefresh) == 0)
        UpdateAllLights();
}

void RenderSettings::ApplyFogParams() const
{
    // The switch overrides the mode without erasing it, so m_FogMode is still there when fog is
    // turned on again.
    const FogMode mode = m_Fog ? GetFogMode() : kFogDisabled;
    // Set before the device check, so the scene fog mode is right even when running without a
    // graphics device.
    ShaderScript::SetSceneFogMode(mode);
    if (!IsGfxDeviceAvailable())
        return;
    const bool noFog = mode == kFogDisabled;
    const float start = noFog ? kNoFogStart : m_LinearFogStart;
    const float end = noFog ? kNoFogEnd : m_LinearFogEnd;
    const float density = noFog ? 0.0f : m_FogDensity;
    const ColorRGBAf color = GetActiveColorSpace() == kLinearColorSpace ? GammaToLinearSpace(m_FogColor) : m_FogColor;

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const FogBuiltins& builtins = GetFogBuiltins();
    // Each scalar fills all four components, so a shader gets the same value whichever component
    // it reads.
    values.SetVectorParam(builtins.start, Vector4f(start, start, start, start));
    values.SetVectorParam(builtins.end, Vector4f(end, end, end, end));
    values.SetVectorParam(builtins.density, Vector4f(density, density, density, density));
    values.SetVectorParam(builtins.color, Vector4f(color.r, color.g, color.b, color.a));
}

void RenderSettings::ApplyHaloTexture() const
{
    const Texture2D* const halo = m_HaloTexture;
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetBuiltinFalloffTexture());
}

void RenderSettings::UpdateAllLights() const
{
    // The search yields instance IDs, not pointers. Each ID is resolved just before use, and one
    // that no longer resolves to an object is skipped.
    dynamic_array<int> lights(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(Light), &lights, 0);
    for (const int instanceID : lights)
    {
        if (Light* const light = static_cast<Light*>(PPtrToObject(instanceID)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
    }
}

void RenderSettings::SetupAmbient() const
{
    // Conversion has to come before the halving because the gamma curve is not linear; halving
    // first would give a different colour. In gamma space the default 0.2 reaches the device as
    // 0.1.
    const ColorRGBAf ambient = ColorInActiveColorSpace(m_AmbientLight);
    const float halved[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
    GetGfxDevice().SetAmbient(halved);
}

float RenderSettings::CalculateFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01 and distance 100 the product is 1, giving 1 - exp(-1), about 0.63. At
    // distance 0 the factor is 0, and it nears 1 as distance grows.
    const float scaled = m_FogDensity * distance;
    return 1.0f - std::exp(-(scaled * scaled));
}

Texture2D* RenderSettings::GetSpotCookie()
{
    // The level's own cookie wins, then the cached built-in one, and only then is the resource
    // searched for by name.
    if (Texture2D* const cookie = m_SpotCookie)
        return cookie;
    if (Texture2D* const builtin = m_BuiltinSpotCookie)
        return builtin;
    Object* const found = FindRegisteredBuiltinResource(ClassID(Texture2D), kBuiltinSpotCookieName);
    // A missing resource or one of another type becomes null here. That null is cached too, but it
    // fails the check above, so the next call searches again.
    Texture2D* const texture = dynamic_cast<Texture2D*>(found);
    m_BuiltinSpotCookie = PPtr<Texture2D>(texture);
    return texture;
}

void RenderSettings::SetUseFog(bool fog)
{
    // The field must be stored first, since ApplyFogParams takes its values from the members. The
    // other fog setters rely on the same order.
    m_Fog = fog;
    ApplyFogParams();
}

void RenderSettings::SetFogMode(FogMode mode)
{
    // While fog is off this only records the mode; ApplyFogParams keeps passing kFogDisabled until
    // SetUseFog(true).
    m_FogMode = mode;
    ApplyFogParams();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFogParams();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFogParams();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFogParams();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFogParams();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFogParams();
}

void RenderSettings::SetHaloStrength(float strength)
{
    // Every call walks all loaded lights, so its cost grows with their number. The same holds for
    // the two flare setters.
    m_HaloStrength = strength;
    UpdateAllLights();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLights();
}

void RenderSettings::SetFlareFadeSpeed(float speed)
{
    m_FlareFadeSpeed = speed;
    UpdateAllLights();
}

void RenderSettings::SetSkyboxMaterial(Tamso::Material* material)
{
    // Only the reference is stored; nothing is sent to the device here.
    m_SkyboxMaterial = PPtr<Tamso::Material>(material);
}

RenderSettings* GetRenderSettingsPtr()
{
    Object* const manager = GetManagerPtrFromContext(kRenderSettingsSlot);
    // The slot yields a plain Object, so its class is checked before the static_cast, which checks
    // nothing itself.
    if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), RenderSettings::kClassID))
        return nullptr;
    return static_cast<RenderSettings*>(manager);
}

RenderSettings& GetRenderSettings()
{
    // Dereferences without a check, so call this only when a level's settings are known to be
    // loaded; otherwise test GetRenderSettingsPtr.
    return *GetRenderSettingsPtr();
}

ILightRenderSettings* GetILightRenderSettings()
{
    // The implicit conversion adjusts the pointer to the second base class and keeps null as null.
    return GetRenderSettingsPtr();
}

void RegisterRenderSettingsClass()
{
    RegisterClassImplementation<RenderSettings>(&RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                                                &RenderSettings::CleanupClass);
}
