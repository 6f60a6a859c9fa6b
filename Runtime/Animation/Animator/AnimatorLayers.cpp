/*
 * Answers questions about a bound controller's layers by joining the controller's constant data,
 * its instance memory and, for clip weights, the scratch results of the stages. Methods that take
 * a layer go through ValidateLayerIndex before they index any record, and those concerned with
 * playback then let FindLayerStateMachine gather the layer's records. The queries change nothing.
 * SetLayerWeight writes straight into the instance, while GotoState only leaves a play request in
 * the evaluation input and marks the state machine, so the state queries don't show the jump until
 * the stages have run.
 */
#include <cmath>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorInfo.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Utilities/Log.h"

// The layers of the bound controller: their weights, what their state machines play as of the
// last evaluation, and the requests that send them to a state at the next one.
namespace
{
using namespace velmoro;

// The layer's state machine with its records; all null for a layer that plays none.
struct LayerStateMachine
{
    const LayerConstant* layer = nullptr;
    const StateMachineConstant* constant = nullptr;
    StateMachineInstance* instance = nullptr;
    const StateMachineResult* result = nullptr;
};

// The layer index must already be in range, since it is used on the layer array unchecked. The
// layer field stays filled even when no state machine is found, so callers test the instance and
// not the layer.
LayerStateMachine FindLayerStateMachine(const ControllerConstant& controller, const ControllerInstance& instance,
                                        const ControllerScratch* scratch, int layerIndex)
{
    LayerStateMachine found;
    found.layer = controller.m_LayerArray[layerIndex].Get();
    // A missing layer takes the "no state machine" index and leaves through the same range check
    // as a layer that plays none.
    const uint32_t index = found.layer != nullptr ? found.layer->m_StateMachineIndex : kNoStateMachine;
    if (index >= controller.m_StateMachineCount || index >= instance.stateMachineCount)
        return found;
    found.constant = controller.m_StateMachineArray[index].Get();
    found.instance = instance.stateMachines[index].Get();
    // The result is optional: without scratch it stays null while the other fields are valid, so a
    // caller that needs it has to test it separately.
    if (scratch != nullptr && index < scratch->stateMachineCount)
        found.result = scratch->stateMachineResults[index].Get();
    // Constant and instance are handed out together or not at all. Callers rely on this: they test
    // the instance and then use the constant.
    if (found.constant == nullptr || found.instance == nullptr)
        return LayerStateMachine{found.layer, nullptr, nullptr, nullptr};
    return found;
}

// IDs below 20000 name the current state's own transitions, from 20000 to 29999 the state
// machine's any-state transitions; other IDs name none.
const TransitionConstant* FindTransition(const StateMachineConstant& constant, uint32_t currentState, uint32_t id)
{
    // A state's own transitions are numbered from 0, so the ID is the index itself and means
    // something only together with the current state. ID 2 is the third transition of that state.
    if (id < kAnyStateTransitionBase)
    {
        const StateConstant* const state =
            currentState < constant.m_StateConstantCount ? constant.m_StateConstantArray[currentState].Get() : nullptr;
        return state != nullptr && id < state->m_TransitionConstantCount ? state->m_TransitionConstantArray[id].Get() : nullptr;
    }
    // Any-state IDs are rebased to an array index: 20003 becomes 3. The test against the play
    // request ID keeps a jump started by a request from being taken for an any-state transition.
    const uint32_t anyState = id - kAnyStateTransitionBase;
    if (id < kPlayRequestTransition && anyState < constant.m_AnyStateTransitionConstantCount)
        return constant.m_AnyStateTransitionConstantArray[anyState].Get();
    return nullptr;
}

// Leaf clips every state of the layer's state machine plays in the layer's motion set.
uint32_t CountLayerClips(const ControllerConstant& controller, uint32_t layerIndex)
{
    // GetAnimationClipState sums this over the preceding layers to find where a layer's clips
    // start in the controller's clip list, so it has to count leaf clips exactly as that list lays
    // them out.
    const LayerConstant* const layer = controller.m_LayerArray[layerIndex].Get();
    const StateMachineConstant* const machine = GetLayerStateMachine(controller, layerIndex);
    if (layer == nullptr || machine == nullptr)
        return 0;
    uint32_t count = 0;
    for (uint32_t s = 0; s < machine->m_StateConstantCount; ++s)
    {
        const StateConstant* const state = machine->m_StateConstantArray[s].Get();
        // A state without leaf data, or with no blend tree entry for this motion set, adds
        // nothing.
        if (state != nullptr && !state->m_LeafInfoArray.IsNull() && layer->m_StateMachineMotionSetIndex < state->m_BlendTreeConstantIndexCount)
            count += state->m_LeafInfoArray[layer->m_StateMachineMotionSetIndex].m_IDCount;
    }
    return count;
}
}

bool Animator::ValidateLayerIndex(int layer) const
{
    // An unbound Animator fails silently; only a wrong index on a bound one is logged. The test
    // comes first because GetLayerCount would give 0 and make any index look wrong.
    if (m_Memory.instance == nullptr || !IsInitialized())
        return false;
    if (layer < 0 || layer >= GetLayerCount())
    {
        ErrorString("Invalid Layer Index");
        return false;
    }
    return true;
}

int Animator::GetLayerCount() const
{
    if (m_Memory.instance == nullptr || !IsInitialized())
        return 0;
    return int(m_Memory.binding->controller->m_LayerCount);
}

EngineString Animator::GetLayerName(int layer) const
{
    if (!ValidateLayerIndex(layer))
        return EngineString();
    const RuntimeAnimatorController* const controller = m_Controller;
    const LayerConstant* const constant = m_Memory.binding->controller->m_LayerArray[layer].Get();
    return controller != nullptr && constant != nullptr ? controller->StringFromID(constant->m_Binding) : EngineString();
}

float Animator::GetLayerWeight(int layer) const
{
    // Without a stored weight the base layer counts as fully applied and the others as absent. The
    // validation runs first, so the cast never sees a negative index and the controller instance
    // isn't touched while unbound.
    if (!ValidateLayerIndex(layer) || uint32_t(layer) >= m_Memory.controllerInstance->layerCount)
        return layer == 0 ? 1.0f : 0.0f;
    return m_Memory.controllerInstance->layerWeights[layer];
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // The weight is stored as given, without clamping to 0 to 1.
    if (ValidateLayerIndex(layer) && uint32_t(layer) < m_Memory.controllerInstance->layerCount)
        m_Memory.controllerInstance->layerWeights[layer] = weight;
}

bool Animator::IsInTransition(int layer) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const LayerStateMachine machine = FindLayerStateMachine(*m_Memory.binding->controller, *m_Memory.controllerInstance,
                                                            m_Memory.controllerScratch, layer);
    return machine.instance != nullptr && machine.instance->inTransition;
}

bool Animator::GetAnimatorStateInfo(int layer, bool current, AnimatorStateInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const LayerStateMachine machine = FindLayerStateMachine(*m_Memory.binding->controller, *m_Memory.controllerInstance,
                                                            m_Memory.controllerScratch, layer);
    // A next state exists only during a transition; asking for it at any other time returns false
    // and leaves the caller's record as it was.
    if (machine.instance == nullptr || (!current && !machine.instance->inTransition))
        return false;
    const uint32_t index = current ? machine.instance->currentState : machine.instance->nextState;
    // The index selects from both the constant and the instance array, so it must lie within both
    // counts.
    if (index >= machine.instance->stateCount || index >= machine.constant->m_StateConstantCount)
        return false;
    const StateConstant* const state = machine.constant->m_StateConstantArray[index].Get();
    const StateInstance* const memory = machine.instance->states[index].Get();
    if (state == nullptr || memory == nullptr)
        return false;
    info.nameHash = int32_t(state->m_NameID);
    info.pathHash = int32_t(state->m_PathID);
    info.normalizedTime = memory->time;
    info.length = memory->duration;
    info.tagHash = int32_t(state->m_TagID);
    info.loop = state->m_Loop ? 1 : 0;
    return true;
}

bool Animator::GetAnimatorTransitionInfo(int layer, AnimatorTransitionInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const LayerStateMachine machine = FindLayerStateMachine(*m_Memory.binding->controller, *m_Memory.controllerInstance,
                                                            m_Memory.controllerScratch, layer);
    if (machine.instance == nullptr || !machine.instance->inTransition)
        return false;
    // The transition may not resolve, for example when a play request started it. The call still
    // succeeds then, with both hashes 0 and the real progress.
    const TransitionConstant* const transition =
        FindTransition(*machine.constant, machine.instance->currentState, machine.instance->transitionIndex);
    info.nameHash = transition != nullptr ? int32_t(transition->m_ID) : 0;
    info.userNameHash = transition != nullptr ? int32_t(transition->m_UserID) : 0;
    info.normalizedTime = machine.instance->transitionTime;
    return true;
}

bool Animator::GetAnimationClipState(int layer, bool current, dynamic_array<AnimationInfo>& clips) const
{
    // The list is emptied before any test, so a failed call never leaves clips of an earlier one.
    // False means there is nothing to read from; true with an empty list means that side plays no
    // clips.
    clips.clear();
    if (!ValidateLayerIndex(layer))
        return false;
    const ControllerConstant& controller = *m_Memory.binding->controller;
    const LayerStateMachine machine =
        FindLayerStateMachine(controller, *m_Memory.controllerInstance, m_Memory.controllerScratch, layer);
    if (machine.instance == nullptr || machine.result == nullptr)
        return false;
    if (!current && !machine.instance->inTransition)
        return true;
    const StateBlend& side = current ? machine.result->current : machine.result->next;
    // Each side's clip weights are scaled by its share of the transition. At a blend factor of
    // 0.25, a clip of weight 0.5 reports 0.375 on the current side and 0.125 on the next.
    const float factor = current ? 1.0f - machine.result->blendFactor : machine.result->blendFactor;
    const uint32_t motionSet = machine.layer->m_StateMachineMotionSetIndex;
    if (motionSet >= side.motionSetCount || side.clipLists.IsNull())
        return true;
    const ClipBlendList& list = side.clipLists[motionSet];
    // Clip indices are local to the layer, while the controller lists the clips of all layers in a
    // row. If layer 0 has 5 leaf clips, index 2 of layer 1 is slot 7.
    uint32_t offset = 0;
    for (int l = 0; l < layer; ++l)
        offset += CountLayerClips(controller, uint32_t(l));
    const RuntimeAnimatorController* const owner = m_Controller;
    const AnimationClipList all = owner != nullptr ? owner->GetAnimationClips() : AnimationClipList(kMemTempAlloc);
    for (uint32_t i = 0; i < list.count; ++i)
    {
        const uint32_t slot = offset + list.clipIndices[i];
        // A slot past the list or an empty one still yields an entry, with instance ID 0, so the
        // weights stay complete.
        const AnimationClip* const clip = slot < all.size() ? static_cast<AnimationClip*>(all[slot]) : nullptr;
        clips.push_back(AnimationInfo{clip != nullptr ? clip->GetInstanceID() : 0, list.weights[i] * factor});
    }
    return true;
}

void Animator::GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime)
{
    if (m_Memory.instance == nullptr || !IsInitialized())
        return;
    const ControllerConstant& controller = *m_Memory.binding->controller;
    // Layer -1 means "find the layer": state 0 goes to layer 0, any other ID to the first layer
    // that owns a matching state.
    if (layer == -1 && stateID == 0)
        layer = 0;
    else if (layer == -1)
    {
        for (uint32_t l = 0; l < controller.m_LayerCount && layer == -1; ++l)
        {
            const LayerConstant* const constant = controller.m_LayerArray[l].Get();
            const StateMachineConstant* const machine = GetLayerStateMachine(controller, l);
            // Layers with another motion set are passed over, as the check further down would
            // refuse them anyway.
            if (constant != nullptr && constant->m_StateMachineMotionSetIndex == 0 && machine != nullptr &&
                FindStateByID(*machine, stateID) >= 0)
                layer = int(l);
        }
        // The layer is still -1 here, so the validation below ends the call.
        if (layer == -1)
            ErrorString("Animator.GotoState: State could not be found");
    }
    if (!ValidateLayerIndex(layer))
        return;
    const LayerConstant* const constant = controller.m_LayerArray[layer].Get();
    if (constant == nullptr || constant->m_StateMachineIndex == kNoStateMachine)
        return;
    if (constant->m_StateMachineIndex >= controller.m_StateMachineCount)
    {
        ErrorString("Animator.GotoState: Cannot find statemachine");
        return;
    }
    // Only the layer that plays motion set 0 of a state machine may take requests for it.
    if (constant->m_StateMachineMotionSetIndex != 0)
    {
        ErrorString("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    const LayerStateMachine machine =
        FindLayerStateMachine(controller, *m_Memory.controllerInstance, m_Memory.controllerScratch, layer);
    if (machine.instance == nullptr || uint32_t(layer) >= m_Memory.input->playRequestCount)
        return;
    // Negative infinity asks to leave the state alone if it is already the current one, matched by
    // path or name hash, and to start it from 0 otherwise. Any other time, even for the state now
    // playing, makes a request.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f)
    {
        AnimatorStateInfo playing;
        if (GetAnimatorStateInfo(layer, true, playing) && (uint32_t(playing.pathHash) == stateID || uint32_t(playing.nameHash) == stateID))
            return;
        normalizedTime = 0.0f;
    }
    // The flag and the request belong together. There is one slot per layer, so a second call
    // before the stages run replaces the first. The state ID is only stored here, not looked up.
    machine.instance->playPending = true;
    PlayRequest& request = m_Memory.input->playRequests[layer];
    request.stateID = stateID;
    request.offset = normalizedTime;
    request.transitionDuration = transitionDuration;
    request.transitionTime = transitionTime;
}
