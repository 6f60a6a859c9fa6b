/*
 * Finds the objects that can throw a shadow into the part of the view where shadows are shown.
 * CalculateShadowCullData first captures the camera's shadow frustum; CullShadowCasters turns it
 * into planes for one light and filters the scene nodes with them. CollectShadowCasterParts then
 * lists the drawable materials of the survivors, and CalculateCascadeCasterMasks marks which
 * cascades each one can reach. Plane normals point into the volume, so raising a plane's distance
 * moves it outwards and makes the test more generous.
 */
#include "Runtime/Camera/Shadows/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Culling/SceneNodeCulling.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Side planes in cyclic order around the view: left, bottom, right, top.
constexpr int kSidePlanes[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};
// Where each plane lies in normalized device space.
const Vector3f kPlaneDirections[kPlaneFrustumNum] = {Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f),
                                                     Vector3f(0.0f, -1.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f),
                                                     Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, 1.0f)};

float QualityShadowDistance()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    // Without quality settings the distance is 0, which CalculateShadowFadeParams treats as fully
    // faded shadows.
    return quality != nullptr ? quality->shadowDistance : 0.0f;
}

bool IsStableFit()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    // Every projection mode other than close fit counts as stable, while missing settings count as
    // close fit.
    return quality != nullptr && quality->GetShadowProjection() != kShadowProjectionCloseFit;
}

Vector3f CameraForward(const Camera& camera)
{
    const Vector3f forward = camera.GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
    const float length = Magnitude(forward);
    // The length check avoids a division by zero for a collapsed camera matrix; callers get a zero
    // vector instead.
    return length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// A corner of the clip volume in world space, pulled towards the camera by the scale of its half.
Vector3f ClipCorner(const Matrix4x4f& inverseClip, const Vector3f& direction, const Vector3f& cameraPosition,
                    float nearScale, float farScale)
{
    // The matrix is stored by columns, so a row of the product takes every fourth element.
    const float* m = inverseClip.GetPtr();
    const float x = m[0] * direction.x + m[4] * direction.y + m[8] * direction.z + m[12];
    const float y = m[1] * direction.x + m[5] * direction.y + m[9] * direction.z + m[13];
    const float z = m[2] * direction.x + m[6] * direction.y + m[10] * direction.z + m[14];
    const float w = m[3] * direction.x + m[7] * direction.y + m[11] * direction.z + m[15];
    Vector3f corner(0.0f, 0.0f, 0.0f);
    // Undoes the perspective divide; a w near zero would blow the corner up to infinity.
    if (std::fabs(w) > 1e-7f)
        corner = Vector3f(x / w, y / w, z / w);
    // With a far scale of 0.05 a far corner 1000 units away ends up 50 units from the camera on
    // the same ray.
    const float scale = direction.z < 0.0f ? nearScale : farScale;
    return cameraPosition + (corner - cameraPosition) * scale;
}

bool CalculateSilhouettePlane(const Plane* planes, int a, int b, int c, const Matrix4x4f& inverseClip,
                              const Vector3f& cameraPosition, float nearScale, float farScale, LightType lightType,
                              const Vector3f& lightVector, Plane& out)
{
    // The two corners are the ends of the edge shared by planes a and b. For left, bottom and far
    // the sums are (-1, -1, -1) and (-1, -1, 1), the near and far ends of the lower left edge.
    const Vector3f e1 = kPlaneDirections[a] + kPlaneDirections[b] - kPlaneDirections[c];
    const Vector3f e2 = kPlaneDirections[a] + kPlaneDirections[b] + kPlaneDirections[c];
    const Vector3f c1 = ClipCorner(inverseClip, e1, cameraPosition, nearScale, farScale);
    const Vector3f c2 = ClipCorner(inverseClip, e2, cameraPosition, nearScale, farScale);
    const Vector3f sideNormals = planes[a].normal + planes[b].normal;
    if (lightType == kLightDirectional)
    {
        const Vector3f delta = c2 - c1;
        const float length = Magnitude(delta);
        const Vector3f edge = length > 0.0f ? delta / length : Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f n = Cross(edge, lightVector);
        const float nLength = Magnitude(n);
        // The plane has to contain both the edge and the light direction. When the two are almost
        // parallel they span no plane, and the normal would be noise.
        if (nLength < 0.001f)
            return false;
        n /= nLength;
        // The cross product's sign depends on the corner order, so the normal is turned to the
        // side on which both neighbouring planes have their inside.
        if (Dot(n, sideNormals) < 0.0f)
            n = -n;
        out = Plane(n, -Dot(n, c1));
        return true;
    }
    Vector3f n = Cross(c2 - c1, lightVector - c1);
    const float nLength = Magnitude(n);
    if (nLength <= 0.0f)
        return false;
    n /= nLength;
    float distance = -Dot(n, c1);
    if (Dot(n, sideNormals) < 0.0f)
    {
        n = -n;
        distance = -distance;
    }
    out = Plane(n, distance);
    return true;
}

Matrix4x4f RegularProjection(const Camera& camera)
{
    Matrix4x4f projection;
    if (camera.GetOrthographic())
    {
        // The orthographic size is half the view height: size 5 with aspect 2 spans -10 to 10
        // across and -5 to 5 upwards.
        const float size = camera.GetOrthographicSize();
        const float width = size * camera.GetAspect();
        projection.SetOrtho(-width, width, -size, size, camera.GetNear(), camera.GetFar());
    }
    else
        projection.SetPerspective(camera.GetFov(), camera.GetAspect(), camera.GetNear(), camera.GetFar());
    return projection;
}

bool IsObliqueOrCustom(const Matrix4x4f& inverseClip, const Vector3f& position, float near, float far)
{
    Vector3f corners[8];
    // Corners 0 to 3 lie on the near plane, and each has its far partner four places later.
    CalculateFrustumCorners(inverseClip, corners);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& n = corners[i];
        const Vector3f& f = corners[i + 4];
        // In a plain perspective view a far corner lies on the ray from the camera through its
        // near corner, far / near times as far out: with 0.5 and 100 that is 200 times. The near
        // distance must therefore not be zero.
        const Vector3f expected = position + (n - position) * (far / near);
        // Both sides are squared, so 0.01 allows an error of a tenth of the edge length. One
        // corner beyond that is enough.
        if (SqrMagnitude(expected - f) > 0.01f * SqrMagnitude(f - n))
            return true;
    }
    return false;
}

// The spot light's frustum: perspective over its cone, looking down its forward axis.
Matrix4x4f SpotWorldToClip(const Light& light)
{
    Matrix4x4f projection;
    projection.SetPerspective(light.GetSpotAngle(), 1.0f, 0.0001f, light.GetRange());
    Matrix4x4f flip;
    // The perspective matrix looks down -z but the light's local space looks down +z, so z is
    // mirrored between the two.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f view;
    MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &view);
    Matrix4x4f result;
    MultiplyMatrices4x4(&projection, &view, &result);
    return result;
}
}

bool CalculateShadowCullSphere(const Camera& camera, Vector3f& outCenter, float& outRadius)
{
    if (!IsStableFit())
        return false;
    // Shadows can't reach past the camera's far plane, however large the quality distance is.
    const float distance = std::min(QualityShadowDistance(), camera.GetFar());
    const float factor = CalculateShadowSphereForwardFactor(camera);
    const Vector3f forward = camera.GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
    // With a field of view of 60 degrees and a distance of 90 the factor is 0.4 * (1 - 60 / 180) =
    // 0.267. The centre then lies 24 units ahead and the radius is 66, so the sphere ends exactly
    // at the shadow distance along the view axis.
    outCenter = camera.GetPosition() + forward * (factor * distance);
    outRadius = distance * (1.0f - factor);
    return true;
}

float CalculateShadowSphereForwardFactor(const Camera& camera)
{
    // The wider the view, the closer the sphere's centre stays to the camera: 90 degrees gives 0.2
    // and 180 gives 0. The result is kept within 0 to 0.4.
    const float k = 1.0f - camera.GetFov() / 180.0f;
    if (k < 0.0f)
        return 0.0f;
    if (k > 1.0f)
        return 0.4f;
    return 0.4f * k;
}

void CalculateShadowFadeParams(const Camera& camera, float shadowStrength, Vector4f& outShadowData,
                               Vector4f& outFadeCenterAndType)
{
    const float distance = std::min(QualityShadowDistance(), camera.GetFar());
    outShadowData.x = 1.0f - shadowStrength;
    // A zero distance would divide by zero below. A scale of 0 with an offset of 1 gives full fade
    // at any depth.
    if (distance <= 0.0f)
    {
        outShadowData.y = INFINITY;
        outShadowData.z = 0.0f;
        outShadowData.w = 1.0f;
    }
    else
    {
        outShadowData.y = camera.GetFar() / distance;
        // The fade takes the last fifth of the distance. For 50 it starts at 40, the scale is 0.1
        // and the offset -4, so depth * scale + offset runs from 0 at 40 through 0.5 at 45 to 1 at
        // 50.
        const float fadeStart = distance - 0.2f * distance;
        outShadowData.z = 1.0f / (distance - fadeStart);
        outShadowData.w = -fadeStart * outShadowData.z;
    }
    // CalculateShadowCullSphere leaves its outputs alone when it returns false, so the camera
    // position set here remains as the fade centre.
    Vector3f center = camera.GetPosition();
    float radius = 0.0f;
    const bool sphere = CalculateShadowCullSphere(camera, center, radius);
    outFadeCenterAndType = Vector4f(center, sphere ? 1.0f : 0.0f);
}

void CalculateShadowCullData(const Camera& camera, const Shader* replacement, int replacementTag, bool useReplacementTag,
                             const SceneCullingParameters* sceneCullParameters, ShadowCullData& out)
{
    // Comes first because the far plane scale and the cull planes below are derived from it.
    out.shadowDistance = std::min(QualityShadowDistance(), camera.GetFar());
    out.viewDir = CameraForward(camera);
    out.camera = &camera;
    out.cameraPosition = camera.GetPosition();
    out.viewport = camera.GetPixelRect(true);
    out.worldToClip = camera.GetWorldToClipMatrix();
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    // The share of the view depth that has shadows: a distance of 50 with a far plane at 1000
    // gives 0.05. ClipCorner uses it to pull the far corners in.
    out.farPlaneScale = out.projectionFar > 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;

    out.shadowClip = out.worldToClip;
    Matrix4x4f::InvertGeneral(out.worldToClip, out.inverseShadowClip);
    // Silhouette corners are scaled along rays from the camera, which a skewed or custom
    // projection would break. The clip matrix is then rebuilt from the camera's plain settings,
    // and its inverse must be rebuilt with it. The check for a positive near distance protects the
    // division in IsObliqueOrCustom.
    if (out.projectionNear > 0.0f &&
        IsObliqueOrCustom(out.inverseShadowClip, out.cameraPosition, out.projectionNear, out.projectionFar))
    {
        const Matrix4x4f projection = RegularProjection(camera);
        MultiplyMatrices4x4(&projection, &camera.GetWorldToCameraMatrix(), &out.shadowClip);
        Matrix4x4f::InvertGeneral(out.shadowClip, out.inverseShadowClip);
    }

    camera.CalculateFarPlaneDistance(out.shadowCullPlanes, out.shadowClip, out.shadowDistance, out.baseFarDistance,
                                     false);
    std::copy(out.shadowCullPlanes, out.shadowCullPlanes + kPlaneFrustumNum, out.cameraCullPlanes);

    // Reset first, since the sphere calculation doesn't write a radius when it fails. The square,
    // 1e30, still fits in a float.
    out.shadowCullRadius = 1e15f;
    out.useSphereCulling = CalculateShadowCullSphere(camera, out.shadowCullCenter, out.shadowCullRadius);
    out.shadowCullSquareRadius = out.shadowCullRadius * out.shadowCullRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + kShadowLayerCount,
              out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    // Only the pointer is kept, so the parameters must stay alive until CullShadowCasters has
    // copied them.
    out.sceneCullParameters = sceneCullParameters;
    out.replacementShader = replacement;
    out.replacementTag = replacementTag;
    out.useReplacementTag = useReplacementTag;
}

void CalculateShadowCasterCullPlanes(const Plane cameraPlanes[kPlaneFrustumNum], const Matrix4x4f& inverseClip,
                                     const Vector3f& cameraPosition, float nearScale, float farScale, LightType lightType,
                                     const Vector3f& lightVector, const bool ignorePlanes[kPlaneFrustumNum],
                                     ShadowCasterCullPlanes& out)
{
    Plane planes[kPlaneFrustumNum];
    bool facing[kPlaneFrustumNum];
    bool usable[kPlaneFrustumNum];
    out.count = 0;
    for (int i = 0; i < kPlaneFrustumNum; ++i)
    {
        planes[i] = cameraPlanes[i];
        if (lightType == kLightDirectional)
        {
            // A plane may cull when the light travels out through it, because whatever lies beyond
            // throws its shadow away from the view. With light going straight down, a floor plane
            // with normal (0, 1, 0) gives -1 and is kept; a ceiling plane gives 1 and is dropped,
            // so objects above the view remain casters.
            facing[i] = Dot(planes[i].normal, lightVector) < 0.0f;
            usable[i] = true;
        }
        else
        {
            const float t = planes[i].GetDistanceToPoint(lightVector);
            // For the other light types the vector is a position, and a plane is kept when the
            // light is on its inner side. A light up to 0.01 outside still counts, and the plane
            // is then moved out to pass through it: t = -0.004 raises the distance by 0.004.
            facing[i] = t > -0.01f;
            usable[i] = !(t < 0.01f);
            if (facing[i] && t < 0.0f)
                planes[i].distance -= t;
        }
        if (facing[i] && !ignorePlanes[i] && out.count < ShadowCasterCullPlanes::kMaxPlanes)
            out.planes[out.count++] = planes[i];
    }

    const auto addSilhouette = [&](int a, int b, int c) {
        if (out.count >= ShadowCasterCullPlanes::kMaxPlanes)
            return;
        if (facing[a] == facing[b] || !usable[a] || !usable[b])
            return;
        Plane plane;
        if (CalculateSilhouettePlane(planes, a, b, c, inverseClip, cameraPosition, nearScale, farScale, lightType,
                                     lightVector, plane))
            out.planes[out.count++] = plane;
    };
    // These are the four edges that run from near to far, each between two neighbouring side
    // planes.
    for (int j = 0; j < 4; ++j)
    {
        const int a = kSidePlanes[j];
        if (!ignorePlanes[a])
            addSilhouette(a, kSidePlanes[(j + 1) % 4], kPlaneFrustumFar);
    }
    // These are the eight edges around the near and far ends. Only the end plane's ignore flag is
    // looked at, so a side plane that is itself ignored can still form an edge here, which the
    // cascade planes depend on.
    for (const int a : {static_cast<int>(kPlaneFrustumNear), static_cast<int>(kPlaneFrustumFar)})
    {
        if (ignorePlanes[a])
            continue;
        for (int j = 0; j < 4; ++j)
            addSilhouette(a, kSidePlanes[j], kSidePlanes[(j + 1) % 4]);
    }
}

void SetupShadowCasterCullPlanes(const Light& light, const Plane cameraPlanes[kPlaneFrustumNum],
                                 const Matrix4x4f& inverseClip, const Vector3f& cameraPosition, float nearScale,
                                 float farScale, ShadowCasterCullPlanes& out)
{
    const bool ignoreNone[kPlaneFrustumNum] = {};
    const LightType type = light.GetType();
    // The vector's meaning follows the type: the direction in which the light travels for a
    // directional light, a world position for the others.
    const Vector3f lightVector = type == kLightDirectional ? light.GetForwardDirection() : light.GetWorldPosition();
    CalculateShadowCasterCullPlanes(cameraPlanes, inverseClip, cameraPosition, nearScale, farScale, type, lightVector,
                                    ignoreNone, out);
}

bool IsValidShadowCaster(const ShadowCasterContext& context, const SceneNode& node, const AABB& box)
{
    const BaseRenderer* const renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (context.excludeLightmapped && renderer->IsLightmapped())
        return false;
    // The range check has to come before the shift, which is undefined for a layer of 32 or more.
    if (node.layer >= kShadowLayerCount || (context.casterLayerMask & (1u << node.layer)) == 0)
        return false;
    const ShadowCullData& data = *context.data;
    const float distance = data.layerCullDistances[node.layer];
    // A layer distance of 0 means no limit for that layer.
    if (distance == 0.0f)
        return true;
    // The spherical variant measures to the box centre only, so a large box is dropped once its
    // centre is out of range even if its edge is nearer.
    if (data.layerCullSpherical)
        return SqrMagnitude(box.GetCenter() - data.cameraPosition) <= distance * distance;
    // The far plane's normal is reused, and the layer's own distance is added to the base
    // distance; a larger layer distance moves the plane further out.
    const Plane plane(data.shadowCullPlanes[kPlaneFrustumFar].normal, distance + data.baseFarDistance);
    return IntersectAABBPlaneBounds(box, &plane, 1);
}

void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped, CullResults& out)
{
    ShadowCasterCullPlanes planes;
    SetupShadowCasterCullPlanes(light, data.shadowCullPlanes, data.inverseShadowClip, data.cameraPosition, 1.0f,
                                data.farPlaneScale, planes);
    SceneCullingParameters& parameters = out.sceneCullParameters;
    if (data.sceneCullParameters != nullptr)
    {
        const SceneCullingParameters& source = *data.sceneCullParameters;
        // This assignment copies only the base part. The fields of the derived struct are listed
        // one by one below, so a field added there must be added here too. It has to run before
        // the caster planes are written, or it could replace them with the camera's.
        static_cast<CullingParameters&>(parameters) = source;
        std::copy(source.renderers, source.renderers + kCullingQueueCount, parameters.renderers);
        parameters.occlusionData = source.occlusionData;
        parameters.occlusionQuery = source.occlusionQuery;
        parameters.useOcclusionCulling = source.useOcclusionCulling;
        parameters.useShadowCasterCulling = source.useShadowCasterCulling;
        parameters.lodMasks = source.lodMasks;
        parameters.lodFades = source.lodFades;
    }
    std::copy(planes.planes, planes.planes + planes.count, parameters.cullingPlanes);
    parameters.cullingPlaneCount = planes.count;
    // Casters out of the camera's layer distances still throw their shadows in.
    parameters.layerCull = kLayerCullNone;

    const LightType type = light.GetType();
    // Fills the visible index lists that the loop at the end narrows down.
    CullSceneNodesByPlanes(parameters, out);
    if (type == kLightDirectional && parameters.useShadowCasterCulling)
    {
        parameters.lightDirection = light.GetDirectionTowardsLight();
        CullShadowCastersWithOcclusion(parameters, out);
    }

    ShadowCasterContext context;
    context.data = &data;
    context.excludeLightmapped = excludeLightmapped;
    // Without a camera only the light's own mask restricts the layers.
    const uint32_t cameraMask = data.camera != nullptr ? data.camera->GetCullingMask() : ~0u;
    context.casterLayerMask = cameraMask & light.GetCullingMask();

    Plane spotPlanes[kPlaneFrustumNum];
    Matrix4x4f spotClip;
    if (type == kLightSpot)
    {
        spotClip = SpotWorldToClip(light);
        ExtractProjectionPlanes(spotClip, spotPlanes);
    }
    const Sphere pointSphere(light.GetWorldPosition(), light.GetRange());
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& cull = parameters.renderers[queue];
        dynamic_array<int>& visible = out.visibleIndices[queue];
        // The list is compacted in place: kept never passes the read position, so no unread entry
        // is overwritten, and the order stays. From 4, 7, 9 with 7 rejected, 4 and 9 remain.
        size_t kept = 0;
        for (const int index : visible)
        {
            const SceneNode& node = cull.nodes[index];
            const AABB& box = cull.bounds[index];
            if (!IsValidShadowCaster(context, node, box))
                continue;
            if (type == kLightSpot)
            {
                // The cheap test on the world box comes first, so that the matrix work below is
                // spent only on likely casters.
                if (!IntersectAABBFrustum(box, spotPlanes))
                    continue;
                BaseRenderer& renderer = *node.renderer;
                const TransformInfo& info = renderer.GetTransformInfo();
                // The spot planes are brought into the object's local space and tested against its
                // local box. A rotated object's world box is larger than the object, so this
                // second test rejects some that passed the first.
                Matrix4x4f localClip;
                MultiplyMatrices4x4(&spotClip, &info.worldMatrix, &localClip);
                Plane localPlanes[kPlaneFrustumNum];
                ExtractProjectionPlanes(localClip, localPlanes);
                if (!IntersectAABBFrustum(info.localAABB, localPlanes))
                    continue;
            }
            else if (type == kLightPoint && !IntersectAABBSphere(box, pointSphere))
                continue;
            visible[kept++] = index;
        }
        visible.resize_uninitialized(kept);
    }
}

void CollectShadowCasterParts(const Light& light, const ShadowCullData& data, const CullResults& visible,
                              ShadowCasters& casters, ShadowCasterParts& parts, MinMaxAABB& viewCasterBounds)
{
    const bool directional = light.GetType() == kLightDirectional;
    const Shader* const replacement = data.replacementShader;
    const SceneCullingParameters& parameters = visible.sceneCullParameters;
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& cull = parameters.renderers[queue];
        for (const int index : visible.visibleIndices[queue])
        {
            const SceneNode& node = cull.nodes[index];
            const AABB& box = cull.bounds[index];
            // Marks boxes that touch the camera's shadow frustum. It affects only the bounds
            // gathered at the end; casters outside the view are still listed.
            const bool inView = directional && IntersectAABBPlaneBounds(box, data.cameraCullPlanes, kPlaneFrustumNum);
            // Relies on IsValidShadowCaster having removed nodes without a renderer.
            BaseRenderer& renderer = *node.renderer;
            // The parts of all casters share one array, and each caster owns the half-open range
            // from firstPart to endPart. With 5 parts present and 2 added the range is 5 to 7.
            const int firstPart = static_cast<int>(parts.size());
            const int materialCount = renderer.GetMaterialCount();
            for (int i = 0; i < materialCount; ++i)
            {
                Tamso::Material* const material = renderer.GetMaterial(i);
                if (material == nullptr)
                    continue;
                Shader* const materialShader = material->GetShader();
                Shader* shader = materialShader;
                int subShader = materialShader != nullptr ? materialShader->GetActiveSubShaderIndex() : 0;
                if (replacement != nullptr)
                {
                    // A replacement shader without a tag uses its first sub-shader for every
                    // material. With a tag, the material's own value picks the sub-shader, and a
                    // material without the tag or without a match casts nothing.
                    subShader = 0;
                    if (data.useReplacementTag)
                    {
                        const ShaderScript::RuntimeShader* const runtime =
                            materialShader != nullptr ? materialShader->GetRuntimeShader() : nullptr;
                        const int value = runtime != nullptr ? runtime->GetTag(data.replacementTag, true) : -1;
                        if (value == -1)
                            continue;
                        subShader = replacement->FindSubShaderWithTag(data.replacementTag, value);
                        if (subShader == -1)
                            continue;
                    }
                    shader = const_cast<Shader*>(replacement);
                }
                // A material takes part only if the chosen sub-shader has a shadow caster pass.
                if (shader == nullptr || shader->GetRuntimeShader() == nullptr ||
                    shader->GetShadowCasterPass(subShader) == nullptr)
                    continue;
                ShadowCasterPart part;
                part.subMeshIndex = renderer.GetSubsetIndex(i);
                part.subShaderIndex = subShader;
                part.shader = shader;
                part.material = material;
                parts.push_back(part);
            }
            const int endPart = static_cast<int>(parts.size());
            // No usable material means no caster entry, so no listed caster has an empty range.
            if (endPart == firstPart)
                continue;
            ShadowCaster caster;
            // Node and box are stored as pointers into the culling arrays, which must stay
            // unchanged while the casters are in use.
            caster.node = &node;
            caster.worldAABB = &box;
            caster.firstPart = firstPart;
            caster.endPart = endPart;
            // Only the first cascade is set for now; CalculateCascadeCasterMasks replaces the
            // mask.
            caster.cascadeMask = 1;
            casters.push_back(caster);
            if (inView)
            {
                viewCasterBounds.Encapsulate(box.GetMin());
                viewCasterBounds.Encapsulate(box.GetMax());
            }
        }
    }
}

void CalculateCascadeCasterMasks(ShadowCasters& casters, const ShadowCascadeInfo* cascades, const ShadowCullData& data,
                                 const Matrix4x4f& worldToLight, int cascadeCount)
{
    const bool stable = IsStableFit();
    Vector3f sphereCenters[kMaxShadowCascades];
    float sphereRadii[kMaxShadowCascades] = {};
    ShadowCasterCullPlanes cascadePlanes[kMaxShadowCascades];
    for (int c = 0; c < cascadeCount; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        if (stable)
        {
            // The spheres are moved into light space, where the light runs along z and reach can
            // be judged in x and y alone.
            sphereCenters[c] = worldToLight.MultiplyPoint3(
                Vector3f(cascade.outerSphere.x, cascade.outerSphere.y, cascade.outerSphere.z));
            // The w component holds a squared radius; the clamp keeps a negative value from
            // turning into NaN.
            sphereRadii[c] = std::sqrt(std::max(cascade.outerSphere.w, 0.0f));
        }
        if (cascadeCount > 1)
        {
            Plane planes[kPlaneFrustumNum];
            std::copy(data.shadowCullPlanes, data.shadowCullPlanes + kPlaneFrustumNum, planes);
            // Narrows the full shadow frustum to the cascade's slice. With near 0.3, shadow
            // distance 100 and a slice from 10 to 30, the near distance drops by 9.7 and the far
            // one by 70, so both planes move inwards.
            planes[kPlaneFrustumNear].distance -= cascade.minViewDistance - data.projectionNear;
            planes[kPlaneFrustumFar].distance += cascade.maxViewDistance - data.shadowDistance;
            // The flags follow the plane order left, right, bottom, top, near, far. The sides are
            // the same for all cascades, and the first near and last far plane bound the whole
            // range, so only the planes between slices add anything new.
            bool ignore[kPlaneFrustumNum] = {true, true, true, true, c == 0, c == cascadeCount - 1};
            const Vector3f lightDirection(worldToLight.Get(2, 0), worldToLight.Get(2, 1), worldToLight.Get(2, 2));
            CalculateShadowCasterCullPlanes(planes, data.inverseShadowClip, data.cameraPosition, 1.0f,
                                            data.farPlaneScale, kLightDirectional, lightDirection, ignore,
                                            cascadePlanes[c]);
        }
    }
    // One bit per cascade, all set at first: 4 cascades give 15. The tests below only clear bits.
    const uint32_t initial = (1u << cascadeCount) - 1u;
    for (ShadowCaster& caster : casters)
    {
        caster.cascadeMask = initial;
        const AABB& box = *caster.worldAABB;
        if (stable)
        {
            const Vector3f center = worldToLight.MultiplyPoint3(box.GetCenter());
            // The length of the half extents is the radius of a sphere around the box, which holds
            // whatever way the box is turned in light space.
            const float radius = Magnitude(box.GetExtent());
            for (int c = 0; c < cascadeCount; ++c)
            {
                const float dx = center.x - sphereCenters[c].x;
                const float dy = center.y - sphereCenters[c].y;
                const float reach = sphereRadii[c] + radius;
                // Depth is left out because a caster anywhere along the light's path can shadow
                // the sphere. With a sphere radius of 10 and half extents (3, 4, 0) the reach is
                // 15, so a caster 16 away sideways loses this cascade's bit.
                if (dx * dx + dy * dy > reach * reach)
                    caster.cascadeMask &= ~(1u << c);
            }
        }
        // A single cascade has no slice planes, so this test is skipped and cascadePlanes stays
        // unused.
        if (cascadeCount > 1)
        {
            for (int c = 0; c < cascadeCount; ++c)
            {
                // Cascades already ruled out by the sphere test are not tested again. A caster
                // whose last bit is cleared stays in the list with a mask of 0.
                if ((caster.cascadeMask & (1u << c)) != 0 &&
                    !IntersectAABBPlaneBounds(box, cascadePlanes[c].planes, cascadePlanes[c].count))
                    caster.cascadeMask &= ~(1u << c);
            }
        }
    }
}
