/*
 * Answers lookups on the fixed human model: names, parents, default limits, and the mapping
 * between muscles and the bone axes they turn. Bones and muscles share one numbering scheme, with
 * the body first, then the left hand, then the right, so a finger index is split into a hand and
 * an index within it before the per-hand tables are read. BoneFromMuscle and MuscleFromBone are
 * the two directions of the mapping, and the default limits are found by going through both.
 */
#include "Runtime/Animation/Avatar/HumanTrait.h"

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"

namespace HumanTrait
{
namespace
{
using namespace velmoro;

// The parents of the body bones; a finger's proximal phalanx hangs from the hand, the others
// from the phalanx before them.
constexpr int32_t kBodyBoneParents[kBodyBoneCount] = {-1, 0, 0, 1, 2, 3, 4, 0, 7, 8, 9, 8, 8, 11, 12, 13, 14, 15, 16, 5, 6, 10, 10, 10};

bool IsFingerBone(int32_t bone)
{
    return bone >= kBodyBoneCount && bone < kBoneCount;
}

bool IsMuscle(int32_t muscle)
{
    return muscle >= 0 && muscle < kMuscleCount;
}

// A finger bone's or finger muscle's index within its hand and whether the hand is the left.
int32_t WithinHand(int32_t index, int32_t bodyCount, int32_t handCount, bool& left)
{
    // Muscle 75 is 75 - 52 = 23 past the body, which is not below 20, so it is finger muscle 3 of
    // the right hand. Callers must have excluded body indices, which would count as left with a
    // negative result.
    left = index - bodyCount < handCount;
    return left ? index - bodyCount : index - bodyCount - handCount;
}

EngineString HandPrefix(bool left)
{
    return left ? "Left " : "Right ";
}

// The muscle's limit about its axis: the body or finger bone's default record.
float DefaultLimit(int32_t muscle, bool maximum)
{
    if (!IsMuscle(muscle))
        return 0.0f;
    const int32_t bone = BoneFromMuscle(muscle);
    // The bone alone does not tell the axis, so the axes are tried until one maps back to the
    // muscle.
    for (int32_t axis = 0; axis < kAxisCount; ++axis)
    {
        if (MuscleFromBone(bone, axis) != muscle)
            continue;
        bool left = false;
        // Both hands read the same default record; the side that WithinHand reports is not needed
        // here.
        const BoneAxesDefaults& defaults =
            bone < kBodyBoneCount ? DefaultHumanBoneAxes(bone) : DefaultHandBoneAxes(WithinHand(bone, kBodyBoneCount, kHandBoneCount, left));
        return maximum ? defaults.m_Max[axis] : defaults.m_Min[axis];
    }
    return 0.0f;
}
}

int32_t GetBodyBoneCount()
{
    return kBodyBoneCount;
}

int32_t GetLeftHandBoneCount()
{
    return kHandBoneCount;
}

int32_t GetRightHandBoneCount()
{
    return kHandBoneCount;
}

EngineString GetBodyBoneName(int32_t bone)
{
    return bone >= 0 && bone < kBodyBoneCount ? EngineString(HumanBoneName(bone)) : EngineString();
}

EngineString GetFingerBoneName(int32_t fingerBone, bool left)
{
    EngineString name = HandPrefix(left);
    // Finger bones are numbered finger by finger, so the quotient picks the finger and the
    // remainder the phalanx.
    if (fingerBone >= 0 && fingerBone < kHandBoneCount)
        name += EngineString(FingerName(fingerBone / kPhalanxCount)) + " " + PhalanxName(fingerBone % kPhalanxCount);
    return name;
}

EngineString GetLeftHandBoneName(int32_t fingerBone)
{
    return GetFingerBoneName(fingerBone, true);
}

EngineString GetRightHandBoneName(int32_t fingerBone)
{
    return GetFingerBoneName(fingerBone, false);
}

EngineString GetFingerMuscleName(int32_t fingerMuscle, bool left)
{
    EngineString name = HandPrefix(left);
    // The qualified constant counts the muscles of one finger, while the plain name is this
    // namespace's 20 per hand; swapping them would pick wrong names.
    if (fingerMuscle >= 0 && fingerMuscle < kFingerMuscleCount)
        name += EngineString(FingerName(fingerMuscle / velmoro::kFingerMuscleCount)) + " " +
                FingerMuscleName(fingerMuscle % velmoro::kFingerMuscleCount);
    return name;
}

NameList GetBoneNames()
{
    // Built on the first call, with initialization that the language makes thread-safe. The loops
    // must follow the bone numbering, so that entry 39 is the right hand's first bone.
    static const NameList names = [] {
        NameList list;
        for (int32_t bone = 0; bone < kBodyBoneCount; ++bone)
            list.push_back(GetBodyBoneName(bone));
        for (const bool left : {true, false})
        {
            for (int32_t fingerBone = 0; fingerBone < kHandBoneCount; ++fingerBone)
                list.push_back(GetFingerBoneName(fingerBone, left));
        }
        return list;
    }();
    return names;
}

NameList GetMuscleNames()
{
    // Follows the muscle numbering: body names fill 0 to 51, left finger names 52 to 71 and right
    // finger names 72 to 91.
    static const NameList names = [] {
        NameList list;
        for (int32_t muscle = 0; muscle < kBodyMuscleCount; ++muscle)
            list.push_back(MuscleName(muscle));
        for (const bool left : {true, false})
        {
            for (int32_t fingerMuscle = 0; fingerMuscle < kFingerMuscleCount; ++fingerMuscle)
                list.push_back(GetFingerMuscleName(fingerMuscle, left));
        }
        return list;
    }();
    return names;
}

int32_t BoneFromMuscle(int32_t muscle)
{
    if (!IsMuscle(muscle))
        return -1;
    if (muscle < kBodyMuscleCount)
        return MuscleHumanBone(muscle);
    bool left = false;
    const int32_t fingerMuscle = WithinHand(muscle, kBodyMuscleCount, kFingerMuscleCount, left);
    const int32_t finger = fingerMuscle / velmoro::kFingerMuscleCount;
    // A finger muscle names its finger and, through the table, the phalanx it turns, so several
    // muscles can lead to the same bone.
    const int32_t fingerBone = finger * kPhalanxCount + FingerMusclePhalanx(fingerMuscle % velmoro::kFingerMuscleCount);
    return kBodyBoneCount + (left ? 0 : kHandBoneCount) + fingerBone;
}

int32_t MuscleFromBone(int32_t bone, int32_t axis)
{
    if (bone < 0 || bone >= kBoneCount || axis < 0 || axis >= kAxisCount)
        return -1;
    if (bone < kBodyBoneCount)
        return HumanBoneMuscle(bone, axis);
    bool left = false;
    const int32_t fingerBone = WithinHand(bone, kBodyBoneCount, kHandBoneCount, left);
    const int32_t handMuscle = HandBoneMuscle(fingerBone, axis);
    // Must be tested before the offset is added, or "no muscle" would become 51 or 71, which are
    // real muscles.
    if (handMuscle == -1)
        return -1;
    return kBodyMuscleCount + (left ? 0 : kFingerMuscleCount) + handMuscle;
}

bool RequiredBone(int32_t bone)
{
    // The range test comes first, so the table is asked about body bones alone.
    return bone >= 0 && bone < kBodyBoneCount && IsRequiredHumanBone(bone);
}

int32_t GetRequiredBoneCount()
{
    int32_t count = 0;
    for (int32_t bone = 0; bone < kBodyBoneCount; ++bone)
        count += RequiredBone(bone) ? 1 : 0;
    return count;
}

int32_t GetParentBone(int32_t bone)
{
    // Each body bone's parent has a lower index than the bone, so walking up ends: 17 leads to 15,
    // 13, 11, 8, 7 and 0.
    if (bone >= 0 && bone < kBodyBoneCount)
        return kBodyBoneParents[bone];
    if (!IsFingerBone(bone))
        return -1;
    bool left = false;
    const int32_t fingerBone = WithinHand(bone, kBodyBoneCount, kHandBoneCount, left);
    if (fingerBone % kPhalanxCount == kProximal)
        return left ? kLeftHand : kRightHand;
    // The phalanges of a finger are numbered in a row outward from the hand, so the previous index
    // is the parent.
    return bone - 1;
}

float GetMuscleDefaultMin(int32_t muscle)
{
    return DefaultLimit(muscle, false);
}

float GetMuscleDefaultMax(int32_t muscle)
{
    return DefaultLimit(muscle, true);
}

bool HasCollider(const Avatar& avatar, int32_t bone)
{
    // IsHuman must pass before the human is dereferenced below, and the collider table is indexed
    // by body bone alone.
    if (bone < 0 || bone >= kBodyBoneCount || !avatar.IsHuman())
        return false;
    return avatar.GetAsset()->m_Human->m_ColliderIndex[bone] != -1;
}
}
