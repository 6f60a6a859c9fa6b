/*
 * Advances a controller's state machines by one time step and works out which clips play, at which
 * weights and times. For each machine, EvaluateStateMachines collects the motion set weights and
 * the play request; EvaluateStateMachine then evaluates the current state, starts or continues a
 * transition, and evaluates the next state. The current state comes first because exit times and
 * transition progress depend on its new time and duration. Progress persists in the instance
 * records, while the result has a current and a next side with a blend factor between them. A
 * starting transition hands its offset and overrun to the next state through the shared play
 * request.
 */
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"

namespace velmoro
{
namespace
{
// The records of one state; false when the constant, the instance or the scratch lacks it.
struct StateRecords
{
    const StateConstant* constant = nullptr;
    StateInstance* instance = nullptr;
    StateScratch* scratch = nullptr;
};

bool FindStateRecords(const StateMachineConstant& constant, const StateMachineInstance& instance,
                      const StateMachineScratch& scratch, uint32_t index, StateRecords& records)
{
    // The three records carry separate counts, so the index has to lie inside each of them. On
    // false, the output may be partly filled and must not be used.
    if (index >= constant.m_StateConstantCount || index >= instance.stateCount || index >= scratch.stateCount)
        return false;
    records.constant = constant.m_StateConstantArray[index].Get();
    records.instance = instance.states[index].Get();
    records.scratch = scratch.states[index].Get();
    return records.constant != nullptr && records.instance != nullptr && records.scratch != nullptr;
}

bool HasClips(const StateBlend& blend, uint32_t m)
{
    // A motion set beyond the side's own count is treated as having no clips.
    return m < blend.motionSetCount && blend.clipLists[m].count > 0;
}

void ClearSide(StateBlend& blend)
{
    for (uint32_t m = 0; m < blend.motionSetCount; ++m)
        blend.clipLists[m].count = 0;
    blend.ikOnFeet = false;
}

// The parameter entry with `id`, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* parameters, uint32_t id)
{
    const int32_t index = FindValueIndex(parameters, id);
    return index < 0 ? nullptr : &parameters->m_ValueArray[index];
}

// The float slot of the parameter with `id`; 0 when there is none.
float ParameterFloat(const ValueArrayConstant* parameters, const ValueArray* values, uint32_t id)
{
    // An int or bool parameter gives 0 too; there is no conversion here.
    const ValueConstant* const entry = FindParameter(parameters, id);
    if (entry == nullptr || values == nullptr || entry->m_Type != ValueType::Float || entry->m_Index >= values->m_FloatCount)
        return 0.0f;
    return values->m_FloatValues[entry->m_Index];
}

// Whether the state time crossed the exit time x between p and t, with the overflow past it.
// Up to 1 the exit time recurs in every cycle; above 1 it is reached once.
bool ExitTimeReached(float x, float p, float t, float& overflow)
{
    // State time is not wrapped, so an exit time above 1 can be compared directly. With x = 2.5, p
    // = 2.4 and t = 2.6 it is reached with an overflow of 0.1.
    if (x > 1.0f)
    {
        overflow = t - x;
        return p < x && x <= t;
    }
    // Both times are folded into one cycle. If the step passed a cycle boundary, a is larger than
    // b, and each end is also expressed in the other's cycle: p = 0.9 and t = 1.1 give a = 0.9, b
    // = 0.1, low = -0.1 and high = 1.1.
    const float a = std::fmod(p, 1.0f);
    const float b = std::fmod(t, 1.0f);
    const bool wrapped = a > b;
    const float low = wrapped ? a - 1.0f : a;
    const float high = wrapped ? b + 1.0f : b;
    // Tests the cycle that t lies in. With the numbers above, x = 0.05 is reached with an overflow
    // of 0.05. The lower end is open and the upper closed, so a step ending exactly on x counts
    // and the one starting there does not count it again.
    if (low < x && x <= b)
    {
        overflow = b - x;
        return true;
    }
    // Tests the cycle that p lies in: x = 0.95 is reached with an overflow of 0.15. This also
    // catches x = 1 when the step ends exactly on the boundary, where b is 0 but high is 1.
    if (a < x && x <= high)
    {
        overflow = high - x;
        return true;
    }
    return false;
}

bool ConditionHolds(const ConditionConstant& condition, const TransitionInput& input, const ValueArrayConstant* parameters,
                    TransitionResult& result)
{
    const ConditionMode mode = condition.m_ConditionMode;
    if (mode == ConditionMode::ExitTime)
    {
        float overflow = 0.0f;
        if (!ExitTimeReached(condition.m_ExitTime, input.previousTime, input.time, overflow))
            return false;
        // Overflow and progress are left in the result as a side effect, so with several exit
        // times in one transition the last one evaluated stands.
        result.overflow = overflow;
        // Relies on EvaluateTransition having set the duration already. An overflow of 0.05 with a
        // duration of 0.25 starts the transition at 0.2; a duration of 0 starts it finished and
        // avoids the division.
        result.progress = result.duration == 0.0f ? 1.0f : overflow / result.duration;
        return true;
    }
    const ValueConstant* const entry = FindParameter(parameters, condition.m_EventID);
    const ValueArray* const values = input.parameters;
    // A missing parameter fails whatever the mode, so IfNot and NotEqual do not hold for it
    // either.
    if (entry == nullptr || values == nullptr)
        return false;
    const uint32_t slot = entry->m_Index;
    const ValueKind kind = KindOfValueType(entry->m_Type);
    const float threshold = condition.m_EventThreshold;
    switch (mode)
    {
    case ConditionMode::If:
    case ConditionMode::IfNot:
        if (kind != ValueKind::Bool || slot >= values->m_BoolCount)
            return false;
        return values->m_BoolValues[slot] == (mode == ConditionMode::If);
    case ConditionMode::Greater:
    case ConditionMode::Less:
    {
        float value;
        if (kind == ValueKind::Float && slot < values->m_FloatCount)
            value = values->m_FloatValues[slot];
        else if (kind == ValueKind::Int && slot < values->m_IntCount)
            value = static_cast<float>(values->m_IntValues[slot]);
        else
            return false;
        // Integers were converted to float above because the threshold is one. Both comparisons
        // are strict: a value equal to the threshold satisfies neither.
        return mode == ConditionMode::Greater ? value > threshold : value < threshold;
    }
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
    {
        // Equality is offered for integers alone; a float parameter fails both modes.
        if (kind != ValueKind::Int || slot >= values->m_IntCount)
            return false;
        const float value = static_cast<float>(values->m_IntValues[slot]);
        return mode == ConditionMode::Equals ? value == threshold : value != threshold;
    }
    default:
        return false;
    }
}

// Clears the trigger parameters the transition's If conditions test.
void ResetTriggers(const TransitionConstant& transition, const ValueArrayConstant* parameters, ValueArray* values)
{
    if (values == nullptr)
        return;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* const condition = transition.m_ConditionConstantArray[c].Get();
        if (condition == nullptr || condition->m_ConditionMode != ConditionMode::If)
            continue;
        const ValueConstant* const entry = FindParameter(parameters, condition->m_EventID);
        // Triggers live in the bool slots. A plain bool tested by an If condition keeps its value;
        // only the Trigger type is cleared.
        if (entry != nullptr && entry->m_Type == ValueType::Trigger && entry->m_Index < values->m_BoolCount)
            values->m_BoolValues[entry->m_Index] = false;
    }
}

// Evaluates the state's trees into the side's clip lists and returns the state's weighted
// length: Σ wₘ·durationₘ·Π(1 − wⱼ) over the later motion sets j with a tree, so that a
// synchronised layer replaces the timing of the layers below it by its weight.
float EvaluateStateBlendTrees(const StateConstant& state, StateBlend& blend, const StateInstance& instance,
                              StateScratch& scratch, const ValueArrayConstant* parameters, const StateMachineEvalInput& input)
{
    // Every array below is indexed by motion set, so the loops stop at the shortest of the three.
    const uint32_t count = std::min(std::min(state.m_BlendTreeConstantIndexCount, scratch.motionSetCount), blend.motionSetCount);
    // Both loops below use this one filter, so the length loop reads leaf lists that the first
    // loop has filled and gives a share to no set that was passed over.
    const auto treeOf = [&](uint32_t m) -> const BlendTreeConstant* {
        const int32_t index = state.m_BlendTreeConstantIndexArray[m];
        if (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeConstantCount)
            return nullptr;
        const MotionSetScratch& set = scratch.motionSets[m];
        if (set.leafList.IsNull() || set.weightScratch.IsNull())
            return nullptr;
        return state.m_BlendTreeConstantArray[index].Get();
    };
    // Sets without a supplied weight add nothing to the length and take nothing from the sets
    // below them.
    const auto weightOf = [&](uint32_t m) { return m < input.motionSetWeightCount ? input.motionSetWeights[m] : 0.0f; };

    for (uint32_t m = 0; m < count; ++m)
    {
        const BlendTreeConstant* const tree = treeOf(m);
        if (tree == nullptr)
            continue;
        MotionSetScratch& set = scratch.motionSets[m];
        ValueArray* const inputs = set.blendTreeInputs.Get();
        const ValueArrayConstant* const events = tree->m_BlendEventArrayConstant.Get();
        // Copies the controller's parameters into the tree's own input slots: the event's m_ID
        // finds the parameter and its m_Index the slot. This has to happen before ComputeLeafList
        // reads the inputs.
        if (inputs != nullptr && events != nullptr)
        {
            for (uint32_t e = 0; e < events->m_Count; ++e)
            {
                const ValueConstant& event = events->m_ValueArray[e];
                if (event.m_Type == ValueType::Float && event.m_Index < inputs->m_FloatCount)
                    inputs->m_FloatValues[event.m_Index] = ParameterFloat(parameters, input.parameters, event.m_ID);
            }
        }
        LeafList& leaves = *set.leafList;
        ComputeLeafList(*tree, inputs, BlendTreeInstanceForMotionSet(state, instance, m), leaves, *set.weightScratch);

        ClipBlendList& list = blend.clipLists[m];
        const LeafInfoConstant& info = state.m_LeafInfoArray[m];
        uint32_t searchFrom = 0;
        // The list ends at the first kNoClipID entry or at its capacity, whichever comes first.
        for (uint32_t k = 0; k < leaves.capacity && leaves.entries[k].clipID != kNoClipID; ++k)
        {
            const LeafEntry& entry = leaves.entries[k];
            // Finds the leaf's place in the state's full ID list. The search resumes after the
            // previous match, so repeated clips get separate places: for IDs {7, 9, 7}, leaves 7,
            // 9, 7 map to 0, 1, 2. This depends on the leaves arriving in leaf order.
            uint32_t position = searchFrom;
            while (position < info.m_IDCount && info.m_IDArray[position] != entry.clipID)
                ++position;
            if (position >= info.m_IDCount)
                continue;
            // Advanced before the capacity test, so the position keeps pace even when the clip is
            // dropped.
            searchFrom = position + 1;
            if (list.count >= list.capacity)
                continue;
            const uint32_t n = list.count++;
            // m_IndexOffset turns the place within the state into one across all states of this
            // motion set: place 1 with an offset of 5 becomes 6.
            list.clipIndices[n] = position + info.m_IndexOffset;
            list.weights[n] = entry.weight;
            // A negative speed flips the direction here; EvaluateState then uses the magnitude of
            // the speed for timing, so state time still runs forward.
            list.reverse[n] = state.m_Speed < 0.0f ? !entry.reverse : entry.reverse;
            // Mirroring on both the leaf and the state cancels out.
            list.mirror[n] = entry.mirror != state.m_Mirror;
            list.cycleOffsets[n] = state.m_CycleOffset + entry.cycleOffset;
        }
    }

    float length = 0.0f;
    for (uint32_t m = 0; m < count; ++m)
    {
        if (treeOf(m) == nullptr)
            continue;
        // For weights 1 and 0.25 and durations 2 and 4, set 0 contributes 1 · 0.75 · 2 = 1.5 and
        // set 1 contributes 0.25 · 4 = 1, giving a length of 2.5.
        float share = weightOf(m);
        for (uint32_t j = m + 1; j < count; ++j)
        {
            if (treeOf(j) != nullptr)
                share *= 1.0f - weightOf(j);
        }
        length += share * scratch.motionSets[m].leafList->duration;
    }
    return length;
}

// The transition the running one may give way to, by priority: any-state transitions first,
// then those of the current state, each in order. Takes the first whose conditions hold.
void TakeTransition(const StateMachineConstant& constant, const StateMachineEvalInput& input, const StateBlend& current,
                    StateMachineInstance& instance, const StateMachineScratch& scratch, bool wasInTransition,
                    const TransitionConstant* running)
{
    // Dereferenced without a test: the caller has already found the current state's records.
    const StateConstant& state = *constant.m_StateConstantArray[instance.currentState];
    const uint32_t anyCount = constant.m_AnyStateTransitionConstantCount;
    const uint32_t ownCount = state.m_TransitionConstantCount;
    uint32_t anyLimit = anyCount, ownLimit = ownCount;
    // A running transition limits the candidates to those of higher priority. While own transition
    // 2 runs, all any-state transitions and own 0 and 1 may replace it; while any-state transition
    // 1 runs, only any-state 0 may. The running one is left out, so a trigger that is still set
    // cannot restart it.
    if (instance.inTransition)
    {
        const uint32_t k = instance.transitionIndex;
        if (running == nullptr || running->m_Atomic)
            anyLimit = ownLimit = 0;
        else if (k < kAnyStateTransitionBase)
            ownLimit = std::min(k, ownCount);
        else
        {
            anyLimit = std::min(k - kAnyStateTransitionBase, anyCount);
            ownLimit = 0;
        }
    }
    TransitionInput transitionInput;
    transitionInput.parameters = input.parameters;
    // These are the times EvaluateState has just produced for the current state, so an exit time
    // crossed in this step is seen in this step.
    transitionInput.time = current.time;
    transitionInput.previousTime = current.previousTime;
    const ValueArrayConstant* const parameters = scratch.parameters.Get();
    const StateInstance& currentInstance = *instance.states[instance.currentState];
    for (int pass = 0; pass < 2; ++pass)
    {
        const uint32_t limit = pass == 0 ? anyLimit : ownLimit;
        for (uint32_t i = 0; i < limit; ++i)
        {
            const TransitionConstant* const transition =
                pass == 0 ? constant.m_AnyStateTransitionConstantArray[i].Get() : state.m_TransitionConstantArray[i].Get();
            StateRecords destination;
            // A transition whose destination lacks records is passed over, and a lower one can
            // still be taken.
            if (transition == nullptr || !FindStateRecords(constant, instance, scratch, transition->m_DestinationState, destination))
                continue;
            TransitionResult taken;
            EvaluateTransition(*transition, transitionInput, taken, parameters);
            if (!taken.taken)
                continue;
            instance.inTransition = true;
            instance.nextState = transition->m_DestinationState;
            // The base marks the index as an any-state one; TransitionFromIndex undoes this.
            instance.transitionIndex = pass == 0 ? i + kAnyStateTransitionBase : i;
            instance.transitionDuration = taken.duration;
            instance.transitionOffset = taken.offset;
            // An exit time passed in mid-step has already used up part of the transition, so it
            // starts at that progress instead of 0.
            instance.transitionTime = taken.progress;
            instance.interrupted = wasInTransition;
            instance.playPending = true;
            // Together with playPending, this carries the start to EvaluateState, which applies it
            // when the next state is evaluated later in the same step. The overflow is turned into
            // seconds because the two states can differ in duration.
            PlayRequest& request = *input.playRequest;
            request = PlayRequest();
            request.offset = transition->m_TransitionOffset;
            // A state that does not advance (speed 0) has no finite duration; it cannot overrun.
            request.overflowSeconds = taken.overflow == 0.0f ? 0.0f : taken.overflow * currentInstance.duration;
            return;
        }
    }
}

// The running transition is done: the next state becomes current and takes over the result's
// current side.
void CompleteTransition(const StateMachineConstant& constant, const StateMachineEvalInput& input, StateMachineResult& result,
                        StateMachineInstance& instance, const StateMachineScratch& scratch)
{
    // Looked up before currentState changes, because an own-transition index counts within the
    // source state. A play request has no transition record, so it gives null and clears no
    // triggers.
    const TransitionConstant* const completed =
        TransitionFromIndex(constant, instance.currentState, instance.transitionIndex);
    // Triggers are cleared on completion, not at the start, so they stay set while the transition
    // runs.
    if (completed != nullptr)
        ResetTriggers(*completed, scratch.parameters.Get(), input.parameters);
    instance.currentState = instance.nextState;
    instance.inTransition = false;
    // Also lifts the block that kPlayRequestTransition puts on other transitions in
    // EvaluateStateMachine.
    instance.transitionIndex = 0;
    instance.transitionTime = 0.0f;
    instance.transitionDuration = 0.0f;
    instance.transitionOffset = 0.0f;
    instance.interrupted = false;
    // The next state's clips are already evaluated, so swapping the sides is enough. The old
    // state's clips are then emptied, and a blend factor of 0 selects the current side.
    std::swap(result.current, result.next);
    for (uint32_t m = 0; m < result.next.motionSetCount; ++m)
        result.next.clipLists[m].count = 0;
    result.blendFactor = 0.0f;
}
}

void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionResult& result,
                        const ValueArrayConstant* parameters)
{
    result = TransitionResult();
    // Starts true only if there are conditions, so a transition without any is not taken. The loop
    // stops at the first condition that fails.
    result.taken = transition.m_ConditionConstantCount > 0;
    // Has to be set before the loop, since an exit-time condition divides by it.
    result.duration = transition.m_TransitionDuration;
    result.offset = transition.m_TransitionOffset;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount && result.taken; ++c)
    {
        const ConditionConstant* const condition = transition.m_ConditionConstantArray[c].Get();
        result.taken = condition != nullptr && ConditionHolds(*condition, input, parameters, result);
    }
}

int32_t FindStateByID(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant* const state = constant.m_StateConstantArray[s].Get();
        // Either ID matches, and the lowest state index wins when several states share a name.
        if (state != nullptr && (state->m_PathID == id || state->m_NameID == id))
            return static_cast<int32_t>(s);
    }
    return -1;
}

const TransitionConstant* TransitionFromIndex(const StateMachineConstant& constant, uint32_t currentState, uint32_t index)
{
    // Index ranges: below kAnyStateTransitionBase it counts in the current state's own list, from
    // there up to kPlayRequestTransition in the any-state list, and beyond that it stands for no
    // stored transition.
    if (index < kAnyStateTransitionBase)
    {
        if (currentState >= constant.m_StateConstantCount)
            return nullptr;
        const StateConstant* const state = constant.m_StateConstantArray[currentState].Get();
        if (state == nullptr || index >= state->m_TransitionConstantCount)
            return nullptr;
        return state->m_TransitionConstantArray[index].Get();
    }
    if (index < kPlayRequestTransition)
    {
        const uint32_t any = index - kAnyStateTransitionBase;
        return any < constant.m_AnyStateTransitionConstantCount ? constant.m_AnyStateTransitionConstantArray[any].Get() : nullptr;
    }
    return nullptr;
}

BlendTreeInstance* BlendTreeInstanceForMotionSet(const StateConstant& state, const StateInstance& instance, uint32_t m)
{
    if (m >= state.m_BlendTreeConstantIndexCount)
        return nullptr;
    // Instance trees share the compact numbering of the constant trees, so a set without a tree
    // has -1 here and gets null.
    const int32_t index = state.m_BlendTreeConstantIndexArray[m];
    if (index < 0 || static_cast<uint32_t>(index) >= instance.blendTreeCount)
        return nullptr;
    return instance.blendTrees[index].Get();
}

float EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineEvalInput& input,
                    StateMachineInstance& instance, StateBlend& blend, StateInstance& stateInstance, StateScratch& scratch)
{
    // EvaluateStateBlendTrees appends to the clip lists, so leftovers have to go first.
    for (uint32_t m = 0; m < blend.motionSetCount; ++m)
        blend.clipLists[m].count = 0;
    blend.ikOnFeet = state.m_IKOnFeet;
    const float weightedLength = EvaluateStateBlendTrees(state, blend, stateInstance, scratch, parameters, input);
    // A state without motion lasts 0 whatever its speed (no 0/0 for a speed of 0).
    const float duration = weightedLength == 0.0f ? 0.0f : weightedLength / std::fabs(state.m_Speed);
    // A state without motion advances as if it lasted one second, which keeps the divisions below
    // defined. At speed 0 a state with motion has an infinite duration, so its step is 0.
    const float length = duration != 0.0f ? duration : 1.0f;
    const float step = input.deltaTime / length;
    PlayRequest& request = *input.playRequest;
    // Handles a start from TakeTransition, or a request with stateID 0, which restarts whichever
    // state is evaluated first. A request naming a state is left for EvaluateStateMachine.
    if (instance.playPending && request.stateID == 0)
    {
        // The overrun in seconds becomes normalized time of this state: 0.1 seconds in a state
        // lasting 0.5 start it 0.2 past the offset.
        blend.time = request.offset + request.overflowSeconds / length;
        blend.previousTime = request.offset - step;
        // Cleared at once so that the start is applied a single time.
        instance.playPending = false;
        request.overflowSeconds = 0.0f;
    }
    else
    {
        blend.time = stateInstance.time + step;
        blend.previousTime = stateInstance.time;
    }
    stateInstance.time = blend.time;
    stateInstance.duration = duration;
    return duration;
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineEvalInput& input,
                          StateMachineResult& result, StateMachineInstance& instance, StateMachineScratch& scratch)
{
    result.blendFactor = 0.0f;
    ClearSide(result.current);
    ClearSide(result.next);
    float* const motionSetWeights = instance.motionSetWeights.Get();
    StateRecords current;
    if (!FindStateRecords(constant, instance, scratch, instance.currentState, current))
    {
        // Without a usable current state nothing plays, so last step's weights must not remain.
        std::fill_n(motionSetWeights, instance.motionSetCount, 0.0f);
        return;
    }
    const ValueArrayConstant* const parameters = scratch.parameters.Get();
    const float currentDuration =
        EvaluateState(parameters, *current.constant, input, instance, result.current, *current.instance, *current.scratch);

    // Saved now, because TakeTransition or a play request below may set inTransition for a
    // transition that starts in this step.
    const bool wasInTransition = instance.inTransition;
    const TransitionConstant* const running =
        wasInTransition ? TransitionFromIndex(constant, instance.currentState, instance.transitionIndex) : nullptr;
    // Weights as if only the current state played. They stand if the function returns early, and
    // are adjusted further down once a next state is known.
    for (uint32_t m = 0; m < instance.motionSetCount; ++m)
        motionSetWeights[m] = HasClips(result.current, m) ? 1.0f : 0.0f;

    const PlayRequest& request = *input.playRequest;
    // The evaluation above has already consumed a request with stateID 0, so one still pending
    // here names a state. It takes precedence over transitions and can interrupt even an atomic
    // one.
    const int32_t requested = instance.playPending ? FindStateByID(constant, request.stateID) : -1;
    StateRecords next;
    if (requested >= 0 && FindStateRecords(constant, instance, scratch, static_cast<uint32_t>(requested), next))
    {
        instance.playPending = false;
        instance.inTransition = true;
        instance.nextState = static_cast<uint32_t>(requested);
        instance.transitionIndex = kPlayRequestTransition;
        instance.transitionDuration = request.transitionDuration;
        instance.transitionOffset = request.offset;
        instance.transitionTime = request.transitionTime;
        next.instance->time = request.offset + request.transitionTime;
        instance.interrupted = wasInTransition;
    }
    else
    {
        // While a play request's transition runs, no transition may replace it; another play
        // request still can.
        if (instance.transitionIndex != kPlayRequestTransition)
            TakeTransition(constant, input, result.current, instance, scratch, wasInTransition, running);
        // With no transition running, or no records for the next state, the current side alone is
        // the result.
        if (!instance.inTransition || !FindStateRecords(constant, instance, scratch, instance.nextState, next))
            return;
    }

    // A transition that starts from rest in this step is not advanced, since its start progress
    // already covers the part of the step that belongs to it.
    if (wasInTransition)
    {
        // Transition durations are in normalized time of the source state: 0.25 of a 2-second
        // state is 0.5 seconds, so a step of 0.02 adds 0.04. A source without motion counts as one
        // second long, and a duration of 0 finishes at once.
        const float durationScale = currentDuration != 0.0f ? currentDuration : 1.0f;
        instance.transitionTime +=
            instance.transitionDuration == 0.0f ? 1.0f : input.deltaTime / (instance.transitionDuration * durationScale);
    }
    // Clamped for blending only; transitionTime may pass 1, which the test at the end uses.
    result.blendFactor = std::min(1.0f, std::max(0.0f, instance.transitionTime));
    EvaluateState(parameters, *next.constant, input, instance, result.next, *next.instance, *next.scratch);
    for (uint32_t m = 0; m < instance.motionSetCount; ++m)
    {
        // A set that plays on one side only fades with the transition. At a blend factor of 0.3 it
        // gets 0.3 if only the next state has clips and 0.7 if only the current one does; a set
        // with clips on both sides stays at 1.
        const bool fromCurrent = HasClips(result.current, m), fromNext = HasClips(result.next, m);
        if (!fromCurrent && fromNext)
            motionSetWeights[m] = result.blendFactor;
        else if (fromCurrent && !fromNext)
            motionSetWeights[m] = 1.0f - result.blendFactor;
    }
    // Comes after the weights: with a blend factor of 1 they already describe the next state
    // alone, so they remain right when the sides are swapped. A transition can start and finish in
    // the same step if its overrun covers its whole duration.
    if (instance.transitionTime >= 1.0f)
        CompleteTransition(constant, input, result, instance, scratch);
}

void EvaluateStateMachines(const ControllerConstant* controller, AnimatorEvalInput& input, AnimatorInstance& instance,
                           AnimatorScratch& scratch)
{
    ControllerInstance* const controllerInstance = instance.controllerInstance.Get();
    ControllerScratch* const controllerScratch = scratch.controllerScratch.Get();
    if (controller == nullptr || controllerInstance == nullptr || controllerScratch == nullptr)
        return;
    float* const weights = controllerScratch->motionSetWeights.Get();
    const uint32_t weightCount = controllerScratch->motionSetWeightCount;
    const uint32_t stateMachineCount = std::min(std::min(controller->m_StateMachineCount, controllerInstance->stateMachineCount),
                                                controllerScratch->stateMachineCount);
    bool needsFootIK = false;
    for (uint32_t i = 0; i < stateMachineCount; ++i)
    {
        const StateMachineConstant* const constant = controller->m_StateMachineArray[i].Get();
        StateMachineInstance* const stateMachine = controllerInstance->stateMachines[i].Get();
        StateMachineScratch* const stateMachineScratch = controllerScratch->stateMachineScratches[i].Get();
        StateMachineResult* const result = controllerScratch->stateMachineResults[i].Get();
        if (constant == nullptr || stateMachine == nullptr || stateMachineScratch == nullptr || result == nullptr)
            continue;
        // The weight buffer is shared by all state machines, so the previous one's weights have to
        // be cleared.
        std::fill_n(weights, weightCount, 0.0f);
        PlayRequest unowned; // where a state machine no layer owns writes its requests
        // EvaluateState dereferences the request unconditionally, so the pointer must not be null
        // even when no layer supplies one.
        PlayRequest* request = &unowned;
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant* const layer = controller->m_LayerArray[l].Get();
            if (layer == nullptr || layer->m_StateMachineIndex != i)
                continue;
            const uint32_t k = layer->m_StateMachineMotionSetIndex;
            // Only the layer with motion set 0 supplies the play request; requests on synchronised
            // layers are not read here.
            if (k == 0 && l < input.playRequestCount)
                request = &input.playRequests[l];
            if (k >= weightCount)
                continue;
            // Set 0 provides the full base timing. A synchronised layer that affects timing
            // replaces part of it by its layer weight, and the others get 0 so that they follow
            // without changing the length.
            if (k == 0)
                weights[k] = 1.0f;
            else if (layer->m_SyncedLayerAffectsTiming && l < controllerInstance->layerCount)
                weights[k] = controllerInstance->layerWeights[l];
            else
                weights[k] = 0.0f;
        }
        StateMachineEvalInput stateMachineInput;
        stateMachineInput.deltaTime = input.deltaTime;
        stateMachineInput.parameters = controllerInstance->parameterValues.Get();
        stateMachineInput.motionSetWeightCount = weightCount;
        stateMachineInput.motionSetWeights = weights;
        stateMachineInput.playRequest = request;
        // Set before the evaluation, which looks parameters up through the scratch record rather
        // than the controller.
        stateMachineScratch->parameters.Set(controller->m_Values.Get());
        EvaluateStateMachine(*constant, stateMachineInput, *result, *stateMachine, *stateMachineScratch);
        // One state machine with foot IK on either side is enough for the whole animator.
        needsFootIK = needsFootIK || result->current.ikOnFeet || result->next.ikOnFeet;
    }
    scratch.needsFootIK = needsFootIK;
}
}
