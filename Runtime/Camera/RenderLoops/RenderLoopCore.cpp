/*
 * Supplies the draw order, batch test and custom-renderable walk that the render loops have in
 * common. A loop sorts its pass items with SortRenderPassItems, giving its own pass bits and batch
 * keys through a RenderPassScheme. While drawing, it fills a RenderBatchState for a pass and
 * compares it with the previous one to see whether the batch can continue. CustomRenderableWalk
 * moves through the render manager's queue-ordered renderables alongside the items, and its cursor
 * only goes forward.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"

int CompareLayerOrderQueue(const RenderObjectData& a, const RenderObjectData& b)
{
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer < b.sortingLayer ? -1 : 1;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

NodeLightIndices GetNodeLightIndices(const CullResults& results, const VisibleNode& node)
{
    // The offsets need one entry more than there are nodes, so that the last node has an end too;
    // any other size means there are no lists per node.
    if (results.lightIndexOffsets.size() != results.nodes.size() + 1)
        return {};
    // The index comes from the address, so the node must be an element of results.nodes and not a
    // copy.
    const size_t nodeIndex = static_cast<size_t>(&node - results.nodes.data());
    // Each list ends where the next begins. Offsets 0, 2, 2, 5 give node 0 two lights, node 1
    // none, and node 2 three lights starting at index 2.
    const int offset = results.lightIndexOffsets[nodeIndex];
    return {results.lightIndices.data() + offset, results.lightIndexOffsets[nodeIndex + 1] - offset};
}

int CompareFirstPass(uint32_t wordA, uint32_t wordB, uint32_t firstPassBit)
{
    const bool firstA = (wordA & firstPassBit) != 0;
    const bool firstB = (wordB & firstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    return 0;
}

bool OpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassScheme& scheme, const RenderPassItem& a,
                      const RenderPassItem& b)
{
    const RenderObjectData& da = objects[a.objectIndex];
    const RenderObjectData& db = objects[b.objectIndex];
    if (const int order = CompareLayerOrderQueue(da, db))
        return order < 0;
    if (const int order = CompareFirstPass(a.passWord, b.passWord, scheme.firstPassBit))
        return order < 0;
    // Batch keys come before distance, so objects that can share state stay together; near to far
    // only decides among equal keys.
    if (const int order = scheme.compareBatchKeys(da, db, a.passWord, b.passWord))
        return order < 0;
    if (da.distance != db.distance)
        return da.distance > db.distance;
    // Passes of one object share this index, so their order has to come from the first-pass bit or
    // the batch keys.
    return a.objectIndex < b.objectIndex;
}

bool TransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassScheme& scheme,
                           const RenderPassItem& a, const RenderPassItem& b)
{
    const RenderObjectData& da = objects[a.objectIndex];
    const RenderObjectData& db = objects[b.objectIndex];
    if (const int order = CompareLayerOrderQueue(da, db))
        return order < 0;
    // Distance comes before the pass and batch keys, since blending needs far to near: -20 is
    // drawn before -5. One object's passes have equal distances and fall through to the next keys.
    if (da.distance != db.distance)
        return da.distance < db.distance;
    if (const int order = CompareFirstPass(a.passWord, b.passWord, scheme.firstPassBit))
        return order < 0;
    if (const int order = scheme.compareBatchKeys(da, db, a.passWord, b.passWord))
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

void SortRenderPassItems(dynamic_array<RenderPassItem>& passes, const RenderObjectDataContainer& objects, bool opaque,
                         const RenderPassScheme& scheme)
{
    // std::sort is not stable; the list index at the end of both comparisons keeps ties from
    // changing places between frames.
    if (opaque)
        std::sort(passes.begin(), passes.end(), [&](const RenderPassItem& a, const RenderPassItem& b) {
            return OpaquePassBefore(objects, scheme, a, b);
        });
    else
        std::sort(passes.begin(), passes.end(), [&](const RenderPassItem& a, const RenderPassItem& b) {
            return TransparentPassBefore(objects, scheme, a, b);
        });
}

void FillRenderBatchState(RenderBatchState& state, const RenderObjectData& object, float invScale, float lodFade,
                          int subShaderIndex, int passIndex)
{
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    state.rendererType = renderer.GetRendererType();
    state.transformType = node.transformType;
    state.invScale = invScale;
    state.lodFade = lodFade;
    state.material = object.material;
    state.shader = object.shader;
    state.subShaderIndex = subShaderIndex;
    state.passIndex = passIndex;
    state.lightmapIndex = object.lightmapIndex;
    // A static batch index of 0 means not batched, and only then does the renderer's own scale and
    // offset apply. The identity also lets static objects with different values share a batch.
    const Vector4f st = object.staticBatchIndex != 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapST();
    state.lightmapST[0] = st.x;
    state.lightmapST[1] = st.y;
    state.lightmapST[2] = st.z;
    state.lightmapST[3] = st.w;
    state.propertyBlockHash = renderer.GetPropertyBlockHash();
}

bool SameRenderBatchState(const RenderBatchState& a, const RenderBatchState& b)
{
    if (&a == &b)
        return true;
    if (a.rendererType != b.rendererType || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader || a.subShaderIndex != b.subShaderIndex || a.passIndex != b.passIndex)
        return false;
    // A difference equal to the tolerance already breaks the batch: fades of 0.5 and 0.55 can
    // share one, 0.5 and 0.5625 cannot.
    if (std::fabs(a.invScale - b.invScale) >= kBatchScaleEpsilon ||
        std::fabs(a.lodFade - b.lodFade) >= kBatchLODFadeTolerance)
        return false;
    // The lightmap values are compared byte for byte, without a tolerance.
    return a.lightmapIndex == b.lightmapIndex && std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) == 0 &&
           a.propertyBlockHash == b.propertyBlockHash;
}

CustomRenderableWalk::CustomRenderableWalk(const RenderLoopContext& context) : m_QueueEnd(context.queueEnd)
{
    const RenderManager* const manager = GetRenderManagerPtr();
    // Leaving early keeps m_Results null, which turns later draw calls into no-ops and keeps the
    // unset iterators from being read.
    if (manager == nullptr || context.skipCustomRenderables || context.cullResults == nullptr)
        return;
    m_Results = context.cullResults;
    // Starts at the first renderable whose queue is not below the range: with a start of 2501, one
    // at 2500 is passed over.
    m_Cursor = manager->GetRenderables().lower_bound(context.queueStart);
    m_End = manager->GetRenderables().end();
}

template<class Test>
void CustomRenderableWalk::DrawWhile(Test passes)
{
    if (m_Results == nullptr)
        return;
    // Stops at the first queue that fails the test and keeps the cursor there, so a renderable is
    // drawn at most once per walk. This relies on the keys being in ascending order.
    for (; m_Cursor != m_End && passes(m_Cursor->first); ++m_Cursor)
        m_Cursor->second->RenderRenderable(*m_Results);
}

void CustomRenderableWalk::DrawThrough(int queue)
{
    // Inclusive: when the items rise to queue 2000, DrawPassItemsByQueue has renderables at 2000
    // drawn ahead of them.
    DrawWhile([queue](int key) { return key <= queue; });
}

void CustomRenderableWalk::DrawRest()
{
    const int end = m_QueueEnd;
    // Exclusive: with an end of 2501 a renderable at 2500 is drawn, and one at 2501 is left for
    // the walk over the next range.
    DrawWhile([end](int key) { return key < end; });
}
