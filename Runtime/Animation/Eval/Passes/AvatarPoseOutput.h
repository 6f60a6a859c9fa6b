#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"

// The human skeleton pose written into the avatar's pose: limb twist first spread down the
// limbs by the human's twist factors, then every human node copied to its avatar node, with
// the hips re-expressed under their real avatar parent and the avatar's root at the
// animator's root.
namespace velmoro
{
// Keeps `factor` (the same in every lane) of the bone's twist muscle and gives the rest to
// the child, whose global rotation stays. `work` holds the bone's new rotation on the way.
void TwistBone(const Human& human, SkeletonPose& pose, SkeletonPose& work, int32_t bone, int32_t child,
               const math::float4& factor);

// The eight pairs in order: each forearm with its hand, each upper arm with its forearm, each
// lower leg with its foot, each upper leg with its lower leg (left before right, arms before
// legs, the lower pair first).
void HumanTwistDistribution(const Human& human, SkeletonPose& pose, SkeletonPose& work);

// The scratch's localPose, twisted into its globalPose, into the result's avatarPose: the
// avatar's reference pose with the instance's rootX at node 0, the hips placed under their
// avatar parent so that their global transform is the one the body root implies, and every
// human node at its avatar node. Nothing for an avatar without a human with nodes.
void ApplyHumanSkeletonToAvatarPose(const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorResult& result,
                                    const AnimatorInstance& instance, AnimatorScratch& scratch);
}
