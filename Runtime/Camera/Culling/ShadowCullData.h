#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Shader;
struct SceneCullingParameters;

enum
{
    kMaxShadowCascades = 4,
    kShadowLayerCount = 32
};

// What one camera's render knows about where shadows can be seen: the camera, its position and
// view direction, the shadow distance, the camera frustum cut off at that distance and the
// optional cull sphere around the shadowed part of the view. The cascade fields are written for
// the light whose shadow map is being drawn.
struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f worldToClip = Matrix4x4f().SetIdentity();
    // The camera's clip matrix, or its regular projection where the camera's own is oblique.
    Matrix4x4f shadowClip = Matrix4x4f().SetIdentity();
    Matrix4x4f inverseShadowClip = Matrix4x4f().SetIdentity();
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // Normalized camera forward; zero when it has no length.
    Vector3f viewDir = Vector3f(0.0f, 0.0f, 0.0f);
    Rectf viewport = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    // shadowDistance / projectionFar.
    float farPlaneScale = 0.0f;
    // Left, right, bottom, top, near, far; the far plane lies at the shadow distance.
    Plane shadowCullPlanes[kPlaneFrustumNum] = {};
    // The same planes, for the test of whether a caster is in the view.
    Plane cameraCullPlanes[kPlaneFrustumNum] = {};
    // The view-plane offset the frustum computation stores with the planes.
    float baseFarDistance = 0.0f;
    Vector3f shadowCullCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowCullRadius = 1e15f;
    float shadowCullSquareRadius = 1e30f;
    bool useSphereCulling = false;
    // 0: no distance limit for the layer.
    float layerCullDistances[kShadowLayerCount] = {};
    bool layerCullSpherical = false;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    const Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool useReplacementTag = false;

    int cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    // Centre and squared radius.
    Vector4f splitSpheres[kMaxShadowCascades] = {};
    int shadowMapSizeShift = 0;
};

// Whether the world box can receive shadows: without the cull sphere the box must reach in front
// of the far shadow plane; with it the box must touch the sphere.
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& box);
