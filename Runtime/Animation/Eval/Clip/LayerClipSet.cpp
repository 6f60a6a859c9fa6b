/*
 * Creates and frees the playback state of the clips in a table of layers, and frees the table
 * itself. CreateClipPlaybackSet follows the layout of a LayerClipSet, makes a playback for each
 * entry that has a clip, then one output buffer sized for the largest curve count it met. It
 * returns either a complete set or null, handing a partly built one to DestroyClipPlaybackSet,
 * which therefore has to cope with missing arrays. The allocator passed for destruction must be
 * the one used for creation.
 */
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// Floats a key cache keeps per streamed curve.
constexpr uint64_t kKeyCacheFloatsPerCurve = 5;

ClipPlayback* CreateClipPlayback(const LayerClipEntry& entry, bool reducedCurves, uint32_t& curveCount,
                                 memory::Allocator& allocator)
{
    const Clip* const clip = entry.clip->m_Clip.Get();
    // The counts are held in 64 bits so that the check below sees sums and products that would
    // wrap in 32.
    const uint64_t streamed = clip != nullptr ? clip->m_StreamedClip.curveCount : 0;
    const uint64_t dense = clip != nullptr ? clip->m_DenseClip.m_CurveCount : 0;
    const uint64_t total = reducedCurves ? entry.boundCurveCount : (clip != nullptr ? ClipCurveCount(*clip) : 0);
    const uint64_t cacheFloats = streamed * kKeyCacheFloatsPerCurve;
    // One billion streamed curves would pass as a count, but their five billion cache floats
    // exceed UINT32_MAX, so no playback is made.
    if (total > UINT32_MAX || streamed + dense > UINT32_MAX || cacheFloats > UINT32_MAX)
        return nullptr;
    ClipPlayback* const playback = memory::NewRecord<ClipPlayback>(allocator);
    if (playback == nullptr)
        return nullptr;
    // This counts curves, not floats: 10 streamed curves give 10 here and a cache of 50 floats.
    playback->keyCacheCount = static_cast<uint32_t>(streamed);
    playback->keyCache.Set(memory::NewArray<float>(allocator, static_cast<uint32_t>(cacheFloats)));
    // The playback belongs to no set yet, so it has to be released here or it would leak.
    if (!memory::HasArray(playback->keyCache, static_cast<uint32_t>(cacheFloats)))
    {
        allocator.Deallocate(playback);
        return nullptr;
    }
    // Negative infinity is below every finite time, so a new playback cannot pass for one already
    // sampled at a clip time.
    playback->lastTime = -INFINITY;
    // Reduced curve sets may bind fewer curves than the streamed and dense parts hold; sampling
    // writes those parts whole all the same, so the output takes them whole.
    playback->constantCount = total > streamed + dense ? static_cast<uint32_t>(total - streamed - dense) : 0;
    // With 6 streamed and 8 dense curves, a total of 20 leaves 6 constants and an output of 20,
    // while a total of 10 leaves no constants and an output of 14.
    curveCount = static_cast<uint32_t>(std::max(total, streamed + dense));
    return playback;
}

void DestroyClipPlayback(ClipPlayback* playback, memory::Allocator& allocator)
{
    if (playback == nullptr)
        return;
    memory::DeleteArray(allocator, playback->keyCache);
    allocator.Deallocate(playback);
}

void DestroyClipOutputBuffer(ClipOutputBuffer* buffer, memory::Allocator& allocator)
{
    if (buffer == nullptr)
        return;
    memory::DeleteArray(allocator, buffer->values);
    allocator.Deallocate(buffer);
}
}

void DestroyLayerClipSet(LayerClipSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    memory::DeleteReferenceArray(allocator, set->layerValueMasks, set->layerCount, DestroyValueMask);
    DestroyValueArrayConstant(set->values.Get(), allocator);
    memory::DeleteArray(allocator, set->parameterValueMap);
    if (!set->clipEntries.IsNull())
    {
        // The arrays of the layers go before the array that holds their pointers. No call here
        // releases the clips that the entries refer to.
        for (uint32_t l = 0; l < set->layerCount; ++l)
            memory::DeleteArray(allocator, set->clipEntries[l]);
        allocator.Deallocate(set->clipEntries.Get());
    }
    memory::DeleteArray(allocator, set->clipCounts);
    allocator.Deallocate(set);
}

LayerClipEntry* GetLayerClipEntry(const LayerClipSet& set, uint32_t layer, uint32_t clip)
{
    // The layer is tested first because clipCounts is read with it. An entry that is returned may
    // still have no clip.
    if (layer >= set.layerCount || clip >= set.clipCounts[layer])
        return nullptr;
    return set.clipEntries[layer].Get() + clip;
}

ClipPlaybackSet* CreateClipPlaybackSet(const LayerClipSet& clips, bool reducedCurves, memory::Allocator& allocator)
{
    ClipPlaybackSet* const set = memory::NewRecord<ClipPlaybackSet>(allocator);
    if (set == nullptr)
        return nullptr;
    const uint32_t layerCount = clips.layerCount;
    set->layerCount = layerCount;
    set->clipCounts.Set(memory::NewArray<uint32_t>(allocator, layerCount));
    set->playbacks.Set(memory::NewArray<OffsetPtr<OffsetPtr<ClipPlayback>>>(allocator, layerCount));
    // `complete` is tested by both loops, so the first failed allocation stops further ones and
    // leads to the cleanup at the end.
    bool complete = memory::HasArray(set->clipCounts, layerCount) && memory::HasArray(set->playbacks, layerCount);
    uint32_t largestCurveCount = 0;
    for (uint32_t l = 0; complete && l < layerCount; ++l)
    {
        const uint32_t count = clips.clipCounts[l];
        // DestroyClipPlaybackSet walks the layer by this count, so it is stored before the layer's
        // playbacks are made.
        set->clipCounts[l] = count;
        set->playbacks[l].Set(memory::NewArray<OffsetPtr<ClipPlayback>>(allocator, count));
        complete = memory::HasArray(set->playbacks[l], count);
        for (uint32_t c = 0; complete && c < count; ++c)
        {
            const LayerClipEntry& entry = clips.clipEntries[l][c];
            // An entry without a clip is passed over but keeps its slot, so layer and clip indices
            // stay the same as in the clip set.
            if (entry.clip.IsNull())
                continue;
            uint32_t curveCount = 0;
            set->playbacks[l][c].Set(CreateClipPlayback(entry, reducedCurves, curveCount, allocator));
            complete = !set->playbacks[l][c].IsNull();
            largestCurveCount = std::max(largestCurveCount, curveCount);
        }
    }
    // The buffer comes last because its size is known only once the curve counts of all the
    // playbacks have been compared.
    if (complete)
    {
        set->outputBuffer.Set(
            memory::NewRecordWithArray(allocator, &ClipOutputBuffer::valueCount, &ClipOutputBuffer::values, largestCurveCount));
        complete = !set->outputBuffer.IsNull();
    }
    if (!complete)
    {
        DestroyClipPlaybackSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyClipPlaybackSet(ClipPlaybackSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    DestroyClipOutputBuffer(set->outputBuffer.Get(), allocator);
    if (!set->playbacks.IsNull())
    {
        // Creation requests both arrays before checking either, so playbacks can exist without
        // clipCounts; the loop is then skipped, as it would have no lengths to read.
        for (uint32_t l = 0; l < set->layerCount && !set->clipCounts.IsNull(); ++l)
            memory::DeleteReferenceArray(allocator, set->playbacks[l], set->clipCounts[l], DestroyClipPlayback);
        allocator.Deallocate(set->playbacks.Get());
    }
    memory::DeleteArray(allocator, set->clipCounts);
    allocator.Deallocate(set);
}

ClipPlayback* GetClipPlayback(const ClipPlaybackSet& set, uint32_t layer, uint32_t clip)
{
    // These are the bounds copied at creation, not those of the clip set, which is not consulted
    // here.
    if (layer >= set.layerCount || clip >= set.clipCounts[layer])
        return nullptr;
    return set.playbacks[layer][clip].Get();
}
}
