// The Animator's skeleton-pose half: the transforms it places from its avatar skeleton, the pose
// an optimized hierarchy evaluates into, the humanoid passes and the transforms of human bones.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/SkeletonValues.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Passes/HumanIK.h"
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Bindings/SkeletonTransformBindings.h"
#include "Runtime/Animation/Bindings/TransformPathHash.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
using namespace velmoro;

// The message-mask bit of components that take "OnAnimatorIK".
constexpr uint32_t kSupportsOnAnimatorIK = 0x80;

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

bool Animator::IsHumanConstant() const
{
    return m_Memory.avatarConstant != nullptr && m_Memory.avatarConstant->IsHuman();
}

bool Animator::BindSkeleton(Transform& root)
{
    m_SkeletonBindings = m_HasTransformHierarchy
                             ? BindSkeletonTransforms(root, *m_Memory.avatarConstant, m_Memory.allocator)
                             : BindFlattenedSkeletonTransforms(root, *m_Memory.avatarConstant, m_Memory.allocator);
    if (m_SkeletonBindings == nullptr)
        return false;
    for (uint32_t n = 0; n < m_SkeletonBindings->m_NodeCount; ++n)
        WatchBoundObject(m_SkeletonBindings->m_NodeTransforms[n]);
    for (uint32_t r = 0; r < m_SkeletonBindings->m_RootBoneTargetCount; ++r)
        WatchBoundObject(m_SkeletonBindings->m_RootBoneTargets[r].transform);
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    if (m_HasTransformHierarchy || skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    m_SkeletonLocalPose = CreateSkeletonPose(*skeleton, m_Memory.allocator);
    m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, m_Memory.allocator);
    return m_SkeletonLocalPose != nullptr && m_SkeletonPoseOutput != nullptr;
}

const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    return m_Memory.avatarConstant != nullptr && m_Update.m_SkeletonPoseOutputReady ? m_SkeletonPoseOutput : nullptr;
}

void Animator::EvaluateSkeletonPoseOutput()
{
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    if (skeleton == nullptr || m_SkeletonLocalPose == nullptr || m_SkeletonPoseOutput == nullptr)
        return;
    const SkeletonPose* const defaults = !m_Memory.avatarConstant->m_DefaultPose.IsNull()
                                             ? m_Memory.avatarConstant->m_DefaultPose.Get()
                                             : m_Memory.avatarConstant->m_AvatarSkeletonPose.Get();
    const bool human = IsHumanConstant() && !m_Memory.result->avatarPose.IsNull();
    if (human)
        SkeletonPoseCopy(*m_Memory.result->avatarPose, *m_SkeletonLocalPose);
    else if (defaults != nullptr)
        SkeletonPoseCopy(*defaults, *m_SkeletonLocalPose);
    const TransformValueBinding* const nodes = m_Memory.binding->transformBindings.Get();
    if (defaults != nullptr && nodes != nullptr && !m_Memory.result->values.IsNull())
        ValuesToSkeletonPose(*skeleton, *defaults, *m_Memory.result->values, nodes, *m_SkeletonLocalPose,
                             human ? m_Memory.avatarConstant->m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    if (!human)
        m_SkeletonLocalPose->m_X[0] = m_Memory.instance->rootX;
    SkeletonPoseComputeGlobal(*skeleton, *m_SkeletonLocalPose, *m_SkeletonPoseOutput);
    m_Update.m_SkeletonPoseOutputReady = true;
}

void Animator::EvaluateHumanPose()
{
    RetargetHumanPose(*m_Memory.avatarConstant, *m_Memory.input, *m_Memory.result, *m_Memory.instance,
                      *m_Memory.scratch, m_Memory.binding->controller.Get());
}

void Animator::ApplyIK()
{
    if (!m_Update.m_IKPass)
        return;
    m_Update.m_IKPass = false;
    HumanIKPass(*m_Memory.avatarConstant, *m_Memory.input, *m_Memory.result, *m_Memory.instance, *m_Memory.scratch,
                m_Memory.binding->controller.Get());
}

void Animator::ApplyScriptIKPose()
{
    HumanPose* const output = m_Memory.result->outputPose.Get();
    if (output == nullptr || m_Memory.ikPose == nullptr)
        return;
    output->m_LookAtPosition = m_Memory.ikPose->m_LookAtPosition;
    output->m_LookAtWeight = m_Memory.ikPose->m_LookAtWeight;
    for (uint32_t goal = 0; goal < kGoalCount; ++goal)
        output->m_GoalArray[goal] = m_Memory.ikPose->m_GoalArray[goal];
    m_Memory.ikPose->m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : m_Memory.ikPose->m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void Animator::ApplyLayerIKPasses()
{
    const velmoro::ControllerConstant& controller = *m_Memory.binding->controller;
    for (uint32_t layer = 0; layer < controller.m_LayerCount; ++layer)
    {
        if (!controller.m_LayerArray[layer]->m_IKPass)
            continue;
        ApplyScriptIKPose();
        m_Update.m_IKPass = true;
        ApplyIK();
    }
}

bool Animator::HasOnAnimatorIKReceivers() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsOnAnimatorIK) != 0;
}

bool Animator::SendOnAnimatorIK(int layer)
{
    if (!HasOnAnimatorIKReceivers())
        return false;
    MessageData data = MessageData::FromInt(layer);
    return GetGameObject()->SendMessageToComponents(kOnAnimatorIK, data);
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
    if (m_Memory.instance == nullptr || avatar == nullptr || m_Memory.avatarConstant == nullptr ||
        !m_Memory.avatarConstant->IsHuman() || gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return nullptr;
    const int32_t humanNode = avatar->GetHumanSkeletonIndex(humanBoneID);
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    if (humanNode < 0 || uint32_t(humanNode) >= m_Memory.avatarConstant->m_HumanSkeletonIndexCount ||
        skeleton == nullptr)
        return nullptr;
    const int32_t node = m_Memory.avatarConstant->m_HumanSkeletonIndexArray[humanNode];
    if (node < 0 || uint32_t(node) >= skeleton->m_Count)
        return nullptr;
    Transform& root = *GetAvatarRoot(*gameObject->GetTransform());
    if (m_HasTransformHierarchy)
        return FindBoneByPath(root, root, skeleton->m_ID[node]);
    if (m_Memory.avatarConstant->m_SkeletonNameIDArray.IsNull() ||
        uint32_t(node) >= m_Memory.avatarConstant->m_SkeletonNameIDCount)
        return nullptr;
    const uint32_t name = m_Memory.avatarConstant->m_SkeletonNameIDArray[node];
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
    const Skeleton* const skeleton =
        m_Memory.avatarConstant != nullptr ? m_Memory.avatarConstant->m_AvatarSkeleton.Get() : nullptr;
    if (m_Memory.instance == nullptr || transform == nullptr || skeleton == nullptr || gameObject == nullptr ||
        gameObject->GetTransform() == nullptr)
        return false;
    Transform& root = *GetAvatarRoot(*gameObject->GetTransform());
    if (!m_HasTransformHierarchy)
    {
        if (transform->GetParent() != &root || m_Memory.avatarConstant->m_SkeletonNameIDArray.IsNull())
            return false;
        const uint32_t name = BoneNameHash(*transform);
        for (uint32_t n = 0; n < skeleton->m_Count && n < m_Memory.avatarConstant->m_SkeletonNameIDCount; ++n)
        {
            if (m_Memory.avatarConstant->m_SkeletonNameIDArray[n] == name)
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
