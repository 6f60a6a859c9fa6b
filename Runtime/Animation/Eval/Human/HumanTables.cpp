/*
 * Holds the constant tables that tie bones, muscles, fingers and goals together by index, with
 * thin lookups over them. Names share a single array split by start offsets. Body bones and
 * muscles are linked by two tables that must stay inverse to each other, one giving a bone's
 * muscles per axis, the other a muscle's bone. Rows are found by position alone, so the order of
 * entries must match the index enumerations.
 */
#include "Runtime/Animation/Eval/Human/HumanTables.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Human/Human.h"

namespace velmoro
{
namespace
{
// The groups lie back to back in the order the start offsets below assume, so a name inserted or
// moved shifts the lookups behind it.
const char* const kHumanNames[kHumanNameCount] = {
    // Fingers.
    "Thumb", "Index", "Middle", "Ring", "Little",
    // Phalanges.
    "Proximal", "Intermediate", "Distal",
    // Finger muscles.
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    // Body bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest",
    "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Body muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};

// Each start is the previous start plus the previous group's size: 0, 5, 8, 12 and 36, which
// leaves 52 muscle names up to 88.
constexpr int32_t kFingerNameStart = 0;
constexpr int32_t kPhalanxNameStart = kFingerNameStart + kFingerCount;
constexpr int32_t kFingerMuscleNameStart = kPhalanxNameStart + kPhalanxCount;
constexpr int32_t kHumanBoneNameStart = kFingerMuscleNameStart + kFingerMuscleCount;
constexpr int32_t kMuscleNameStart = kHumanBoneNameStart + kHumanBoneCount;

// Bits 0 to 7 are the hips, legs, feet and spine, bit 10 the head, bits 13 to 18 the arms and
// hands. Chest, neck, shoulders, toes, eyes and jaw are clear and may be unmapped;
// HumanPoseFoldMissingBones covers the first three kinds.
constexpr uint32_t kRequiredHumanBones = 0x7E4FF;

// Per bone the muscles about z, y and x; -1 for none.
const int32_t kHumanBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, // Hips
    {18, 19, 20}, // LeftUpperLeg
    {26, 27, 28}, // RightUpperLeg
    {21, -1, 22}, // LeftLowerLeg
    {29, -1, 30}, // RightLowerLeg
    {23, 24, -1}, // LeftFoot
    {31, 32, -1}, // RightFoot
    {0, 1, 2},    // Spine
    {3, 4, 5},    // Chest
    {6, 7, 8},    // Neck
    {9, 10, 11},  // Head
    {34, 35, -1}, // LeftShoulder
    {43, 44, -1}, // RightShoulder
    {36, 37, 38}, // LeftUpperArm
    {45, 46, 47}, // RightUpperArm
    {39, -1, 40}, // LeftLowerArm
    {48, -1, 49}, // RightLowerArm
    {41, 42, -1}, // LeftHand
    {50, 51, -1}, // RightHand
    {25, -1, -1}, // LeftToes
    {33, -1, -1}, // RightToes
    {12, 13, -1}, // LeftEye
    {14, 15, -1}, // RightEye
    {16, 17, -1}, // Jaw
};

// Inverse of the table above: muscle 29 gives kRightLowerLeg, whose row there holds 29 about z. A
// change in one needs the matching change in the other.
const int32_t kMuscleHumanBones[kMuscleCount] = {
    kSpine, kSpine, kSpine, kChest, kChest, kChest, kNeck, kNeck, kNeck, kHead, kHead, kHead,
    kLeftEye, kLeftEye, kRightEye, kRightEye, kJaw, kJaw,
    kLeftUpperLeg, kLeftUpperLeg, kLeftUpperLeg, kLeftLowerLeg, kLeftLowerLeg, kLeftFoot, kLeftFoot, kLeftToes,
    kRightUpperLeg, kRightUpperLeg, kRightUpperLeg, kRightLowerLeg, kRightLowerLeg, kRightFoot, kRightFoot, kRightToes,
    kLeftShoulder, kLeftShoulder, kLeftUpperArm, kLeftUpperArm, kLeftUpperArm, kLeftLowerArm, kLeftLowerArm, kLeftHand,
    kLeftHand,
    kRightShoulder, kRightShoulder, kRightUpperArm, kRightUpperArm, kRightUpperArm, kRightLowerArm, kRightLowerArm,
    kRightHand, kRightHand};

// Stretch and spread both turn the proximal phalanx, so four muscles share three phalanges.
const int32_t kFingerMusclePhalanges[kFingerMuscleCount] = {kProximal, kProximal, kIntermediate, kDistal};

// Ordered by body bone, with left and right equal. Eyes and jaw weigh 0; the chest has the largest
// share, 24 of 82.5 or about 29 %.
const float kHumanBoneMasses[kHumanBoneCount] = {
    12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
    0.5f, 2.0f, 2.0f, 1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Rotation, secondary axis, min and max (degrees), signs, mode and type.
const BoneAxesDefaults kHumanBoneAxes[kHumanBoneCount] = {
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40, 0}, {40, 40, 40, 0}, {1, 1, 1, 1}, 0, 1},             // Hips
    {{-0.268f, 0, 0, 1}, {1, 0, 0, 0}, {-60, -60, -90, 0}, {60, 60, 50, 0}, {1, 1, 1, 1}, 0, 1},        // LeftUpperLeg
    {{-0.268f, 0, 0, 1}, {1, 0, 0, 0}, {-60, -60, -90, 0}, {60, 60, 50, 0}, {-1, -1, 1, 1}, 0, 1},      // RightUpperLeg
    {{0.839f, 0, 0, 1}, {1, 0, 0, 0}, {-90, 0, -80, 0}, {90, 0, 80, 0}, {1, 1, -1, 1}, 0, 1},           // LeftLowerLeg
    {{0.839f, 0, 0, 1}, {1, 0, 0, 0}, {-90, 0, -80, 0}, {90, 0, 80, 0}, {-1, 1, -1, 1}, 0, 1},          // RightLowerLeg
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -30, -50, 0}, {0, 30, 50, 0}, {1, 1, 1, 1}, -2, 1},                // LeftFoot
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -30, -50, 0}, {0, 30, 50, 0}, {1, -1, 1, 1}, -2, 1},               // RightFoot
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40, 0}, {40, 40, 40, 0}, {1, 1, 1, 1}, 0, 1},             // Spine
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40, 0}, {40, 40, 40, 0}, {1, 1, 1, 1}, 0, 1},             // Chest
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40, 0}, {40, 40, 40, 0}, {1, 1, 1, 1}, 0, 1},             // Neck
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40, 0}, {40, 40, 40, 0}, {1, 1, 1, 1}, 2, 1},             // Head
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -15, -15, 0}, {0, 15, 30, 0}, {1, 1, -1, 1}, 0, 1},                // LeftShoulder
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -15, -15, 0}, {0, 15, 30, 0}, {1, 1, 1, 1}, 0, 1},                 // RightShoulder
    {{0, 0.268f, 0.364f, 1}, {0, 0, 1, 0}, {-90, -100, -60, 0}, {90, 100, 100, 0}, {1, 1, -1, 1}, 0, 1},   // LeftUpperArm
    {{0, -0.268f, -0.364f, 1}, {0, 0, 1, 0}, {-90, -100, -60, 0}, {90, 100, 100, 0}, {-1, 1, 1, 1}, 0, 1}, // RightUpperArm
    {{0, 0.839f, 0, 1}, {0, 1, 0, 0}, {-90, 0, -80, 0}, {90, 0, 80, 0}, {1, 1, -1, 1}, 0, 1},           // LeftLowerArm
    {{0, -0.839f, 0, 1}, {0, 1, 0, 0}, {-90, 0, -80, 0}, {90, 0, 80, 0}, {-1, 1, 1, 1}, 0, 1},          // RightLowerArm
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -40, -80, 0}, {0, 40, 80, 0}, {1, 1, -1, 1}, 0, 1},                // LeftHand
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -40, -80, 0}, {0, 40, 80, 0}, {1, 1, 1, 1}, 0, 1},                 // RightHand
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, -50, 0}, {0, 0, 50, 0}, {1, 1, 1, 1}, 3, 1},                    // LeftToes
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, -50, 0}, {0, 0, 50, 0}, {1, 1, 1, 1}, 3, 1},                    // RightToes
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -20, -10, 0}, {0, 20, 15, 0}, {1, 1, -1, 1}, 3, 1},                // LeftEye
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -20, -10, 0}, {0, 20, 15, 0}, {1, -1, -1, 1}, 3, 1},               // RightEye
    {{0.09f, 0, 0, 1}, {1, 0, 0, 0}, {0, -10, -10, 0}, {0, 10, 10, 0}, {1, 1, -1, 1}, 3, 1},            // Jaw
};

// The intermediate and distal rows of a finger are equal; mode 0 everywhere.
const BoneAxesDefaults kThumbTip = {{0, -0.2f, 0, 1}, {0, 1, 0, 0}, {0, 0, -40, 0}, {0, 0, 35, 0}, {-1, 1, 1, 1}, 0, 1};
// Shared by the last two phalanges of the fingers other than the thumb. The z term 0.33 is the
// tangent of half the angle, so the zero-muscle turn is about 36.5 degrees, with limits 45 degrees
// to either side.
const BoneAxesDefaults kFingerTip = {{0, 0, 0.33f, 1}, {0, 0, 1, 0}, {0, 0, -45, 0}, {0, 0, 45, 0}, {-1, 1, -1, 1}, 0, 1};

// Row finger × 3 + phalanx, so Index Proximal is row 3. The y sign is -1 for thumb, index and
// middle but 1 for ring and little, so a positive spread turns the two groups opposite ways. Tip
// rows have a zero y range, as they have no spread muscle.
const BoneAxesDefaults kHandBoneAxes[kHandBoneCount] = {
    {{0, 0.125f, 0.125f, 1}, {0, 1, 0, 0}, {0, -25, -20, 0}, {0, 25, 20, 0}, {-1, -1, 1, 1}, 0, 1}, // Thumb Proximal
    kThumbTip, kThumbTip,
    {{0, 0.08f, 0.3f, 1}, {0, 0, 1, 0}, {0, -20, -50, 0}, {0, 20, 50, 0}, {-1, -1, -1, 1}, 0, 1},   // Index Proximal
    kFingerTip, kFingerTip,
    {{0, 0.04f, 0.3f, 1}, {0, 0, 1, 0}, {0, -7.5f, -50, 0}, {0, 7.5f, 50, 0}, {-1, -1, -1, 1}, 0, 1}, // Middle Proximal
    kFingerTip, kFingerTip,
    {{0, -0.04f, 0.3f, 1}, {0, 0, 1, 0}, {0, -7.5f, -50, 0}, {0, 7.5f, 50, 0}, {-1, 1, -1, 1}, 0, 1}, // Ring Proximal
    kFingerTip, kFingerTip,
    {{0, -0.08f, 0.3f, 1}, {0, 0, 1, 0}, {0, -20, -50, 0}, {0, 20, 50, 0}, {-1, 1, -1, 1}, 0, 1},   // Little Proximal
    kFingerTip, kFingerTip,
};

// These are unit quaternions as they stand (four times 0.25 is 1), so they need no normalising.
// The feet share a value; the hands differ.
const math::float4 kGoalAxesRotations[kGoalCount] = {
    math::float4(0.5f, -0.5f, 0.5f, 0.5f),           // left foot
    math::float4(0.5f, -0.5f, 0.5f, 0.5f),           // right foot
    math::float4(0.707107f, 0.0f, 0.707107f, 0.0f),  // left hand
    math::float4(0.0f, 0.707107f, 0.0f, 0.707107f),  // right hand
};
}

const char* const* HumanNameTable()
{
    return kHumanNames;
}

// The index must stay below 5, since entry 5 already belongs to the phalanges.
const char* FingerName(int32_t finger)
{
    return kHumanNames[kFingerNameStart + finger];
}

const char* PhalanxName(int32_t phalanx)
{
    return kHumanNames[kPhalanxNameStart + phalanx];
}

// Takes the muscle within one finger, 0 to 3, not the hand-wide index HandBoneMuscle returns; hand
// muscle 7 is finger 1, muscle 3.
const char* FingerMuscleName(int32_t fingerMuscle)
{
    return kHumanNames[kFingerMuscleNameStart + fingerMuscle];
}

const char* HumanBoneName(int32_t bone)
{
    return kHumanNames[kHumanBoneNameStart + bone];
}

// Muscle 9 reads entry 36 + 9 = 45, Head Nod Down-Up.
const char* MuscleName(int32_t muscle)
{
    return kHumanNames[kMuscleNameStart + muscle];
}

// Brings the bone's bit down to bit 0. For the head, 0x7E4FF >> 10 is 0x1F9, odd and so required;
// for the neck, a shift by 9 gives 0x3F2, even and so optional. The shift is defined for 0 to 31.
bool IsRequiredHumanBone(int32_t bone)
{
    return ((kRequiredHumanBones >> bone) & 1) != 0;
}

// Serves body bones; finger bones go through HandBoneMuscle. LeftFoot about z reads column 0 and
// gives 23, about x column 2 and gives -1.
int32_t HumanBoneMuscle(int32_t bone, int32_t axis)
{
    // The table's columns run z, y, x.
    return kHumanBoneMuscles[bone][kAxisZ - axis];
}

int32_t MuscleHumanBone(int32_t muscle)
{
    return kMuscleHumanBones[muscle];
}

int32_t HandBoneMuscle(int32_t handBone, int32_t axis)
{
    // Hand bones run finger by finger, three to each: bone 5 is finger 1, phalanx 2, the distal
    // one.
    const int32_t finger = handBone / kPhalanxCount;
    const int32_t phalanx = handBone % kPhalanxCount;
    int32_t muscle = -1;
    if (axis == kAxisZ)
        muscle = phalanx == kProximal ? kFingerStretch1 : (phalanx == kIntermediate ? kFingerStretch2 : kFingerStretch3);
    else if (axis == kAxisY && phalanx == kProximal)
        muscle = kFingerSpread;
    // The -1 must bypass the offset: for finger 1 it would otherwise become 3, the thumb's last
    // stretch muscle. Bone 5 about z gives 1 × 4 + 3 = 7.
    return muscle == -1 ? -1 : finger * kFingerMuscleCount + muscle;
}

int32_t FingerMusclePhalanx(int32_t fingerMuscle)
{
    return kFingerMusclePhalanges[fingerMuscle];
}

const float* DefaultHumanBoneMasses()
{
    return kHumanBoneMasses;
}

const BoneAxesDefaults& DefaultHumanBoneAxes(int32_t bone)
{
    return kHumanBoneAxes[bone];
}

// The argument counts finger × 3 + phalanx, the same order as m_HandBoneIndex in a Hand.
const BoneAxesDefaults& DefaultHandBoneAxes(int32_t handBone)
{
    return kHandBoneAxes[handBone];
}

math::float4 GoalAxesRotation(int32_t goal)
{
    return kGoalAxesRotations[goal];
}

// Goes from human bone to skeleton node to frame. Neither index is tested here, so the foot must
// be mapped and its node must have a frame.
float FootBoneLength(const Human& human, bool left)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t node = human.m_HumanBoneIndex[left ? kLeftFoot : kRightFoot];
    return skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId].m_Length;
}

// The array needs room for kHandBoneCount entries. HandPoseToSkeletonRotations skips finger bones
// marked -1.
void ClearHandBoneIndices(int32_t* handBoneIndex)
{
    std::fill_n(handBoneIndex, kHandBoneCount, -1);
}
}
