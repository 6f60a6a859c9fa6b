/*
 * Moves the animation of a root-motion bone out of the bone's own values and into the transform of
 * its root. CorrectRootBone loads the chain's local transforms from a value array, notes where the
 * bone lies, puts the motion transform at node 0, derives the bone's local transform that reaches
 * the same place, and writes the chain back. The three corrections share the same two poses, so
 * each relies on the previous one having reset node 0.
 */
#include "Runtime/Animation/Eval/Motion/RootBoneCorrection.h"

namespace velmoro
{
void ChainFromValues(const Skeleton& chain, const SkeletonPose& referencePose, const ValueArray& values,
                     const TransformValueBinding* bindings, const int32_t* indexArray, SkeletonPose& local, int32_t node,
                     int32_t stop)
{
    if (node == -1 || node == stop)
        return;
    ChainFromValues(chain, referencePose, values, bindings, indexArray, local, chain.m_Node[node].m_ParentId, stop);
    // Two numberings meet here: bindings and the reference pose go by avatar node, the local pose
    // by chain node.
    const int32_t avatarNode = indexArray[node];
    const TransformValueBinding& binding = bindings[avatarNode];
    const math::xform& reference = referencePose.m_X[avatarNode];
    math::xform& x = local.m_X[node];
    x.t = binding.m_PositionIndex != -1 ? values.m_PositionValues[binding.m_PositionIndex] : reference.t;
    x.q = binding.m_QuaternionIndex != -1 ? values.m_QuaternionValues[binding.m_QuaternionIndex] : reference.q;
    x.s = binding.m_ScaleIndex != -1 ? values.m_ScaleValues[binding.m_ScaleIndex] : reference.s;
}

void ChainToValues(const Skeleton& chain, const SkeletonPose& local, const TransformValueBinding* bindings,
                   const int32_t* indexArray, ValueArray& values, int32_t node, int32_t stop)
{
    if (node == -1 || node == stop)
        return;
    ChainToValues(chain, local, bindings, indexArray, values, chain.m_Node[node].m_ParentId, stop);
    const TransformValueBinding& binding = bindings[indexArray[node]];
    const math::xform& x = local.m_X[node];
    // A component without a slot is skipped, so its corrected value stays in `local` alone.
    if (binding.m_PositionIndex != -1)
        values.m_PositionValues[binding.m_PositionIndex] = x.t;
    if (binding.m_QuaternionIndex != -1)
        values.m_QuaternionValues[binding.m_QuaternionIndex] = x.q;
    if (binding.m_ScaleIndex != -1)
        values.m_ScaleValues[binding.m_ScaleIndex] = x.s;
}

void CorrectRootBone(const AvatarConstant& avatar, const TransformValueBinding* bindings, const math::xform& motionX,
                     ValueArray& values, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& chain = *avatar.m_RootMotionSkeleton;
    const int32_t count = int32_t(chain.m_Count);
    // With a single node the bone would be node 0 itself and bone - 1 would be -1.
    if (count < 2)
        return;
    const int32_t bone = count - 1;
    const SkeletonPose& reference = *avatar.m_AvatarSkeletonPose;
    const int32_t* const indexArray = avatar.m_RootMotionSkeletonIndexArray.Get();
    ChainFromValues(chain, reference, values, bindings, indexArray, local, bone, 0);
    // Node 0 is the identity: the bone's global transform is its place in the avatar root's frame.
    SkeletonPoseComputeGlobal(chain, local, global);
    local.m_X[0] = motionX;
    // The update ends at the bone's parent so that the bone's own global transform keeps its old
    // place. Including the bone would carry it along with the motion, and the next step would just
    // return the local transform it had. Without rotation, a bone at x = 5 under a motion of x = 3
    // gets local x = 2.
    SkeletonPoseComputeGlobalChain(chain, local, global, bone - 1, 0);
    SkeletonPoseComputeLocalChain(chain, global, local, bone, bone);
    // Restores the entry condition for the next call on the same poses.
    local.m_X[0] = math::xform();
    ChainToValues(chain, local, bindings, indexArray, values, bone, 0);
}

void CorrectRootBoneValues(const AvatarConstant& avatar, const TransformValueBinding* bindings, const MotionRecord& motion,
                           ValueArray& values, ValueArray& startValues, ValueArray& stopValues, SkeletonPose& local,
                           SkeletonPose& global)
{
    CorrectRootBone(avatar, bindings, motion.m_MotionStartX, startValues, local, global);
    CorrectRootBone(avatar, bindings, motion.m_MotionStopX, stopValues, local, global);
    CorrectRootBone(avatar, bindings, motion.m_MotionX, values, local, global);
}
}
