/*
 * Works out what a camera sees and leaves it in a CullResults. StandaloneCull and Cull only build
 * parameters; both go through CustomCull, which marks the camera as culling around CullInPass.
 * CullInPass lets scripts run, brings terrain and bounds up to date, and then fills the scene
 * parameters with renderer lists, frustum planes, layer distances and LOD data before the scene
 * cull itself. Those parameters live inside the results and point into the terrain arrays beside
 * them, so the results must stay in place while they are in use.
 */
#include <cmath>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Culling/LODGroupManagerInterface.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Render/SceneCulling.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Utilities/Seam.h"

CullResults::CullResults() = default;
CullResults::~CullResults() = default;

void CullResults::AllocateVisibleIndices(const SceneCullingParameters& parameters)
{
    // Room is reserved for the case that every renderer of a queue is visible, so filling the
    // indices never has to grow the array. Clearing first makes a reused CullResults start empty.
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        visibleIndices[queue].clear();
        visibleIndices[queue].reserve(parameters.renderers[queue].count);
    }
}

void CullResults::InitOcclusion(const SceneCullingParameters& parameters)
{
    AllocateVisibleIndices(parameters);
}

namespace
{
void PrepareSceneCullingParameters(const Camera& camera, const CameraCullingParameters& cameraParameters,
                                   RenderingPath renderPath, SceneCullingParameters& scene, CullResults& results)
{
    RendererScene* const rendererScene = GetRendererScenePtr();
    if ((cameraParameters.cullFlags & kCullFlagOcclusionCull) != 0 && rendererScene != nullptr &&
        rendererScene->GetOcclusionQuery() != nullptr)
    {
        // The data pointer taken here is what turns the occlusion switches on further down.
        scene.occlusionData = rendererScene->GetOcclusionData();
        scene.occlusionQuery = rendererScene->GetOcclusionQuery();
    }
    if (rendererScene != nullptr)
    {
        scene.renderers[kStaticRenderers] = rendererScene->GetStaticRenderers();
        scene.renderers[kDynamicRenderers] = rendererScene->GetDynamicRenderers();
        scene.renderers[kSceneIntermediateRenderers] = rendererScene->GetIntermediateRenderers().GetCullData();
    }
    scene.renderers[kCameraIntermediateRenderers] = camera.GetIntermediateRenderers().GetCullData();
    // Emptied first, or a reused CullResults would keep the trees of its last cull.
    results.terrainNodes.clear();
    results.terrainBounds.clear();
    if (ITerrainManager* const terrain = Seams::Get<ITerrainManager>())
        terrain->GatherTreeRenderNodes(results);
    // Taken only after the terrain has added its nodes, since a growing array may move; nothing
    // may be added to either array from here on.
    scene.renderers[kTerrainRenderers] = {results.terrainBounds.data(), results.terrainNodes.data(),
                                          results.terrainNodes.size()};
    // Needs the renderer lists above, as it sizes the visible indices from their counts.
    results.InitOcclusion(scene);

    // Has to run before the LOD masks are calculated: it fills in the camera position, field of
    // view and pixel height that the scene parameters carry to the LOD manager.
    camera.CalculateCullingParameters(scene);
    scene.useOcclusionCulling = scene.occlusionData != nullptr;
    scene.useShadowCasterCulling = scene.useOcclusionCulling;
    scene.useLightOcclusionCulling = scene.useOcclusionCulling;
    scene.cullLights = (cameraParameters.cullFlags & kCullFlagNeedsLighting) != 0;
    scene.renderPath = renderPath;
    scene.excludeLightmappedShadowCasters = false;
    scene.cullPerObjectLights = true;

    if (ILODGroupManager* const lods = Seams::Get<ILODGroupManager>())
    {
        const int count = lods->GetLODGroupCount();
        scene.lodMasks.resize_initialized(count, 0);
        scene.lodFades.resize_initialized(count, 0.0f);
        lods->CalculateLODMasks(scene, scene.lodMasks.data(), scene.lodFades.data());
    }
}
}

// Unlike Cull, this does not force an inactive camera: for one, CullInPass stops after the
// pre-cull message and adds nothing to the results.
void Camera::StandaloneCull(CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.camera = this;
    parameters.cullFlags = kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CustomCull(parameters, results);
}

void Camera::Cull(const Object* replacementShader, const char* replacementTag, CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.camera = this;
    parameters.replacementShader = replacementShader;
    parameters.replacementTag = GetShaderTagID(replacementTag != nullptr ? replacementTag : "");
    // A null tag and an empty one both look up the empty string, so this flag is what tells a real
    // tag such as "RenderType" from none.
    parameters.replacementTagSet = replacementTag != nullptr && replacementTag[0] != '\0';
    parameters.cullFlags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                           (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CustomCull(parameters, results);
}

void Camera::CustomCull(const CameraCullingParameters& parameters, CullResults& results)
{
    // The former value is put back instead of false. A script answering the pre-cull message may
    // cull this camera again, and the end of that inner cull must not clear the mark of the outer
    // one, which RefusesToRenderInItsPass relies on.
    const bool wasCulling = m_IsCulling;
    m_IsCulling = true;
    CullInPass(parameters, results);
    m_IsCulling = wasCulling;
}

void Camera::CullInPass(const CameraCullingParameters& parameters, CullResults& results)
{
    if (!IsValidToRender())
        return;
    {
        MessageData data;
        // Sent before anything else is read, so changes a script makes here to the camera's
        // enabled state, mask, path or matrices count for this very cull. An inactive camera gets
        // the message too.
        SendMessageToGameObject(kOnPreCull, data);
    }
    const Tamso::GameObject* const gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive() && GetEnabled();
    if (!active && (parameters.cullFlags & kCullFlagForceEvenIfCameraIsNotActive) == 0)
        return;

    ITerrainManager* const terrain = Seams::Get<ITerrainManager>();
    if (GetCullingMask() != 0 && terrain != nullptr)
        terrain->PrepareTerrainsForCamera(GetCullingMask());
    if (RendererScene* const scene = GetRendererScenePtr())
        scene->RecalculateDirtyBounds();

    const RenderingPath renderPath = GetRenderingPath();
    SceneCullingParameters& scene = results.sceneCullParameters;
    PrepareSceneCullingParameters(*this, parameters, renderPath, scene, results);
    results.renderPath = renderPath;

    // A shader passed by the caller wins over the one set on the camera.
    if (parameters.replacementShader != nullptr)
    {
        results.replacementShader = parameters.replacementShader;
        results.replacementTag = parameters.replacementTag;
        results.replacementTagSet = parameters.replacementTagSet;
    }
    else if (m_ReplacementShaderID != 0)
    {
        results.replacementShader = PPtrToObject(m_ReplacementShaderID);
        results.replacementTag = GetShaderTagID(m_ReplacementTag.c_str());
        results.replacementTagSet = !m_ReplacementTag.empty();
    }

    CullSceneAndPostProcess(scene, results);
}

// In planar mode a layer's distance is stored as a plane offset, not as a length. For a camera at
// (0, 0, 10) looking down negative z, farDistance is -10; a layer distance of 30 becomes 20, which
// keeps z >= -20, or 30 units ahead. A distance of 0 means the far plane. In spherical mode the
// plain distances are passed on, zeros included.
void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    Plane planes[kPlaneFrustumNum];
    float farDistance = 0.0f;
    CalculateFarPlaneDistance(planes, GetWorldToClipMatrix(), m_FarClip, farDistance, false);
    CalculateCustomCullingParameters(parameters, planes, kPlaneFrustumNum);
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < kCullingLayerCount; ++i)
            parameters.layerFarCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCull = kLayerCullSpherical;
        return;
    }
    for (int i = 0; i < kCullingLayerCount; ++i)
        parameters.layerFarCullDistances[i] =
            farDistance + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip);
    parameters.layerCull = kLayerCullPlanar;
}

// Layer culling is switched off here, so a caller with its own planes gets none;
// CalculateCullingParameters sets its mode afterwards for that reason. The planes array of the
// parameters must have room for planeCount.
void Camera::CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes, int planeCount) const
{
    const Vector3f position = GetPosition();
    parameters.lodPosition = position;
    parameters.lodFieldOfView = m_FieldOfView;
    parameters.lodOrthoSize = m_OrthographicSize;
    parameters.lodCameraPixelHeight = static_cast<int>(GetPixelRect(true).height);
    for (int i = 0; i < planeCount; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.cullingPlaneCount = planeCount;
    parameters.cullingMask = GetCullingMask();
    parameters.layerCull = kLayerCullNone;
    parameters.isOrthographic = m_Orthographic;
    parameters.worldToClipMatrix = GetWorldToClipMatrix();
    parameters.position = position;
}

// Gives the offset to which a distance along the view is added to get a plane's distance. With a
// view set by hand, the extracted planes are kept and farPlane is subtracted from the far one.
// Otherwise near and far are rebuilt from the camera's z axis: at (0, 0, 10) with near 0.5 and far
// 100, the near distance is 9.5 and the far distance 90.
void Camera::CalculateFarPlaneDistance(Plane* planes, const Matrix4x4f& worldToClip, float farPlane,
                                       float& outDistance, bool force) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    if (!m_ImplicitWorldToCameraMatrix && !force)
    {
        outDistance = planes[kPlaneFrustumFar].distance - farPlane;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f origin = cameraToWorld.GetPosition();
    Vector3f z = cameraToWorld.GetAxisZ();
    const float length = Magnitude(z);
    // A z axis of almost no length becomes zero instead of being divided by.
    z = length > 0.00001f ? z / length : Vector3f(0.0f, 0.0f, 0.0f);
    planes[kPlaneFrustumNear].normal = -z;
    planes[kPlaneFrustumNear].distance = Dot(z, origin) - m_NearClip;
    outDistance = -Dot(z, origin);
    planes[kPlaneFrustumFar].normal = z;
    planes[kPlaneFrustumFar].distance = outDistance + farPlane;
}
