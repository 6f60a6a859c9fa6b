#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"

// One evaluation of an animator's controller, after its state machines: every layer's clips
// blended into the layer, the layers combined by weight and blending mode into the result's
// values, motion and human poses, unwritten values at their defaults, animated curves driving
// parameters, and for a humanoid the feet pivot and this evaluation's root. An animator
// evaluates EvaluateStateMachines, EvaluateController, its humanoid steps, then
// AccumulateRootMotion. Nothing here allocates.
namespace velmoro
{
// Fills the result from every layer with a state machine; without a controller or state
// machines only the reset motion record remains.
void EvaluateController(const ControllerBinding& binding, const AnimatorEvalInput& input, AnimatorResult& result,
                        AnimatorInstance& instance, AnimatorScratch& scratch, ClipPlaybackSet& playbacks);

struct LayerEvaluation
{
    uint32_t slotCount = 0;
    bool direct = false; // layer 0's single full-weight slot already sits in the result's values
};

// The layer's clips (an interrupted layer's frozen last result first) into its blend slots,
// then blended into the scratch's layer values, motion and human pose, saving them while the
// layer is in transition; raises the scratch's foot motion. `resultValues` is given for layer
// 0 only: its first slot is evaluated there.
LayerEvaluation EvaluateLayer(const ControllerBinding& binding, const AnimatorEvalInput& input, uint32_t layerIndex,
                              AnimatorInstance& instance, AnimatorScratch& scratch, ClipPlaybackSet& playbacks,
                              ValueArray* resultValues);

// The slots into `layerValues` under `mask`: one slot within 1e-6 of weight 1 is copied (or,
// with `resultValues`, left where it is and the direct flag returned); more slots or another
// weight are blended, towards the defaults for an override layer and towards zero, identity
// and unit scale for an additive one; no slot gives the defaults. With saved records the layer
// values (the result's on the direct path) and the mask are saved. Returns the direct flag.
bool BlendLayerSlotValues(const ValueArray& defaults, const ValueMask& mask, const ValueArray* const* slotValues,
                          const float* slotWeights, uint32_t slotCount, ValueArray& layerValues, ValueArray* savedValues,
                          ValueMask* savedMask, const ValueArray* resultValues, bool additive);

// One slot within 1e-6 of weight 1 is copied, more slots or another weight blended, no slot
// leaves the layer pose; then the layer pose is saved when `savedPose` is given.
void BlendLayerSlotPoses(const HumanPose* slotPoses, const float* slotWeights, uint32_t slotCount, HumanPose& layerPose,
                         HumanPose* savedPose);

// The weighted blend of the poses' roots, goal transforms and muscles: translations and
// muscles Σ w·v, rotations the normalised Σ ±w·q each turned to the running sum's side (the
// identity when nothing is summed), scales Π sign(s)·|s|^w. Goal weights, look-at and the
// hands' other fields stay.
void BlendHumanPoses(HumanPose& destination, const HumanPose* poses, const float* weights, uint32_t count);

// Identity root and goal transforms, zero body and finger muscles.
void ResetHumanPose(HumanPose& pose);
// Every transform the identity, the gravity weight 0.
void ResetMotionRecord(MotionRecord& motion);

// rootX · m_DX, m_DX's translation in units of the human's scale for a humanoid. Nothing for a
// character without human and root-motion bone.
void AccumulateRootMotion(const AvatarConstant& avatar, const AnimatorResult& result, AnimatorInstance& instance);
}
