#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"

// A humanoid in T-pose built through the avatar builder's operations: the hips at (0, 1, 0),
// left towards −x, facing +z, every node turned as the world (identity global rotations).
// The optional bones and the fingers (index and thumb, three phalanges each) are chosen; the
// required bones are always there. `extraParents` avatar nodes lie between the avatar root
// and the hips, with reference transforms of their own.
namespace velmoro::test
{
struct TPoseOptions
{
    bool chest = true;
    bool neck = true;
    bool shoulders = true;
    bool toes = true;
    bool eyes = true;
    bool hands = true;
    uint32_t extraParents = 0;
};

class TPoseHumanoid
{
public:
    TPoseHumanoid(memory::Allocator& allocator, const TPoseOptions& options = TPoseOptions());
    ~TPoseHumanoid();
    TPoseHumanoid(const TPoseHumanoid&) = delete;
    TPoseHumanoid& operator=(const TPoseHumanoid&) = delete;

    // The human node of a bone; the global reference position of a human node.
    int32_t Node(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }
    math::float4 Position(int32_t node) const { return globalPose->m_X[uint32_t(node)].t; }

    AvatarConstant* avatar = nullptr;
    Human* human = nullptr;
    Skeleton* humanSkeleton = nullptr;
    SkeletonPose* globalPose = nullptr; // of the human skeleton, as built
    Skeleton* avatarSkeleton = nullptr;
    SkeletonPose* avatarPose = nullptr; // local reference pose
    SkeletonPose* defaultPose = nullptr;

private:
    memory::Allocator& m_Allocator;
    SkeletonPose* m_HumanLocal = nullptr;
    Hand* m_Hands[2] = {};
};
}
