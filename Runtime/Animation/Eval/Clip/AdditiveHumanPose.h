#pragma once

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

// A clip's human pose on an additive layer: the difference between its pose at the current
// time and its pose at its first frame. Only the root, the goal transforms and the body and
// finger muscles are read and written; goal weights, look-at and the hands' other fields stay.
namespace velmoro
{
// The goals into the body root's frame, the root placed by the clip's motion transform, then
// the pose made relative to the clip's first frame, built in `reference`.
void MakeAdditiveHumanPose(const ClipMuscleConstant& clip, HumanPose& pose, const MotionRecord& motion,
                           HumanPose& reference);

// The root, goal transforms and muscles from the clip's start values; an absent slot reads 0
// and an absent rotation w 1 before normalisation. Goal scales stay.
void HumanPoseFromStartValues(const ClipMuscleConstant& clip, HumanPose& reference);

// `a` relative to `b`: each transform's translation difference rotated into b's frame (not
// scaled), rotation normalize(conj(b.q) ⊗ a.q), scale 1; muscles a − b. `out` may be `a`.
void HumanPoseDifference(HumanPose& out, const HumanPose& a, const HumanPose& b);
}
