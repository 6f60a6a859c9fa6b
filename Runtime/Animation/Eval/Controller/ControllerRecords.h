#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/StateMachine.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The per-animator records of a controller: what persists between evaluations and the
// scratch one evaluation works in, all sized at binding time for the worst case so that an
// evaluation never allocates. Motion records exist only for a character with a human or a
// root-motion bone, human poses only for one with a human.
namespace velmoro
{
struct ControllerConstant;
struct LayerClipSet;

// A layer's frozen last result, which an interrupted transition fades out from.
struct LayerInstance
{
    OffsetPtr<ValueArray> savedValues;
    OffsetPtr<ValueMask> savedMask;
    OffsetPtr<MotionRecord> savedMotion;
    OffsetPtr<HumanPose> savedHumanPose;
    float blendFactor = 0.0f; // the running transition's share when the frozen result last faded out
};

struct ControllerInstance
{
    uint32_t stateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineInstance>> stateMachines; // null where one could not be built
    uint32_t layerCount = 0;
    OffsetPtr<LayerInstance> layers;
    OffsetPtr<float> layerWeights;        // per layer, from its default weight
    OffsetPtr<ValueArray> parameterValues; // the controller's parameters, from their defaults
};

// The slots the clips of one layer are evaluated into before they are blended.
struct LayerBlendScratch
{
    uint32_t capacity = 0;
    OffsetPtr<OffsetPtr<ValueArray>> slotValues;
    OffsetPtr<MotionRecord> slotMotions; // capacity records, or null
    OffsetPtr<HumanPose> slotPoses;      // capacity poses, or null
    OffsetPtr<float> slotWeights;
    // Where the blends read each slot's values and motion from, refilled by every layer
    // evaluation (the first slot of layer 0 sits in the result's values).
    OffsetPtr<const ValueArray*> slotValueSources;
    OffsetPtr<const MotionRecord*> slotMotionSources;
};

// One evaluated clip, for the animator to fire its events.
struct ClipSlotRecord
{
    uint32_t globalClipIndex = 0xFFFFFFFFu;
    int32_t layerIndex = -1;
    float weight = 0.0f;
    float previousClipTime = 0.0f; // seconds
    float clipTime = 0.0f;         // seconds
    uint8_t reverse = 0;
    uint8_t padding[3] = {};
};
static_assert(sizeof(ClipSlotRecord) == 24, "the animator reads clip slot records as 24 bytes");

struct ControllerScratch
{
    uint32_t stateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineScratch>> stateMachineScratches;
    OffsetPtr<OffsetPtr<StateMachineResult>> stateMachineResults;
    uint32_t motionSetWeightCount = 0; // the largest motion-set count of the state machines
    OffsetPtr<float> motionSetWeights;
    OffsetPtr<LayerBlendScratch> layerBlend;
    OffsetPtr<ValueArray> layerValues;
    OffsetPtr<MotionRecord> layerMotion;
    OffsetPtr<HumanPose> layerHumanPose;
    uint32_t clipSlotCapacity = 0;     // maxBlendedClips per layer
    OffsetPtr<ClipSlotRecord> clipSlots;
    uint32_t clipSlotCount = 0;        // records written by this evaluation
    OffsetPtr<ValueArray> clipStartValues;
    OffsetPtr<ValueArray> clipStopValues;
    OffsetPtr<ValueMask> frozenMask;    // what the clip being evaluated animates
    OffsetPtr<ValueMask> layerMask;     // what the current layer wrote
    OffsetPtr<ValueMask> untouchedMask; // what no layer has written yet
};

// Whether a character gets motion records: it has a human or a root-motion bone.
bool AvatarHasMotion(const AvatarConstant& avatar);

// Layer weights and parameter values from the controller's defaults, a frozen result per
// layer over `animatedValues`, and one state-machine instance per state machine (null where
// one cannot be built).
ControllerInstance* CreateControllerInstance(const ControllerConstant& controller, const AvatarConstant& avatar,
                                             const ValueArrayConstant& animatedValues, memory::Allocator& allocator);
void DestroyControllerInstance(ControllerInstance* instance, memory::Allocator& allocator);

// Per state machine a scratch and a result with the clip set's maxBlendedClips as clip
// capacity, and the layer and clip scratch over `animatedValues`.
ControllerScratch* CreateControllerScratch(const ControllerConstant& controller, const AvatarConstant& avatar,
                                           const LayerClipSet& clips, const ValueArrayConstant& animatedValues,
                                           memory::Allocator& allocator);
void DestroyControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator);

// Writes the clip lengths of every leaf of every state of every layer's motion set: the stop
// minus the start time of the leaf's clip entry, 0 for an entry without clip.
void FillLeafClipLengths(const ControllerConstant& controller, const LayerClipSet& clips, ControllerInstance& instance);
}
