#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanTables.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Log.h"

// The goals and look-at of the IK pose that "OnAnimatorIK" handlers steer, the humanoid
// settings, the root and body poses, and the transforms of human bones.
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

math::float4 NormalizedGoal(const math::float4& q)
{
    return q * (1.0f / std::sqrt(math::dot(q, q)));
}

void StoreGoalPosition(math::float4& target, const Vector3f& position)
{
    target.x = position.x;
    target.y = position.y;
    target.z = position.z;
}

// The transform below (and including) the root at the path ID.
Transform* FindBoneByPath(Transform& root, Transform& transform, uint32_t path)
{
    if (TransformPathHash(root, transform) == path && (path != 0 || &root == &transform))
        return &transform;
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform* const child = transform.GetChild(c);
        if (Transform* const found = child != nullptr ? FindBoneByPath(root, *child, path) : nullptr)
            return found;
    }
    return nullptr;
}

uint32_t BoneNameHash(const Transform& transform)
{
    const Tamso::GameObject* const gameObject = transform.GetGameObject();
    const char* const name = gameObject != nullptr ? gameObject->GetName() : "";
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
}
}

HumanGoal* Animator::GetGoal(HumanGoalIndex goal) const
{
    if (uint32_t(goal) >= uint32_t(kGoalCount))
    {
        ErrorString("Invalid Goal Index");
        return nullptr;
    }
    return m_Instance != nullptr && m_IKPose != nullptr ? &m_IKPose->m_GoalArray[goal] : nullptr;
}

Vector3f Animator::GetIKPosition(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? GoalVector3(record->m_X.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetIKPosition(HumanGoalIndex goal, const Vector3f& position)
{
    if (HumanGoal* const record = GetGoal(goal))
        StoreGoalPosition(record->m_X.t, position);
}

Quaternionf Animator::GetIKRotation(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    if (record == nullptr)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return GoalQuaternion(NormalizedGoal(math::quatMul(record->m_X.q, GoalAxesRotation(goal))));
}

void Animator::SetIKRotation(HumanGoalIndex goal, const Quaternionf& rotation)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_X.q = NormalizedGoal(math::quatMul(GoalFloat4(rotation), math::quatConj(GoalAxesRotation(goal))));
}

float Animator::GetIKPositionWeight(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? record->m_WeightT : 0.0f;
}

void Animator::SetIKPositionWeight(HumanGoalIndex goal, float weight)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_WeightT = weight;
}

float Animator::GetIKRotationWeight(HumanGoalIndex goal) const
{
    const HumanGoal* const record = GetGoal(goal);
    return record != nullptr ? record->m_WeightR : 0.0f;
}

void Animator::SetIKRotationWeight(HumanGoalIndex goal, float weight)
{
    if (HumanGoal* const record = GetGoal(goal))
        record->m_WeightR = weight;
}

void Animator::SetLookAtPosition(const Vector3f& position)
{
    if (m_Instance != nullptr && m_IKPose != nullptr)
        StoreGoalPosition(m_IKPose->m_LookAtPosition, position);
}

void Animator::SetLookAtClampWeight(float weight)
{
    if (m_Instance != nullptr && m_IKPose != nullptr)
        m_IKPose->m_LookAtWeight.x = weight;
}

void Animator::SetLookAtBodyWeight(float weight)
{
    if (m_Instance != nullptr && m_IKPose != nullptr)
        m_IKPose->m_LookAtWeight.y = weight;
}

void Animator::SetLookAtHeadWeight(float weight)
{
    if (m_Instance != nullptr && m_IKPose != nullptr)
        m_IKPose->m_LookAtWeight.z = weight;
}

void Animator::SetLookAtEyesWeight(float weight)
{
    if (m_Instance != nullptr && m_IKPose != nullptr)
        m_IKPose->m_LookAtWeight.w = weight;
}

float Animator::GetFeetPivotActive() const
{
    return m_Instance != nullptr && m_Input != nullptr ? m_Input->feetPivotActive : 0.0f;
}

void Animator::SetFeetPivotActive(float active)
{
    if (m_Instance != nullptr && m_Input != nullptr)
        m_Input->feetPivotActive = active;
}

bool Animator::GetStabilizeFeet() const
{
    return m_Instance != nullptr && m_Input != nullptr && m_Input->stabilizeFeet;
}

void Animator::SetStabilizeFeet(bool stabilize)
{
    if (m_Instance != nullptr && m_Input != nullptr)
        m_Input->stabilizeFeet = stabilize;
}

bool Animator::GetLayersAffectMassCenter() const
{
    return m_Instance != nullptr && m_Input != nullptr && m_Input->layersAffectMassCenter;
}

void Animator::SetLayersAffectMassCenter(bool affect)
{
    if (m_Instance != nullptr && m_Input != nullptr)
        m_Input->layersAffectMassCenter = affect;
}

float Animator::GetPivotWeight() const
{
    return m_Instance != nullptr ? m_Instance->pivotWeight : 0.0f;
}

Vector3f Animator::GetPivotPosition() const
{
    return m_Instance != nullptr ? GoalVector3(m_Instance->pivot) : Vector3f(0.0f, 0.0f, 0.0f);
}

float Animator::GetLeftFeetBottomHeight() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetLeftFeetBottomHeight() : 0.0f;
}

float Animator::GetRightFeetBottomHeight() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetRightFeetBottomHeight() : 0.0f;
}

float Animator::GetHumanScale() const
{
    const Avatar* const avatar = m_Avatar;
    return avatar != nullptr ? avatar->GetHumanScale() : 1.0f;
}

Vector3f Animator::GetRootPosition() const
{
    return m_Instance != nullptr ? GoalVector3(m_Instance->rootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetRootPosition(const Vector3f& position)
{
    if (m_Instance != nullptr)
        m_Instance->rootX.t = math::float4(position.x, position.y, position.z, 0.0f);
}

Quaternionf Animator::GetRootRotation() const
{
    return m_Instance != nullptr ? GoalQuaternion(NormalizedGoal(m_Instance->rootX.q)) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Animator::SetRootRotation(const Quaternionf& rotation)
{
    if (m_Instance != nullptr)
        m_Instance->rootX.q = GoalFloat4(rotation);
}

float Animator::GetGravityWeight() const
{
    const MotionRecord* const motion = m_Result != nullptr ? m_Result->motion.Get() : nullptr;
    return motion != nullptr ? motion->m_GravityWeight : 0.0f;
}

bool Animator::IsHumanoid() const
{
    return m_Instance != nullptr && m_IKPose != nullptr && m_AvatarConstant != nullptr && m_AvatarConstant->IsHuman();
}

Vector3f Animator::GetBodyPosition() const
{
    return IsHumanoid() ? GoalVector3(m_IKPose->m_RootX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetBodyPosition(const Vector3f& position)
{
    if (IsHumanoid())
        m_IKPose->m_RootX.t = math::float4(position.x, position.y, position.z, 0.0f);
}

Quaternionf Animator::GetBodyRotation() const
{
    return IsHumanoid() ? GoalQuaternion(NormalizedGoal(m_IKPose->m_RootX.q)) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Animator::SetBodyRotation(const Quaternionf& rotation)
{
    if (IsHumanoid())
        m_IKPose->m_RootX.q = GoalFloat4(rotation);
}

Transform* Animator::GetAvatarRoot()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    Transform* const own = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return own != nullptr ? GetAvatarRoot(*own) : nullptr;
}

// With a transform hierarchy the bone's node is found by its path below the avatar root;
// without one only the direct children of the avatar root are bones, by their names.
Transform* Animator::GetBoneTransform(int humanBoneID)
{
    Avatar* const avatar = m_Avatar;
    Tamso::GameObject* const gameObject = GetGameObject();
    if (m_Instance == nullptr || avatar == nullptr || m_AvatarConstant == nullptr || !m_AvatarConstant->IsHuman() ||
        gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return nullptr;
    const int32_t humanNode = avatar->GetHumanSkeletonIndex(humanBoneID);
    const Skeleton* const skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    if (humanNode < 0 || uint32_t(humanNode) >= m_AvatarConstant->m_HumanSkeletonIndexCount || skeleton == nullptr)
        return nullptr;
    const int32_t node = m_AvatarConstant->m_HumanSkeletonIndexArray[humanNode];
    if (node < 0 || uint32_t(node) >= skeleton->m_Count)
        return nullptr;
    Transform& root = *GetAvatarRoot(*gameObject->GetTransform());
    if (m_HasTransformHierarchy)
        return FindBoneByPath(root, root, skeleton->m_ID[node]);
    if (m_AvatarConstant->m_SkeletonNameIDArray.IsNull() || uint32_t(node) >= m_AvatarConstant->m_SkeletonNameIDCount)
        return nullptr;
    const uint32_t name = m_AvatarConstant->m_SkeletonNameIDArray[node];
    for (int c = 0; c < root.GetChildrenCount(); ++c)
    {
        Transform* const child = root.GetChild(c);
        if (child != nullptr && BoneNameHash(*child) == name)
            return child;
    }
    return nullptr;
}

bool Animator::IsBoneTransform(const Transform* transform) const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Skeleton* const skeleton = m_AvatarConstant != nullptr ? m_AvatarConstant->m_AvatarSkeleton.Get() : nullptr;
    if (m_Instance == nullptr || transform == nullptr || skeleton == nullptr || gameObject == nullptr ||
        gameObject->GetTransform() == nullptr)
        return false;
    Transform& root = *GetAvatarRoot(*gameObject->GetTransform());
    if (!m_HasTransformHierarchy)
    {
        if (transform->GetParent() != &root || m_AvatarConstant->m_SkeletonNameIDArray.IsNull())
            return false;
        const uint32_t name = BoneNameHash(*transform);
        for (uint32_t n = 0; n < skeleton->m_Count && n < m_AvatarConstant->m_SkeletonNameIDCount; ++n)
        {
            if (m_AvatarConstant->m_SkeletonNameIDArray[n] == name)
                return true;
        }
        return false;
    }
    const uint32_t path = TransformPathHash(root, *transform);
    if (path == 0 && transform != &root)
        return false;
    for (uint32_t n = 0; n < skeleton->m_Count; ++n)
    {
        if (skeleton->m_ID[n] == path)
            return true;
    }
    return false;
}
