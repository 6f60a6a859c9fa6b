#pragma once

#include <cstdint>

// A humanoid clip animates a fixed set of 134 float curves, each in its slot and recognised by
// its name: root motion, body root, the four limb goals, the 52 body muscles and the 20 finger
// muscles of each hand. Slot k of a clip's curve index array refers to the curve of slot k.
namespace velmoro
{
enum MuscleClipCurveSlot : int32_t
{
    kMotionCurveStart = 0,       // "MotionT.x" ... "MotionQ.w"
    kRootCurveStart = 7,         // "RootT.x" ... "RootQ.w"
    kGoalCurveStart = 14,        // per goal: "<end bone>T.x" ... "<end bone>Q.w"
    kMuscleCurveStart = 42,      // the body muscles by name
    kLeftFingerCurveStart = 94,  // "LeftHand.<finger>.<finger muscle>"
    kRightFingerCurveStart = 114, // "RightHand.<finger>.<finger muscle>"
    kMuscleClipCurveCount = 134
};

// Curves per transform slot group: translation x, y, z then rotation x, y, z, w.
inline constexpr int32_t kTransformCurveCount = 7;
// Room per name, the terminator included: longer names are cut.
inline constexpr int32_t kMuscleClipCurveNameCapacity = 128;

// A name's slot and the CRC-32 of the name.
struct MuscleClipCurveHash
{
    uint32_t m_Slot;
    uint32_t m_Hash;
};

// Fills the names and the hash table. The animator's class initialisation calls it once; the
// tables are empty before and constant after.
void BuildMuscleClipCurveNames();

// The name of a slot; empty before the tables are built.
const char* MuscleClipCurveName(int32_t slot);
// The 134 slots with their names' hashes, by ascending hash.
const MuscleClipCurveHash* MuscleClipCurveHashTable();
}
