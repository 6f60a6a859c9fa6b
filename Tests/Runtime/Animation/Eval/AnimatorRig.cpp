/*
 * Builds complete characters by hand for evaluation tests and benchmarks and steps them frame by
 * frame. A world creates an avatar, a controller binding and five wave clips, then connects the
 * clips to the layers' entries; its characters share that binding and hold their own records in
 * their own allocators. In a frame the inputs are set first, then the state machines leave results
 * in the scratch records, the controller evaluates from them, and the root motion is accumulated
 * last. Humanoids run retargeting, the IK pass and the avatar pose between the controller and the
 * root. Avatar, binding and clips are referred to by pointer, so they must outlive the characters.
 */
#include "AnimatorRig.h"

#include <cmath>

#include "ControllerBuilders.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Animation/Eval/Passes/AvatarPoseOutput.h"
#include "Runtime/Animation/Eval/Passes/HumanIK.h"
#include "Runtime/Animation/Eval/Passes/HumanRetarget.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro::test
{
RigAvatar::RigAvatar(memory::Allocator& allocator, RigAvatarKind kind, uint32_t nodeCount, float humanScale)
    : m_Allocator(allocator)
{
    if (kind == RigAvatarKind::Humanoid)
    {
        // The humanoid brings its own skeleton and poses, so nodeCount is not used and the
        // skeleton members below stay null. The destructor relies on this.
        m_Humanoid = std::make_unique<TPoseHumanoid>(allocator);
        avatar = m_Humanoid->avatar;
        if (humanScale > 0.0f)
            m_Humanoid->human->m_Scale = humanScale;
        transformBindings.resize(avatar->m_AvatarSkeleton->m_Count);
        return;
    }
    avatar = memory::NewRecord<AvatarConstant>(allocator);
    m_Skeleton = CreateSkeleton(nodeCount, 0, allocator);
    // Each node hangs from the one before it: with three nodes, node 1 has parent 0 and node 2 has
    // parent 1.
    for (uint32_t node = 1; node < nodeCount; ++node)
        m_Skeleton->m_Node[node].m_ParentId = int32_t(node) - 1;
    m_Reference = CreateSkeletonPose(*m_Skeleton, allocator);
    m_Default = CreateSkeletonPose(*m_Skeleton, allocator);
    // Only the reference pose gets the 0.1 offsets; the default pose stays as created, so the two
    // differ from node 1 on.
    for (uint32_t node = 1; node < nodeCount; ++node)
        m_Reference->m_X[node].t = math::float4(0.0f, 0.1f, 0.0f, 0.0f);
    avatar->m_AvatarSkeleton.Set(m_Skeleton);
    avatar->m_AvatarSkeletonPose.Set(m_Reference);
    avatar->m_DefaultPose.Set(m_Default);
    transformBindings.resize(nodeCount);
    if (kind == RigAvatarKind::RootChain)
    {
        m_RootSkeleton = CreateSkeleton(2, 0, allocator);
        m_RootSkeleton->m_Node[1].m_ParentId = 0;
        m_RootPose = CreateSkeletonPose(*m_RootSkeleton, allocator);
        // The avatar keeps a pointer to this vector's storage, so the vector must not be resized
        // afterwards.
        m_RootIndex = {0, 1};
        avatar->m_RootMotionBoneIndex = 1;
        // Copied from the reference pose, so it has to come after the loop that sets the
        // translations.
        avatar->m_RootMotionBoneX = m_Reference->m_X[1];
        avatar->m_RootMotionSkeleton.Set(m_RootSkeleton);
        avatar->m_RootMotionSkeletonPose.Set(m_RootPose);
        avatar->m_RootMotionSkeletonIndexCount = 2;
        avatar->m_RootMotionSkeletonIndexArray.Set(m_RootIndex.data());
        // Value indices count per kind, so both are 0: the first position value and the first
        // rotation value.
        transformBindings[1].m_PositionIndex = 0;
        transformBindings[1].m_QuaternionIndex = 0;
    }
}

RigAvatar::~RigAvatar()
{
    // A humanoid's avatar belongs to m_Humanoid, which frees it; releasing it here as well would
    // free it twice.
    if (m_Humanoid != nullptr)
        return;
    DestroySkeletonPose(m_RootPose, m_Allocator);
    DestroySkeleton(m_RootSkeleton, m_Allocator);
    DestroySkeletonPose(m_Default, m_Allocator);
    DestroySkeletonPose(m_Reference, m_Allocator);
    DestroySkeleton(m_Skeleton, m_Allocator);
    m_Allocator.Deallocate(avatar);
}

// Keeps pointers into the avatar, including its transformBindings storage, so the avatar must
// outlive the binding and that vector must keep its size. The trailing parentheses on the new bool
// array start each layer with root motion off.
RigBinding::RigBinding(memory::Allocator& allocator, ControllerConstant* controller_, ValueArrayConstant* animatedValues_,
                       const RigAvatar& avatar)
    : controller(controller_), animatedValues(animatedValues_), m_Allocator(allocator),
      m_LayerRootMotion(new bool[controller_->m_LayerCount]())
{
    clips = CreateLayerClipSet(*controller, allocator);
    clips->values.Set(animatedValues);
    clips->objectMappingStride = 4;
    // The index runs on across layers: with four entries in layer 0 and two in layer 1, layer 1
    // gets 4 and 5.
    uint32_t global = 0;
    for (uint32_t l = 0; l < clips->layerCount; ++l)
        for (uint32_t c = 0; c < clips->clipCounts[l]; ++c)
            clips->clipEntries[l][c].globalClipIndex = global++;
    defaults = CreateValueArray(*animatedValues, allocator);
    binding.values.Set(animatedValues);
    binding.defaultValues.Set(defaults);
    binding.transformBindings.Set(avatar.transformBindings.data());
    binding.avatar.Set(avatar.avatar);
    binding.controller.Set(controller);
    binding.clipSet.Set(clips);
    binding.layerRootMotion.Set(m_LayerRootMotion.get());
}

RigBinding::~RigBinding()
{
    DestroyValueArray(defaults, m_Allocator);
    DestroyLayerClipSet(clips, m_Allocator); // with the animated values
    DestroyControllerConstant(controller, m_Allocator);
}

void RigBinding::SetEntry(uint32_t layer, uint32_t entry, const ClipMuscleConstant* clip, const RigEntryMaps& maps)
{
    LayerClipEntry& e = clips->clipEntries[layer][entry];
    // The entry stores raw pointers into the maps. Each copy has its own heap allocation, so
    // growth of m_Maps does not move it, and it lives as long as the binding. The caller's maps
    // can be temporary.
    m_Maps.push_back(std::make_unique<RigEntryMaps>(maps));
    const RigEntryMaps& kept = *m_Maps.back();
    // An empty map must become null, which marks a kind the clip does not animate; data() of an
    // empty vector need not be null.
    auto set = [](OffsetPtr<const int16_t>& word, const std::vector<int16_t>& map) {
        word.Set(map.empty() ? nullptr : map.data());
    };
    e.clip.Set(clip);
    set(e.positionMap, kept.positions);
    set(e.rotationMap, kept.rotations);
    set(e.scaleMap, kept.scales);
    set(e.floatMap, kept.floats);
    set(e.intMap, kept.ints);
    // An entry without a clip, or whose clip has no curve data, counts 0 curves instead of
    // following a null pointer.
    e.boundCurveCount = clip != nullptr && !clip->m_Clip.IsNull() ? uint32_t(ClipCurveCount(*clip->m_Clip)) : 0;
}

ControllerConstant* CreateRigController(memory::Allocator& allocator, LayerBlendingMode layer1Mode, RigBlendTree tree)
{
    ConstantBuilder build(allocator);
    BlendTreeConstant* const blend =
        tree == RigBlendTree::OneD
            ? build.OneD(kRigBlendParameter, {0.0f, 0.5f, 1.0f}, {10, 11, 12})
            : build.TwoD(BlendType::FreeformCartesian2D, kRigBlendParameter, kRigBlendParameterY,
                         {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f)}, {10, 11, 12});
    // The state IDs 1 and 2 are what the characters' play requests name, so changing them here
    // means changing Frame and Prepare too.
    StateMachineConstant* machines[2] = {
        build.StateMachine({build.State(1, {blend}), build.State(2, {build.Leaf(13)})}),
        build.StateMachine({build.State(1, {build.Leaf(20)}), build.State(2, {build.Leaf(21)})})};
    LayerConstant* layers[2] = {CreateLayerConstant(0, 0, allocator), CreateLayerConstant(1, 0, allocator)};
    for (LayerConstant* layer : layers)
        SetFullBodyMask(layer->m_BodyMask);
    layers[0]->m_DefaultWeight = 0.0f;
    layers[1]->m_DefaultWeight = 1.0f;
    layers[1]->m_LayerBlendingMode = layer1Mode;
    // The order fixes the slots: kRigBlendParameter is float value 0 and kRigBlendParameterY float
    // value 1, which the characters write by index. Both exist for a 1D tree as well.
    ValueArrayConstant* const parameters =
        build.Parameters({{kRigBlendParameter, ValueType::Float}, {kRigBlendParameterY, ValueType::Float}});
    ValueArray* const parameterDefaults = CreateValueArray(*parameters, allocator);
    return CreateControllerConstant(2, layers, 2, machines, parameters, parameterDefaults, allocator);
}

// Needs at least one frame, because frames - 1 is unsigned and would wrap at 0.
void FillWaveClip(ClipFixture& clip, uint32_t curveCount, uint32_t frames, float seed)
{
    std::vector<float> samples(size_t(curveCount) * frames);
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < curveCount; ++c)
            samples[size_t(f) * curveCount + c] = std::sin(seed + 0.37f * float(c) + 0.21f * float(f)) * (1.0f + 0.01f * float(c));
    clip.SetDense(curveCount, 30.0f, 0.0f, samples);
    std::vector<ValueDelta> deltas(curveCount);
    // Start comes from the first frame and stop from the last. They generally differ, so a loop
    // has a jump between its end and its start.
    for (uint32_t c = 0; c < curveCount; ++c)
        deltas[c] = {samples[c], samples[size_t(frames - 1) * curveCount + c]};
    clip.SetDeltas(deltas);
    clip.constant->m_StartTime = 0.0f;
    // The last frame lies one interval before the frame count: 20 frames end at 19 / 30, about
    // 0.633 seconds.
    clip.constant->m_StopTime = float(frames - 1) / 30.0f;
    clip.constant->m_LoopTime = true;
}

// Holds the binding by reference, so the binding must outlive the animator. Instance and scratch
// are created before the controller's records, which are then hooked into them.
RigAnimator::RigAnimator(memory::Allocator& allocator, const RigBinding& binding_) : binding(binding_), m_Allocator(allocator)
{
    const AvatarConstant& avatar = *binding.binding.avatar;
    const ControllerConstant& controller = *binding.controller;
    instance = CreateAnimatorInstance(allocator);
    input = CreateAnimatorEvalInput(allocator);
    scratch = CreateAnimatorScratch(avatar, allocator);
    result = CreateAnimatorResult(avatar, false, allocator);
    CreatePlayRequests(*input, controller.m_LayerCount, allocator);
    controllerInstance = CreateControllerInstance(controller, avatar, *binding.animatedValues, allocator);
    instance->controllerInstance.Set(controllerInstance);
    playbacks = CreateClipPlaybackSet(*binding.clips, false, allocator);
    controllerScratch = CreateControllerScratch(controller, avatar, *binding.clips, *binding.animatedValues, allocator);
    scratch->controllerScratch.Set(controllerScratch);
    result->values.Set(CreateValueArray(*binding.animatedValues, allocator));
    // Works from the clip set's entries, so they have to be set before an animator is constructed.
    FillLeafClipLengths(controller, *binding.clips, *controllerInstance);
}

RigAnimator::~RigAnimator()
{
    DestroyClipPlaybackSet(playbacks, m_Allocator);
    DestroyControllerInstance(controllerInstance, m_Allocator);
    DestroyControllerScratch(controllerScratch, m_Allocator);
    DestroyAnimatorResult(result, m_Allocator);
    DestroyAnimatorEvalInput(input, m_Allocator);
    DestroyAnimatorInstance(instance, m_Allocator);
    DestroyAnimatorScratch(scratch, m_Allocator);
}

// The time step is set first because the state machines read the input. Their results in the
// scratch are what the controller then evaluates, and the root step uses the result of both.
void RigAnimator::Evaluate(float deltaTime)
{
    input->deltaTime = deltaTime;
    EvaluateStateMachines(binding.controller, *input, *instance, *scratch);
    EvaluateControllerOnly();
    if (AvatarHasMotion(*binding.binding.avatar))
        AccumulateRootMotion(*binding.binding.avatar, *result, *instance);
}

void RigAnimator::EvaluateControllerOnly()
{
    EvaluateController(binding.binding, *input, *result, *instance, *scratch, *playbacks);
}

GenericWorld::GenericWorld(memory::Allocator& allocator, uint32_t bones, bool rootChain)
{
    // One node more than the bones, for the root node 0.
    avatar = std::make_unique<RigAvatar>(allocator, rootChain ? RigAvatarKind::RootChain : RigAvatarKind::Plain, bones + 1);
    std::vector<ValueType> types;
    // All positions come before all rotations; three bones give six values, three of each kind.
    types.insert(types.end(), bones, ValueType::Position);
    types.insert(types.end(), bones, ValueType::Quaternion);
    binding = std::make_unique<RigBinding>(allocator, CreateRigController(allocator, LayerBlendingMode::Override),
                                           CreateValueArrayConstant(types.data(), uint32_t(types.size()), allocator), *avatar);
    // The seven motion slots are kept even without a root chain, so the bone offsets below hold in
    // both cases. Three bones need 28 curves.
    const uint32_t curves = 7 + 7 * bones; // the motion slots, then per bone t and q
    for (uint32_t c = 0; c < 5; ++c)
    {
        clips.push_back(std::make_unique<ClipFixture>(allocator));
        FillWaveClip(*clips.back(), curves, 20 + 3 * c, 0.5f * float(c));
        // Only a root chain maps curves 0 to 6 as motion; otherwise these index entries stay as
        // the fixture made them.
        for (uint32_t k = 0; rootChain && k < 7; ++k)
            clips.back()->constant->m_IndexArray[k] = int32_t(k);
    }
    RigEntryMaps maps;
    for (uint32_t b = 0; b < bones; ++b)
    {
        // Bone b has its translation at 7 + 7b and its rotation three curves later: bone 1 uses 14
        // to 16 and 17 to 20. The maps are 16-bit, so offsets must stay at or below 32767, which
        // allows 4680 bones.
        maps.positions.push_back(int16_t(7 + 7 * b));
        maps.rotations.push_back(int16_t(10 + 7 * b));
    }
    // Clip number for each layer's entry. Layer 1 plays clip 4 and then clip 0 again; its last two
    // zeros are padding, since the loop stops at the layer's clip count.
    const uint32_t layerEntries[2][4] = {{0, 1, 2, 3}, {4, 0, 0, 0}};
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t e = 0; e < binding->clips->clipCounts[l]; ++e)
            binding->SetEntry(l, e, clips[layerEntries[l][e]]->constant, maps);
    binding->SetLayerRootMotion(0, rootChain);
}

GenericCharacter::GenericCharacter(const RigBinding& binding, uint32_t index_)
    : allocator(16384), animator(allocator, binding), index(index_)
{
    // Weights run from 0.30 to 0.65 and repeat after eight characters; index 3 gets 0.45.
    animator.controllerInstance->layerWeights[1] = 0.3f + 0.05f * float(index % 8);
}

void GenericCharacter::Frame(uint32_t frame)
{
    // Steps through 0 to 1 in tenths and starts over after 11 frames. Frame 9 of character 3 gives
    // 12 % 11 = 1, so 0.1.
    animator.controllerInstance->parameterValues->m_FloatValues[0] = 0.1f * float((frame + index) % 11);
    // One request every 60 frames, spread over eight frames by index. Character 3 asks for state 2
    // at frame 23, state 1 at frame 83, then state 2 again at 143.
    if (frame % 60 == 20 + index % 8)
    {
        animator.input->playRequests[0].stateID = (frame / 60) % 2 == 0 ? 2 : 1;
        animator.input->playRequests[0].transitionDuration = 0.3f;
        animator.StateMachine(0).playPending = true;
    }
    animator.Evaluate(1.0f / 30.0f + 0.001f * float(index % 8));
}

HumanoidWorld::HumanoidWorld(memory::Allocator& allocator)
{
    avatar = std::make_unique<RigAvatar>(allocator, RigAvatarKind::Humanoid);
    const ValueType floatType = ValueType::Float;
    // The one float value is not driven by the clips, whose entries below get empty maps. The body
    // is animated through the clips' index arrays instead.
    binding = std::make_unique<RigBinding>(
        allocator, CreateRigController(allocator, LayerBlendingMode::Override, RigBlendTree::TwoD),
        CreateValueArrayConstant(&floatType, 1, allocator), *avatar);
    for (uint32_t c = 0; c < 5; ++c)
    {
        clips.push_back(std::make_unique<ClipFixture>(allocator));
        ClipFixture& clip = *clips.back();
        FillWaveClip(clip, kMuscleClipCurveCount, 20 + 3 * c, 0.7f * float(c));
        // Maps each human value to the curve of the same number, so the whole muscle clip layout
        // is animated.
        for (uint32_t k = 0; k < kMuscleClipCurveCount; ++k)
            clip.constant->m_IndexArray[k] = int32_t(k);
    }
    const uint32_t layerEntries[2][4] = {{0, 1, 2, 3}, {4, 0, 0, 0}};
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t e = 0; e < binding->clips->clipCounts[l]; ++e)
            binding->SetEntry(l, e, clips[layerEntries[l][e]]->constant, RigEntryMaps());
}

HumanoidCharacter::HumanoidCharacter(const RigBinding& binding, uint32_t index_)
    : allocator(65536), animator(allocator, binding), index(index_)
{
    animator.controllerInstance->layerWeights[1] = 0.2f + 0.05f * float(index % 8);
    // Even-numbered characters stabilize their feet and odd ones do not, so a group covers both
    // paths.
    animator.input->stabilizeFeet = index % 2 == 0;
}

void HumanoidCharacter::Prepare(uint32_t frame)
{
    ValueArray& parameters = *animator.controllerInstance->parameterValues;
    // Both coordinates stay within 0 to 1 and move at different speeds, with a phase from the
    // index. Character 0 starts at (0.5, 1).
    parameters.m_FloatValues[0] = 0.5f + 0.5f * std::sin(0.05f * float(frame + 7 * index));
    parameters.m_FloatValues[1] = 0.5f + 0.5f * std::cos(0.04f * float(frame + 3 * index));
    if (frame % 60 == 20 + index % 8)
    {
        animator.input->playRequests[0].stateID = (frame / 60) % 2 == 0 ? 2 : 1;
        animator.input->playRequests[0].transitionDuration = 0.3f;
        animator.StateMachine(0).playPending = true;
    }
    // Set here because RunStage calls the state machines directly and does not go through
    // RigAnimator::Evaluate.
    animator.input->deltaTime = 1.0f / 30.0f + 0.001f * float(index % 8);
}

// Stages share the animator's result, instance and scratch, so they must run in enum order after
// Prepare. A caller that steps through them itself also has to do the root step and the flag
// change that Frame does at its end.
void HumanoidCharacter::RunStage(HumanoidStage stage, uint32_t frame)
{
    const AvatarConstant& avatar = *animator.binding.binding.avatar;
    const ControllerConstant* const controller = animator.binding.controller;
    AnimatorEvalInput& input = *animator.input;
    switch (stage)
    {
    case HumanoidStage::StateMachines:
        EvaluateStateMachines(controller, input, *animator.instance, *animator.scratch);
        break;
    case HumanoidStage::Controller:
        animator.EvaluateControllerOnly();
        break;
    case HumanoidStage::Retarget:
        RetargetHumanPose(avatar, input, *animator.result, *animator.instance, *animator.scratch, controller);
        break;
    case HumanoidStage::IKPass:
    {
        HumanPose& pose = *animator.result->outputPose;
        // The target circles (0, 1.6, 1.5) with radius 1, so z stays between 0.5 and 2.5, and a
        // turn takes about 63 frames.
        const float t = 0.1f * float(frame + index);
        pose.m_LookAtPosition = math::float4(std::sin(t), 1.6f, 1.5f + std::cos(t), 0.0f);
        pose.m_LookAtWeight = math::float4(0.5f, 0.3f, 0.7f, 1.0f);
        for (int32_t g : {kLeftFootGoal, kRightFootGoal})
        {
            pose.m_GoalArray[g].m_WeightT = 0.8f;
            pose.m_GoalArray[g].m_WeightR = 0.5f;
        }
        HumanIKPass(avatar, input, *animator.result, *animator.instance, *animator.scratch, controller);
        break;
    }
    case HumanoidStage::AvatarPose:
        ApplyHumanSkeletonToAvatarPose(avatar, input, *animator.result, *animator.instance, *animator.scratch);
        break;
    case HumanoidStage::Count:
        break;
    }
}

void HumanoidCharacter::Frame(uint32_t frame)
{
    Prepare(frame);
    for (int stage = 0; stage < int(HumanoidStage::Count); ++stage)
        RunStage(HumanoidStage(stage), frame);
    // Runs after the last stage and without the AvatarHasMotion check that RigAnimator::Evaluate
    // makes.
    AccumulateRootMotion(*animator.binding.binding.avatar, *animator.result, *animator.instance);
    // Cleared at the end, so the stages of the first frame still see the flag as the instance was
    // created with it.
    animator.instance->pivotUninitialised = false;
}
}
