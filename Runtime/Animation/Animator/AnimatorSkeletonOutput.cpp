// The Animator's skeleton-pose half: the transforms it places from its avatar skeleton, the pose
// an optimized hierarchy evaluates into, the humanoid passes and the transforms of human bones.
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

// False while there is no avatar constant, so callers need not test for one first.
bool Animator::IsHumanConstant() const
{
    return m_Memory.avatarConstant != nullptr && m_Memory.avatarConstant->IsHuman();
}

// Needs an avatar constant, which is dereferenced without a test. False means that the bindings
// or, for an optimized hierarchy, one of the two poses could not be made.
bool Animator::BindSkeleton(Transform& root)
{
    m_SkeletonBindings = m_HasTransformHierarchy
                             ? BindSkeletonTransforms(root, *m_Memory.avatarConstant, m_Memory.allocator)
                             : BindFlattenedSkeletonTransforms(root, *m_Memory.avatarConstant, m_Memory.allocator);
    if (m_SkeletonBindings == nullptr)
        return false;
    // Every transform the bindings point at is registered for watching, both the nodes and the
    // kept children of the root, since the bindings hold plain pointers to objects they do not
    // own.
    for (uint32_t n = 0; n < m_SkeletonBindings->m_NodeCount; ++n)
        WatchBoundObject(m_SkeletonBindings->m_NodeTransforms[n]);
    for (uint32_t r = 0; r < m_SkeletonBindings->m_RootBoneTargetCount; ++r)
        WatchBoundObject(m_SkeletonBindings->m_RootBoneTargets[r].transform);
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    // The poses below serve only an optimized hierarchy. With real bone transforms, or a skeleton
    // without nodes, the binding is complete here.
    if (m_HasTransformHierarchy || skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    m_SkeletonLocalPose = CreateSkeletonPose(*skeleton, m_Memory.allocator);
    m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, m_Memory.allocator);
    return m_SkeletonLocalPose != nullptr && m_SkeletonPoseOutput != nullptr;
}

// Null until EvaluateSkeletonPoseOutput has set the ready flag. Callers must expect that;
// CalculateBoneMatricesFromAnimator then falls back to the default pose.
const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    return m_Memory.avatarConstant != nullptr && m_Update.m_SkeletonPoseOutputReady ? m_SkeletonPoseOutput : nullptr;
}

// Builds the local pose in layers: a complete base pose, the animated values over it, then the
// root for a generic avatar. The global pose is computed last, from the finished local one.
void Animator::EvaluateSkeletonPoseOutput()
{
    const Skeleton* const skeleton = m_Memory.avatarConstant->m_AvatarSkeleton.Get();
    if (skeleton == nullptr || m_SkeletonLocalPose == nullptr || m_SkeletonPoseOutput == nullptr)
        return;
    // The avatar's default pose is preferred, and the pose stored with its skeleton is used when
    // there is none.
    const SkeletonPose* const defaults = !m_Memory.avatarConstant->m_DefaultPose.IsNull()
                                             ? m_Memory.avatarConstant->m_DefaultPose.Get()
                                             : m_Memory.avatarConstant->m_AvatarSkeletonPose.Get();
    const bool human = IsHumanConstant() && !m_Memory.result->avatarPose.IsNull();
    // The base covers all nodes, so those without an animated value still have a transform. A
    // humanoid starts from the pose the human passes left in the result, any other avatar from the
    // defaults.
    if (human)
        SkeletonPoseCopy(*m_Memory.result->avatarPose, *m_SkeletonLocalPose);
    else if (defaults != nullptr)
        SkeletonPoseCopy(*defaults, *m_SkeletonLocalPose);
    const TransformValueBinding* const nodes = m_Memory.binding->transformBindings.Get();
    if (defaults != nullptr && nodes != nullptr && !m_Memory.result->values.IsNull())
        ValuesToSkeletonPose(*skeleton, *defaults, *m_Memory.result->values, nodes, *m_SkeletonLocalPose,
                             human ? m_Memory.avatarConstant->m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // Node 0 of a generic avatar takes the instance's root. This must follow the value pass, which
    // could overwrite it, and precede the global pass, which carries the root down to the other
    // nodes.
    if (!human)
        m_SkeletonLocalPose->m_X[0] = m_Memory.instance->rootX;
    SkeletonPoseComputeGlobal(*skeleton, *m_SkeletonLocalPose, *m_SkeletonPoseOutput);
    // Raised only once the global pose is complete, because GetSkeletonPoseOutput hands the pose
    // out on the strength of this flag.
    m_Update.m_SkeletonPoseOutputReady = true;
}

void Animator::EvaluateHumanPose()
{
    RetargetHumanPose(*m_Memory.avatarConstant, *m_Memory.input, *m_Memory.result, *m_Memory.instance,
                      *m_Memory.scratch, m_Memory.binding->controller.Get());
}

// The flag is a request for one pass. It is cleared before the pass runs, so a second call does
// nothing until someone sets it again, as ApplyLayerIKPasses does for each layer.
void Animator::ApplyIK()
{
    if (!m_Update.m_IKPass)
        return;
    m_Update.m_IKPass = false;
    HumanIKPass(*m_Memory.avatarConstant, *m_Memory.input, *m_Memory.result, *m_Memory.instance, *m_Memory.scratch,
                m_Memory.binding->controller.Get());
}

// Moves the look-at and goals set by scripts into the output pose. Without an output pose or a
// script pose nothing changes.
void Animator::ApplyScriptIKPose()
{
    HumanPose* const output = m_Memory.result->outputPose.Get();
    if (output == nullptr || m_Memory.ikPose == nullptr)
        return;
    output->m_LookAtPosition = m_Memory.ikPose->m_LookAtPosition;
    output->m_LookAtWeight = m_Memory.ikPose->m_LookAtWeight;
    for (uint32_t goal = 0; goal < kGoalCount; ++goal)
        output->m_GoalArray[goal] = m_Memory.ikPose->m_GoalArray[goal];
    // Only the weights are zeroed; positions and rotations stay. A goal with weight 1 is thus
    // copied once with that weight, and the next call copies 0 unless the weight has been set
    // again.
    m_Memory.ikPose->m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : m_Memory.ikPose->m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
}

// Runs in layer order on the one shared result, so a later layer's pass works on what the earlier
// ones left. The script pose is copied first because HumanIKPass is given the result, not the
// script pose.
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

// The receiver test also proves that the game object exists, which the send below relies on. False
// covers both no receiver and a send that reports false.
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

// Both read the transforms bound to the skeleton: with a transform hierarchy the node
// transforms (a generic avatar binds none), without one the direct children of the avatar root
// that the binding kept.
Transform* Animator::GetBoneTransform(int humanBoneID)
{
    Avatar* const avatar = m_Avatar;
    if (m_Memory.instance == nullptr || avatar == nullptr || m_Memory.avatarConstant == nullptr ||
        !m_Memory.avatarConstant->IsHuman() || m_SkeletonBindings == nullptr)
        return nullptr;
    // The ID passes through two tables: bone ID to human skeleton node, then to avatar skeleton
    // node. If the first gives 5 and entry 5 of the index array holds 12, the bone is node 12. A
    // negative value in either step means the avatar lacks the bone.
    const int32_t humanNode = avatar->GetHumanSkeletonIndex(humanBoneID);
    if (humanNode < 0 || uint32_t(humanNode) >= m_Memory.avatarConstant->m_HumanSkeletonIndexCount)
        return nullptr;
    const int32_t node = m_Memory.avatarConstant->m_HumanSkeletonIndexArray[humanNode];
    if (node < 0)
        return nullptr;
    const SkeletonTransformBindings& bindings = *m_SkeletonBindings;
    // With a hierarchy the node number indexes the bound transforms directly, once it is known to
    // be in range.
    if (m_HasTransformHierarchy)
        return uint32_t(node) < bindings.m_NodeCount ? bindings.m_NodeTransforms[node] : nullptr;
    // Without a hierarchy only some bones still have a transform, so the kept children are
    // searched for the one that carries this node number. A bone that was not kept gives null.
    for (uint32_t r = 0; r < bindings.m_RootBoneTargetCount; ++r)
    {
        if (bindings.m_RootBoneTargets[r].nameIndex == node)
            return bindings.m_RootBoneTargets[r].transform;
    }
    return nullptr;
}

bool Animator::IsBoneTransform(const Transform* transform) const
{
    if (m_Memory.instance == nullptr || transform == nullptr || m_SkeletonBindings == nullptr)
        return false;
    const SkeletonTransformBindings& bindings = *m_SkeletonBindings;
    // A linear search over all bound nodes; reaching the end pointer means the transform is not
    // among them.
    if (m_HasTransformHierarchy)
        return std::find(bindings.m_NodeTransforms, bindings.m_NodeTransforms + bindings.m_NodeCount, transform) !=
               bindings.m_NodeTransforms + bindings.m_NodeCount;
    for (uint32_t r = 0; r < bindings.m_RootBoneTargetCount; ++r)
    {
        const RootBoneTarget& target = bindings.m_RootBoneTargets[r];
        // A kept child with index -1 stands for no skeleton node, so it does not count as a bone
        // even though it is bound.
        if (target.transform == transform && target.nameIndex != -1)
            return true;
    }
    return false;
}
