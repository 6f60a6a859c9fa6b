// The Animator's skeleton-pose half: the transforms it places from its avatar skeleton, the pose
// an optimized hierarchy evaluates into, and the humanoid passes.
#include "Runtime/Animation/Animator/Animator.h"

#include <algorithm>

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
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using namespace velmoro;

// The message-mask bit of components that take "OnAnimatorIK".
constexpr uint32_t kSupportsOnAnimatorIK = 0x80;
}

bool Animator::IsHumanConstant() const
{
    return m_AvatarConstant != nullptr && m_AvatarConstant->IsHuman();
}

bool Animator::BindSkeleton(Transform& root)
{
    m_SkeletonBindings = m_HasTransformHierarchy ? BindSkeletonTransforms(root, *m_AvatarConstant, m_Allocator)
                                                 : BindFlattenedSkeletonTransforms(root, *m_AvatarConstant, m_Allocator);
    if (m_SkeletonBindings == nullptr)
        return false;
    for (uint32_t n = 0; n < m_SkeletonBindings->m_NodeCount; ++n)
        WatchBoundObject(m_SkeletonBindings->m_NodeTransforms[n]);
    for (uint32_t r = 0; r < m_SkeletonBindings->m_RootBoneTargetCount; ++r)
        WatchBoundObject(m_SkeletonBindings->m_RootBoneTargets[r].transform);
    const Skeleton* const skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    if (m_HasTransformHierarchy || skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    m_SkeletonLocalPose = CreateSkeletonPose(*skeleton, m_Allocator);
    m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, m_Allocator);
    return m_SkeletonLocalPose != nullptr && m_SkeletonPoseOutput != nullptr;
}

const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    return m_AvatarConstant != nullptr && m_SkeletonPoseOutputReady ? m_SkeletonPoseOutput : nullptr;
}

void Animator::EvaluateSkeletonPoseOutput()
{
    const Skeleton* const skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    if (skeleton == nullptr || m_SkeletonLocalPose == nullptr || m_SkeletonPoseOutput == nullptr)
        return;
    const SkeletonPose* const defaults =
        !m_AvatarConstant->m_DefaultPose.IsNull() ? m_AvatarConstant->m_DefaultPose.Get() : m_AvatarConstant->m_AvatarSkeletonPose.Get();
    const bool human = IsHumanConstant() && !m_Result->avatarPose.IsNull();
    if (human)
        SkeletonPoseCopy(*m_Result->avatarPose, *m_SkeletonLocalPose);
    else if (defaults != nullptr)
        SkeletonPoseCopy(*defaults, *m_SkeletonLocalPose);
    const TransformValueBinding* const nodes = m_Binding->transformBindings.Get();
    if (defaults != nullptr && nodes != nullptr && !m_Result->values.IsNull())
        ValuesToSkeletonPose(*skeleton, *defaults, *m_Result->values, nodes, *m_SkeletonLocalPose,
                             human ? m_AvatarConstant->m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    if (!human)
        m_SkeletonLocalPose->m_X[0] = m_Instance->rootX;
    SkeletonPoseComputeGlobal(*skeleton, *m_SkeletonLocalPose, *m_SkeletonPoseOutput);
    m_SkeletonPoseOutputReady = true;
}

void Animator::EvaluateHumanPose()
{
    RetargetHumanPose(*m_AvatarConstant, *m_Input, *m_Result, *m_Instance, *m_Scratch, m_Binding->controller.Get());
}

void Animator::ApplyIK()
{
    if (!m_IKPass)
        return;
    m_IKPass = false;
    HumanIKPass(*m_AvatarConstant, *m_Input, *m_Result, *m_Instance, *m_Scratch, m_Binding->controller.Get());
}

void Animator::ApplyScriptIKPose()
{
    HumanPose* const output = m_Result->outputPose.Get();
    if (output == nullptr || m_IKPose == nullptr)
        return;
    output->m_LookAtPosition = m_IKPose->m_LookAtPosition;
    output->m_LookAtWeight = m_IKPose->m_LookAtWeight;
    for (uint32_t goal = 0; goal < kGoalCount; ++goal)
        output->m_GoalArray[goal] = m_IKPose->m_GoalArray[goal];
    m_IKPose->m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : m_IKPose->m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

void Animator::ApplyLayerIKPasses()
{
    const velmoro::ControllerConstant& controller = *m_Binding->controller;
    for (uint32_t layer = 0; layer < controller.m_LayerCount; ++layer)
    {
        if (!controller.m_LayerArray[layer]->m_IKPass)
            continue;
        ApplyScriptIKPose();
        m_IKPass = true;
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
