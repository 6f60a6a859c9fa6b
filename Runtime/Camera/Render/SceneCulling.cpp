/*
 * Turns the culling parameters of a view into filled results: the visible indices found per queue
 * become one flat list of nodes, which then feeds the light culling, the visibility marks and the
 * will-render messages. Light culling reads the nodes' bounds and matrices, so these are filled
 * before it. They are filled once more at the end, so that whatever the message handlers moved
 * reaches the nodes before drawing. The light step can also be called by itself on results whose
 * nodes already exist.
 */
#include "Runtime/Camera/Render/SceneCulling.h"

#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/LODGroupManagerInterface.h"
#include "Runtime/Camera/Render/SceneLighting.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Culling/SceneNodeCulling.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ILODGroupManager> Seams::Slot<ILODGroupManager>{"ILODGroupManager", SeamNeed::kRequired};

namespace
{
const SeamListing s_LODGroupManagerListing{Seams::Slot<ILODGroupManager>};
}

void VisibleNode::SetTransformInfo(const TransformInfo& info)
{
    worldMatrix = info.worldMatrix;
    worldAABB = info.worldAABB;
    localAABB = info.localAABB;
    invScale = info.invScale;
    transformType = info.transformType;
}

namespace
{
void FillVisibleNodeTransforms(CullResults& results)
{
    for (VisibleNode& node : results.nodes)
        node.SetTransformInfo(node.renderer->GetTransformInfo());
}
}

void CullSceneAndPostProcess(SceneCullingParameters& parameters, CullResults& results)
{
    // Occlusion culling needs both the flag and a query; with the flag alone the scene is culled
    // by planes.
    if (parameters.useOcclusionCulling && parameters.occlusionQuery != nullptr)
        CullSceneWithOcclusion(parameters, results);
    else
        CullSceneNodesByPlanes(parameters, results);

    size_t visibleCount = 0;
    for (const dynamic_array<int>& visible : results.visibleIndices)
        visibleCount += visible.size();
    // Counting first lets the list grow once. Nodes already in the results stay in front, and the
    // new ones follow in queue order.
    results.nodes.reserve(results.nodes.size() + visibleCount);
    dynamic_array<BaseRenderer*> callbackRenderers(kMemTempAlloc);
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        for (const int index : results.visibleIndices[queue])
        {
            const SceneNode& sceneNode = data.nodes[index];
            // These renderers are only collected here; their messages go out after the lights and
            // visibility marks, once this walk over the scene nodes is over.
            if (sceneNode.needsCullCallback)
                callbackRenderers.push_back(sceneNode.renderer);
            VisibleNode& node = results.nodes.push_back(VisibleNode());
            node.renderer = sceneNode.renderer;
            node.lodFade = 0.0f;
        }
    }

    if (parameters.cullLights)
        GatherLightsAndShadows(parameters, results);

    RendererScene* const scene = GetRendererScenePtr();
    if (scene != nullptr)
        scene->NotifyVisible(results);

    if (!callbackRenderers.empty())
    {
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

    // The nodes pushed above hold just a renderer and a fade, so without light culling this is
    // their first fill.
    FillVisibleNodeTransforms(results);
}

void GatherLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results)
{
    FillVisibleNodeTransforms(results);
    CullSceneActiveLights(results);
    if (!parameters.cullPerObjectLights)
        return;
    const size_t count = results.nodes.size();
    // One more offset than nodes: the lights of node i run from offset i up to offset i + 1. Two
    // nodes with 2 and 3 lights, starting from an empty index list, give 0, 2, 5, so no separate
    // counts are needed.
    results.lightIndexOffsets.resize_uninitialized(count + 1);
    results.lightIndices.reserve(count * 3);
    for (size_t i = 0; i < count; ++i)
    {
        results.lightIndexOffsets[i] = static_cast<int>(results.lightIndices.size());
        CullScenePerObjectLights(results, static_cast<int>(i), results.nodes[i].renderer->IsLightmapped());
    }
    results.lightIndexOffsets[count] = static_cast<int>(results.lightIndices.size());
}
