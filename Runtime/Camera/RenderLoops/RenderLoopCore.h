#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/TransformType.h"

class Object;
struct VisibleNode;

// What the forward, vertex-lit and pre-pass loops share: the tolerances of their batch tests,
// what they keep per object, their draw orders and how they list an object's passes, the state
// on which a draw continues the previous batch, and the walk over the pass items in queue order
// with the render manager's custom renderables drawn between the queues.

// Two draws whose inverse scales differ by less than this continue one batch.
inline constexpr float kBatchScaleEpsilon = 0.000001f;
// The forward and vertex-lit loops also batch draws whose LOD fades differ by less than this.
inline constexpr float kBatchLODFadeTolerance = 0.0625f;

// One pass of one object in a loop's draw order; the pass word's bits are the loop's own.
struct RenderPassItem
{
    int objectIndex;
    uint32_t passWord;
};

// Per object of a loop's list: what its draws copy from the node, the subshader it draws with
// (-1: none) and where its lights start in the loop's light buffer.
struct RenderLoopObjectData
{
    float invScale;
    float lodFade;
    int lightsOffset;
    int subShaderIndex;
};

// The indices into the active lights that culling listed for one visible node; none when the
// cull results keep no list per node.
struct NodeLightIndices
{
    const int* indices = nullptr;
    int count = 0;
};
NodeLightIndices GetNodeLightIndices(const CullResults& results, const VisibleNode& node);

// -1, 0 or 1 by sorting layer, then sorting order, then queue.
int CompareLayerOrderQueue(const RenderObjectData& a, const RenderObjectData& b);
// Items whose pass word carries the first-pass bit come first.
int CompareFirstPass(uint32_t wordA, uint32_t wordB, uint32_t firstPassBit);

// What a loop's pass words and draw orders hold of its own: the bits that mark an object's
// first pass and an object of two or more passes, and its batch keys (-1, 0 or 1), compared
// once the queue, the pass and the distance are placed.
struct RenderPassScheme
{
    uint32_t firstPassBit;
    uint32_t multiPassBit;
    int (*compareBatchKeys)(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB);
};

// The opaque order: layer, order and queue, first passes first, the batch keys, then near to
// far, then the list index. The transparent order: layer, order and queue, far to near, first
// passes first, the batch keys, then the list index. Both are total over the items of one call.
bool OpaquePassBefore(const RenderObjectDataContainer& objects, const RenderPassScheme& scheme, const RenderPassItem& a,
                      const RenderPassItem& b);
bool TransparentPassBefore(const RenderObjectDataContainer& objects, const RenderPassScheme& scheme,
                           const RenderPassItem& a, const RenderPassItem& b);
// Sorts the items by the opaque or the transparent order.
void SortRenderPassItems(dynamic_array<RenderPassItem>& passes, const RenderObjectDataContainer& objects, bool opaque,
                         const RenderPassScheme& scheme);

// Appends an item for each pass of the object the loop keeps, in pass order, with the word
// the loop gives the pass: the first kept pass marked with the scheme's first-pass bit, and
// every kept pass with its multi-pass bit when the object keeps two or more.
template<class Keeps, class WordOf>
void AppendKeptPasses(dynamic_array<RenderPassItem>& passes, int objectIndex, int passCount,
                      const RenderPassScheme& scheme, Keeps&& keeps, WordOf&& wordOf)
{
    int keptCount = 0;
    for (int j = 0; j < passCount && keptCount < 2; ++j)
        keptCount += keeps(j) ? 1 : 0;
    bool first = true;
    for (int j = 0; j < passCount; ++j)
    {
        if (!keeps(j))
            continue;
        uint32_t word = wordOf(j);
        if (first)
            word |= scheme.firstPassBit;
        if (keptCount >= 2)
            word |= scheme.multiPassBit;
        first = false;
        passes.push_back({objectIndex, word});
    }
}

// What a draw shares with the previous one when it continues its batch, beside what each loop
// adds of its own (lights, light mode, shadows).
struct RenderBatchState
{
    int rendererType = -1;
    TransformType transformType = kNoScaleTransform;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const void* material = nullptr;
    const void* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    int lightmapIndex = -1;
    float lightmapST[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t propertyBlockHash = 0;
};

// The state of one pass of an object, with the lightmap scale and offset the draw uses: the
// identity for a statically batched object, whose vertices carry their own.
void FillRenderBatchState(RenderBatchState& state, const RenderObjectData& object, float invScale, float lodFade,
                          int subShaderIndex, int passIndex);
// Every field equal, the inverse scales within kBatchScaleEpsilon and the LOD fades within
// kBatchLODFadeTolerance.
bool SameRenderBatchState(const RenderBatchState& a, const RenderBatchState& b);

// The render manager's custom renderables from the start of the context's queue range, drawn as
// the loop reaches their queues; none when the context skips them or has no cull results.
class CustomRenderableWalk
{
public:
    explicit CustomRenderableWalk(const RenderLoopContext& context);

    // Draws the renderables not drawn yet whose queue is at most the given one.
    void DrawThrough(int queue);
    // Draws the rest of those below the end of the context's queue range.
    void DrawRest();

private:
    template<class Test>
    void DrawWhile(Test passes);

    const CullResults* m_Results = nullptr;
    RenderManager::Renderables::const_iterator m_Cursor;
    RenderManager::Renderables::const_iterator m_End;
    int m_QueueEnd = 0;
};

// Draws the sorted pass items with the loop's own item drawing: each rise of the queue flushes
// the batch and draws the custom renderables up to the new queue first; the last batch is
// flushed at the end. The renderables after the last item are the caller's (DrawRest).
template<class DrawItem>
void DrawPassItemsByQueue(const RenderLoopContext& context, const RenderObjectDataContainer& objects,
                          const dynamic_array<RenderPassItem>& passes, BatchRenderer& batcher,
                          CustomRenderableWalk& renderables, DrawItem&& drawItem)
{
    int lastQueue = context.queueStart;
    for (const RenderPassItem& item : passes)
    {
        const int queue = objects[item.objectIndex].queue;
        if (queue > lastQueue)
        {
            batcher.Flush();
            renderables.DrawThrough(queue);
            lastQueue = queue;
        }
        drawItem(item);
    }
    batcher.Flush();
}
