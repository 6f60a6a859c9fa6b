#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Clip/ClipEvalInput.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

// A humanoid clip's sampled curves as a human pose and the humanoid fields of its motion
// record: the body root splits into a motion transform on the ground, which carries the root
// motion, and a pose root relative to it; goals follow into the motion's frame. Every
// transform built here has unit scale.
namespace velmoro
{
// Root and goal transforms and muscles from the sampled values (indexed by clip curve) through
// the clip's slots; an absent slot reads 0, an absent rotation w 1. Rotations are normalised,
// the root's scale is 1, the goals keep their scales and weights, other fields stay.
void ValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose);

// The body root ("RootT.x" … "RootQ.w") and goal `goal` (0 left foot, 1 right foot, 2 left
// hand, 3 right hand) sampled at a clip time, slot after slot.
math::xform SampleRootX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime);
math::xform SampleGoalX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime, int32_t goal);

// The motion transform of a root with its feet (in the root's frame) under the clip's
// height, keep and bake options, orientation offset and level: the root's position, lowered to
// the lower foot with m_HeightFromFeet, and its yaw (the identity for a root without turn about
// y).
math::xform HumanMotionX(const ClipMuscleConstant& clip, const math::xform& root, const math::xform& leftFoot,
                         const math::xform& rightFoot);

// The clip's pose root, goals and muscles into `pose`, and m_DX, m_MotionX, the previous feet
// (in the previous motion frame) and m_TargetX into `motion`, from the values sampled at the
// input's time; the root and feet at the previous time must already be in `motion`
// (EvaluatePreviousFeet). Looping clips with loop blend are made seamless; a mirrored play
// (the clip's flag XOR the input's) mirrors the pose, m_DX, the feet and the target, not
// m_MotionX. The target samples move the playback's key cache.
void EvaluateClipHumanPose(const ClipMuscleConstant& clip, const ClipEvalInput& input, const float* values,
                           MotionRecord& motion, HumanPose& pose, ClipPlayback& playback);
}
