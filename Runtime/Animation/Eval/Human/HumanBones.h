#pragma once

#include <cstdint>

// The index spaces of a humanoid: body bones, muscles, limb goals, hand bones and finger
// muscles. Names and tables over them are in HumanTables.h.
namespace velmoro
{
// Index into a human's m_HumanBoneIndex, m_HumanBoneMass and m_ColliderIndex.
enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw
};
inline constexpr int32_t kHumanBoneCount = 24;

// Body muscles: index into HumanPose::m_DoFArray, nominal range -1 to +1.
inline constexpr int32_t kMuscleCount = 52;

// Limb goals: index into HumanPose::m_GoalArray. A goal is named after its end bone.
enum HumanGoalIndex : int32_t
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal
};
inline constexpr int32_t kGoalCount = 4;

enum Finger : int32_t
{
    kThumb = 0,
    kIndex,
    kMiddle,
    kRing,
    kLittle
};
inline constexpr int32_t kFingerCount = 5;

enum Phalanx : int32_t
{
    kProximal = 0,
    kIntermediate,
    kDistal
};
inline constexpr int32_t kPhalanxCount = 3;

// A hand bone (index into Hand::m_HandBoneIndex) is finger × kPhalanxCount + phalanx.
inline constexpr int32_t kHandBoneCount = kFingerCount * kPhalanxCount;

// A finger muscle (index into HandPose::m_DoFArray) is finger × kFingerMuscleCount + muscle.
enum FingerMuscle : int32_t
{
    kFingerStretch1 = 0, // "1 Stretched": the proximal phalanx about z
    kFingerSpread,       // "Spread": the proximal phalanx about y
    kFingerStretch2,     // "2 Stretched": the intermediate phalanx about z
    kFingerStretch3      // "3 Stretched": the distal phalanx about z
};
inline constexpr int32_t kFingerMuscleCount = 4;

inline constexpr int32_t kHandMuscleCount = kFingerCount * kFingerMuscleCount;

// The axes of a bone's rotation frame, as muscle lookups take them.
enum BoneAxis : int32_t
{
    kAxisX = 0, // twist
    kAxisY,
    kAxisZ
};
inline constexpr int32_t kAxisCount = 3;
}
