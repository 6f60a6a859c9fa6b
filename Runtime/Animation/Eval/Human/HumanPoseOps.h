#pragma once

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// Whole-pose operations on human poses: weighting toward the neutral pose, composition and the
// left-right mirror. They act on the root, the goal transforms, the body and the finger muscles
// and take no mask; look-at, goal weights, grab transforms and the hands' other fields are never
// touched.
namespace velmoro
{
// out's root and goal transforms are in's weighted by w (TransformWeight), its muscles w times
// in's; out's other fields keep their values.
void HumanPoseWeight(HumanPose& out, const HumanPose& in, float w);
// out's root and goal transforms are a's · b's (rotations normalised), its muscles a's + b's.
// out may be a.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
// The pose's mirror image in place: side muscles negated, left and right limbs, goals and hands
// exchanged, goals and root mirrored.
void HumanPoseMirror(HumanPose& pose);

// Across the y-z plane: t.x negated, rotation (x, -y, -z, w).
math::xform MirrorX(const math::xform& x);
// A foot goal's mirror: t.x negated, rotation (x, y, z, w) becomes (z, w, x, y).
math::xform FootMirror(const math::xform& x);
// A hand goal's mirror: t.x negated, rotation (x, y, z, w) becomes (-y, -x, w, z).
math::xform HandMirror(const math::xform& x);
}
