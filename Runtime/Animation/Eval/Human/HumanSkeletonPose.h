#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// A human pose as a local pose of the human skeleton: every mapped bone turned by its
// muscles, the hips placed so that the skeleton's body root lands on the pose's, node 0 the
// body root in the space of the animator's root.
namespace velmoro
{
// `out` takes pose's root, goals and muscles; the root is scaled by the human's m_Scale and
// placed by rootX, the goals of `musclePose` (pose when null) likewise, each foot goal moved
// by its foot's m_Length along its own -x. localPose then holds the reference pose with the
// muscles' rotations (those of `musclePose` when given, after the hips were placed by pose's),
// the hips relative to the computed body root and node 0 out's root; globalPose the global
// form of the zero-hips step. `musclePose` must not be `out`.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* musclePose, const math::xform& rootX,
                             HumanPose& out, SkeletonPose& localPose, SkeletonPose& globalPose);

// The muscles of absent optional bones into the bones that stand in for them: a missing neck's
// into the head, a missing chest's into the spine, a missing shoulder's into its upper arm
// (Down-Up × 0.15, Front-Back × 0.28125); the folded muscles become 0.
void HumanPoseFoldMissingBones(const Human& human, HumanPose& pose);

// The local rotation of every mapped bone but the hips, and of every mapped finger bone of the
// hands the human has, from the pose's muscles.
void HumanPoseToSkeletonRotations(const Human& human, const HumanPose& pose, SkeletonPose& localPose);
// One body bone's rotation from its muscles about z, y and x (0 where it has none).
void HumanBoneMusclesToRotation(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone);
// The 15 finger bones of one hand: the proximal phalanx from its "Stretched" (z) and
// "Spread" (y) muscles, the others from their "Stretched" muscle.
void HandPoseToSkeletonRotations(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                                 SkeletonPose& localPose);
}
