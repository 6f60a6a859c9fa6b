/*
 * Builds and tears down the records that describe a state machine, from conditions through
 * transitions and states to the machine itself. A creator receives finished child records, stores
 * pointers to them in a newly allocated array and returns the parent, or null when an allocation
 * fails. Children change owner on success alone: a failed creation frees its own arrays and record
 * and leaves them with the caller. Destruction goes the other way, children before the arrays that
 * point to them and the parent record last. These records do not store their allocator, so the
 * caller has to pass the matching one again.
 */
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// Gives back the state's own arrays and the record, leaving the transitions and trees alone.
void ReleaseState(StateConstant* state, memory::Allocator& allocator)
{
    // Reached from DestroyStateConstant and also from a creation that failed halfway, when this
    // array can still be null. The ID arrays hang off its elements, so they have to go before the
    // array itself.
    if (!state->m_LeafInfoArray.IsNull())
    {
        for (uint32_t m = 0; m < state->m_BlendTreeConstantIndexCount; ++m)
            memory::DeleteArray(allocator, state->m_LeafInfoArray[m].m_IDArray);
    }
    memory::DeleteArray(allocator, state->m_BlendTreeConstantArray);
    memory::DeleteArray(allocator, state->m_LeafInfoArray);
    memory::DeleteArray(allocator, state->m_BlendTreeConstantIndexArray);
    memory::DeleteArray(allocator, state->m_TransitionConstantArray);
    allocator.Deallocate(state);
}

// Fills the index array, the leaf infos and the tree array from the per-motion-set trees.
bool SetStateBlendTrees(StateConstant& state, uint32_t motionSetCount, BlendTreeConstant* const* blendTrees,
                        memory::Allocator& allocator)
{
    // The trees are counted first because the tree array holds the non-null ones alone. With
    // blendTrees {A, null, B}, treeCount is 2, the index array becomes {0, -1, 1} and the tree
    // array {A, B}.
    uint32_t treeCount = 0;
    for (uint32_t m = 0; m < motionSetCount; ++m)
        treeCount += blendTrees[m] != nullptr ? 1 : 0;
    // Set ahead of the allocations, because ReleaseState walks the leaf infos by this count if a
    // later step fails.
    state.m_BlendTreeConstantIndexCount = motionSetCount;
    state.m_BlendTreeConstantIndexArray.Set(memory::NewArray<int32_t>(allocator, motionSetCount));
    state.m_LeafInfoArray.Set(memory::NewArray<LeafInfoConstant>(allocator, motionSetCount));
    state.m_BlendTreeConstantCount = treeCount;
    state.m_BlendTreeConstantArray.Set(memory::NewArray<OffsetPtr<BlendTreeConstant>>(allocator, treeCount));
    // Nothing is written into the arrays until all three exist. On false, the caller's
    // ReleaseState frees whatever was allocated.
    if (!memory::HasArray(state.m_BlendTreeConstantIndexArray, motionSetCount) ||
        !memory::HasArray(state.m_LeafInfoArray, motionSetCount) || !memory::HasArray(state.m_BlendTreeConstantArray, treeCount))
        return false;
    int32_t next = 0;
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        BlendTreeConstant* const tree = blendTrees[m];
        if (tree == nullptr)
        {
            // The leaf info of this set stays as NewArray made it. CreateStateMachineConstant adds
            // up its m_IDCount all the same, so it has to be 0.
            state.m_BlendTreeConstantIndexArray[m] = -1;
            continue;
        }
        state.m_BlendTreeConstantIndexArray[m] = next;
        // Stores the caller's pointer. A tree given for two sets would be listed twice here and
        // destroyed twice by DestroyStateConstant, so each set needs a tree of its own.
        state.m_BlendTreeConstantArray[next++].Set(tree);
        LeafInfoConstant& info = state.m_LeafInfoArray[m];
        // CountLeaves sizes the array that CollectLeafClipIDs fills, so the two have to agree on
        // what counts as a leaf.
        info.m_IDCount = CountLeaves(*tree);
        info.m_IDArray.Set(memory::NewArray<uint32_t>(allocator, info.m_IDCount));
        if (!memory::HasArray(info.m_IDArray, info.m_IDCount))
            return false;
        CollectLeafClipIDs(*tree, info.m_IDArray.Get());
    }
    return true;
}
}

ConditionConstant* CreateConditionConstant(ConditionMode mode, uint32_t eventID, float threshold, float exitTime,
                                           memory::Allocator& allocator)
{
    ConditionConstant* const condition = memory::NewRecord<ConditionConstant>(allocator);
    if (condition == nullptr)
        return nullptr;
    condition->m_ConditionMode = mode;
    condition->m_EventID = eventID;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

void DestroyConditionConstant(ConditionConstant* condition, memory::Allocator& allocator)
{
    if (condition != nullptr)
        allocator.Deallocate(condition);
}

TransitionConstant* CreateTransitionConstant(uint32_t conditionCount, ConditionConstant* const* conditions,
                                             uint32_t destinationState, float duration, float offset, bool atomic,
                                             memory::Allocator& allocator)
{
    // The helper sets the count and the pointer array through the two member pointers; the lines
    // below fill in the rest, except m_ID and m_UserID, which keep their defaults.
    TransitionConstant* const transition =
        memory::NewRecordWithReferences(allocator, &TransitionConstant::m_ConditionConstantCount,
                                        &TransitionConstant::m_ConditionConstantArray, conditions, conditionCount);
    if (transition == nullptr)
        return nullptr;
    transition->m_DestinationState = destinationState;
    transition->m_TransitionDuration = duration;
    transition->m_TransitionOffset = offset;
    transition->m_Atomic = atomic;
    return transition;
}

void DestroyTransitionConstant(TransitionConstant* transition, memory::Allocator& allocator)
{
    if (transition == nullptr)
        return;
    // Has to come before the record is freed, since the record holds both the array pointer and
    // the count.
    memory::DeleteReferenceArray(allocator, transition->m_ConditionConstantArray, transition->m_ConditionConstantCount,
                                 DestroyConditionConstant);
    allocator.Deallocate(transition);
}

StateConstant* CreateStateConstant(uint32_t transitionCount, TransitionConstant* const* transitions, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, uint32_t motionSetCount,
                                   BlendTreeConstant* const* blendTrees, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator)
{
    StateConstant* const state = memory::NewRecord<StateConstant>(allocator);
    if (state == nullptr)
        return nullptr;
    state->m_TransitionConstantCount = transitionCount;
    state->m_TransitionConstantArray.Set(memory::NewReferenceArray(allocator, transitions, transitionCount));
    // The trees are set up only if the transition array exists. On failure ReleaseState drops the
    // pointer arrays but not the transitions or trees behind them, so the caller still owns those.
    if (!memory::HasArray(state->m_TransitionConstantArray, transitionCount) ||
        !SetStateBlendTrees(*state, motionSetCount, blendTrees, allocator))
    {
        ReleaseState(state, allocator);
        return nullptr;
    }
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Speed = speed;
    state->m_CycleOffset = cycleOffset;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Loop = loop;
    state->m_Mirror = mirror;
    return state;
}

void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    // The children are reached through the pointer arrays, so both loops run before ReleaseState
    // frees those arrays and the record.
    if (!state->m_TransitionConstantArray.IsNull())
    {
        for (uint32_t i = 0; i < state->m_TransitionConstantCount; ++i)
            DestroyTransitionConstant(state->m_TransitionConstantArray[i].Get(), allocator);
    }
    if (!state->m_BlendTreeConstantArray.IsNull())
    {
        for (uint32_t i = 0; i < state->m_BlendTreeConstantCount; ++i)
            DestroyBlendTreeConstant(state->m_BlendTreeConstantArray[i].Get(), allocator);
    }
    ReleaseState(state, allocator);
}

StateMachineConstant* CreateStateMachineConstant(uint32_t stateCount, StateConstant* const* states, uint32_t defaultState,
                                                 uint32_t anyStateTransitionCount,
                                                 TransitionConstant* const* anyStateTransitions, uint32_t motionSetCount,
                                                 memory::Allocator& allocator)
{
    StateMachineConstant* const stateMachine = memory::NewRecord<StateMachineConstant>(allocator);
    if (stateMachine == nullptr)
        return nullptr;
    // Both arrays are requested before either is checked, so one failure path below covers both.
    stateMachine->m_StateConstantArray.Set(memory::NewReferenceArray(allocator, states, stateCount));
    stateMachine->m_AnyStateTransitionConstantArray.Set(
        memory::NewReferenceArray(allocator, anyStateTransitions, anyStateTransitionCount));
    if (!memory::HasArray(stateMachine->m_StateConstantArray, stateCount) ||
        !memory::HasArray(stateMachine->m_AnyStateTransitionConstantArray, anyStateTransitionCount))
    {
        // Frees the pointer arrays alone; the states and transitions stay with the caller.
        memory::DeleteArray(allocator, stateMachine->m_AnyStateTransitionConstantArray);
        memory::DeleteArray(allocator, stateMachine->m_StateConstantArray);
        allocator.Deallocate(stateMachine);
        return nullptr;
    }
    stateMachine->m_StateConstantCount = stateCount;
    stateMachine->m_AnyStateTransitionConstantCount = anyStateTransitionCount;
    stateMachine->m_DefaultState = defaultState;
    stateMachine->m_MotionSetCount = motionSetCount;
    // Numbers the leaves of each motion set across all states, starting again from 0 for the next
    // set. States with 2, 3 and 1 leaves in a set get offsets 0, 2 and 5.
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        uint32_t offset = 0;
        for (uint32_t s = 0; s < stateCount; ++s)
        {
            // The offsets are written into the states passed in, so a state can serve one state
            // machine only, and no entry of the array may be null.
            StateConstant& state = *states[s];
            // A state built with fewer motion sets has no leaf info for m and takes no room in the
            // numbering.
            if (m >= state.m_BlendTreeConstantIndexCount)
                continue;
            LeafInfoConstant& info = state.m_LeafInfoArray[m];
            info.m_IndexOffset = offset;
            offset += info.m_IDCount;
        }
    }
    return stateMachine;
}

void DestroyStateMachineConstant(StateMachineConstant* stateMachine, memory::Allocator& allocator)
{
    if (stateMachine == nullptr)
        return;
    memory::DeleteReferenceArray(allocator, stateMachine->m_AnyStateTransitionConstantArray,
                                 stateMachine->m_AnyStateTransitionConstantCount, DestroyTransitionConstant);
    // DestroyStateConstant takes each state's own transitions, their conditions and its blend
    // trees with it.
    memory::DeleteReferenceArray(allocator, stateMachine->m_StateConstantArray, stateMachine->m_StateConstantCount,
                                 DestroyStateConstant);
    allocator.Deallocate(stateMachine);
}
}
