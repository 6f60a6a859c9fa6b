/*
 * Turns the renderer queues of a cull into lists of visible indices, where an index counts from
 * the start of its own queue. The camera is culled by planes alone or through the occlusion query,
 * and the second way falls back to the first when the query gives no answer. Both end in the same
 * per-node test of layer, renderer, LOD and layer distance. The shadow caster pass has to run
 * after the camera's cull, because it takes the visible lists as input and then overwrites them.
 * Nodes and bounds are read but not changed; the results, the occlusion flags and the query's own
 * visible list are written.
 */
#include "Runtime/Camera/Culling/SceneNodeCulling.h"

#include <algorithm>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQuery.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Math/Intersection.h"

namespace
{
// A culling plane as the box test reads it: the absolute value of its normal is worked out once
// per cull instead of once per box.
struct BoxTestPlane
{
    Vector3f normal;
    // Its dot product with a box's extent is how far the box reaches from its centre along the
    // normal.
    Vector3f absoluteNormal;
    float distance;
};

// IntersectAABBPlaneBounds over the prepared planes: the box lies at least partly in front of
// every plane.
inline bool BoxInFrontOfPlanes(const AABB& box, const BoxTestPlane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const BoxTestPlane& plane = planes[i];
        // The left side is the signed distance of the box corner farthest along the normal. With
        // normal (1, 0, 0), distance 0 and a centre at x = -3, an extent of 2 gives -1 and rejects
        // the box, while an extent of 3 gives 0 and keeps it.
        if (plane.distance + Dot(plane.normal, box.m_Center) + Dot(plane.absoluteNormal, box.m_Extent) < 0.0f)
            return false;
    }
    return true;
}

bool PassesLayerDistance(const SceneCullingParameters& p, const AABB& box, uint32_t layer)
{
    // The caller has already checked the layer against kCullingLayerCount, which keeps this index
    // in range.
    const float distance = p.layerFarCullDistances[layer];
    switch (p.layerCull)
    {
    case kLayerCullSpherical:
        // Zero means no limit here. The distance is measured to the box centre, so a large box is
        // dropped once its centre is too far, even if its near side is within the limit.
        return distance == 0.0f || SqrMagnitude(box.GetCenter() - p.position) <= distance * distance;
    case kLayerCullPlanar:
    {
        // A copy of the far plane keeps its direction and takes the layer's entry as its distance
        // term. The entry is therefore a term of the plane equation in this mode, and zero has no
        // special meaning.
        Plane farPlane = p.cullingPlanes[kPlaneFrustumFar];
        farPlane.distance = distance;
        return IntersectAABBPlaneBounds(box, &farPlane, 1);
    }
    case kLayerCullNone:
        break;
    }
    return true;
}
}

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& p)
{
    // The range test must stay first: it guards the shift here and the distance table lookup at
    // the end.
    if (node.layer >= kCullingLayerCount || (p.cullingMask & (1u << node.layer)) == 0)
        return false;
    // Nodes without a renderer are placeholders that hold an occlusion object's index, so they
    // stay in the table but must not be reported.
    if (node.renderer == nullptr || node.disable)
        return false;
    if (node.lodIndexMask != 0)
    {
        // A group index outside the LOD masks yields 0, which hides the node. A node mask of 3
        // against a group mask of 2 leaves 2 and passes; a node mask of 1 against 2 leaves 0 and
        // fails.
        const uint8_t groupMask = node.lodGroup >= 0 && static_cast<size_t>(node.lodGroup) < p.lodMasks.size()
                                      ? p.lodMasks[node.lodGroup]
                                      : 0;
        if ((node.lodIndexMask & groupMask) == 0)
            return false;
    }
    return PassesLayerDistance(p, bounds, node.layer);
}

void FilterVisibleNodes(dynamic_array<int>& visible, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters)
{
    // Compacts in place: the write position never passes the read position, so no unread entry is
    // overwritten. If 7 fails, the list 4, 7, 9 becomes 4, 9.
    size_t kept = 0;
    for (const int index : visible)
    {
        if (IsNodeVisible(nodes[index], bounds[index], parameters))
            visible[kept++] = index;
    }
    visible.resize_uninitialized(kept);
}

void CullSceneNodesByPlanes(const SceneCullingParameters& parameters, CullResults& results)
{
    BoxTestPlane planes[kMaxCullingPlanes];
    // The clamp keeps the copy inside the fixed array. With no planes the box test accepts all
    // boxes and the node tests alone decide.
    const int planeCount = std::clamp(parameters.cullingPlaneCount, 0, static_cast<int>(kMaxCullingPlanes));
    for (int i = 0; i < planeCount; ++i)
    {
        const Plane& plane = parameters.cullingPlanes[i];
        planes[i] = BoxTestPlane{plane.normal, Abs(plane.normal), plane.distance};
    }
    // One pass per queue: the planes first, the node's own tests only for boxes they keep.
    for (int queue = 0; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        dynamic_array<int>& visible = results.visibleIndices[queue];
        // Sized for the case that all nodes are visible, so the loop can write through a raw
        // pointer without growing the array; the unused tail is cut off afterwards.
        visible.resize_uninitialized(data.count);
        int* const indices = visible.data();
        size_t kept = 0;
        for (size_t i = 0; i < data.count; ++i)
        {
            if (BoxInFrontOfPlanes(data.bounds[i], planes, planeCount) && IsNodeVisible(data.nodes[i], data.bounds[i], parameters))
                indices[kept++] = static_cast<int>(i);
        }
        visible.resize_uninitialized(kept);
    }
}

void SetupOcclusionFrustum(const SceneCullingParameters& parameters, OcclusionFrustum& frustum)
{
    frustum.extraPlaneCount = 0;
    // The view frustum itself reaches the query through the clip matrix, so copying starts after
    // its six planes. With eight culling planes, planes 6 and 7 become extras 0 and 1; planes
    // beyond the extra limit are not passed on.
    for (int i = kPlaneFrustumNum; i < parameters.cullingPlaneCount && frustum.extraPlaneCount < OcclusionFrustum::kMaxExtraPlanes; ++i)
        frustum.extraPlanes[frustum.extraPlaneCount++] = parameters.cullingPlanes[i];
    frustum.worldToClip = parameters.worldToClipMatrix;
    frustum.cameraPosition = parameters.position;
}

void CullSceneWithOcclusion(SceneCullingParameters& parameters, CullResults& results)
{
    OcclusionQuery* const query = parameters.occlusionQuery;
    OcclusionFrustum frustum;
    SetupOcclusionFrustum(parameters, frustum);
    if (query == nullptr || parameters.occlusionData == nullptr ||
        query->QueryCameraVisibility(frustum, *parameters.occlusionData, nullptr, 0, -1.0f, 0, 0, 1) ==
            kOcclusionQueryRefused)
    {
        // The parameters are changed on purpose: code that reads them after this call must see
        // that the lists came from the planes and that there is no occlusion answer to build on.
        parameters.useOcclusionCulling = false;
        parameters.useShadowCasterCulling = false;
        parameters.useLightOcclusionCulling = false;
        CullSceneNodesByPlanes(parameters, results);
        return;
    }

    const RendererCullData& statics = parameters.renderers[kStaticRenderers];
    dynamic_array<int>& visibleStatic = results.visibleIndices[kStaticRenderers];
    visibleStatic.clear();
    const int* const objects = query->GetVisibleObjects();
    for (int i = 0; i < query->GetVisibleObjectCount(); ++i)
    {
        // The cast turns a negative index into a huge one, so a single comparison rejects both
        // ends. Without it the filter below would read nodes outside the static queue.
        if (static_cast<size_t>(objects[i]) < statics.count)
            visibleStatic.push_back(objects[i]);
    }
    FilterVisibleNodes(visibleStatic, statics.nodes, statics.bounds, parameters);
    // The filtered list goes back into the query, so that its visible objects agree with the
    // results. It always fits, because filtering can only shorten the list.
    int* const kept = query->GetVisibleObjects();
    for (size_t i = 0; i < visibleStatic.size(); ++i)
        kept[i] = visibleStatic[i];
    query->SetVisibleObjectCount(static_cast<int>(visibleStatic.size()));

    for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        dynamic_array<int>& visible = results.visibleIndices[queue];
        visible.clear();
        for (size_t i = 0; i < data.count; ++i)
        {
            // Dynamic nodes are not objects of the occlusion data, so their world boxes are tested
            // one by one. This depends on the camera query above having succeeded.
            if (query->IsBoxVisible(data.bounds[i].GetMin(), data.bounds[i].GetMax()))
                visible.push_back(static_cast<int>(i));
        }
        FilterVisibleNodes(visible, data.nodes, data.bounds, parameters);
    }
}

void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, CullResults& results)
{
    OcclusionQuery* const query = parameters.occlusionQuery;
    // Returning here leaves the camera's visible lists as they are.
    if (query == nullptr || parameters.occlusionData == nullptr)
        return;
    OcclusionFrustum frustum;
    SetupOcclusionFrustum(parameters, frustum);

    // One numbering over the dynamic queues: each queue's indices offset by the counts before it.
    int offsets[kCullingQueueCount] = {};
    int total = 0;
    for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
    {
        // With dynamic queues of 10, 0 and 4 nodes the offsets are 0, 10 and 10, and node 2 of the
        // third queue gets number 12.
        offsets[queue] = total;
        total += static_cast<int>(parameters.renderers[queue].count);
    }
    dynamic_array<int> visibleDynamic(kMemTempAlloc);
    dynamic_array<OcclusionBox> boxes(kMemTempAlloc);
    boxes.reserve(total);
    for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
    {
        for (const int index : results.visibleIndices[queue])
            visibleDynamic.push_back(offsets[queue] + index);
        const RendererCullData& data = parameters.renderers[queue];
        // Boxes of all dynamic nodes are added, visible or not, since something outside the view
        // can still cast a shadow into it. Their order must match the offsets, because a box's
        // position is its number.
        for (size_t i = 0; i < data.count; ++i)
            boxes.push_back({data.bounds[i].GetMin(), data.bounds[i].GetMax()});
    }

    const RendererCullData& statics = parameters.renderers[kStaticRenderers];
    // The output arrays have room for all objects and all dynamic boxes.
    dynamic_array<int> casterStatic(parameters.occlusionData->GetObjectCount(), kMemTempAlloc);
    dynamic_array<int> casterDynamic(static_cast<size_t>(total), kMemTempAlloc);
    OcclusionShadowCasterQuery shadow;
    shadow.lightDirection = parameters.lightDirection;
    // This points straight into the results, so the static list must not be changed until the
    // query has returned.
    shadow.visibleStatic = results.visibleIndices[kStaticRenderers].data();
    shadow.visibleStaticCount = static_cast<int>(results.visibleIndices[kStaticRenderers].size());
    shadow.visibleDynamic = visibleDynamic.data();
    shadow.visibleDynamicCount = static_cast<int>(visibleDynamic.size());
    shadow.dynamicBoxes = boxes.data();
    shadow.dynamicBoxCount = total;
    shadow.casterStatic = casterStatic.data();
    shadow.casterDynamic = casterDynamic.data();
    // The scratch block is a temporary that lives until the end of this statement, long enough for
    // the call but not beyond it.
    const bool answered = query->QueryShadowCasters(
        TAMSO_MALLOC_OWNED(uint8_t, kMemTempAlloc, OcclusionQuery::kShadowScratchSize, 16).get(),
        OcclusionQuery::kShadowScratchSize, shadow);
    if (!answered)
        return;

    dynamic_array<int>& visibleStatic = results.visibleIndices[kStaticRenderers];
    visibleStatic.clear();
    for (int i = 0; i < shadow.casterStaticCount; ++i)
    {
        if (static_cast<size_t>(casterStatic[i]) < statics.count)
            visibleStatic.push_back(casterStatic[i]);
    }
    FilterVisibleNodes(visibleStatic, statics.nodes, statics.bounds, parameters);
    // The visible lists have been consumed by now and can be refilled with casters.
    for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
        results.visibleIndices[queue].clear();
    for (int i = 0; i < shadow.casterDynamicCount; ++i)
    {
        const int global = casterDynamic[i];
        for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
        {
            // Undoes the numbering. With the offsets 0, 10 and 10 from above, number 12 is past
            // the first queue's 10 nodes, becomes 2 in the empty second queue and fails there,
            // then matches as node 2 of the third.
            const int local = global - offsets[queue];
            if (local >= 0 && static_cast<size_t>(local) < parameters.renderers[queue].count)
            {
                results.visibleIndices[queue].push_back(local);
                break;
            }
        }
    }
    for (int queue = kDynamicRenderers; queue < kCullingQueueCount; ++queue)
    {
        const RendererCullData& data = parameters.renderers[queue];
        // Casters need not have been in the camera's lists, so they have not yet passed the layer,
        // LOD and distance tests.
        FilterVisibleNodes(results.visibleIndices[queue], data.nodes, data.bounds, parameters);
    }
}
