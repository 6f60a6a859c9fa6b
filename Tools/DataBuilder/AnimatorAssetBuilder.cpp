#include "Tools/DataBuilder/AnimatorAssetBuilder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Eval/Controller/BlendTreeConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleDescription.h"

namespace
{
constexpr uint32_t kPositionAttribute = 1;
constexpr uint32_t kRotationAttribute = 2;
constexpr uint32_t kScaleAttribute = 3;

uint32_t NameHash(const EngineString& text)
{
    return text.empty() ? 0 : CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

// What a block took in the allocator: the size its stored form reserves.
uint32_t UsedBytes(const velmoro::memory::ChainedAllocator& allocator)
{
    size_t used = 0;
    for (const velmoro::memory::ChainedBlock* block = allocator.GetHead(); block != nullptr; block = block->next)
        used += block == allocator.GetCurrent() ? size_t(allocator.GetCursor() - block->dataStart) : block->capacity;
    return static_cast<uint32_t>(used);
}

// The curves of the clip as the muscle clip numbers them: each binding's components in turn.
struct BakedCurves
{
    AnimationClipBindingConstant bindings;
    // Per curve, the value at a time.
    std::vector<float (*)(const void*, float)> samplers;
    std::vector<const void*> sources;
};

template<class Curve, int Component>
float SampleVector3(const void* curve, float time)
{
    const Vector3f value = static_cast<const Curve*>(curve)->EvaluateClamped(time);
    return Component == 0 ? value.x : Component == 1 ? value.y : value.z;
}

template<int Component>
float SampleQuaternion(const void* curve, float time)
{
    const Quaternionf value = static_cast<const AnimationCurveQuat*>(curve)->EvaluateClamped(time);
    return Component == 0 ? value.x : Component == 1 ? value.y : Component == 2 ? value.z : value.w;
}

float SampleFloat(const void* curve, float time)
{
    return static_cast<const AnimationCurve*>(curve)->EvaluateClamped(time);
}

void AddTransformBinding(BakedCurves& baked, const EngineString& path, uint32_t attribute)
{
    GenericBinding binding;
    binding.path = NameHash(path);
    binding.attribute = attribute;
    binding.classID = ClassID(Transform);
    baked.bindings.genericBindings.push_back(binding);
}

bool CollectCurves(const AnimationClip& clip, BakedCurves& baked)
{
    for (const Vector3Curve& curve : clip.GetPositionCurves())
    {
        AddTransformBinding(baked, curve.path, kPositionAttribute);
        baked.samplers.insert(baked.samplers.end(), {&SampleVector3<AnimationCurveVec3, 0>, &SampleVector3<AnimationCurveVec3, 1>,
                                                     &SampleVector3<AnimationCurveVec3, 2>});
        baked.sources.insert(baked.sources.end(), 3, &curve.curve);
    }
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
    {
        AddTransformBinding(baked, curve.path, kRotationAttribute);
        baked.samplers.insert(baked.samplers.end(), {&SampleQuaternion<0>, &SampleQuaternion<1>, &SampleQuaternion<2>, &SampleQuaternion<3>});
        baked.sources.insert(baked.sources.end(), 4, &curve.curve);
    }
    for (const Vector3Curve& curve : clip.GetScaleCurves())
    {
        AddTransformBinding(baked, curve.path, kScaleAttribute);
        baked.samplers.insert(baked.samplers.end(), {&SampleVector3<AnimationCurveVec3, 0>, &SampleVector3<AnimationCurveVec3, 1>,
                                                     &SampleVector3<AnimationCurveVec3, 2>});
        baked.sources.insert(baked.sources.end(), 3, &curve.curve);
    }
    for (const FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.classID < 0 || curve.classID > 0xFFFF)
            return false;
        GenericBinding binding;
        binding.path = NameHash(curve.path);
        binding.attribute = NameHash(curve.attribute);
        binding.classID = static_cast<uint16_t>(curve.classID);
        baked.bindings.genericBindings.push_back(binding);
        baked.samplers.push_back(&SampleFloat);
        baked.sources.push_back(&curve.curve);
    }
    return true;
}

// The dense part of every curve, frame 0 at the start, the last frame at or past the stop; the
// number of frames.
uint32_t FillDenseClip(velmoro::Clip& clip, uint32_t curves, float start, float stop, float sampleRate, const DenseRowSampler& sampleRow,
                       velmoro::memory::Allocator& allocator)
{
    const uint32_t frames = static_cast<uint32_t>(std::ceil((stop - start) * sampleRate)) + 1;
    float* const samples = velmoro::memory::NewArray<float>(allocator, frames * curves, 16);
    velmoro::ValueArrayConstant* const binding = velmoro::CreateValueArrayConstant(velmoro::ValueType::Float, curves, allocator);
    if (samples == nullptr || binding == nullptr)
        return 0;
    for (uint32_t frame = 0; frame < frames; ++frame)
        sampleRow(std::fmin(start + float(frame) / sampleRate, stop), samples + size_t(frame) * curves);
    velmoro::DenseClip& dense = clip.m_DenseClip;
    dense.m_FrameCount = static_cast<int32_t>(frames);
    dense.m_CurveCount = curves;
    dense.m_SampleRate = sampleRate;
    dense.m_BeginTime = start;
    dense.m_SampleArraySize = frames * curves;
    dense.m_SampleArray.Set(samples);
    clip.m_Binding.Set(binding);
    return frames;
}
}

bool AdoptDenseMuscleClip(AnimationClip& clip, const AnimationClipBindingConstant& bindings, uint32_t curves, const DenseRowSampler& sampleRow,
                          const std::function<void(velmoro::ClipMuscleConstant&)>& finish)
{
    const std::pair<float, float> range = clip.GetRange();
    velmoro::memory::ChainedAllocator& allocator = clip.BeginMuscleClip();
    velmoro::ClipMuscleConstant* const constant = velmoro::CreateClipMuscleConstant(allocator);
    velmoro::Clip* const curveClip = velmoro::CreateClip(allocator);
    velmoro::ValueDelta* const deltas = velmoro::memory::NewArray<velmoro::ValueDelta>(allocator, curves);
    const uint32_t frames = constant != nullptr && curveClip != nullptr && deltas != nullptr
                                ? FillDenseClip(*curveClip, curves, range.first, range.second, clip.GetSampleRate(), sampleRow, allocator)
                                : 0;
    if (frames == 0)
    {
        clip.BeginMuscleClip();
        return false;
    }
    const float* const first = curveClip->m_DenseClip.m_SampleArray.Get();
    const float* const last = first + size_t(frames - 1) * curves;
    for (uint32_t curve = 0; curve < curves; ++curve)
    {
        deltas[curve].m_Start = first[curve];
        deltas[curve].m_Stop = last[curve];
    }
    constant->m_Clip.Set(curveClip);
    constant->m_StartTime = range.first;
    constant->m_StopTime = range.second;
    constant->m_ValueArrayDeltaCount = curves;
    constant->m_ValueArrayDelta.Set(deltas);
    constant->m_LoopTime = clip.GetWrapMode() == kWrapLoop;
    if (finish)
        finish(*constant);
    clip.AdoptMuscleClip(*constant, UsedBytes(allocator), bindings);
    return true;
}

bool BakeGenericMuscleClip(AnimationClip& clip)
{
    if (clip.GetAnimationType() != AnimationClip::kGeneric)
        return true;
    BakedCurves baked;
    if (!CollectCurves(clip, baked))
        return false;
    if (baked.samplers.empty())
        return true;
    return AdoptDenseMuscleClip(clip, baked.bindings, static_cast<uint32_t>(baked.samplers.size()), [&baked](float time, float* row) {
        for (size_t curve = 0; curve < baked.samplers.size(); ++curve)
            row[curve] = baked.samplers[curve](baked.sources[curve], time);
    });
}

namespace
{
uint32_t NameID(const EngineString& name, AnimatorController::NameTable& names)
{
    const uint32_t id = NameHash(name);
    names.emplace(id, name);
    return id;
}

AnimationClip* FindClip(const std::vector<AnimationClip*>& clips, const EngineString& name)
{
    for (AnimationClip* clip : clips)
    {
        if (name == clip->GetName())
            return clip;
    }
    return nullptr;
}

// The state's transitions, each on one "greater than" condition of its float parameter.
bool BuildTransitions(const BundleControllerLayer& layer, const BundleControllerState& state, AnimatorController::NameTable& names,
                      velmoro::memory::Allocator& allocator, std::vector<velmoro::TransitionConstant*>& transitions, EngineString& fault)
{
    using namespace velmoro;
    for (const BundleControllerTransition& transition : state.transitions)
    {
        uint32_t destination = 0;
        while (destination < layer.states.size() && layer.states[destination].name != transition.to)
            ++destination;
        if (destination == layer.states.size())
        {
            fault = FormatString("the transition from '%s' goes to '%s', which the layer does not hold", state.name.c_str(), transition.to.c_str());
            return false;
        }
        ConditionConstant* condition =
            CreateConditionConstant(ConditionMode::Greater, NameID(transition.parameter, names), transition.threshold, 0.0f, allocator);
        TransitionConstant* const constant = condition != nullptr
                                                 ? CreateTransitionConstant(1, &condition, destination, transition.duration, 0.0f, true, allocator)
                                                 : nullptr;
        if (constant == nullptr)
            return false;
        constant->m_ID = NameID(layer.name + "." + state.name + " -> " + layer.name + "." + transition.to, names);
        transitions.push_back(constant);
    }
    return true;
}

// One state per described state, each with a one-leaf tree of the next clip slot.
velmoro::StateMachineConstant* BuildStateMachine(const BundleControllerLayer& layer, const std::vector<AnimationClip*>& clips,
                                                 AnimationClipList& slots, AnimatorController::NameTable& names,
                                                 velmoro::memory::Allocator& allocator, EngineString& fault)
{
    using namespace velmoro;
    std::vector<StateConstant*> states;
    uint32_t defaultState = 0;
    for (const BundleControllerState& state : layer.states)
    {
        AnimationClip* const clip = FindClip(clips, state.clip);
        if (clip == nullptr)
        {
            fault = FormatString("the state '%s' plays the clip '%s', which the file does not hold", state.name.c_str(), state.clip.c_str());
            return nullptr;
        }
        if (state.name == layer.defaultState)
            defaultState = static_cast<uint32_t>(states.size());
        BlendTreeConstant* tree = CreateSingleClipBlendTree(static_cast<uint32_t>(slots.size()), allocator);
        slots.push_back(PPtr<AnimationClip>(clip));
        const uint32_t nameID = NameID(state.name, names);
        const uint32_t pathID = NameID(layer.name + "." + state.name, names);
        std::vector<TransitionConstant*> transitions;
        if (!BuildTransitions(layer, state, names, allocator, transitions, fault))
            return nullptr;
        StateConstant* const constant = CreateStateConstant(static_cast<uint32_t>(transitions.size()), transitions.data(), 1.0f, true, false,
                                                            0.0f, 1, &tree, nameID, pathID, 0, true, allocator);
        if (tree == nullptr || constant == nullptr)
            return nullptr;
        states.push_back(constant);
    }
    if (!layer.defaultState.empty() && (states.empty() || layer.states[defaultState].name != layer.defaultState))
    {
        fault = FormatString("the layer '%s' has no state '%s'", layer.name.c_str(), layer.defaultState.c_str());
        return nullptr;
    }
    return CreateStateMachineConstant(static_cast<uint32_t>(states.size()), states.data(), defaultState, 0, nullptr, 1, allocator);
}

// The parameters in their order, by type, with their defaults.
bool BuildParameters(const BundleAnimatorController& description, AnimatorController::NameTable& names,
                     velmoro::memory::Allocator& allocator, velmoro::ValueArrayConstant*& values, velmoro::ValueArray*& defaults)
{
    using namespace velmoro;
    std::vector<ValueType> types;
    for (const BundleControllerParameter& parameter : description.parameters)
        types.push_back(static_cast<ValueType>(parameter.type));
    values = CreateValueArrayConstant(types.data(), static_cast<uint32_t>(types.size()), allocator);
    if (values == nullptr)
        return false;
    for (uint32_t p = 0; p < types.size(); ++p)
        values->m_ValueArray[p].m_ID = NameID(description.parameters[p].name, names);
    defaults = CreateValueArray(*values, allocator);
    if (defaults == nullptr)
        return false;
    for (uint32_t p = 0; p < types.size(); ++p)
    {
        const ValueConstant& value = values->m_ValueArray[p];
        const float initial = description.parameters[p].value;
        if (value.m_Type == ValueType::Float)
            defaults->m_FloatValues[value.m_Index] = initial;
        else if (value.m_Type == ValueType::Int)
            defaults->m_IntValues[value.m_Index] = static_cast<int32_t>(initial);
        else
            defaults->m_BoolValues[value.m_Index] = initial != 0.0f;
    }
    return true;
}
}

bool BuildAnimatorController(const BundleAnimatorController& description, const std::vector<AnimationClip*>& clips,
                             AnimatorController& controller, EngineString& fault)
{
    using namespace velmoro;
    memory::ChainedAllocator& allocator = controller.GetAllocator();
    AnimatorController::NameTable names;
    AnimationClipList slots(kMemAnimation);
    std::vector<LayerConstant*> layers;
    std::vector<StateMachineConstant*> machines;
    for (const BundleControllerLayer& layer : description.layers)
    {
        NameID(layer.name, names);
        StateMachineConstant* const machine = BuildStateMachine(layer, clips, slots, names, allocator, fault);
        LayerConstant* const constant = CreateLayerConstant(static_cast<uint32_t>(layers.size()), 0, allocator);
        if (machine == nullptr || constant == nullptr)
        {
            if (fault.empty())
                fault = "the controller's block does not fit in memory";
            return false;
        }
        // Every layer moves the whole body of a humanoid.
        SetFullBodyMask(constant->m_BodyMask);
        machines.push_back(machine);
        layers.push_back(constant);
    }
    ValueArrayConstant* values = nullptr;
    ValueArray* defaults = nullptr;
    ControllerConstant* const block =
        BuildParameters(description, names, allocator, values, defaults)
            ? CreateControllerConstant(static_cast<uint32_t>(layers.size()), layers.data(), static_cast<uint32_t>(machines.size()),
                                       machines.data(), values, defaults, allocator)
            : nullptr;
    if (block == nullptr)
    {
        fault = "the controller's block does not fit in memory";
        return false;
    }
    controller.SetAsset(block, UsedBytes(allocator));
    controller.SetAnimationClips(slots);
    controller.SetNames(names);
    return true;
}
