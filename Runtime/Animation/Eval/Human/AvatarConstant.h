#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

namespace velmoro
{
// An animated character: its whole transform hierarchy with the reference and default poses,
// the human of a humanoid and the root-motion chain of a generic character, with the node
// maps between them.
struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose; // reference (bind) pose, local
    OffsetPtr<SkeletonPose> m_DefaultPose;        // local
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;    // name identifier of each avatar node
    OffsetPtr<Human> m_Human;                     // null for a generic character
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray; // per human node the avatar node of its m_ID, or -1
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray; // per avatar node its human node, or -1
    int32_t m_RootMotionBoneIndex = -1;           // the avatar node carrying a generic character's root motion
    math::xform m_RootMotionBoneX;                // reference transform of that node
    OffsetPtr<Skeleton> m_RootMotionSkeleton;     // the chain from the avatar root to that node
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray; // per chain node the avatar node of its m_ID

    // A human whose skeleton has at least one node.
    bool IsHuman() const { return !m_Human.IsNull() && !m_Human->m_Skeleton.IsNull() && m_Human->m_Skeleton->m_Count > 0; }
    bool HasRootMotion() const { return m_RootMotionBoneIndex != -1; }

    // The fields in memory order, for writers of position-independent blocks.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        transfer.Transfer(m_SkeletonNameIDCount, "m_SkeletonNameIDCount");
        transfer.TransferArray(m_SkeletonNameIDArray, m_SkeletonNameIDCount, "m_SkeletonNameIDArray");
        transfer.Transfer(m_Human, "m_Human");
        transfer.Transfer(m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexCount");
        transfer.TransferArray(m_HumanSkeletonIndexArray, m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexArray");
        transfer.Transfer(m_HumanSkeletonReverseIndexCount, "m_HumanSkeletonReverseIndexCount");
        transfer.TransferArray(m_HumanSkeletonReverseIndexArray, m_HumanSkeletonReverseIndexCount, "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        transfer.Transfer(m_RootMotionSkeletonIndexCount, "m_RootMotionSkeletonIndexCount");
        transfer.TransferArray(m_RootMotionSkeletonIndexArray, m_RootMotionSkeletonIndexCount, "m_RootMotionSkeletonIndexArray");
    }
};

// An avatar constant over the given records (its owners keep them): with a human, the index
// array from the human skeleton's nodes to the avatar skeleton's and its reverse; without one
// but with a root-motion bone, the index array from the root-motion skeleton's nodes. Node
// name IDs and the root-motion skeleton pose are the builder's to fill. Null without memory.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const math::xform& rootMotionBoneX, memory::Allocator& allocator);

// Releases an avatar constant's three node index arrays (human, reverse human and root-motion)
// and the record; the records it refers to are their owners' to destroy.
void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator);
}
