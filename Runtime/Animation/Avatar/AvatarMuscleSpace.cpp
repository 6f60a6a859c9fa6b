/*
 * Resolves human bones to the axes records of the avatar's skeleton and converts between bone
 * rotations and muscle values with them. A bone number leads to a skeleton node, the node to its
 * axes, and their pre and post rotations, signs and limits drive the conversion. A bone that
 * cannot be resolved on the way yields a neutral answer such as the identity rotation. The setters
 * write into the avatar's asset in place, so later conversions read the new limits. The records
 * hold radians.
 */
#include <cmath>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Avatar/HumanTrait.h"

// The human bones' rotation frames and the conversions between bone rotations and muscle
// values: a muscle value of -1 or 1 is the rotation to the axis' limit.
namespace
{
using namespace velmoro;

constexpr float kDegreesToRadians = 0.017453292f;
// The half angles a tangent is taken of stay just inside a quarter turn.
constexpr float kMinHalfAngle = -1.5707954f;
constexpr float kMaxHalfAngle = 1.5707973f;
constexpr float kEulerPole = 0.499999f;

float AxisLane(const math::float4& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

float& AxisLane(math::float4& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// Each side of zero is scaled by its own limit: with limits -0.5 and 1.0, the angle -0.25 gives
// -0.5 and the angle 0.25 gives 0.25. A limit of 0 locks its side to 0, and a limit on the wrong
// side of zero lets the angle through unscaled.
float MuscleFromAngle(float angle, float minimum, float maximum)
{
    if (angle < 0.0f)
        return minimum < 0.0f ? angle / -minimum : minimum > 0.0f ? angle : 0.0f;
    return maximum > 0.0f ? angle / maximum : maximum < 0.0f ? angle : 0.0f;
}

// Inverts MuscleFromAngle case by case, so the two must change together. Values beyond -1 or 1 are
// not clamped and go past the limit in proportion.
float AngleFromMuscle(float muscle, float minimum, float maximum)
{
    if (muscle < 0.0f)
        return minimum < 0.0f ? muscle * -minimum : minimum > 0.0f ? muscle : 0.0f;
    return maximum > 0.0f ? muscle * maximum : maximum < 0.0f ? muscle : 0.0f;
}

float Sign(const Axes& axes, int i)
{
    // The sign bit is read instead of comparing with zero, so the result is never 0 and a negative
    // zero counts as -1.
    return std::signbit(AxisLane(axes.m_Sgn, i)) ? -1.0f : 1.0f;
}

math::float4 NormalizedMuscle(const math::float4& q)
{
    // The quaternion must not be zero, since the division would fill the result with NaN.
    return q * (1.0f / std::sqrt(math::dot(q, q)));
}

Quaternionf MuscleQuaternion(const math::float4& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

math::float4 MuscleFloat4(const Quaternionf& q)
{
    return math::float4(q.x, q.y, q.z, q.w);
}

// Per axis the tangent of half the signed, limited angle of the muscle value.
math::float4 HalfAngleTangents(const Axes& axes, const math::float4& muscles)
{
    math::float4 t(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        // With sign -1, muscle 0.5 and maximum 0.8 the signed angle is -0.4, and the lane gets the
        // tangent of -0.2, about -0.203.
        const float angle = Sign(axes, i) * AngleFromMuscle(AxisLane(muscles, i), AxisLane(axes.m_Limit.m_Min, i), AxisLane(axes.m_Limit.m_Max, i));
        AxisLane(t, i) = std::tan(std::min(kMaxHalfAngle, std::max(kMinHalfAngle, angle * 0.5f)));
    }
    return t;
}

// The unnormalized product of a swing (0, y, z, 1) and a roll (x, 0, 0, 1), with the roll applied
// first. Its w is 1 before normalizing, so the length cannot be zero.
math::float4 SwingRoll(const math::float4& t)
{
    return NormalizedMuscle(math::float4(t.x, t.y + t.x * t.z, t.z - t.x * t.y, 1.0f));
}

// The angles of a rotation in the bone's frame, by the frame's axis type.
math::float4 FrameAngles(const math::float4& l, uint32_t type)
{
    if (type == 3)
    {
        // This is minus half the sine of the y angle. Near plus or minus 0.5 the x and z axes line
        // up and their angles can't be told apart, so the pole cases put the whole turn into x and
        // leave z at 0.
        const float t = l.x * l.z - l.w * l.y;
        if (t >= kEulerPole)
            return math::float4(std::atan2(l.w * l.x - l.y * l.z, -(l.x * l.z + l.w * l.y)), -float(M_PI_2), 0.0f, 0.0f);
        if (t <= -kEulerPole)
            return math::float4(std::atan2(l.x * l.y - l.w * l.z, l.y * l.y + l.w * l.w - 0.5f), float(M_PI_2), 0.0f, 0.0f);
        return math::float4(std::atan2(l.w * l.x + l.y * l.z, 0.5f - (l.x * l.x + l.y * l.y)), float(std::asin(-2.0 * double(t))),
                            std::atan2(l.x * l.y + l.w * l.z, 0.5f - (l.y * l.y + l.z * l.z)), 0.0f);
    }
    const float w = l.w == 0.0f ? 0.000001f : l.w;
    const float a = l.x / w, b = l.y / w, c = l.z / w;
    // Undoes SwingRoll: for tangents (1, 0.5, 0) that product has the ratios a = 1, b = 0.5, c =
    // -0.5, and (0.5 + 0.5) / 2 returns y = 0.5 while (-0.5 + 0.5) / 2 returns z = 0. Type 2 flips
    // the signs of the cross terms for the opposite order of swing and roll.
    if (type == 1)
        return math::float4(2.0f * std::atan(a), 2.0f * std::atan((b - a * c) / (1.0f + a * a)),
                            2.0f * std::atan((c + a * b) / (1.0f + a * a)), 0.0f);
    if (type == 2)
        return math::float4(2.0f * std::atan(a), 2.0f * std::atan((b + a * c) / (1.0f + a * a)),
                            2.0f * std::atan((c - a * b) / (1.0f + a * a)), 0.0f);
    return math::float4(2.0f * std::atan(a), 2.0f * std::atan(b), 2.0f * std::atan(c), 0.0f);
}
}

int32_t Avatar::GetHumanSkeletonIndex(int32_t humanBone) const
{
    const Human* const human = m_Avatar != nullptr ? m_Avatar->m_Human.Get() : nullptr;
    const Skeleton* const skeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (skeleton == nullptr || skeleton->m_Count == 0 || humanBone < 0 || humanBone >= HumanTrait::kBoneCount)
        return -1;
    int32_t node = -1;
    if (humanBone < HumanTrait::kBodyBoneCount)
        node = human->m_HumanBoneIndex[humanBone];
    else
    {
        const bool left = humanBone < HumanTrait::kBodyBoneCount + HumanTrait::kHandBoneCount;
        const Hand* const hand = left ? human->m_LeftHand.Get() : human->m_RightHand.Get();
        // Both hands number their bones from 0: human bone 40 is 40 - 24 - 15 = 1 in the right
        // hand.
        const int32_t handBone = humanBone - HumanTrait::kBodyBoneCount - (left ? 0 : HumanTrait::kHandBoneCount);
        node = hand != nullptr ? hand->m_HandBoneIndex[handBone] : -1;
    }
    return node >= 0 && uint32_t(node) < skeleton->m_Count ? node : -1;
}

Axes* Avatar::FindAxes(int32_t humanBone) const
{
    const int32_t node = GetHumanSkeletonIndex(humanBone);
    if (node < 0)
        return nullptr;
    // A node that was found proves that the asset, its human and its skeleton exist, so they are
    // dereferenced without another check.
    const Skeleton& skeleton = *m_Avatar->m_Human->m_Skeleton;
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    return axes >= 0 && uint32_t(axes) < skeleton.m_AxesCount ? &skeleton.m_AxesArray[axes] : nullptr;
}

float Avatar::GetAxisLength(int32_t humanBone) const
{
    const Axes* const axes = FindAxes(humanBone);
    return axes != nullptr ? axes->m_Length : 0.0f;
}

Quaternionf Avatar::GetPreRotation(int32_t humanBone) const
{
    const Axes* const axes = FindAxes(humanBone);
    return axes != nullptr ? MuscleQuaternion(NormalizedMuscle(axes->m_PreQ)) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

Quaternionf Avatar::GetPostRotation(int32_t humanBone) const
{
    const Axes* const axes = FindAxes(humanBone);
    return axes != nullptr ? MuscleQuaternion(NormalizedMuscle(axes->m_PostQ)) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

Vector3f Avatar::GetLimitSign(int32_t humanBone) const
{
    const Axes* const axes = FindAxes(humanBone);
    return axes != nullptr ? Vector3f(axes->m_Sgn.x, axes->m_Sgn.y, axes->m_Sgn.z) : Vector3f(1.0f, 1.0f, 1.0f);
}

Quaternionf Avatar::GetZYRoll(int32_t humanBone, const Vector3f& muscles) const
{
    const Axes* const axes = FindAxes(humanBone);
    if (axes == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return MuscleQuaternion(SwingRoll(HalfAngleTangents(*axes, math::float4(muscles.x, muscles.y, muscles.z, 0.0f))));
}

Quaternionf Avatar::GetZYPostQ(int32_t humanBone, const Quaternionf& parentRotation, const Quaternionf& rotation) const
{
    const Axes* const axes = FindAxes(humanBone);
    if (axes == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const math::float4 a = NormalizedMuscle(math::quatMul(MuscleFloat4(parentRotation), axes->m_PreQ));
    // Removes the parent's rotation and the pre rotation from the left and applies the post
    // rotation on the right, which leaves the bone's turn within its own axes frame.
    const math::float4 l = NormalizedMuscle(math::quatMul(math::quatMul(math::quatConj(a), MuscleFloat4(rotation)), axes->m_PostQ));
    const math::float4 angles = FrameAngles(l, axes->m_Type);
    const bool euler = axes->m_Type == 3;
    math::float4 muscles(0.0f, 0.0f, 0.0f, 0.0f);
    // Starts at y, so the roll about x stays 0 and drops out of the result.
    for (int i = 1; i < 3; ++i)
        AxisLane(muscles, i) = MuscleFromAngle((euler ? 1.0f : Sign(*axes, i)) * AxisLane(angles, i), AxisLane(axes->m_Limit.m_Min, i),
                                           AxisLane(axes->m_Limit.m_Max, i));
    math::float4 swing;
    if (euler)
    {
        const float sy = std::sin(muscles.y * 0.5f), cy = std::cos(muscles.y * 0.5f);
        const float sz = std::sin(muscles.z * 0.5f), cz = std::cos(muscles.z * 0.5f);
        swing = math::float4(-sy * sz, sy * cz, cy * sz, cy * cz);
    }
    else
    {
        // The limits and signs applied above cancel here, so the angle returns unchanged unless
        // the limit on its side is 0, which removes it.
        const math::float4 t = HalfAngleTangents(*axes, muscles);
        swing = NormalizedMuscle(math::float4(0.0f, t.y, t.z, 1.0f));
    }
    return MuscleQuaternion(NormalizedMuscle(math::quatMul(a, swing)));
}

void Avatar::SetMuscleMinMax(int32_t muscle, float minDegrees, float maxDegrees)
{
    if (muscle < 0 || muscle >= HumanTrait::kMuscleCount)
        return;
    const int32_t bone = HumanTrait::BoneFromMuscle(muscle);
    Axes* const axes = FindAxes(bone);
    if (axes == nullptr)
        return;
    // Finds which axis of the bone carries this muscle and changes that axis' limits alone.
    for (int i = 0; i < 3; ++i)
    {
        if (HumanTrait::MuscleFromBone(bone, i) == muscle)
        {
            AxisLane(axes->m_Limit.m_Min, i) = minDegrees * kDegreesToRadians;
            AxisLane(axes->m_Limit.m_Max, i) = maxDegrees * kDegreesToRadians;
            return;
        }
    }
}

void Avatar::SetParameter(int32_t parameter, float value)
{
    Human* const human = m_Avatar != nullptr ? m_Avatar->m_Human.Get() : nullptr;
    if (human == nullptr)
        return;
    // The order of this array is the parameter numbering, from 0 for the arm twist to 6 for the
    // feet spacing; moving an entry changes what callers set.
    float* const fields[] = {&human->m_ArmTwist,   &human->m_ForeArmTwist, &human->m_UpperLegTwist, &human->m_LegTwist,
                             &human->m_ArmStretch, &human->m_LegStretch,   &human->m_FeetSpacing};
    if (parameter >= 0 && parameter < int32_t(std::size(fields)))
        *fields[parameter] = value;
}
