#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The clip tables of one controller bound to one character: which clip each leaf of each
// layer plays and how its curves reach the animated values, and the per-animator playback
// state of those clips. The animator's binding cache creates them with the controller's binding
// and fills the entries' clips and binding words, the masks and the maps.
namespace velmoro
{
// One clip a layer plays. Entries of a layer are numbered state after state through the
// states' leaf index offsets.
struct LayerClipEntry
{
    OffsetPtr<const ClipMuscleConstant> clip; // null for a leaf without clip
    uint32_t globalClipIndex = 0xFFFFFFFFu;   // the entry's number over all layers; -1 at creation
    uint32_t boundCurveCount = 0;              // curves of the clip the binding uses
    // Per animated value of each kind the clip curve that animates it, -1 for none.
    OffsetPtr<const int16_t> positionMap;
    OffsetPtr<const int16_t> rotationMap;
    OffsetPtr<const int16_t> scaleMap;
    OffsetPtr<const int16_t> floatMap;
    OffsetPtr<const int16_t> intMap;
    OffsetPtr<const int32_t> objectMapping; // the clip's object table: instance IDs of its object curves
    uint32_t objectMappingCount = 0;         // entries of the object table
};

struct LayerClipSet
{
    uint32_t maxBlendedClips = 0; // the most clips any layer blends at once: 2 × the most active leaves, at least 2
    uint32_t layerCount = 0;
    OffsetPtr<uint32_t> clipCounts;                  // per layer; 0 for a layer without state machine
    OffsetPtr<OffsetPtr<LayerClipEntry>> clipEntries; // per layer, clipCounts entries
    uint32_t parameterCount = 0;
    OffsetPtr<int32_t> parameterValueMap; // per controller parameter the animated value driving it, -1 for none
    OffsetPtr<ValueArrayConstant> values; // the animated values, null at creation; the set owns it
    OffsetPtr<OffsetPtr<ValueMask>> layerValueMasks; // per layer, null at creation; the set owns them
    int32_t gravityWeightIndex = -1;      // float animated value carrying the gravity weight, -1 for none
    uint32_t objectMappingStride = 0xFFFFFFFFu; // bytes between object table entries; -1 at creation
};

// Per animator and clip.
struct ClipPlayback
{
    uint32_t keyCacheCount = 0;   // the clip's streamed curves
    OffsetPtr<float> keyCache;    // five floats per streamed curve, zeroed
    float lastTime = 0.0f;        // -infinity at creation
    uint32_t streamPosition = 0;
    uint32_t constantCount = 0;   // constant curves sampled: the playback's curves beyond streamed and dense ones
};

// Where every sampled clip writes its curves, sized for the largest.
struct ClipOutputBuffer
{
    uint32_t valueCount = 0;
    OffsetPtr<float> values;
};

struct ClipPlaybackSet
{
    uint32_t layerCount = 0;
    OffsetPtr<uint32_t> clipCounts; // as in the clip set
    OffsetPtr<OffsetPtr<OffsetPtr<ClipPlayback>>> playbacks; // per layer and clip; null for an entry without clip
    OffsetPtr<ClipOutputBuffer> outputBuffer;
};

// The tables are made for a controller by CreateLayerClipSet (ControllerBinding.h).
// Also destroys the layer value masks and the animated values constant.
void DestroyLayerClipSet(LayerClipSet* set, memory::Allocator& allocator);

// Clip entry `clip` of layer `layer`, or null.
LayerClipEntry* GetLayerClipEntry(const LayerClipSet& set, uint32_t layer, uint32_t clip);

// One playback per entry with a clip. A playback samples the entry's bound curves when
// `reducedCurves` is set, else all of the clip's curves; the streamed and dense curves are
// sampled whole either way. The output buffer holds what the largest playback writes.
ClipPlaybackSet* CreateClipPlaybackSet(const LayerClipSet& set, bool reducedCurves, memory::Allocator& allocator);
void DestroyClipPlaybackSet(ClipPlaybackSet* set, memory::Allocator& allocator);

// The playback of clip `clip` of layer `layer`, or null.
ClipPlayback* GetClipPlayback(const ClipPlaybackSet& set, uint32_t layer, uint32_t clip);
}
