#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/HumanBones.h"
#include "Runtime/Animation/Eval/Math/Float4.h"

// Names and fixed tables of the human index spaces (HumanBones.h). No lookup checks its
// argument's range.
namespace velmoro
{
struct Human;

// The default rotation frame of a body or finger bone, from which an avatar's frames are set
// up: 22 floats.
struct BoneAxesDefaults
{
    float m_Rotation[4];      // zero-muscle rotation, unnormalised: x, y, z = tan of the half angles, w = 1
    float m_SecondaryAxis[4]; // the frame's secondary axis, a world direction (w 0)
    float m_Min[4];           // muscle limits in degrees about x, y, z (w 0)
    float m_Max[4];
    float m_Sgn[4];           // direction of a positive muscle value per axis (w 1)
    float m_Mode;             // which direction gives the frame's main axis
    float m_Type;             // the frame's m_Type
};

// The 88 names, in this order: 5 fingers, 3 phalanges, 4 finger muscles, 24 body bones and
// 52 body muscles.
inline constexpr int32_t kHumanNameCount = kFingerCount + kPhalanxCount + kFingerMuscleCount + kHumanBoneCount + kMuscleCount;
const char* const* HumanNameTable();

const char* FingerName(int32_t finger);
const char* PhalanxName(int32_t phalanx);
const char* FingerMuscleName(int32_t fingerMuscle);
const char* HumanBoneName(int32_t bone);
const char* MuscleName(int32_t muscle);

// The 15 bones every human maps: bit `bone` of 0x7E4FF.
bool IsRequiredHumanBone(int32_t bone);
// The muscle that turns the bone about the axis (BoneAxis), or -1.
int32_t HumanBoneMuscle(int32_t bone, int32_t axis);
// The bone a muscle turns.
int32_t MuscleHumanBone(int32_t muscle);
// The finger muscle (finger × 4 + k) that turns a hand bone about the axis, or -1: the
// proximal phalanx is turned about z and y, the intermediate and distal phalanges about z.
int32_t HandBoneMuscle(int32_t handBone, int32_t axis);
// The phalanx a finger muscle (0 to 3) turns.
int32_t FingerMusclePhalanx(int32_t fingerMuscle);

// The relative masses of the body segments (they sum to 82.5).
const float* DefaultHumanBoneMasses();
const BoneAxesDefaults& DefaultHumanBoneAxes(int32_t bone);
const BoneAxesDefaults& DefaultHandBoneAxes(int32_t handBone);

// The fixed rotation from a goal's end-bone frame to the goal's orientation.
math::float4 GoalAxesRotation(int32_t goal);

// m_Length of the frame of the human's LeftFoot (left) or RightFoot bone.
float FootBoneLength(const Human& human, bool left);

// Every entry of a hand's index array -1.
void ClearHandBoneIndices(int32_t* handBoneIndex);
}
