/*
 * Derives a humanoid's bone frames, limits, scale and colliders from one global reference pose.
 * For a mapped bone, a child rule picks the node its frame points at and a length factor, and
 * SetupAxes combines these with a table row into the node's Axes. Results are passed on through
 * the Human and its Skeleton, so the order of calls matters: the root needs the adjusted masses,
 * and the colliders read the bone lengths that the axes step stored.
 */
#include "Runtime/Animation/Eval/Human/HumanSetup.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Animation/Eval/Human/HumanBodyRoot.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kSetupDegreesToRadians = 0.017453292f;
constexpr float kSmallBoneFactor = 0.1f; // eyes and jaw

// Takes the first three values of a table row; the caller supplies w, since the rows use their
// fourth value in different ways.
math::float4 Row4(const float (&v)[4], float w)
{
    return math::float4(v[0], v[1], v[2], w);
}

math::float4 CrossProduct(const math::float4& a, const math::float4& b)
{
    return math::float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float Length3(const math::float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Mode 0 does not get here, as SetupAxes handles it by pointing at the child. The default
// therefore serves -3 and any other value not listed.
math::float4 ModeAxis(int32_t mode)
{
    switch (mode)
    {
    case -2:
        return math::float4(0.0f, -1.0f, 0.0f, 0.0f);
    case -1:
        return math::float4(-1.0f, 0.0f, 0.0f, 0.0f);
    case 1:
        return math::float4(1.0f, 0.0f, 0.0f, 0.0f);
    case 2:
        return math::float4(0.0f, 1.0f, 0.0f, 0.0f);
    case 3:
        return math::float4(0.0f, 0.0f, 1.0f, 0.0f);
    default:
        return math::float4(0.0f, 0.0f, -1.0f, 0.0f);
    }
}

// A bone's child node and length factor.
struct FrameChild
{
    // With -1 there is no child to measure, and the magnitude of factor becomes the bone length
    // itself instead of a multiplier.
    int32_t node = -1;
    float factor = 1.0f;
};

// The first of the candidate bones that is mapped.
FrameChild FirstMapped(const Human& human, std::initializer_list<std::pair<int32_t, float>> candidates, float otherwise)
{
    // The order of the candidates is their priority, so a nearer bone has to be listed before its
    // fallbacks.
    for (const auto& [bone, factor] : candidates)
        if (human.m_HumanBoneIndex[bone] != -1)
            return {human.m_HumanBoneIndex[bone], factor};
    return {-1, otherwise};
}

// A negative factor refers to a bone further up the chain: the frame's x axis then points away
// from it, continuing the chain, while the length uses the magnitude. The bone itself must be
// mapped, because the foot case reads its node.
FrameChild BodyFrameChild(const Human& human, const SkeletonPose& globalPose, int32_t bone)
{
    switch (bone)
    {
    case kHips:
        return FirstMapped(human, {{kSpine, 1.0f}}, 1.0f);
    case kLeftUpperLeg:
        return FirstMapped(human, {{kLeftLowerLeg, 1.0f}}, 1.0f);
    case kRightUpperLeg:
        return FirstMapped(human, {{kRightLowerLeg, 1.0f}}, 1.0f);
    case kLeftLowerLeg:
        return FirstMapped(human, {{kLeftFoot, 1.0f}}, 1.0f);
    case kRightLowerLeg:
        return FirstMapped(human, {{kRightFoot, 1.0f}}, 1.0f);
    case kLeftFoot:
    case kRightFoot:
        // Feet take their height above the origin plane as length. A foot at y = 0.08 gives factor
        // -0.08 and, through the absolute value in SetupAxes, length 0.08.
        return {-1, -globalPose.m_X[uint32_t(human.m_HumanBoneIndex[bone])].t.y};
    case kSpine:
        return FirstMapped(human, {{kChest, 1.0f}, {kNeck, 1.0f}, {kHead, 1.0f}}, 1.0f);
    case kChest:
        return FirstMapped(human, {{kNeck, 1.0f}, {kHead, 1.0f}}, 1.0f);
    case kNeck:
        return FirstMapped(human, {{kHead, 1.0f}}, 1.0f);
    case kHead:
        // With the neck 0.1 straight below the head, the offset (0, -0.1, 0) times -1 points up,
        // and the length is 0.1. If just the chest is mapped, 0.3 below, the length is 0.5 × 0.3 =
        // 0.15.
        return FirstMapped(human, {{kNeck, -1.0f}, {kChest, -0.5f}, {kSpine, -0.25f}}, 1.0f);
    case kLeftShoulder:
        return FirstMapped(human, {{kLeftUpperArm, 1.0f}}, 1.0f);
    case kRightShoulder:
        return FirstMapped(human, {{kRightUpperArm, 1.0f}}, 1.0f);
    case kLeftUpperArm:
        return FirstMapped(human, {{kLeftLowerArm, 1.0f}}, 1.0f);
    case kRightUpperArm:
        return FirstMapped(human, {{kRightLowerArm, 1.0f}}, 1.0f);
    case kLeftLowerArm:
        return FirstMapped(human, {{kLeftHand, 1.0f}}, 1.0f);
    case kRightLowerArm:
        return FirstMapped(human, {{kRightHand, 1.0f}}, 1.0f);
    case kLeftHand:
        return FirstMapped(human, {{kLeftLowerArm, -0.5f}}, 1.0f);
    case kRightHand:
        return FirstMapped(human, {{kRightLowerArm, -0.5f}}, 1.0f);
    case kLeftToes:
        return FirstMapped(human, {{kLeftFoot, 0.5f}}, 1.0f);
    case kRightToes:
        return FirstMapped(human, {{kRightFoot, 0.5f}}, 1.0f);
    default: // eyes and jaw
        return {-1, kSmallBoneFactor};
    }
}

// Candidates are phalanx numbers within this finger, not hand bone indices; the offset finger ×
// kPhalanxCount is already in the pointer.
FrameChild FingerFrameChild(const Hand& hand, int32_t finger, int32_t phalanx)
{
    const int32_t* const bones = hand.m_HandBoneIndex + finger * kPhalanxCount;
    auto pick = [&](std::initializer_list<std::pair<int32_t, float>> candidates) {
        for (const auto& [p, factor] : candidates)
            if (bones[p] != -1)
                return FrameChild{bones[p], factor};
        return FrameChild{-1, 1.0f};
    };
    if (phalanx == kProximal)
        return pick({{kIntermediate, 1.0f}});
    // Without a distal bone the intermediate one extends away from the proximal one, at 0.75 of
    // the distance between them. The distal phalanx does the same from the intermediate one.
    if (phalanx == kIntermediate)
        return pick({{kDistal, 1.0f}, {kProximal, -0.75f}});
    return pick({{kIntermediate, -0.75f}});
}

struct ColliderShape
{
    uint32_t type;
    uint32_t motion[3];
    // X has a lower and an upper limit, while Y and Z have an upper one alone.
    float limits[4]; // m_MinLimitX, m_MaxLimitX, m_MaxLimitY, m_MaxLimitZ
};

// Per body bone.
const ColliderShape kColliderShapes[kHumanBoneCount] = {
    {1, {0, 0, 0}, {0, 0, 0, 0}},        // Hips
    {4, {2, 2, 2}, {-70, 10, 45, 60}},   // LeftUpperLeg
    {4, {2, 2, 2}, {-70, 10, 45, 60}},   // RightUpperLeg
    {4, {2, 1, 2}, {0, 130, 0, 10}},     // LeftLowerLeg
    {4, {2, 1, 2}, {0, 130, 0, 10}},     // RightLowerLeg
    {1, {2, 2, 2}, {-45, 20, 30, 50}},   // LeftFoot
    {1, {2, 2, 2}, {-45, 20, 30, 50}},   // RightFoot
    {2, {2, 2, 2}, {-7, 7, 7, 7}},       // Spine
    {1, {2, 2, 2}, {-11, 11, 11, 11}},   // Chest
    {2, {2, 2, 2}, {-10, 10, 20, 5}},    // Neck
    {2, {2, 2, 2}, {-5, 8, 20, 10}},     // Head
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // LeftShoulder
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // RightShoulder
    {4, {2, 2, 2}, {-100, 100, 20, 45}}, // LeftUpperArm
    {4, {2, 2, 2}, {-100, 100, 20, 45}}, // RightUpperArm
    {4, {2, 1, 2}, {-130, 0, 5, 20}},    // LeftLowerArm
    {4, {2, 1, 2}, {0, 130, 5, 20}},     // RightLowerArm
    {1, {2, 2, 2}, {-30, 30, 40, 25}},   // LeftHand
    {1, {2, 2, 2}, {-30, 30, 40, 25}},   // RightHand
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // LeftToes
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // RightToes
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // LeftEye
    {0, {0, 0, 0}, {0, 0, 0, 0}},        // RightEye
    {0, {0, 0, 0}, {0, 0, 0, 0}}};       // Jaw

// Reads the length that SetupAxes stored, so HumanSetupAxes has to run first. A node without Axes
// yields 0, and the bone must be mapped because its index is used unchecked.
float BoneLength(const Human& human, int32_t bone)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t axes = skeleton.m_Node[human.m_HumanBoneIndex[bone]].m_AxesId;
    return axes < 0 ? 0.0f : skeleton.m_AxesArray[uint32_t(axes)].m_Length;
}

float Distance(const Human& human, const SkeletonPose& globalPose, int32_t a, int32_t b)
{
    return Length3(globalPose.m_X[uint32_t(human.m_HumanBoneIndex[a])].t -
                   globalPose.m_X[uint32_t(human.m_HumanBoneIndex[b])].t);
}

// The box (y, z) of a bone of length `length`.
math::float4 CrossSection(const Human& human, const SkeletonPose& globalPose, int32_t bone, float length)
{
    // Both widths are measured whichever bone is asked for, so both upper legs and both upper arms
    // must be mapped even for a bone that uses neither.
    const float hips = Distance(human, globalPose, kLeftUpperLeg, kRightUpperLeg);
    const float shoulders = Distance(human, globalPose, kLeftUpperArm, kRightUpperArm);
    switch (bone)
    {
    case kHips:
        return math::float4(hips, hips, 0, 0);
    case kLeftUpperLeg:
    case kRightUpperLeg:
    case kLeftLowerLeg:
    case kRightLowerLeg:
        return math::float4(0.175f * length, 0.175f * length, 0, 0);
    case kLeftUpperArm:
    case kRightUpperArm:
    case kLeftLowerArm:
    case kRightLowerArm:
        return math::float4(0.25f * length, 0.25f * length, 0, 0);
    case kLeftHand:
    case kRightHand:
        return math::float4(0.2f * length, 0.5f * length, 0, 0);
    case kSpine:
    case kChest:
        return math::float4(0.5f * shoulders, shoulders, 0, 0);
    case kNeck:
        return math::float4(0.25f * shoulders, 0.25f * shoulders, 0, 0);
    case kLeftFoot:
    case kRightFoot:
    {
        const int32_t toes = bone == kLeftFoot ? kLeftToes : kRightToes;
        // Without toes, a foot 0.08 high counts as 0.16 long, and its section becomes (0.08,
        // 0.16).
        const float footLength =
            human.m_HumanBoneIndex[toes] != -1 ? Distance(human, globalPose, bone, toes) : 2.0f * length;
        return math::float4(0.5f * footLength, footLength, 0, 0);
    }
    case kLeftEye:
    case kRightEye:
    case kJaw:
        return math::float4(1.0f, 1.0f, 0, 0);
    default: // head, shoulders, toes
        return math::float4(length, length, 0, 0);
    }
}
}

// Moves mass without changing the total. It has to precede HumanSetupAxes, whose body root is
// weighted by these masses over the mapped bones, so mass left on an absent bone would not count.
void HumanAdjustMass(Human& human)
{
    float* const mass = human.m_HumanBoneMass;
    auto fold = [&](int32_t absent, int32_t into) {
        if (human.m_HumanBoneIndex[absent] == -1)
        {
            mass[into] += mass[absent];
            // Clearing the source keeps the total unchanged and makes a second call harmless.
            mass[absent] = 0.0f;
        }
    };
    // Neck and shoulders fold before the chest so that their mass can travel on. With neck and
    // chest both absent and masses 1, 12 and 2.5 for neck, chest and spine, the chest first
    // reaches 13 and the spine then 15.5.
    fold(kNeck, kChest);
    fold(kLeftShoulder, kChest);
    fold(kRightShoulder, kChest);
    fold(kChest, kSpine);
    fold(kLeftToes, kLeftFoot);
    fold(kRightToes, kRightFoot);
}

void SetupAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const BoneAxesDefaults& row, int32_t node, int32_t child,
               int32_t side, float lengthFactor)
{
    const int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0)
        return;
    Axes& axes = skeleton.m_AxesArray[uint32_t(axesId)];
    const float s = side == 1 ? 1.0f : -1.0f;
    axes.m_Limit.m_Min = Row4(row.m_Min, 0.0f) * kSetupDegreesToRadians;
    axes.m_Limit.m_Max = Row4(row.m_Max, 0.0f) * kSetupDegreesToRadians;
    // The row's fourth sign flips with x and z on side 0; y keeps its sign on both sides.
    axes.m_Sgn = Row4(row.m_Sgn, row.m_Sgn[3]) * math::float4(s, 1.0f, s, s);
    axes.m_Type = uint32_t(row.m_Type);

    const math::float4 position = globalPose.m_X[uint32_t(node)].t;
    const math::float4 toChild = child >= 0 ? globalPose.m_X[uint32_t(child)].t - position : math::float4();
    const float length = child >= 0 ? Length3(toChild) * std::fabs(lengthFactor) : std::fabs(lengthFactor);
    const int32_t mode = int32_t(row.m_Mode);
    math::float4 frame = math::quatIdentity();
    // With mode 0 and no child there is no direction to aim at, and the frame stays the identity,
    // aligned with the world axes.
    if (mode != 0 || child >= 0)
    {
        math::float4 x = mode == 0 ? math::normalize(toChild * lengthFactor) : ModeAxis(mode);
        x.w = 0.0f;
        // The secondary axis need not be perpendicular to x, hence the normalisation, but it must
        // not be parallel to it, or the cross product vanishes. The final z is the part of the
        // secondary axis perpendicular to x: x = (1, 0, 0) and secondary (0, 0, 1) give y = (0, 1,
        // 0) and z = (0, 0, 1).
        const math::float4 y = math::normalize(CrossProduct(Row4(row.m_SecondaryAxis, 0.0f), x));
        const math::float4 z = CrossProduct(x, y);
        frame = QuatFromAxes(x, y, z);
    }
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    const math::float4 parentRotation = parent >= 0 ? globalPose.m_X[uint32_t(parent)].q : math::quatIdentity();
    // Negating w turns a rotation into its inverse, so side 0 gets the opposite turn from the same
    // row.
    const math::float4 zero = math::normalize(Row4(row.m_Rotation, s * row.m_Rotation[3]));
    // Both quaternions express the same world frame, this one relative to the parent and after the
    // zero rotation, m_PostQ relative to the node itself. With an identity zero rotation, m_PreQ
    // times the conjugate of m_PostQ is the node's local rotation in globalPose.
    axes.m_PreQ = math::normalize(math::quatMul(math::quatMul(math::quatConj(parentRotation), zero), frame));
    axes.m_PostQ = math::normalize(math::quatMul(math::quatConj(globalPose.m_X[uint32_t(node)].q), frame));
    axes.m_Length = length;
}

void HumanSetupAxes(Human& human, const SkeletonPose& globalPose)
{
    // HumanComputeRootX measures orientation relative to m_RootX, so it is reset first; otherwise
    // a value from an earlier call would enter the new reference.
    human.m_RootX = math::xform();
    human.m_RootX = HumanComputeRootX(human, globalPose);
    human.m_Scale = human.m_RootX.t.y;
    Skeleton& skeleton = *human.m_Skeleton;
    SkeletonPoseComputeLocal(skeleton, globalPose, *human.m_SkeletonPose);
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node == -1)
            continue;
        const FrameChild child = BodyFrameChild(human, globalPose, bone);
        // Side 1 is passed for left and right body bones alike, so no signs are flipped here and
        // any difference between the sides comes from the table rows.
        SetupAxes(skeleton, globalPose, DefaultHumanBoneAxes(bone), node, child.node, 1, child.factor);
    }
}

// Writes just to the skeleton's Axes; the hand serves as a lookup from finger bones to nodes.
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, int32_t side)
{
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
        for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            const int32_t handBone = finger * kPhalanxCount + phalanx;
            const int32_t node = hand.m_HandBoneIndex[handBone];
            if (node == -1)
                continue;
            const FrameChild child = FingerFrameChild(hand, finger, phalanx);
            SetupAxes(skeleton, globalPose, DefaultHandBoneAxes(handBone), node, child.node, side, child.factor);
        }
}

// Colliders are packed densely while m_ColliderIndex and the shape table go by bone. With the
// chest unmapped and the bones before it mapped, the spine gets collider 7 and the neck 8.
void HumanSetupColliders(Human& human, const SkeletonPose& globalPose)
{
    int32_t next = 0;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] == -1)
            continue;
        const int32_t index = next++;
        // Bones beyond the array's capacity get no collider, and their m_ColliderIndex entry keeps
        // its previous value, as does that of an unmapped bone.
        if (uint32_t(index) >= human.m_ColliderCount)
            continue;
        human.m_ColliderIndex[bone] = index;
        Collider& collider = human.m_ColliderArray[uint32_t(index)];
        const ColliderShape& shape = kColliderShapes[bone];
        const float length = BoneLength(human, bone);
        const math::float4 section = CrossSection(human, globalPose, bone, length);
        const bool small = bone == kLeftEye || bone == kRightEye || bone == kJaw;
        collider.m_X = math::xform();
        collider.m_X.t = math::float4(0.5f * length, 0.0f, 0.0f, 0.0f);
        // The 0.1 matches kSmallBoneFactor, the length SetupAxes stores for eyes and jaw, so the
        // two belong together when either changes.
        collider.m_X.s = math::float4(small ? 0.1f : length, section.x, section.y, 1.0f);
        collider.m_Type = shape.type;
        collider.m_XMotionType = shape.motion[0];
        collider.m_YMotionType = shape.motion[1];
        collider.m_ZMotionType = shape.motion[2];
        // These limits stay in degrees, whereas SetupAxes converts those of the Axes to radians.
        collider.m_MinLimitX = shape.limits[0];
        collider.m_MaxLimitX = shape.limits[1];
        collider.m_MaxLimitY = shape.limits[2];
        collider.m_MaxLimitZ = shape.limits[3];
    }
}
}
