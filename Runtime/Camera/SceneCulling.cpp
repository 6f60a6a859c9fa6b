/*
 * Turns the culling queues into a list of visible nodes with transforms and lights.
 * CullSceneFrustum writes the surviving indices per queue, and CullSceneAndPostProcess appends a
 * node for each, gathers lights if asked, notifies the scene and sends the cull callbacks.
 * Transforms are filled in last, after the callbacks, and also before light selection when lights
 * are culled. The scene, LOD manager and lighting are reached through plain pointers that their
 * setters install; nothing here owns them, and the scene and lighting may be null.
 */
#include "Runtime/Camera/SceneCulling.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingTypes.h"
#include "Runtime/Camera/RendererSceneInterface.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageIdentifier.h"

namespace
{
constinit IRendererScene* s_RendererScene = nullptr;
constinit ILODGroupManager* s_LODGroupManager = nullptr;
constinit ISceneLighting* s_SceneLighting = nullptr;

// Indexes the distance array without a check; PassesNodeTests has already rejected layers out of
// range.
bool PassesLayerDistance(const SceneCullingParameters& p, const AABB& box, uint32_t layer)
{
    const float distance = p.layerFarCullDistances[layer];
    switch (p.layerCull)
    {
    case kLayerCullSpherical:
    {
        // In this mode 0 means the layer has no limit of its own.
        if (distance == 0.0f)
            return true;
        // Compares squares to avoid a root, and measures to the box center, not its nearest point.
        // With a limit of 10, a center offset by (3, 4, 0) passes, as 25 <= 100.
        return SqrMagnitude(box.GetCenter() - p.position) <= distance * distance;
    }
    case kLayerCullPlanar:
    {
        // Works on a copy, since the far plane in the parameters is shared by every node; only its
        // distance term is replaced by the layer's value.
        Plane farPlane = p.cullingPlanes[kPlaneFrustumFar];
        farPlane.distance = distance;
        return IntersectAABBPlaneBounds(box, &farPlane, 1);
    }
    case kLayerCullNone:
        break;
    }
    return true;
}

bool PassesNodeTests(const SceneCullingParameters& p, const SceneNode& node, const AABB& box)
{
    // Comes first because the layer is used as a shift count and an array index below.
    if (node.renderer == nullptr || node.disable || node.layer >= kCullingLayerCount)
        return false;
    if ((p.cullingMask & (1u << node.layer)) == 0)
        return false;
    if (node.lodIndexMask != 0)
    {
        // A group outside the mask array gets mask 0, so its nodes are dropped. Otherwise one
        // common bit is enough: node mask 2 passes with group mask 3 and fails with 1.
        const uint8_t groupMask = node.lodGroup >= 0 && static_cast<size_t>(node.lodGroup) < p.lodMasks.size()
                                      ? p.lodMasks[node.lodGroup]
                                      : 0;
        if ((node.lodIndexMask & groupMask) == 0)
            return false;
    }
    return PassesLayerDistance(p, box, node.layer);
}
}

IRendererScene* GetIRendererScene()
{
    return s_RendererScene;
}

void SetIRendererScene(IRendererScene* scene)
{
    s_RendererScene = scene;
}

ILODGroupManager* GetILODGroupManager()
{
    return s_LODGroupManager;
}

void SetILODGroupManager(ILODGroupManager* manager)
{
    s_LODGroupManager = manager;
}

ISceneLighting* GetISceneLighting()
{
    return s_SceneLighting;
}

void SetISceneLighting(ISceneLighting* lighting)
{
    s_SceneLighting = lighting;
}

// The node holds copies, so a renderer that moves later does not change it until the transforms
// are filled again.
void VisibleNode::SetTransformInfo(const TransformInfo& info)
{
    worldMatrix = info.worldMatrix;
    worldAABB = info.worldAABB;
    localAABB = info.localAABB;
    invScale = info.invScale;
    transformType = info.transformType;
}

void CullSceneFrustum(const SceneCullingParameters& parameters, CullResults& results)
{
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        dynamic_array<int>& visible = results.visibleIndices[queue];
        visible.clear();
        for (size_t i = 0; i < data.count; ++i)
        {
            // The plane test needs only the bounds array, so nodes outside the frustum are skipped
            // before their SceneNode is read.
            if (!IntersectAABBPlaneBounds(data.bounds[i], parameters.cullingPlanes, parameters.cullingPlaneCount))
                continue;
            if (PassesNodeTests(parameters, data.nodes[i], data.bounds[i]))
                visible.push_back(static_cast<int>(i));
        }
    }
}

namespace
{
// GetTransformInfo recomputes only what is dirty, which keeps a second pass over the same nodes
// cheap.
void FillVisibleNodeTransforms(CullResults& results)
{
    for (VisibleNode& node : results.nodes)
        node.SetTransformInfo(node.renderer->GetTransformInfo());
}
}

void CullSceneAndPostProcess(const SceneCullingParameters& parameters, CullResults& results)
{
    CullSceneFrustum(parameters, results);

    size_t visibleCount = 0;
    for (const dynamic_array<int>& visible : results.visibleIndices)
        visibleCount += visible.size();
    // Nodes are appended, not replaced, so the reservation counts those already in the results.
    results.nodes.reserve(results.nodes.size() + visibleCount);
    dynamic_array<BaseRenderer*> callbackRenderers(kMemTempAlloc);
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        for (const int index : results.visibleIndices[queue])
        {
            const SceneNode& sceneNode = data.nodes[index];
            // Renderers are collected now and messaged later, so no callback runs while the queues
            // are being walked.
            if (sceneNode.needsCullCallback)
                callbackRenderers.push_back(sceneNode.renderer);
            VisibleNode& node = results.nodes.push_back(VisibleNode());
            node.renderer = sceneNode.renderer;
            node.lodFade = 0.0f;
        }
    }

    if (parameters.cullLights)
        GatherLightsAndShadows(parameters, results);

    // The pointer is read once, so the begin and end calls below go to the same scene.
    IRendererScene* const scene = GetIRendererScene();
    if (scene != nullptr)
        scene->NotifyVisible(results);

    if (!callbackRenderers.empty())
    {
        // Callbacks can run code that alters the scene; between begin and end such changes are
        // deferred.
        if (scene != nullptr)
            scene->BeginCullCallbacks();
        for (BaseRenderer* const renderer : callbackRenderers)
        {
            // Scene renderers are components too; intermediate renderers have no game object.
            if (Tamso::Component* const component = dynamic_cast<Tamso::Component*>(renderer))
            {
                MessageData data;
                component->SendMessageToGameObject(kOnWillRenderObject, data);
            }
        }
        if (scene != nullptr)
            scene->EndCullCallbacks();
    }

    // A callback may have moved a renderer, so transforms filled for the lights could be stale by
    // now. When lights were not culled, this is the first fill.
    FillVisibleNodeTransforms(results);
}

void GatherLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results)
{
    ISceneLighting* const lighting = GetISceneLighting();
    // Must precede the light calls, which receive these results; it also happens when no lighting
    // is installed.
    FillVisibleNodeTransforms(results);
    if (lighting == nullptr)
        return;
    lighting->CullActiveLights(results);
    if (!parameters.cullPerObjectLights)
        return;
    const size_t count = results.nodes.size();
    // One extra offset closes the last range, so the lights of node i lie from offset i up to
    // offset i + 1. Starting from an empty index list, nodes with 2, 0 and 3 lights give the
    // offsets 0, 2, 2, 5.
    results.lightIndexOffsets.resize_uninitialized(count + 1);
    results.lightIndices.reserve(count * 3);
    for (size_t i = 0; i < count; ++i)
    {
        // The offset has to be taken before the call, which appends this node's lights.
        results.lightIndexOffsets[i] = static_cast<int>(results.lightIndices.size());
        lighting->CullPerObjectLights(results, static_cast<int>(i), results.nodes[i].renderer->IsLightmapped());
    }
    results.lightIndexOffsets[count] = static_cast<int>(results.lightIndices.size());
}
