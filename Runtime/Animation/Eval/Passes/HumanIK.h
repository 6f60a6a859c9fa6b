#pragma once

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"

// The humanoid IK pass: the output pose's look-at request turns spine, chest, neck, head and
// eyes towards its target, and its four limb goals move and turn the limbs, on the human
// skeleton pose the retargeting left in the scratch. Every request is applied once: the pass
// clears the weights.
namespace velmoro
{
// Writes the output pose's root into localPose[0]; when any look-at lane or goal weight is
// above 0, makes the global pose and solves; then stores the foot goals in the instance and
// clears the look-at and goal weights. Nothing without a controller or a human with nodes.
void HumanIKPass(const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorResult& result,
                 AnimatorInstance& instance, AnimatorScratch& scratch, const ControllerConstant* controller);

// Look-at (clamped by lane x, then body by y, head by z, eyes by w, each clamped to [0, 1]),
// then every translation goal, then every rotation goal. A look-at step whose look origin lies
// on the target, or whose directions have no shortest arc, leaves its bones as they are.
void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& work);

// The rotation about `pivot` that brings the look point (at the target's distance from
// `origin` along −axis of frame `frame`) onto `target`, its vector part scaled by w and
// renormalised. The identity when the origin lies on the target or the arc is undefined.
math::float4 HumanAimRotation(const math::float4& pivot, const math::float4& origin, const math::float4& frame,
                              const math::float4& axis, const math::float4& target, float w);
}
