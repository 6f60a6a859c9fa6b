#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;
struct SceneCullingParameters;
struct ShadowCullData;

// The camera's active lights: every listed light that can affect what it sees (shadow data's
// camera, its culling planes and occlusion from the scene cull parameters).
void CullLights(const SceneCullingParameters& cullParameters, const ShadowCullData& shadowCullData, ActiveLights& out);

// One renderer's input to per-renderer light culling.
struct RendererLightCullInput
{
    AABB worldAABB = AABB::zero;
    AABB localAABB = AABB::zero;
    Matrix4x4f localToWorld = Matrix4x4f().SetIdentity();
    float invScale = 1.0f;
    // 1 << the renderer's layer.
    uint32_t layerMask = 1;
    bool lightmapped = false;
    bool dualLightmaps = false;
};

// Appends, in ascending order, the indices of the active lights that may touch the renderer.
void CullPerRendererLights(const ActiveLights& activeLights, const RendererLightCullInput& renderer, dynamic_array<int>& outIndices);

// The light's volume projected through the world-to-clip matrix and clipped at the near plane,
// in viewport units; false when nothing of it is in front of the near plane.
bool ComputeLightScreenRect(const Light& light, const Matrix4x4f& worldToClip, const Matrix4x4f& lightToWorld, Rectf& outRect);
