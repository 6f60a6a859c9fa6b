#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"

// What defines a humanoid's muscle space, built once by the avatar builder from a global pose
// of the human skeleton in the reference pose: node 0 the identity, the character upright
// along +y, facing +z, its left side towards −x. The builder's order: the human and hands, the
// bone maps and parameters, the pose, HumanAdjustMass, HumanSetupAxes, HumanSetupColliders,
// HandSetupAxes (left with side 1, right with side 0), then CreateAvatarConstant.
namespace velmoro
{
// The masses of absent bones into the bones that stand in for them: neck and shoulders into
// the chest, then the chest into the spine, toes into their feet.
void HumanAdjustMass(Human& human);

// The body root and scale (the centre of mass' height) from the pose, the reference local pose,
// and the frame of every mapped body bone from the body frame table with its child rule.
void HumanSetupAxes(Human& human, const SkeletonPose& globalPose);

// The frames of the hand's mapped finger bones; side 1 for the left hand, 0 for the right.
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, int32_t side);

// The frame of `node` from a table row: limits in radians, signs (x and z flipped on side 0),
// the main axis towards `child` scaled by `lengthFactor` (mode 0) or a fixed world direction
// (other modes), the row's secondary axis, and the zero rotation relative to the parent with
// its w signed by the side; m_Length the distance to the child times |lengthFactor|, or
// |lengthFactor| without a child. Nothing for a node without Axes.
void SetupAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const BoneAxesDefaults& row, int32_t node, int32_t child,
               int32_t side, float lengthFactor);

// One collider per mapped body bone, numbered in bone order, with the bone's fixed shape kind,
// joint motions and limits (degrees). The box lies along the bone frame's x axis, centred at
// half the bone length, the bone length long. Cross-sections: upper and lower legs 0.175 ×
// the length, arms 0.25 ×, hands 0.2 × (y) and 0.5 × (z), eyes and jaw (0.1, 1, 1) with x the
// length; the hips the hip width (between the upper legs) both ways; spine and chest half the
// shoulder width (between the upper arms) deep and the shoulder width wide; neck a quarter of
// the shoulder width; head, shoulders and toes their own length; feet half the foot's length
// (to the toes, or twice its height without toes) wide and that length long.
void HumanSetupColliders(Human& human, const SkeletonPose& globalPose);
}
