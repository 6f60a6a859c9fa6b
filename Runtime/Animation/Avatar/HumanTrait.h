#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

class Avatar;

// The fixed human model of humanoid avatars: 54 bones (24 body bones, then 15 finger bones of
// the left hand and 15 of the right) and 92 muscles (52 body muscles, then 20 finger muscles
// per hand), one muscle per bone and axis (0 x, 1 y, 2 z). Every lookup answers a neutral value
// (-1, false, 0 or the bare prefix of a name) for an index outside its range.
namespace HumanTrait
{
typedef std::vector<EngineString, stl_allocator<EngineString, kMemAnimation>> NameList;

inline constexpr int32_t kBodyBoneCount = 24;
inline constexpr int32_t kHandBoneCount = 15;
inline constexpr int32_t kBoneCount = kBodyBoneCount + 2 * kHandBoneCount;
inline constexpr int32_t kBodyMuscleCount = 52;
inline constexpr int32_t kFingerMuscleCount = 20;
inline constexpr int32_t kMuscleCount = kBodyMuscleCount + 2 * kFingerMuscleCount;

int32_t GetBodyBoneCount();
int32_t GetLeftHandBoneCount();
int32_t GetRightHandBoneCount();
// "" outside 0 to 23.
EngineString GetBodyBoneName(int32_t bone);
// "Left " or "Right ", the finger and the phalanx ("Left Thumb Proximal"); the prefix alone
// outside 0 to 14.
EngineString GetFingerBoneName(int32_t fingerBone, bool left);
EngineString GetLeftHandBoneName(int32_t fingerBone);
EngineString GetRightHandBoneName(int32_t fingerBone);
// "Left " or "Right ", the finger and the muscle word ("Right Thumb 1 Stretched"); the prefix
// alone outside 0 to 19.
EngineString GetFingerMuscleName(int32_t fingerMuscle, bool left);
// The 54 bone names and the 92 muscle names in index order; each call a copy of lists made once.
NameList GetBoneNames();
NameList GetMuscleNames();

// The bone (0 to 53) the muscle turns; -1 outside 0 to 91.
int32_t BoneFromMuscle(int32_t muscle);
// The muscle that turns the bone about the axis; -1 for none.
int32_t MuscleFromBone(int32_t bone, int32_t axis);
// Whether every human maps the bone; false above 23.
bool RequiredBone(int32_t bone);
int32_t GetRequiredBoneCount();
// The parent human bone; -1 for "Hips" and outside 0 to 53.
int32_t GetParentBone(int32_t bone);
// The muscle's default limits in degrees; 0 outside 0 to 91.
float GetMuscleDefaultMin(int32_t muscle);
float GetMuscleDefaultMax(int32_t muscle);
// Whether the human avatar gives the body bone a collider; false for a bone above 23 and an
// avatar that is not human.
bool HasCollider(const Avatar& avatar, int32_t bone);
}
