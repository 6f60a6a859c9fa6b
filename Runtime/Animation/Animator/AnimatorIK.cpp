/*
 * Gives access to the IK goals, look-at, body, root and feet values that live in the Animator's
 * shared evaluation records. Nothing is cached here: a getter reads the record directly and a
 * setter changes it in place, without running any evaluation. While the needed record is missing,
 * getters return a neutral value (zero, false or the identity rotation) and setters do nothing.
 * Feet heights and human scale come from the avatar instead, so they do not depend on bound
 * memory.
 */
#include "Runtime/Animation/Animator/AnimatorIK.h"

#include <cmath>

#include "Runtime/Animation/Animator/AnimatorMemory.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Utilities/Log.h"

namespace
{
using namespace velmoro;

math::float4 GoalFloat4(const Quaternionf& q)
{
    return math::float4(q.x, q.y, q.z, q.w);
}

Quaternionf GoalQuaternion(const math::float4& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

Vector3f GoalVector3(const math::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// Scales to unit length, so the input must not be all zeros. For example (0, 0, 0, 2) has a dot
// product of 4, a factor of 0.5 and becomes (0, 0, 0, 1).
math::float4 NormalizedGoal(const math::float4& q)
{
    return q * (1.0f / std::sqrt(math::dot(q, q)));
}

// Leaves w as it was, unlike the root and body position setters, which write 0 there.
void StoreGoalPosition(math::float4& target, const Vector3f& position)
{
    target.x = position.x;
    target.y = position.y;
    target.z = position.z;
}
}

// The goal accessors all go through here. An index out of range logs an error even when nothing is
// bound, while missing memory gives null silently, so callers must test the result.
HumanGoal* AnimatorIK::GetGoal(HumanGoalIndex goal) const
{
    // The unsigned comparison covers both ends: -1 turns into 4294967295 and fails like an index
    // that is too large.
    if (uint32_t(goal) >= uint32_t(kGoalCount))
    {
        ErrorString("Invalid Goal Index");
        return nullptr;
    }
    return m_Memory.instance != nullptr && m_Memory.ikPose != nullptr ? &m_Memory.ikPose->m_GoalArray[goal] : nullptr;
}

Vector3f AnimatorIK::GetIKPosition(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? GoalVector3(record->m_X.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

const HumanPose* AnimatorIK::GetIKPose() const
{
    return m_Memory.instance != nullptr ? m_Memory.ikPose : nullptr;
}

void AnimatorIK::SetIKPosition(HumanGoalIndex goal, const Vector3f& position)
{
    if (HumanGoal* const record = GetGoal(goal))
        StoreGoalPosition(record->m_X.t, position);
}

Quaternionf AnimatorIK::GetIKRotation(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    if (record == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // The record keeps the rotation without the goal's own axes rotation, which is multiplied in
    // on the right here. SetIKRotation multiplies by its conjugate on the same side, so for a unit
    // axes rotation a, (r * conj(a)) * a gives r back. Quaternion products do not commute: both
    // methods must keep the same side and order.
    return GoalQuaternion(NormalizedGoal(math::quatMul(record->m_X.q, GoalAxesRotation(goal))));
}

void AnimatorIK::SetIKRotation(HumanGoalIndex goal, const Quaternionf& rotation)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_X.q = NormalizedGoal(math::quatMul(GoalFloat4(rotation), math::quatConj(GoalAxesRotation(goal))));
}

float AnimatorIK::GetIKPositionWeight(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? record->m_WeightT : 0.0f;
}

// Stored as given, without clamping to 0 to 1.
void AnimatorIK::SetIKPositionWeight(HumanGoalIndex goal, float weight)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_WeightT = weight;
}

float AnimatorIK::GetIKRotationWeight(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? record->m_WeightR : 0.0f;
}

void AnimatorIK::SetIKRotationWeight(HumanGoalIndex goal, float weight)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_WeightR = weight;
}

void AnimatorIK::SetLookAtPosition(const Vector3f& position)
{
    if (m_Memory.instance != nullptr && m_Memory.ikPose != nullptr)
        StoreGoalPosition(m_Memory.ikPose->m_LookAtPosition, position);
}

// The part selects one component of the weight vector and the other three keep their values: part
// 0 writes x, part 3 writes w. It indexes the table unchecked, so its values must stay within 0 to
// 3 and in the table's order.
void AnimatorIK::SetLookAtWeight(LookAtWeight part, float weight)
{
    if (m_Memory.instance == nullptr || m_Memory.ikPose == nullptr)
        return;
    float math::float4::*const parts[] = {&math::float4::x, &math::float4::y, &math::float4::z, &math::float4::w};
    m_Memory.ikPose->m_LookAtWeight.*parts[static_cast<int>(part)] = weight;
}

// The feet and mass center settings sit in the input record rather than the IK pose, so they can
// be read and set even while there is no pose.
float AnimatorIK::GetFeetPivotActive() const
{
    return m_Memory.instance != nullptr && m_Memory.input != nullptr ? m_Memory.input->feetPivotActive : 0.0f;
}

void AnimatorIK::SetFeetPivotActive(float active)
{
    if (m_Memory.instance != nullptr && m_Memory.input != nullptr)
        m_Memory.input->feetPivotActive = active;
}

bool AnimatorIK::GetStabilizeFeet() const
{
    return m_Memory.instance != nullptr && m_Memory.input != nullptr && m_Memory.input->stabilizeFeet;
}

void AnimatorIK::SetStabilizeFeet(bool stabilize)
{
    if (m_Memory.instance != nullptr && m_Memory.input != nullptr)
        m_Memory.input->stabilizeFeet = stabilize;
}

bool AnimatorIK::GetLayersAffectMassCenter() const
{
    return m_Memory.instance != nullptr && m_Memory.input != nullptr && m_Memory.input->layersAffectMassCenter;
}

void AnimatorIK::SetLayersAffectMassCenter(bool affect)
{
    if (m_Memory.instance != nullptr && m_Memory.input != nullptr)
        m_Memory.input->layersAffectMassCenter = affect;
}

// The pivot weight and position need only the instance, with neither an IK pose nor an input
// record.
float AnimatorIK::GetPivotWeight() const
{
    return m_Memory.instance != nullptr ? m_Memory.instance->pivotWeight : 0.0f;
}

Vector3f AnimatorIK::GetPivotPosition() const
{
    return m_Memory.instance != nullptr ? GoalVector3(m_Memory.instance->pivot) : Vector3f(0.0f, 0.0f, 0.0f);
}

float AnimatorIK::GetLeftFeetBottomHeight() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetLeftFeetBottomHeight() : 0.0f;
}

float AnimatorIK::GetRightFeetBottomHeight() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetRightFeetBottomHeight() : 0.0f;
}

// Falls back to 1 instead of 0, so a caller multiplying by the scale is left with an unchanged
// value.
float AnimatorIK::GetHumanScale() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetHumanScale() : 1.0f;
}

Vector3f AnimatorIK::GetRootPosition() const
{
    return m_Memory.instance != nullptr ? GoalVector3(m_Memory.instance->rootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void AnimatorIK::SetRootPosition(const Vector3f& position)
{
    if (m_Memory.instance != nullptr)
        m_Memory.instance->rootX.t = math::float4(position.x, position.y, position.z, 0.0f);
}

Quaternionf AnimatorIK::GetRootRotation() const
{
    return m_Memory.instance != nullptr ? GoalQuaternion(NormalizedGoal(m_Memory.instance->rootX.q))
                                        : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// Stored without normalizing, unlike a goal rotation; GetRootRotation normalizes on each read
// instead. Setting (0, 0, 0, 2) therefore reads back as (0, 0, 0, 1), while the record itself
// still holds the 2.
void AnimatorIK::SetRootRotation(const Quaternionf& rotation)
{
    if (m_Memory.instance != nullptr)
        m_Memory.instance->rootX.q = GoalFloat4(rotation);
}

// The motion record is optional within the result, so both are tested before the weight is read.
float AnimatorIK::GetGravityWeight() const
{
    const MotionRecord* const motion = m_Memory.result != nullptr ? m_Memory.result->motion.Get() : nullptr;
    return motion != nullptr ? motion->m_GravityWeight : 0.0f;
}

// Stricter than the test in GetGoal: besides an IK pose, the bound constant must be human. The
// body accessors depend on this, so on any other avatar their setters are ignored and their
// getters return zero or identity. The null tests come first because the last term dereferences
// the constant.
bool AnimatorIK::IsHumanoid() const
{
    return m_Memory.instance != nullptr && m_Memory.ikPose != nullptr && m_Memory.avatarConstant != nullptr &&
           m_Memory.avatarConstant->IsHuman();
}

Vector3f AnimatorIK::GetBodyPosition() const
{
    return IsHumanoid() ? GoalVector3(m_Memory.ikPose->m_RootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void AnimatorIK::SetBodyPosition(const Vector3f& position)
{
    if (IsHumanoid())
        m_Memory.ikPose->m_RootX.t = math::float4(position.x, position.y, position.z, 0.0f);
}

Quaternionf AnimatorIK::GetBodyRotation() const
{
    return IsHumanoid() ? GoalQuaternion(NormalizedGoal(m_Memory.ikPose->m_RootX.q))
                        : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// Like the root rotation, this is kept at the length it was given and normalized when read.
void AnimatorIK::SetBodyRotation(const Quaternionf& rotation)
{
    if (IsHumanoid())
        m_Memory.ikPose->m_RootX.q = GoalFloat4(rotation);
}
