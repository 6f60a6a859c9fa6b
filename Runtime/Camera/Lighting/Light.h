#pragma once

#include <cstdint>

#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/Culling/LightEnums.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/QualityEnums.h"

class Texture;
struct MessageData;

// The shadow settings of one light.
struct ShadowSettings
{
    int m_Type = kShadowNone;  // a LightShadowType
    // -1: the quality level's shadow resolution.
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    LightShadowType GetType() const { return static_cast<LightShadowType>(m_Type); }

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The fixed-function light record a light hands to the device.
typedef VertexLightParams VertexLightData;

// The component that lights a scene. It keeps the serialized settings and the values the render
// loops derive from them each frame (final colour, spot cone terms, light texture, light-matrix
// mode and light-kind keyword), a cached world-to-light transform and world position, and its
// place in the light manager while it is enabled on an active game object. Main thread only.
class Light : public Behaviour
{
    TAMSO_OBJECT_CLASS(Light, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Light(MemLabelId label, ObjectCreationMode mode);
    ~Light() override;

    // Class callback: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- settings ----
    LightType GetType() const { return static_cast<LightType>(m_Type); }
    void SetType(LightType type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    // Clamped to [0, 8].
    void SetIntensity(float intensity);
    // Metres.
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    // Degrees, the whole cone.
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    // Metres: the side of a directional light's cookie in the world.
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    LightRenderMode GetRenderMode() const { return static_cast<LightRenderMode>(m_RenderMode); }
    void SetRenderMode(LightRenderMode mode);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    LightmappingMode GetLightmappingMode() const { return static_cast<LightmappingMode>(m_Lightmapping); }
    void SetLightmappingMode(LightmappingMode mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw);

    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    LightShadowType GetShadowType() const { return m_Shadows.GetType(); }
    void SetShadowType(LightShadowType type) { m_Shadows.m_Type = type; }
    void SetShadowSettings(const ShadowSettings& settings) { m_Shadows = settings; }
    // The light's own resolution, or the current quality level's when it is -1.
    ShadowResolution GetShadowResolution() const;

    Texture* GetCookie() const;
    int GetCookieID() const { return m_Cookie.GetInstanceID(); }
    void SetCookie(Texture* cookie);
    Flare* GetFlare() const;
    int GetFlareID() const { return m_Flare.GetInstanceID(); }
    void SetFlare(Flare* flare);

    // ---- derived values ----
    // Recomputes the derived values, then refreshes the halo and the flare.
    void Precalc();
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int GetLightTextureID() const { return m_LightTextureID; }
    LightMatrixMode GetLightMatrixMode() const { return m_LightMatrixMode; }
    int GetLightKeyword() const { return m_LightKeyword; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The transform's forward axis, (0, 0, 1) rotated into the world.
    Vector3f GetForwardDirection() const;
    // Towards a directional light: the transform's (0, 0, -1).
    Vector3f GetDirectionTowardsLight() const;
    void UpdateTransformCache();

    // Point: range at least 1e-8; spot: range and spot angle at least 0.001; any other type: true.
    bool IsValidToRender() const;
    // 1 / (squared distance * 25 / range^2 + 1), the squared distance in square metres.
    float AttenuationAt(float squaredDistance) const;

    // ---- device state ----
    void GetVertexLightData(VertexLightData& data) const;
    // The cached record with its colour times the multiplier, as fixed-function light index.
    void SetupVertexLight(int index, float multiplier);
    // Clears keyword bits 0 to 4 of the active set and sets the light-kind keyword.
    void SetLightKeyword() const;
    // "_LightColor0" = final colour times the multiplier; "_LightTexture0" = the light texture.
    void SetShaderColorAndTexture(float multiplier) const;
    // The texture-space matrix of the light-matrix mode; mode 3 leaves out untouched.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;

    // Pushes the halo and flare state to their managers.
    void UpdateHalo();
    void UpdateFlare();
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

    ListNode<Light>& GetListNode() { return m_ListNode; }

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    bool IsEnabledAndActive() const;
    void InvalidateVertexLightData() { m_VertexLightDataValid = false; }
    // After a setting that the vertex-light record and the derived values read: the record is
    // built again at its next send, the derived values now.
    void SettingsChanged();
    void DeleteHalo();
    void DeleteFlare();

    ListNode<Light> m_ListNode{this};

    int m_Type = kLightPoint;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;       // metres
    float m_SpotAngle = 30.0f;   // degrees
    float m_CookieSize = 10.0f;  // metres
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    int m_RenderMode = kLightRenderModeAuto;
    BitField m_CullingMask{0xFFFFFFFFu};
    int m_Lightmapping = kLightmappingAuto;

    Matrix4x4f m_WorldToLocalMatrix;
    Vector3f m_WorldPosition = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBAf m_FinalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float m_CotanHalfSpotAngle = 0.0f;
    float m_InvCosHalfSpotAngle = 0.0f;
    int m_LightTextureID = 0;
    LightMatrixMode m_LightMatrixMode = kLightMatrixPoint;
    int m_LightKeyword = 3;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    VertexLightData m_VertexLightData{};
    bool m_VertexLightDataValid = false;
};

// 25 / range^2, the range in metres.
float LightQuadraticAttenuation(float range);
// 1 / (1 + 25x) below 0.64, faded linearly to 0 at x = 1, 0 above; x is the squared distance
// over the squared range.
float LightAttenuationFalloff(float x);
// Channel by channel sRGB to linear when the active colour space is linear; alpha unchanged.
ColorRGBAf LightColorToActiveSpace(const ColorRGBAf& color);

void RegisterLightClass();
