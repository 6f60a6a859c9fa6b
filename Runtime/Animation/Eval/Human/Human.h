#pragma once

#include <cstdint>
#include <initializer_list>

#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// A humanoid: the human bones mapped onto nodes of a human skeleton with their rotation
// frames, and the character-independent pose that animates it.
namespace velmoro
{
// The finger bones of one hand.
struct Hand
{
    Hand();

    int32_t m_HandBoneIndex[kHandBoneCount]; // human skeleton node of each hand bone, -1 when not mapped

    // The fields in memory order, for writers of position-independent blocks (as below).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (int32_t& index : m_HandBoneIndex)
            transfer.Transfer(index, "data");
    }
};

// A point attached to a human bone; stored with the human, used by no evaluation.
struct Handle
{
    math::xform m_X;
    uint32_t m_ParentHumanIndex = UINT32_MAX; // a human bone
    uint32_t m_ID = UINT32_MAX;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// The collider of one human bone frame; stored with the human, used by no evaluation.
struct Collider
{
    math::xform m_X;              // relative to the bone
    uint32_t m_Type = 1;          // shape kind
    uint32_t m_XMotionType = 0;   // motion kind of the joint per axis
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;     // degrees
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct Human
{
    // Identity root, no skeleton, pose, hands, handles or colliders, every bone and collider
    // index -1, the default masses normalised to a sum of 1, scale 1, twists 0.5, stretches
    // 0.05, no feet spacing.
    Human();

    math::xform m_RootX;                  // body root of the reference pose: t centre of mass, q body orientation
    OffsetPtr<Skeleton> m_Skeleton;       // node 0 the human root, then the nodes leading to mapped bones
    OffsetPtr<SkeletonPose> m_SkeletonPose; // reference pose of the human skeleton, local
    OffsetPtr<Hand> m_LeftHand;           // null when the side has no mapped finger
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    int32_t m_HumanBoneIndex[kHumanBoneCount]; // human skeleton node of each bone, -1 when absent
    float m_HumanBoneMass[kHumanBoneCount];    // mass fraction of each body segment
    int32_t m_ColliderIndex[kHumanBoneCount];  // collider of each bone, -1 when none
    float m_Scale = 1.0f; // height of the centre of mass in the reference pose: the unit of pose translations
    float m_ArmTwist = 0.5f;      // twist distribution factors
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;   // stretch allowances of the goal solver
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;   // sideways spacing of the foot goals, in units of m_Scale
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        transfer.Transfer(m_HandlesCount, "m_HandlesCount");
        transfer.TransferArray(m_Handles, m_HandlesCount, "m_Handles");
        transfer.Transfer(m_ColliderCount, "m_ColliderCount");
        transfer.TransferArray(m_ColliderArray, m_ColliderCount, "m_ColliderArray");
        for (int32_t& index : m_HumanBoneIndex)
            transfer.Transfer(index, "data");
        for (float& mass : m_HumanBoneMass)
            transfer.Transfer(mass, "data");
        for (int32_t& index : m_ColliderIndex)
            transfer.Transfer(index, "data");
        for (float* value : {&m_Scale, &m_ArmTwist, &m_ForeArmTwist, &m_UpperLegTwist, &m_LegTwist, &m_ArmStretch, &m_LegStretch, &m_FeetSpacing})
            transfer.Transfer(*value, "value");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
    }
};

// The target of a limb's end joint and of its end bone's frame, with their weights.
struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct HandPose
{
    math::xform m_GrabX;
    float m_DoFArray[kHandMuscleCount] = {}; // finger muscle values
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
};

// A character-independent pose: translations are in units of the human's m_Scale. A new pose
// has an identity root and goals, zero weights, zero muscles and no look-at.
struct HumanPose
{
    math::xform m_RootX;              // t centre of mass, q body orientation, s (1, 1, 1, 1)
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;      // clamp weight, body, head, eyes
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kMuscleCount] = {}; // body muscle values
};

// A human over the given skeleton and reference pose, with handle and collider arrays of the
// given counts at their defaults.
Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handleCount, uint32_t colliderCount,
                   memory::Allocator& allocator);
// Releases the handle and collider arrays and the record; the skeleton, pose and hands given
// to the human are their creators' to destroy.
void DestroyHuman(Human* human, memory::Allocator& allocator);

// A new pose, at a multiple of 16.
HumanPose* CreateHumanPose(memory::Allocator& allocator);
void DestroyHumanPose(HumanPose* pose, memory::Allocator& allocator);

// All 15 hand bones unmapped.
Hand* CreateHand(memory::Allocator& allocator);
void DestroyHand(Hand* hand, memory::Allocator& allocator);

// Copies the 20 finger muscles.
void HandPoseCopyMuscles(HandPose& destination, const HandPose& source);
// Copies the body and finger muscles, and unless `musclesOnly` the root and the goals'
// transforms (not their weights). Look-at and the other hand-pose fields stay.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly);
}
