#pragma once

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"

namespace velmoro
{
// The controller an animator plays a single clip with when it has no controller asset: one
// layer (state machine 0, motion set 0, full body mask, no skeleton mask) over a state machine
// of one state (the default, no any-state transitions, one motion set) that loops a one-leaf
// tree of the clip at speed 1 with IK on the feet, no mirror, cycle offset 0 and tag 0. The
// state's name and path IDs and the leaf's clip ID are the NameID of the clip's name. No
// parameters. Null without memory; DestroyControllerConstant releases it all.
ControllerConstant* CreateSingleClipController(const char* clipName, memory::Allocator& allocator);

// A humanoid's single sampled clip (its curve values by clip curve) as the result's human
// pose, as the clip evaluation makes it from the same values (ValuesToHumanPose).
void SingleClipValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose);
}
