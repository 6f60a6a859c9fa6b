#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"

class Camera;
struct SceneCullingParameters;

// What one camera's render knows about where shadows can be seen: the camera, its position and
// view direction, the shadow distance, the camera frustum cut off at that distance and the
// optional cull sphere around the shadowed part of the view.
struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f worldToClip = Matrix4x4f().SetIdentity();
    Vector3f cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // Normalized camera forward; zero when it has no length.
    Vector3f viewDir = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    // Left, right, bottom, top, near, far; the far plane lies at the shadow distance.
    Plane shadowCullPlanes[kPlaneFrustumNum] = {};
    Vector3f shadowCullCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowCullRadius = 1e15f;
    float shadowCullSquareRadius = 1e30f;
    bool useSphereCulling = false;
    const SceneCullingParameters* sceneCullParameters = nullptr;
};

// Whether the world box can receive shadows: without the cull sphere the box must reach in front
// of the far shadow plane; with it the box must touch the sphere.
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& box);
