/*
 * Builds a camera's list of active lights, then picks from it the lights that may touch one
 * renderer. CullLights splits the manager's lights into directional and local ones, tests the
 * local bounding spheres against the culling planes and occlusion, and appends the records group
 * by group: directional, on-screen spots, on-screen points, off-screen spots, off-screen points.
 * Five counters tell where each group ends, so GetGroupEnd and CullPerRendererLights depend on
 * that order. The per-renderer step needs a list that CullLights has filled, and its indices lose
 * their meaning once the list is rebuilt.
 */
#include "Runtime/Camera/Lighting/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Culling/ShadowCullData.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Platform/OcclusionKit/OcclusionQuery.h"

namespace
{
constexpr float kMinLightIntensity = 0.01f;
// In viewport units, where 1 is the full width or height. A rectangle this thin in either
// direction drops its light from the list.
constexpr float kMinScreenRectSize = 1e-5f;

// A spot or point light with its bounding sphere.
struct LocalLight
{
    Light* light;
    Vector4f sphere;  // centre and radius
};

// A light waiting for its record, with its fade weight.
struct OuterLight
{
    int index;  // into the local lights
    float fade;
};

// What every record of one cull shares.
struct LightCullContext
{
    const ShadowCullData* shadow;
    // Passes through the camera with the view direction as its normal, so a distance to it is
    // depth along the view, negative behind the camera.
    Plane cameraPlane;
    float nearDistance;
    float farDistance;
    // False when the shadow distance ends at or before the near plane; no spot or point light is a
    // shadow candidate then.
    bool cameraShadows;
};

// A light that has not actually been lightmapped counts as realtime whatever mode is set on it, so
// a record with the auto mode stands for a light that really has baked data.
LightmappingMode RecordLightmappingMode(const Light& light)
{
    if (light.GetType() == kLightArea)
        return kLightmappingBakedOnly;
    return light.GetActuallyLightmapped() ? light.GetLightmappingMode() : kLightmappingRealtimeOnly;
}

Matrix4x4f LightToWorldNoScale(const Light& light)
{
    Matrix4x4f matrix;
    light.GetGameObject()->GetTransform()->GetLocalToWorldMatrixNoScale(matrix);
    return matrix;
}

// Takes the settings as they are at cull time. The record also keeps a pointer to the light,
// through which the per-renderer tests read range, angle and position later, so the light has to
// outlive the list.
void FillCommonRecord(ActiveLight& record, Light& light)
{
    record.light = &light;
    record.lightmappingMode = RecordLightmappingMode(light);
    record.cullingMask = light.GetCullingMask();
    record.hasCookie = light.GetCookie() != nullptr;
    record.renderMode = light.GetRenderMode();
    record.lightType = light.GetType();
}

// A directional light has no position or range: infinite half sizes make its box span all space,
// its rectangle is the full viewport, and it is a shadow candidate without any distance test.
void AddDirectionalActiveLight(Light& light, ActiveLights& out)
{
    ActiveLight& record = out.lights.push_back(ActiveLight());
    FillCommonRecord(record, light);
    record.isShadowCandidate = true;
    record.hasScreenRect = true;
    const float infinity = std::numeric_limits<float>::infinity();
    record.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(infinity, infinity, infinity));
    record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    record.isOffscreen = false;
    record.fade = 1.0f;
}

// Appends one spot or point record. The caller raises the matching group counter afterwards, so
// this must add exactly one record per call, even when the tests below take its rectangle away.
void AddActiveLight(const LightCullContext& context, const LocalLight& local, const Rectf& rect, bool hasRect, float fade,
                    ActiveLights& out)
{
    Light& light = *local.light;
    ActiveLight& record = out.lights.push_back(ActiveLight());
    FillCommonRecord(record, light);
    record.hasScreenRect = hasRect;
    record.screenRect = rect;
    record.fade = fade;
    record.isOffscreen = !hasRect;

    const Vector3f center(local.sphere.x, local.sphere.y, local.sphere.z);
    const float radius = local.sphere.w;
    const float centerDistance = context.cameraPlane.GetDistanceToPoint(center);
    float nearest;
    if (light.GetType() == kLightSpot)
    {
        Vector3f corners[5];
        CalculateSpotLightCorners(light.GetRange(), light.GetCotanHalfSpotAngle(), LightToWorldNoScale(light), corners);
        float minD = std::numeric_limits<float>::infinity();
        float maxD = -std::numeric_limits<float>::infinity();
        MinMaxAABB box;
        for (const Vector3f& corner : corners)
        {
            const float d = context.cameraPlane.GetDistanceToPoint(corner);
            minD = std::min(minD, d);
            maxD = std::max(maxD, d);
            box.Encapsulate(corner);
        }
        // Both values are lower bounds on the light's depth, and the larger is the tighter. A spot
        // at depth 10 with radius 20 that points away from the camera has a sphere bound of -10
        // but a corner bound of 10, so 10 is used.
        nearest = std::max(minD, centerDistance - radius);
        // The 0.1 percent margins set the flag slightly early, so a light that just touches a clip
        // plane counts as clipped.
        record.nearClipped = minD <= context.nearDistance * 1.001f;
        record.farClipped = maxD >= context.farDistance * 0.999f;
        // Beyond the far plane only the rectangle is cleared. The record stays in its group, which
        // keeps the counters in step with the list.
        if (nearest > context.farDistance)
        {
            record.hasScreenRect = false;
            record.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        }
        record.bounds = AABB(box);
    }
    else
    {
        nearest = centerDistance - radius;
        // The radius is widened for the two clip flags only. With depth 12, radius 10 and near
        // distance 0.3, 12 - 12.7 is below the near plane and the flag is set, although the
        // nearest depth used for shadows is 2.
        record.nearClipped = centerDistance - 1.27f * radius <= context.nearDistance * 1.001f;
        record.farClipped = centerDistance + 1.27f * radius >= context.farDistance * 0.999f;
        record.bounds = AABB(center, Vector3f(radius, radius, radius));
    }

    const ShadowCullData& shadow = *context.shadow;
    if (nearest >= shadow.shadowDistance)
        record.isShadowCandidate = false;
    else
    {
        record.isShadowCandidate = context.cameraShadows;
        if (record.isShadowCandidate && shadow.useSphereCulling)
        {
            // Two spheres overlap when their centres are no further apart than the sum of their
            // radii; comparing squares avoids the root. The range test after it reads the record's
            // bounds, so those must be filled in before this point.
            const float reach = shadow.shadowCullRadius + radius;
            if (SqrMagnitude(center - shadow.shadowCullCenter) > reach * reach ||
                !IsObjectWithinShadowRange(shadow, record.bounds))
                record.isShadowCandidate = false;
        }
    }

    // Runs last because it needs the final shadow candidate flag: an auto-mode light that casts no
    // realtime shadow here gives up its screen rectangle but keeps its record.
    if (record.lightmappingMode == kLightmappingAuto && !record.isShadowCandidate)
    {
        record.hasScreenRect = false;
        record.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Walks the lights once per type, so spots come before points while each group keeps the order of
// its index list. The on-screen loop must finish before the off-screen one starts, because it can
// still add entries to the outer list.
void AddLocalActiveLights(const LightCullContext& context, const dynamic_array<LocalLight>& locals, const dynamic_array<int>& visible,
                          dynamic_array<OuterLight>& outer, ActiveLights& out)
{
    const Matrix4x4f& worldToClip = context.shadow->worldToClip;
    static constexpr int kKinds[2] = {kLightSpot, kLightPoint};
    for (const int kind : kKinds)
    {
        int& onscreenCount = kind == kLightSpot ? out.numSpotLights : out.numPointLights;
        for (const int index : visible)
        {
            const LocalLight& local = locals[index];
            if (local.light->GetType() != kind)
                continue;
            Rectf rect;
            if (!ComputeLightScreenRect(*local.light, worldToClip, LightToWorldNoScale(*local.light), rect))
            {
                // The sphere passed the plane test, but nothing of the real volume projects in
                // front of the near plane. The light moves to the off-screen group at full weight,
                // since it is not fading with distance.
                outer.push_back(OuterLight{index, 1.0f});
                continue;
            }
            // Unlike a light without a rectangle, one with a vanishingly thin rectangle gets no
            // record in either group.
            if (rect.width <= kMinScreenRectSize || rect.height <= kMinScreenRectSize)
                continue;
            AddActiveLight(context, local, rect, true, 1.0f, out);
            ++onscreenCount;
        }
    }
    for (const int kind : kKinds)
    {
        int& offscreenCount = kind == kLightSpot ? out.numOffScreenSpotLights : out.numOffScreenPointLights;
        for (const OuterLight& entry : outer)
        {
            const LocalLight& local = locals[entry.index];
            if (local.light->GetType() != kind)
                continue;
            AddActiveLight(context, local, Rectf(0.0f, 0.0f, 0.0f, 0.0f), false, entry.fade, out);
            ++offscreenCount;
        }
    }
}

// Ranks directional lights for the main light choice by intensity times perceived brightness; the
// three colour weights add up to 1. Zero means the light can never be chosen.
float DirectionalImportance(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderModeNotImportant || light.GetType() == kLightArea ||
        (light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly))
        return 0.0f;
    const ColorRGBAf& color = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    // White at intensity 1 scores 1 without shadows and 16 with them, so a shadow caster loses
    // only to a light more than sixteen times as bright.
    if (light.GetShadowType() != kShadowNone)
        importance *= 16.0f;
    return importance;
}

// A baked-only light is skipped only once it has actually been lightmapped; until then it is still
// listed as a realtime light.
bool IsSkippedByCulling(const Light& light, uint32_t cameraCullingMask)
{
    if (light.GetType() == kLightArea)
        return true;
    if (light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly)
        return true;
    if ((light.GetCullingMask() & cameraCullingMask) == 0)
        return true;
    if (light.GetIntensity() < kMinLightIntensity)
        return true;
    return !light.IsValidToRender();
}

// Lightmapped renderers without dual lightmaps have the lights of mode 1 baked in.
bool IsBakedForRenderer(const ActiveLight& record, const RendererLightCullInput& renderer)
{
    return renderer.lightmapped && record.lightmappingMode == kLightmappingAuto && !renderer.dualLightmaps;
}

bool FailsCommonRendererTests(const ActiveLight& record, const RendererLightCullInput& renderer)
{
    return IsBakedForRenderer(record, renderer) || (record.cullingMask & renderer.layerMask) == 0 ||
           !IntersectAABBAABB(renderer.worldAABB, record.bounds);
}

// Brings the spot's frustum into the renderer's local space and tests the local box there, which
// fits a rotated renderer more closely than its world box. The cheap shared tests run first to
// avoid the matrix work.
bool IsSpotLightCulledForRenderer(const ActiveLight& record, const RendererLightCullInput& renderer)
{
    if (FailsCommonRendererTests(record, renderer))
        return true;
    const Light& light = *record.light;
    const float range = light.GetRange();
    Matrix4x4f projection;
    // The near distance scales with the range but never reaches zero, which would break the
    // perspective matrix: range 100 gives 0.001, range 1 gives 0.0001.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    // The light shines along its local +z while the projection looks down -z, so z is mirrored
    // first.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f frustum;
    MultiplyMatrices4x4(&projection, &flip, &frustum);
    // The product is written over its own first operand, here and in the next call, so the
    // multiply has to support that. Read right to left, the result maps renderer local space to
    // world, to light, to clip.
    MultiplyMatrices4x4(&frustum, &light.GetWorldToLocalMatrix(), &frustum);
    MultiplyMatrices4x4(&frustum, &renderer.localToWorld, &frustum);
    Plane planes[kPlaneFrustumNum];
    ExtractProjectionPlanes(frustum, planes);
    return !IntersectAABBFrustum(renderer.localAABB, planes);
}

// Measures the distance from the light to the renderer's box in the renderer's local space. This
// relies on uniform scale, as one inverse scale serves all axes. A sphere that merely touches the
// box is culled.
bool IsPointLightCulledForRenderer(const ActiveLight& record, const RendererLightCullInput& renderer)
{
    if (FailsCommonRendererTests(record, renderer))
        return true;
    const Light& light = *record.light;
    const Matrix4x4f& m = renderer.localToWorld;
    const Vector3f offset = light.GetWorldPosition() - m.GetPosition();
    // The axes still carry the scale, and so does the offset, hence the squared inverse below. At
    // scale 2, an offset of 4 along x gives a dot product of 8, and 8 * 0.25 is the local distance
    // 2.
    const Vector3f local(Dot(m.GetAxisX(), offset), Dot(m.GetAxisY(), offset), Dot(m.GetAxisZ(), offset));
    const float squaredInvScale = renderer.invScale * renderer.invScale;
    const float radius = light.GetRange() * renderer.invScale;
    return SqrDistancePointAABB(local * squaredInvScale, renderer.localAABB) >= radius * radius;
}
}

// Returns one past the group's last index by adding up the counters up to and including it. With 1
// directional light, 2 spots and 3 points, the on-screen points end at 6 and start at 3, the end
// of the spots. The array order must match the Group values.
int ActiveLights::GetGroupEnd(Group group) const
{
    const int counts[kGroupCount] = {numDirLights, numSpotLights, numPointLights, numOffScreenSpotLights, numOffScreenPointLights};
    int end = 0;
    for (int i = 0; i <= group; ++i)
        end += counts[i];
    return end;
}

void ActiveLights::Clear()
{
    lights.clear();
    hasMainLight = false;
    numDirLights = numSpotLights = numPointLights = numOffScreenSpotLights = numOffScreenPointLights = 0;
}

bool ComputeLightScreenRect(const Light& light, const Matrix4x4f& worldToClip, const Matrix4x4f& lightToWorld, Rectf& outRect)
{
    // Sized for the larger case: a box needs 6 faces of 4 vertices, a spot only 4 + 4 * 3 = 16.
    Vector3f vertices[24];
    uint8_t counts[6];
    int polygonCount = 0;
    int vertexCount = 0;
    if (light.GetType() == kLightSpot)
    {
        Vector3f corners[5];
        CalculateSpotLightCorners(light.GetRange(), light.GetCotanHalfSpotAngle(), lightToWorld, corners);
        // The base is listed backwards so that it winds the opposite way round from the side
        // triangles' base edges, as faces of a closed solid do.
        for (int i = 4; i >= 1; --i)
            vertices[vertexCount++] = corners[i];
        counts[polygonCount++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            vertices[vertexCount++] = corners[0];
            vertices[vertexCount++] = corners[i];
            // Wraps round the base: side 4 joins corners 4 and 1.
            vertices[vertexCount++] = corners[i % 4 + 1];
            counts[polygonCount++] = 3;
        }
    }
    else
    {
        const Vector3f c = light.GetWorldPosition();
        const float r = light.GetRange();
        Vector3f box[8];
        // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 is (+r, -r, +r).
        // The face table below depends on this numbering.
        for (int i = 0; i < 8; ++i)
            box[i] = c + Vector3f(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r);
        static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& face : kFaces)
        {
            for (const int corner : face)
                vertices[vertexCount++] = box[corner];
            counts[polygonCount++] = 4;
        }
    }

    // A point is in front of the near plane when its clip z + w is positive, so the plane is the
    // sum of the matrix's z and w rows.
    Plane nearPlane(worldToClip.Get(3, 0) + worldToClip.Get(2, 0), worldToClip.Get(3, 1) + worldToClip.Get(2, 1),
                    worldToClip.Get(3, 2) + worldToClip.Get(2, 2), worldToClip.Get(3, 3) + worldToClip.Get(2, 3));
    nearPlane.Normalize();
    // Lowering the distance moves the plane a touch forward, so clipped vertices land just inside
    // the near plane.
    nearPlane.distance -= 0.0001f * std::fabs(nearPlane.distance);

    MinMaxAABB bounds;
    CalculateProjectedPolygonBounds(vertices, counts, polygonCount, nearPlane, worldToClip, bounds);
    const Vector3f& lo = bounds.m_Min;
    const Vector3f& hi = bounds.m_Max;
    // Maps clip coordinates from -1..1 to 0..1: with x from -0.5 to 0.5 the rectangle starts at
    // 0.25 and is 0.5 wide.
    outRect = Rectf((lo.x + 1.0f) * 0.5f, (lo.y + 1.0f) * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f);
    // Extent in one direction is enough for true, so a flat rectangle is possible and callers have
    // to check its size themselves.
    return hi.x > lo.x || hi.y > lo.y;
}

// Whatever the outcome, the previous contents of the list are gone; without a light manager it
// stays empty. The working arrays refer to lights by index into the local array, which therefore
// must not change once the plane test has begun.
void CullLights(const SceneCullingParameters& cullParameters, const ShadowCullData& shadowCullData, ActiveLights& out)
{
    out.Clear();
    LightCullContext context;
    context.shadow = &shadowCullData;
    context.cameraPlane.SetNormalAndPosition(shadowCullData.viewDir, shadowCullData.cameraPosition);
    const Camera* const camera = shadowCullData.camera;
    context.nearDistance = camera != nullptr ? camera->GetNear() : shadowCullData.projectionNear;
    context.farDistance = camera != nullptr ? camera->GetFar() : shadowCullData.projectionFar;
    context.cameraShadows = shadowCullData.shadowDistance > context.nearDistance;

    const LightManager* const manager = GetLightManagerPtr();
    if (manager == nullptr)
        return;

    dynamic_array<Light*> directional(kMemTempAlloc);
    dynamic_array<LocalLight> locals(kMemTempAlloc);
    for (const List<Light>::Node* node = manager->GetAllLights().Begin(); node != manager->GetAllLights().End(); node = node->GetNext())
    {
        Light* const light = node->GetOwner();
        if (IsSkippedByCulling(*light, cullParameters.cullingMask))
            continue;
        switch (light->GetType())
        {
        case kLightDirectional:
            directional.push_back(light);
            break;
        case kLightSpot:
        case kLightPoint:
        {
            float radius = light->GetRange();
            if (light->GetType() == kLightSpot)
                radius *= light->GetInvCosHalfSpotAngle();
            const Vector3f& center = light->GetWorldPosition();
            locals.push_back(LocalLight{light, Vector4f(center.x, center.y, center.z, radius)});
            break;
        }
        default:
            ErrorStringObject("Unsupported light type", light);
            break;
        }
    }

    dynamic_array<int> visible(kMemTempAlloc);
    dynamic_array<OuterLight> outer(kMemTempAlloc);
    for (int i = 0; i < static_cast<int>(locals.size()); ++i)
    {
        const Vector4f& sphere = locals[i].sphere;
        const float distance = PointDistanceOutsidePlanes(Vector3f(sphere.x, sphere.y, sphere.z), cullParameters.cullingPlanes,
                                                          cullParameters.cullingPlaneCount);
        // Lights up to one radius beyond touching are kept as off-screen lights that fade out.
        // With radius 10, distance 10 gives weight 1, distance 15 gives 0.5, and from 20 on the
        // light is dropped.
        if (distance < sphere.w)
            visible.push_back(i);
        else if (distance < 2.0f * sphere.w)
            outer.push_back(OuterLight{i, 1.0f - (distance - sphere.w) / sphere.w});
    }

    const OcclusionQuery* const occlusion = cullParameters.occlusionQuery;
    if (cullParameters.useLightOcclusionCulling && occlusion != nullptr && !visible.empty())
    {
        const auto hidden = [&](int index) {
            const Vector4f& s = locals[index].sphere;
            return !occlusion->IsBoxVisible(Vector3f(s.x - s.w, s.y - s.w, s.z - s.w), Vector3f(s.x + s.w, s.y + s.w, s.z + s.w));
        };
        // The box test thins out the list before the light query sees it. Lights in the outer list
        // take no part in occlusion.
        visible.erase(std::remove_if(visible.begin(), visible.end(), hidden), visible.end());
        // Needs the spheres of all local lights, not just the visible ones, because the visible
        // entries index into the full array.
        dynamic_array<Vector4f> spheres(kMemTempAlloc);
        spheres.reserve(locals.size());
        for (const LocalLight& local : locals)
            spheres.push_back(local.sphere);
        const int kept = occlusion->QueryLightVisibility(visible.data(), static_cast<int>(visible.size()), spheres.data());
        // The query reports how many entries at the front of the array survive; a negative result
        // is treated as none.
        visible.resize_uninitialized(static_cast<size_t>(std::max(0, kept)));
    }

    int mainIndex = -1;
    float bestImportance = 0.0f;
    for (int i = 0; i < static_cast<int>(directional.size()); ++i)
    {
        const float importance = DirectionalImportance(*directional[i]);
        // Strictly greater, from a start of zero: a light scoring zero is never the main light,
        // and of two equals the one listed first wins.
        if (importance > bestImportance)
        {
            bestImportance = importance;
            mainIndex = i;
        }
    }
    if (mainIndex >= 0)
    {
        // Adding the main light before the others puts it at index 0 whenever the main light flag
        // is set.
        AddDirectionalActiveLight(*directional[mainIndex], out);
        out.hasMainLight = true;
    }
    for (int i = 0; i < static_cast<int>(directional.size()); ++i)
        if (i != mainIndex)
            AddDirectionalActiveLight(*directional[i], out);
    // The list size equals the directional count only at this moment, before any local light is
    // added.
    out.numDirLights = static_cast<int>(out.lights.size());

    AddLocalActiveLights(context, locals, visible, outer, out);
}

// Chooses the test from the index range alone, so the records must still be in group order.
// Results are appended, and earlier contents of the output are left in place.
void CullPerRendererLights(const ActiveLights& activeLights, const RendererLightCullInput& renderer, dynamic_array<int>& outIndices)
{
    const int dirEnd = activeLights.GetGroupEnd(ActiveLights::kDirectionalGroup);
    const int spotEnd = activeLights.GetGroupEnd(ActiveLights::kOnscreenSpotGroup);
    const int pointEnd = activeLights.GetGroupEnd(ActiveLights::kOnscreenPointGroup);
    const int offSpotEnd = activeLights.GetGroupEnd(ActiveLights::kOffscreenSpotGroup);
    const int end = activeLights.GetGroupEnd(ActiveLights::kOffscreenPointGroup);
    for (int i = 0; i < end; ++i)
    {
        const ActiveLight& record = activeLights.lights[i];
        bool keep;
        // Directional lights skip the box and shape tests; only baking and the layer mask can
        // exclude them.
        if (i < dirEnd)
            keep = !IsBakedForRenderer(record, renderer) && (record.cullingMask & renderer.layerMask) != 0;
        else if (i < spotEnd || (i >= pointEnd && i < offSpotEnd))
            keep = !IsSpotLightCulledForRenderer(record, renderer);
        else
            keep = !IsPointLightCulledForRenderer(record, renderer);
        if (keep)
            outIndices.push_back(i);
    }
}
