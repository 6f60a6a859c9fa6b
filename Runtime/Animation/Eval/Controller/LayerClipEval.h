#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"

// The clips of one side of a layer (the current state, or the next during a transition)
// evaluated into the layer's blend slots: each clip's values, root motion and, for a
// humanoid, its human pose, with the additive and loop corrections, its final weight and a
// record to fire its events from.
namespace velmoro
{
// Each clip of the side with a clip takes the next slot (`slotCounter`, which it advances)
// and a ClipSlotRecord at the scratch's clipSlotCount; `additive` for a layer of additive
// blending. With `firstSlotValues` the clip that takes slot 0 writes its values there. A clip
// beyond the slots' capacity is skipped, and so is its record when the records are full. The
// side's weight is the state machine's blend factor (1 − it for the current side), 1 on a
// layer above 0 whose other side plays nothing. The clip's mirror flag reaches only its
// human pose.
void EvaluateLayerClips(const ControllerBinding& binding, const AnimatorEvalInput& input, uint32_t layerIndex, bool additive,
                        bool currentSide, uint32_t& slotCounter, AnimatorScratch& scratch, ValueArray* firstSlotValues,
                        ClipPlaybackSet& playbacks, float* slotWeights);
}
