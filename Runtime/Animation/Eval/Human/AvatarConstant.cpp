/*
 * Builds and frees the record that ties an avatar's skeleton, poses and human together, and
 * derives the node maps between them. Creation stores the caller's pointers, then allocates and
 * fills the index arrays for either the human or the root-motion chain. A failed array allocation
 * goes through the destroy function, so there is one place that knows what to release. The avatar
 * constant owns those arrays and itself, nothing else.
 */
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const math::xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* const avatar = memory::NewRecord<AvatarConstant>(allocator, 16);
    if (avatar == nullptr)
        return nullptr;
    avatar->m_AvatarSkeleton.Set(avatarSkeleton);
    avatar->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionBoneIndex;
    avatar->m_RootMotionBoneX = rootMotionBoneX;
    bool complete = true;
    // A human with a skeleton wins even when a root-motion bone is passed too; the root-motion
    // index array then stays unset with a count of 0. Without an avatar skeleton neither branch
    // runs, and the record is returned without maps.
    if (human != nullptr && !human->m_Skeleton.IsNull() && avatarSkeleton != nullptr)
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton;
        avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
        avatar->m_HumanSkeletonIndexArray.Set(memory::NewArray<int32_t>(allocator, humanSkeleton.m_Count));
        avatar->m_HumanSkeletonReverseIndexCount = avatarSkeleton->m_Count;
        avatar->m_HumanSkeletonReverseIndexArray.Set(memory::NewArray<int32_t>(allocator, avatarSkeleton->m_Count));
        complete = memory::HasArray(avatar->m_HumanSkeletonIndexArray, humanSkeleton.m_Count) &&
                   memory::HasArray(avatar->m_HumanSkeletonReverseIndexArray, avatarSkeleton->m_Count);
        if (complete)
        {
            SkeletonBuildIndexArray(avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, *avatarSkeleton);
            // Reads the forward array filled just above, so it has to run second. If human node 2
            // maps to avatar node 5, entry 5 here becomes 2.
            SkeletonBuildReverseIndexArray(avatar->m_HumanSkeletonReverseIndexArray.Get(),
                                           avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, *avatarSkeleton);
        }
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && avatarSkeleton != nullptr)
    {
        avatar->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        avatar->m_RootMotionSkeletonIndexArray.Set(memory::NewArray<int32_t>(allocator, rootMotionSkeleton->m_Count));
        complete = memory::HasArray(avatar->m_RootMotionSkeletonIndexArray, rootMotionSkeleton->m_Count);
        if (complete)
            SkeletonBuildIndexArray(avatar->m_RootMotionSkeletonIndexArray.Get(), *rootMotionSkeleton, *avatarSkeleton);
    }
    if (!complete)
    {
        // Some arrays may be unset at this point, because only one branch ran or an allocation
        // failed.
        DestroyAvatarConstant(avatar, allocator);
        return nullptr;
    }
    return avatar;
}

void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    // The array pointers are fields of the record, so the record is freed last.
    memory::DeleteArray(allocator, avatar->m_RootMotionSkeletonIndexArray);
    memory::DeleteArray(allocator, avatar->m_HumanSkeletonReverseIndexArray);
    memory::DeleteArray(allocator, avatar->m_HumanSkeletonIndexArray);
    allocator.Deallocate(avatar);
}
}
