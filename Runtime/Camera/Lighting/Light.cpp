/*
 * The light component turns its serialized settings into values the render loops can use directly.
 * Most setters store a field and then call Precalc at once, while the fixed-function record is
 * only marked stale and built again at its next SetupVertexLight. World position and matrix are a
 * third cache, refreshed when the light joins its manager, when its transform moves while it is
 * listed, and on a wake that is not a load from disk. The halo and flare live in their own
 * managers, and the light holds a handle to each. Their updates read the cached position and the
 * final colour, so those must be current first.
 */
#include "Runtime/Camera/Lighting/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Effects/FlareManager.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Camera/Lighting/LightShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Baked-state fields that the editor keeps out of user view.
constexpr TransferMetaFlags kMetaFlagBakedState = 0x800000;
constexpr float kMaxIntensity = 8.0f;
// SetLightKeyword clears by index, so the light-kind keywords have to occupy indices 0 up to this
// count minus one.
constexpr int kLightKindKeywordCount = 5;
// Light flares are not hidden by colliders of layers 1 and 2.
constexpr uint32_t kLightFlareIgnoreLayers = 6;

// The mask has a single bit, so layer 5 gives 32. A layer of 32 or more gives an empty mask,
// because shifting a 32-bit value that far is undefined.
uint32_t LayerMaskOf(const Tamso::GameObject& gameObject)
{
    const uint32_t layer = gameObject.GetLayer();
    return layer < 32 ? 1u << layer : 0u;
}
}

template<class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", kMetaFlagEditableSetting);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

// Range 10 gives 0.25. The range must not be 0, since it is the divisor.
float LightQuadraticAttenuation(float range)
{
    return 25.0f / (range * range);
}

// The argument is a squared ratio, so 0.64 means 80% of the range. The curve is continuous there,
// as the fade factor starts at 1. At x = 0.82 the base value is 1 / 21.5, about 0.047, and the
// fade halves it to about 0.023.
float LightAttenuationFalloff(float x)
{
    if (x > 1.0f)
        return 0.0f;
    const float value = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64f)
        return value;
    return value * (1.0f - (x - 0.64f) / 0.36f);
}

ColorRGBAf LightColorToActiveSpace(const ColorRGBAf& color)
{
    if (GetActiveColorSpace() != kLinearColorSpace)
        return color;
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

// The matrix is identity until UpdateTransformCache first runs; the constructor does not touch a
// transform.
Light::Light(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_WorldToLocalMatrix.SetIdentity();
}

Light::~Light()
{
    // A light destroyed while still linked would otherwise leave its list pointing at freed
    // memory.
    m_ListNode.RemoveFromList();
}

void Light::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &Light::OnTransformChanged, kMessageParamInt);
}

// The position and direction in the vertex-light record depend on the transform, so the record
// goes stale for every light. The cached matrix and position are refreshed only for a listed
// light; others get them in AddToManager.
void Light::OnTransformChanged(Object* receiver, int, MessageData&)
{
    Light& light = static_cast<Light&>(*receiver);
    if (light.m_ListNode.IsInList())
    {
        // This comes before Precalc, which passes the cached position on to the halo and flare.
        light.UpdateTransformCache();
        light.Precalc();
    }
    light.InvalidateVertexLightData();
}

// The strings are the stored field names, so they must stay the same when a member is renamed.
// Derived values are not stored; AwakeAfterLoad computes them again.
template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kMetaFlagEditableSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagEditableSetting);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kMetaFlagEditableSetting);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kMetaFlagEditableSetting);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kMetaFlagEditableSetting);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kMetaFlagBakedState);
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

IMPLEMENT_OBJECT_SERIALIZE(Light)

void Light::Reset()
{
    Super::Reset();
    // Only the stored settings are written here. The derived values keep their old contents until
    // the next Precalc.
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows = ShadowSettings();
    m_DrawHalo = false;
    m_RenderMode = kLightRenderModeAuto;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Lightmapping = 1;
}

void Light::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // An active light changed in memory may have a stale transform cache, so it is refreshed
    // before the halo and flare are pushed.
    if ((awakeMode & kDidLoadFromDisk) == 0 && IsEnabledAndActive())
    {
        UpdateTransformCache();
        UpdateHalo();
        UpdateFlare();
    }
    // Loading writes the fields without going through the setters, so the derived values and the
    // vertex-light record have to be renewed here in every awake mode.
    SettingsChanged();
}

// Brings stored values into the ranges that the derived maths relies on and drops a cookie that
// does not fit the light type.
void Light::CheckConsistency()
{
    if (const Texture* const cookie = m_Cookie)
    {
        const bool isCube = cookie->GetClassID() == ClassID(Cubemap);
        // Point lights need a cubemap and the other types must not have one. A flat texture on a
        // point light compares true with false and is dropped, and so is a cubemap on a spot
        // light.
        if ((m_Type == kLightPoint) != isCube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetPixelWidth() != cookie->GetPixelHeight())
        {
            ErrorStringWithID("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(0.0f, m_Range);
    // The limits keep the half angle between 0.5 and 89.5 degrees, where neither the sine nor the
    // cosine that Precalc divides by is zero.
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = m_Shadows.m_Bias < 0.0f ? 0.0f : std::min(m_Shadows.m_Bias, 10.0f);
    m_Shadows.m_Softness = m_Shadows.m_Softness < 1.0f ? 1.0f : std::min(m_Shadows.m_Softness, 8.0f);
    m_Shadows.m_SoftnessFade = m_Shadows.m_SoftnessFade < 0.1f ? 0.1f : std::min(m_Shadows.m_SoftnessFade, 5.0f);
}

void Light::AddToManager()
{
    // The halo and flare updates below send the cached position, so it has to be filled first.
    UpdateTransformCache();
    if (LightManager* const manager = GetLightManagerPtr())
        manager->AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    if (LightManager* const manager = GetLightManagerPtr())
        manager->RemoveLight(*this);
    // The node is unlinked and both effects are released even when there is no manager.
    m_ListNode.RemoveFromList();
    DeleteHalo();
    DeleteFlare();
}

// The halo and flare updates also depend on the null check: they dereference the game object once
// this has returned true.
bool Light::IsEnabledAndActive() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

// ---- settings ----

void Light::SetType(LightType type)
{
    m_Type = type;
    SettingsChanged();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    SettingsChanged();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::clamp(intensity, 0.0f, kMaxIntensity);
    SettingsChanged();
}

void Light::SetRange(float range)
{
    m_Range = range;
    SettingsChanged();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    SettingsChanged();
}

void Light::SetCookieSize(float size)
{
    m_CookieSize = size;
    SettingsChanged();
}

void Light::SetRenderMode(LightRenderMode mode)
{
    m_RenderMode = mode;
    // Precalc does not read the render mode, so the derived values stay as they are.
    InvalidateVertexLightData();
}

void Light::SetActuallyLightmapped(bool lightmapped)
{
    // An unchanged flag returns early and keeps the cached vertex-light record.
    if (m_ActuallyLightmapped == lightmapped)
        return;
    m_ActuallyLightmapped = lightmapped;
    InvalidateVertexLightData();
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    UpdateHalo();
}

ShadowResolution Light::GetShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return static_cast<ShadowResolution>(m_Shadows.m_Resolution);
    const QualitySetting* const current = GetCurrentQualitySetting();
    return current != nullptr ? current->GetShadowResolution() : kShadowResolutionLow;
}

Texture* Light::GetCookie() const
{
    return m_Cookie;
}

void Light::SetCookie(Texture* cookie)
{
    // Comparing instance IDs avoids resolving the stored reference.
    if (InstanceIDOf(cookie) == m_Cookie.GetInstanceID())
        return;
    m_Cookie = cookie;
    // This must run before Precalc, because it may reject the new cookie. Precalc would otherwise
    // pick the texture and keyword for a cookie the light no longer has.
    CheckConsistency();
    Precalc();
}

Flare* Light::GetFlare() const
{
    return m_Flare;
}

void Light::SetFlare(Flare* flare)
{
    if (InstanceIDOf(flare) == m_Flare.GetInstanceID())
        return;
    m_Flare = flare;
    // An inactive light only stores the flare; AddToManager creates it later.
    if (IsEnabledAndActive())
        UpdateFlare();
}

// ---- derived values ----

void Light::SettingsChanged()
{
    InvalidateVertexLightData();
    Precalc();
}

// Texture, matrix mode and keyword are chosen together from the type and the cookie, and must
// agree with each other. A type outside the three cases keeps its previous choice. The texture is
// held as an instance ID and resolved when it is bound.
void Light::Precalc()
{
    Texture* const cookie = m_Cookie;
    switch (GetType())
    {
    case kLightSpot:
        // A spot light without its own cookie uses the built-in one, so a single keyword covers
        // both cases.
        m_LightTextureID = cookie != nullptr ? cookie->GetInstanceID() : InstanceIDOf(GetLightSpotCookie());
        m_LightMatrixMode = kLightMatrixSpot;
        m_LightKeyword = kKeywordSpot;
        break;
    case kLightPoint:
        // Without a cookie the slot carries the attenuation texture, which is why point lights
        // need two keywords.
        m_LightTextureID = cookie != nullptr ? cookie->GetInstanceID() : InstanceIDOf(GetBuiltinAttenuationTexture());
        m_LightMatrixMode = kLightMatrixPoint;
        m_LightKeyword = cookie != nullptr ? kKeywordPointCookie : kKeywordPoint;
        break;
    case kLightDirectional:
        m_LightTextureID = InstanceIDOf(cookie);
        m_LightMatrixMode = cookie != nullptr ? kLightMatrixDirectionalCookie : kLightMatrixDirectional;
        m_LightKeyword = cookie != nullptr ? kKeywordDirectionalCookie : kKeywordDirectional;
        break;
    default:
        break;
    }

    // The colour is converted before the intensity is applied, so intensity scales linear light.
    // In linear space a channel of 0.5 becomes about 0.214, and intensity 2 makes it 0.428;
    // scaling first would give 1. Alpha is scaled too, but not converted.
    const ColorRGBAf color = LightColorToActiveSpace(m_Color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity, color.a * m_Intensity);

    // Half the cone angle in radians. A 30 degree cone gives 0.2618, a cotangent of about 3.73 and
    // an inverse cosine of about 1.035.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.1415927f;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);

    // Both come last because the flare takes the final colour computed above.
    UpdateHalo();
    UpdateFlare();
}

// Read from the transform at each call, not from the cache, so the light must have a game object.
Vector3f Light::GetForwardDirection() const
{
    return GetGameObject()->GetTransform()->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
}

Vector3f Light::GetDirectionTowardsLight() const
{
    return GetGameObject()->GetTransform()->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
}

void Light::UpdateTransformCache()
{
    const Transform& transform = *GetGameObject()->GetTransform();
    // Scale is left out so that a scaled object does not stretch the light's range.
    transform.GetWorldToLocalMatrixNoScale(m_WorldToLocalMatrix);
    m_WorldPosition = transform.GetPosition();
}

bool Light::IsValidToRender() const
{
    if (m_Type == kLightPoint)
        return m_Range >= 1e-8f;
    if (m_Type == kLightSpot)
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    return true;
}

// Unlike LightAttenuationFalloff, this does not fade to zero: at the full range it still gives 1 /
// 26, about 0.038. With range 10 and a distance of 5, the squared distance 25 gives 1 / 7.25,
// about 0.138.
float Light::AttenuationAt(float squaredDistance) const
{
    return 1.0f / (squaredDistance * 25.0f / (m_Range * m_Range) + 1.0f);
}

// ---- device state ----

void Light::GetVertexLightData(VertexLightData& data) const
{
    // The fourth component separates the cases: 1 marks a position, 0 a direction. An area light
    // leaves position, spot direction, attenuation and angle as the caller passed them, but still
    // receives colour and range.
    data.type = GetType();
    const auto set4 = [](float* target, const Vector3f& v, float w) {
        target[0] = v.x;
        target[1] = v.y;
        target[2] = v.z;
        target[3] = w;
    };
    switch (GetType())
    {
    case kLightSpot:
        set4(data.position, m_WorldPosition, 1.0f);
        set4(data.spotDirection, GetForwardDirection(), 0.0f);
        data.quadAtten = LightQuadraticAttenuation(m_Range);
        data.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        // A directional light has no place, so its direction travels in the position field with
        // zero attenuation. The spot angle of -1 stands for no cone, and the spot direction is
        // just a filler.
        set4(data.position, GetForwardDirection(), 0.0f);
        set4(data.spotDirection, Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
        data.quadAtten = 0.0f;
        data.spotAngle = -1.0f;
        break;
    case kLightPoint:
        set4(data.position, m_WorldPosition, 1.0f);
        set4(data.spotDirection, Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
        data.quadAtten = LightQuadraticAttenuation(m_Range);
        data.spotAngle = -1.0f;
        break;
    case kLightArea:
        break;
    default:
        ErrorStringWithID("Unsupported light type", GetInstanceID());
        break;
    }
    data.color[0] = m_FinalColor.r;
    data.color[1] = m_FinalColor.g;
    data.color[2] = m_FinalColor.b;
    data.color[3] = m_FinalColor.a;
    data.range = m_Range;
}

void Light::SetupVertexLight(int index, float multiplier)
{
    if (!m_VertexLightDataValid)
    {
        GetVertexLightData(m_VertexLightData);
        m_VertexLightDataValid = true;
    }
    // The colour is rewritten from the final colour at every send, because the record is shared
    // between calls with different multipliers. Scaling it in place would compound: 0.5 twice
    // would leave a quarter. Alpha is not scaled.
    m_VertexLightData.color[0] = m_FinalColor.r * multiplier;
    m_VertexLightData.color[1] = m_FinalColor.g * multiplier;
    m_VertexLightData.color[2] = m_FinalColor.b * multiplier;
    GetGfxDevice().SetLight(index, m_VertexLightData);
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = GetActiveShaderKeywords();
    // The previous light may have set a different kind, and no more than one of these may be on at
    // a time.
    for (int keyword = 0; keyword < kLightKindKeywordCount; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(m_LightKeyword);
}

void Light::SetShaderColorAndTexture(float multiplier) const
{
    const ColorRGBAf& c = m_FinalColor;
    SetLightShaderVector(GetGfxDevice(), kLightParamLightColor0,
                         Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier));
    // If the ID does not resolve to a texture, the colour is still set and the global texture
    // keeps its earlier value.
    const Texture* const texture = dynamic_cast<const Texture*>(PPtrToObject(m_LightTextureID));
    if (texture == nullptr)
        return;
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
        globals->SetTexture(GetLightTexture0PropertyName(), texture);
}

void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f scale;
    switch (m_LightMatrixMode)
    {
    case kLightMatrixSpot:
    {
        Matrix4x4f projection;
        projection.SetIdentity();
        // With the last diagonal entry at 0, w becomes z times twice the tangent of the half
        // angle. For a 90 degree cone w is 2z, so a point on the edge, where x equals z, lands at
        // 0.5 after the divide. The cone therefore spans -0.5 to 0.5.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4(&scale, &worldToLight, &out);
        // The projection comes after the scale, so z ends up as depth over range. The output is
        // also an input here, so the multiply has to allow that overlap.
        MultiplyMatrices4x4(&projection, &out, &out);
        break;
    }
    case kLightMatrixPoint:
    {
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4(&scale, &worldToLight, &out);
        break;
    }
    case kLightMatrixDirectionalCookie:
    {
        const float inverseSize = 1.0f / m_CookieSize;
        // With size 10, x from -5 to 5 scales to -0.5 to 0.5, and the translation moves that to 0
        // to 1, centring the cookie on the light. Depth is flattened to 0 because the cookie looks
        // the same at any distance.
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        MultiplyMatrices4x4(&scale, &worldToLight, &out);
        MultiplyMatrices4x4(&translate, &out, &out);
        break;
    }
    case kLightMatrixDirectional:
        break;
    }
}

// ---- halo and flare ----

void Light::UpdateHalo()
{
    if (!m_DrawHalo || !IsEnabledAndActive())
    {
        DeleteHalo();
        return;
    }
    HaloManager* const manager = GetHaloManager();
    if (manager == nullptr)
        return;
    // Handle 0 means no halo. If the manager returns 0, nothing is drawn and the next update tries
    // again.
    if (m_HaloHandle == 0)
    {
        m_HaloHandle = manager->AddHalo();
        if (m_HaloHandle == 0)
            return;
    }
    const float strength = GetLightHaloStrength();
    // This starts from the stored colour, not the final one, so no colour-space conversion is
    // applied. Alpha acts as a further brightness factor. The size follows the same strength: 0.5
    // with range 10 gives 5.
    const ColorRGBAf color = m_Color * (strength * m_Intensity * m_Color.a);
    manager->UpdateHalo(m_HaloHandle, m_WorldPosition, ColorToBytes(color), strength * m_Range, LayerMaskOf(*GetGameObject()));
}

void Light::UpdateFlare()
{
    const Flare* const flare = m_Flare;
    if (flare == nullptr || !IsEnabledAndActive())
    {
        DeleteFlare();
        return;
    }
    const bool directional = m_Type == kLightDirectional;
    // A directional light passes a direction in place of a position, and the flag tells the
    // manager which of the two it received.
    const Vector3f position = directional ? GetForwardDirection() : m_WorldPosition;
    FlareManager& manager = FlareManager::Get();
    if (m_FlareHandle == -1)
        m_FlareHandle = manager.AddFlare();
    manager.UpdateFlare(m_FlareHandle, flare, position, directional, GetLightFlareStrength(), m_FinalColor, GetLightFlareFadeSpeed(),
                        LayerMaskOf(*GetGameObject()), kLightFlareIgnoreLayers);
}

void Light::DeleteHalo()
{
    if (m_HaloHandle == 0)
        return;
    if (HaloManager* const manager = GetHaloManager())
        manager->DeleteHalo(m_HaloHandle);
    // Cleared even when the manager is gone, so a later update asks for a new halo instead of
    // using a dead handle.
    m_HaloHandle = 0;
}

void Light::DeleteFlare()
{
    // Here -1 means no flare and 0 counts as a live handle, unlike the halo's.
    if (m_FlareHandle == -1)
        return;
    FlareManager::Get().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void RegisterLightClass()
{
    RegisterClassImplementation<Light>(&Light::InitializeClass);
}
