#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/ShadowCullData.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
class Shader;
namespace Tamso
{
class Material;
}

// One drawable material slot of a shadow caster.
struct ShadowCasterPart
{
    int subMeshIndex = 0;
    // The material shader's active subshader, or the replacement shader's for the tag.
    int subShaderIndex = 0;
    Shader* shader = nullptr;
    Tamso::Material* material = nullptr;
};

// One renderer that casts into a shadow map, with its parts [firstPart, endPart).
struct ShadowCaster
{
    const SceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    int firstPart = 0;
    int endPart = 0;
    // Bit i: the caster may reach cascade i.
    uint32_t cascadeMask = 1;
};

typedef dynamic_array<ShadowCaster> ShadowCasters;
typedef dynamic_array<ShadowCasterPart> ShadowCasterParts;

// Up to ten planes that bound everything able to cast a shadow into the view.
struct ShadowCasterCullPlanes
{
    enum
    {
        kMaxPlanes = 10
    };
    Plane planes[kMaxPlanes];
    int count = 0;
};

// One cascade of a directional light's shadow map as the caster masks read it.
struct ShadowCascadeInfo
{
    bool enabled = false;
    Matrix4x4f viewMatrix = Matrix4x4f().SetIdentity();
    Matrix4x4f projectionMatrix = Matrix4x4f().SetIdentity();
    Matrix4x4f shadowMatrix = Matrix4x4f().SetIdentity();
    // Centre and squared radius.
    Vector4f outerSphere = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    float minViewDistance = 0.0f;
    float maxViewDistance = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    Vector3f lightPosition = Vector3f(0.0f, 0.0f, 0.0f);
};

// Fills the camera's record before its cull; replacement is null without a replacement shader.
void CalculateShadowCullData(const Camera& camera, const Shader* replacement, int replacementTag, bool useReplacementTag,
                             const SceneCullingParameters* sceneCullParameters, ShadowCullData& out);
// The stable-fit sphere around the shadowed part of the view; false with close fit.
bool CalculateShadowCullSphere(const Camera& camera, Vector3f& outCenter, float& outRadius);
// The forward factor of the stable-fit sphere: how far along the shadow distance its centre lies.
float CalculateShadowSphereForwardFactor(const Camera& camera);
// "_LightShadowData" and "tamso_ShadowFadeCenterAndType".
void CalculateShadowFadeParams(const Camera& camera, float shadowStrength, Vector4f& outShadowData,
                               Vector4f& outFadeCenterAndType);

// Culling planes for the casters of a light: directional lights pass their direction towards
// the light, the others their position; ignored planes (6 flags) are neither used nor give
// silhouettes of their own.
void CalculateShadowCasterCullPlanes(const Plane cameraPlanes[kPlaneFrustumNum], const Matrix4x4f& inverseClip,
                                     const Vector3f& cameraPosition, float nearScale, float farScale, LightType lightType,
                                     const Vector3f& lightVector, const bool ignorePlanes[kPlaneFrustumNum],
                                     ShadowCasterCullPlanes& out);
void SetupShadowCasterCullPlanes(const Light& light, const Plane cameraPlanes[kPlaneFrustumNum],
                                 const Matrix4x4f& inverseClip, const Vector3f& cameraPosition, float nearScale,
                                 float farScale, ShadowCasterCullPlanes& out);

// What the per-node caster test needs.
struct ShadowCasterContext
{
    const ShadowCullData* data = nullptr;
    bool excludeLightmapped = false;
    uint32_t casterLayerMask = 0;
};
bool IsValidShadowCaster(const ShadowCasterContext& context, const SceneNode& node, const AABB& box);

// Culls the scene's nodes for the light into the visible-index lists of out.
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped, CullResults& out);
// The casters and their shadow-caster parts; bounds grows by the boxes of the casters in view.
void CollectShadowCasterParts(const Light& light, const ShadowCullData& data, const CullResults& visible,
                              ShadowCasters& casters, ShadowCasterParts& parts, MinMaxAABB& viewCasterBounds);
// Narrows each caster to the cascades it can reach.
void CalculateCascadeCasterMasks(ShadowCasters& casters, const ShadowCascadeInfo* cascades, const ShadowCullData& data,
                                 const Matrix4x4f& worldToLight, int cascadeCount);
