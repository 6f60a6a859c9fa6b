#pragma once

#include <cstdint>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

// Gives the avatar a generic constant whose root-motion bone is a child of the root: a two-node
// skeleton (the root and the child of the path hash) that is its root-motion skeleton as well.
inline void SetRootMotionConstant(Avatar& avatar, uint32_t childPathHash)
{
    velmoro::memory::ChainedAllocator allocator(4096);
    velmoro::Skeleton* const skeleton = velmoro::CreateSkeleton(2, 0, allocator);
    skeleton->m_Node[1].m_ParentId = 0;
    skeleton->m_ID[0] = 0;
    skeleton->m_ID[1] = childPathHash;
    velmoro::SkeletonPose* const pose = velmoro::CreateSkeletonPose(*skeleton, allocator);
    velmoro::AvatarConstant* const constant =
        velmoro::CreateAvatarConstant(skeleton, pose, pose, nullptr, skeleton, 1, velmoro::math::xform(), allocator);
    constant->m_RootMotionSkeletonPose.Set(pose);
    avatar.SetAsset(*constant, {});
}
