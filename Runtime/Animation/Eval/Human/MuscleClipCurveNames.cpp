/*
 * Composes the curve names from bone, muscle and finger names into one static array, then hashes
 * them into a second array sorted by hash. The accessors return pointers straight into these
 * arrays, so the build has to run before their contents mean anything. Nothing here locks, so the
 * build must also finish before other threads read the tables.
 */
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Values/NameID.h"

namespace velmoro
{
namespace
{
char s_Names[kMuscleClipCurveCount][kMuscleClipCurveNameCapacity];
MuscleClipCurveHash s_Hashes[kMuscleClipCurveCount];

const HumanBone kGoalEndBones[kGoalCount] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};

const char* const kTransformSuffixes[kTransformCurveCount] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};

// Writes the pieces one after the other into a slot, cut at the slot's capacity.
void WriteName(int32_t slot, const char* first, const char* second = "", const char* third = "", const char* fourth = "")
{
    char* const name = s_Names[slot];
    size_t length = 0;
    for (const char* piece : {first, second, third, fourth})
    {
        // One byte stays reserved for the terminator. As length never passes capacity - 1, this
        // unsigned subtraction cannot wrap; once the slot is full, room is 0 and later pieces add
        // nothing.
        const size_t room = kMuscleClipCurveNameCapacity - 1 - length;
        const size_t take = std::min(std::strlen(piece), room);
        std::memcpy(name + length, piece, take);
        length += take;
    }
    name[length] = '\0';
}

void WriteFingerNames(int32_t start, const char* hand)
{
    int32_t slot = start;
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
    {
        for (int32_t muscle = 0; muscle < kFingerMuscleCount; ++muscle)
            WriteName(slot++, hand, FingerName(finger), ".", FingerMuscleName(muscle));
    }
}
}

void BuildMuscleClipCurveNames()
{
    for (int32_t i = 0; i < kTransformCurveCount; ++i)
    {
        WriteName(kMotionCurveStart + i, "Motion", kTransformSuffixes[i]);
        WriteName(kRootCurveStart + i, "Root", kTransformSuffixes[i]);
    }
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
    {
        // Goal 2 is the left hand: its fourth curve (i = 3) lands in slot 14 + 2 * 7 + 3 = 31 and
        // is named by that bone's name followed by "Q.x".
        for (int32_t i = 0; i < kTransformCurveCount; ++i)
            WriteName(kGoalCurveStart + goal * kTransformCurveCount + i, HumanBoneName(kGoalEndBones[goal]), kTransformSuffixes[i]);
    }
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        WriteName(kMuscleCurveStart + muscle, MuscleName(muscle));
    WriteFingerNames(kLeftFingerCurveStart, "LeftHand.");
    WriteFingerNames(kRightFingerCurveStart, "RightHand.");

    for (int32_t slot = 0; slot < kMuscleClipCurveCount; ++slot)
    {
        // The slot is stored beside its hash because the sort below moves entries away from their
        // slot position.
        s_Hashes[slot] = MuscleClipCurveHash{static_cast<uint32_t>(slot), NameID(s_Names[slot])};
    }
    std::sort(s_Hashes, s_Hashes + kMuscleClipCurveCount,
              [](const MuscleClipCurveHash& a, const MuscleClipCurveHash& b) { return a.m_Hash < b.m_Hash; });
}

const char* MuscleClipCurveName(int32_t slot)
{
    return s_Names[slot];
}

const MuscleClipCurveHash* MuscleClipCurveHashTable()
{
    return s_Hashes;
}
}
