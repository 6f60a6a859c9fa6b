/*
 * Allocates and releases the records that state machines are evaluated with: persistent instances,
 * per-evaluation scratch and results. Each create function builds its record top down, stores
 * counts before filling arrays, and on the first failure hands the partial record to the matching
 * destroy function and returns null. The destroy functions therefore have to cope with half-built
 * records, which is why unfilled entries must be null. Instances are organised by state and tree,
 * scratch by state and motion set, results by side and motion set.
 */
#include "Runtime/Animation/Eval/Controller/StateMachine.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    // The index must be below the state count. The entry itself may be null, which the callers
    // treat as a state without records, not as an error.
    return constant.m_StateConstantArray[index].Get();
}

// The tree a state plays for motion set m, or null.
const BlendTreeConstant* TreeForMotionSet(const StateConstant& state, uint32_t m)
{
    // The motion set must be below the state's index count. A negative index or one past the trees
    // means that the state plays nothing there: with two trees, -1 and 2 both give null.
    const int32_t index = state.m_BlendTreeConstantIndexArray[m];
    if (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeConstantCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[index].Get();
}

// Releases only what the record points to, because the record is an element of the state's array,
// which DestroyStateScratch frees afterwards.
void DestroyMotionSetScratch(MotionSetScratch& scratch, memory::Allocator& allocator)
{
    DestroyBlendTreeWeightScratch(scratch.weightScratch.Get(), allocator);
    DestroyLeafList(scratch.leafList.Get(), allocator);
    DestroyValueArray(scratch.blendTreeInputs.Get(), allocator);
}

bool CreateMotionSetScratch(const BlendTreeConstant& tree, uint32_t clipCapacity, MotionSetScratch& scratch,
                            memory::Allocator& allocator)
{
    const ValueArrayConstant* const events = tree.m_BlendEventArrayConstant.Get();
    // A tree without this description gets no input array, and that is not a failure; a failed
    // allocation is.
    if (events != nullptr)
    {
        scratch.blendTreeInputs.Set(CreateValueArray(*events, allocator));
        if (scratch.blendTreeInputs.IsNull())
            return false;
    }
    scratch.leafList.Set(CreateLeafList(clipCapacity, allocator));
    scratch.weightScratch.Set(CreateBlendTreeWeightScratch(tree, allocator));
    // On failure whatever was allocated stays in the record, for CreateStateScratch to release
    // through DestroyStateScratch.
    return !scratch.leafList.IsNull() && !scratch.weightScratch.IsNull();
}

// Frees the five arrays but not the list, which lives inside the side's array of lists.
void DestroyClipBlendList(ClipBlendList& list, memory::Allocator& allocator)
{
    memory::DeleteArray(allocator, list.cycleOffsets);
    memory::DeleteArray(allocator, list.mirror);
    memory::DeleteArray(allocator, list.reverse);
    memory::DeleteArray(allocator, list.weights);
    memory::DeleteArray(allocator, list.clipIndices);
}

bool CreateClipBlendList(uint32_t capacity, ClipBlendList& list, memory::Allocator& allocator)
{
    list.capacity = capacity;
    list.clipIndices.Set(memory::NewArray<uint32_t>(allocator, capacity));
    list.weights.Set(memory::NewArray<float>(allocator, capacity));
    list.reverse.Set(memory::NewArray<bool>(allocator, capacity, 1));
    list.mirror.Set(memory::NewArray<bool>(allocator, capacity, 1));
    list.cycleOffsets.Set(memory::NewArray<float>(allocator, capacity));
    // Testing against the capacity and not just for null lets a capacity of 0 succeed, as such a
    // list has no arrays. One missing array fails the whole list, because the arrays are read in
    // parallel.
    return memory::HasArray(list.clipIndices, capacity) && memory::HasArray(list.weights, capacity) &&
           memory::HasArray(list.reverse, capacity) && memory::HasArray(list.mirror, capacity) &&
           memory::HasArray(list.cycleOffsets, capacity);
}

void DestroyStateBlend(StateBlend& blend, memory::Allocator& allocator)
{
    // Null when the side has no motion sets, when its array could not be allocated, or when
    // building never got as far as this side.
    if (blend.clipLists.IsNull())
        return;
    // Visits every motion set even if building stopped early, so the lists behind the failed one
    // must still hold null pointers.
    for (uint32_t m = 0; m < blend.motionSetCount; ++m)
        DestroyClipBlendList(blend.clipLists[m], allocator);
    allocator.Deallocate(blend.clipLists.Get());
}

bool CreateStateBlend(uint32_t motionSetCount, uint32_t capacity, StateBlend& blend, memory::Allocator& allocator)
{
    // Stored before the allocation so that DestroyStateBlend knows how many lists to visit if a
    // later step fails.
    blend.motionSetCount = motionSetCount;
    blend.clipLists.Set(memory::NewArray<ClipBlendList>(allocator, motionSetCount));
    if (!memory::HasArray(blend.clipLists, motionSetCount))
        return false;
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        // Nothing is released here; CreateStateMachineResult destroys both sides when either
        // fails.
        if (!CreateClipBlendList(capacity, blend.clipLists[m], allocator))
            return false;
    }
    return true;
}
}

StateInstance* CreateStateInstance(const StateConstant& state, memory::Allocator& allocator)
{
    StateInstance* const instance = memory::NewRecord<StateInstance>(allocator);
    if (instance == nullptr)
        return nullptr;
    const uint32_t count = state.m_BlendTreeConstantCount;
    instance->blendTreeCount = count;
    instance->blendTrees.Set(memory::NewArray<OffsetPtr<BlendTreeInstance>>(allocator, count));
    // Once this flag turns false the loop ends, and the cleanup below sees the trees built so far.
    bool complete = memory::HasArray(instance->blendTrees, count);
    for (uint32_t i = 0; complete && i < count; ++i)
    {
        const BlendTreeConstant* const tree = state.m_BlendTreeConstantArray[i].Get();
        // A missing tree leaves its entry null and does not count as a failure, so positions still
        // match the state's tree array.
        if (tree == nullptr)
            continue;
        instance->blendTrees[i].Set(CreateBlendTreeInstance(*tree, allocator));
        complete = !instance->blendTrees[i].IsNull();
    }
    if (!complete)
    {
        DestroyStateInstance(instance, allocator);
        return nullptr;
    }
    return instance;
}

void DestroyStateInstance(StateInstance* instance, memory::Allocator& allocator)
{
    if (instance == nullptr)
        return;
    // The count was stored before the array was filled, so a partly built instance is released
    // through the same path.
    memory::DeleteReferenceArray(allocator, instance->blendTrees, instance->blendTreeCount, DestroyBlendTreeInstance);
    allocator.Deallocate(instance);
}

StateMachineInstance* CreateStateMachineInstance(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineInstance* const instance = memory::NewRecord<StateMachineInstance>(allocator);
    if (instance == nullptr)
        return nullptr;
    instance->motionSetCount = constant.m_MotionSetCount;
    instance->motionSetWeights.Set(memory::NewArray<float>(allocator, constant.m_MotionSetCount));
    instance->stateCount = constant.m_StateConstantCount;
    instance->states.Set(memory::NewArray<OffsetPtr<StateInstance>>(allocator, constant.m_StateConstantCount));
    // Both arrays are tested against their counts, so a state machine with no states or no motion
    // sets can still be built.
    bool complete = memory::HasArray(instance->motionSetWeights, instance->motionSetCount) &&
                    memory::HasArray(instance->states, instance->stateCount);
    for (uint32_t s = 0; complete && s < instance->stateCount; ++s)
    {
        const StateConstant* const state = StateAt(constant, s);
        instance->states[s].Set(state != nullptr ? CreateStateInstance(*state, allocator) : nullptr);
        // Null is a failure only where a state exists. A null state keeps a null entry, so state
        // indices stay the same in the constant and the instance.
        complete = state == nullptr || !instance->states[s].IsNull();
    }
    if (!complete)
    {
        DestroyStateMachineInstance(instance, allocator);
        return nullptr;
    }
    // A default state outside the range falls back to 0: with three states, 2 is kept and 5
    // becomes 0. With no states at all it is also 0, which then refers to no entry.
    instance->currentState = constant.m_DefaultState < instance->stateCount ? constant.m_DefaultState : 0;
    return instance;
}

void DestroyStateMachineInstance(StateMachineInstance* instance, memory::Allocator& allocator)
{
    if (instance == nullptr)
        return;
    memory::DeleteReferenceArray(allocator, instance->states, instance->stateCount, DestroyStateInstance);
    memory::DeleteArray(allocator, instance->motionSetWeights);
    allocator.Deallocate(instance);
}

StateScratch* CreateStateScratch(const StateConstant& state, uint32_t clipCapacity, memory::Allocator& allocator)
{
    StateScratch* const scratch = memory::NewRecord<StateScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    // Counts motion sets, not trees. With tree indices 0, 0 and -1, the first two sets each get
    // their own scratch for tree 0 and the third keeps null pointers. Sharing one would let the
    // second set overwrite the first.
    const uint32_t count = state.m_BlendTreeConstantIndexCount;
    scratch->motionSetCount = count;
    scratch->motionSets.Set(memory::NewArray<MotionSetScratch>(allocator, count));
    bool complete = memory::HasArray(scratch->motionSets, count);
    for (uint32_t m = 0; complete && m < count; ++m)
    {
        const BlendTreeConstant* const tree = TreeForMotionSet(state, m);
        complete = tree == nullptr || CreateMotionSetScratch(*tree, clipCapacity, scratch->motionSets[m], allocator);
    }
    if (!complete)
    {
        DestroyStateScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyStateScratch(StateScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // The records can be walked only if their array exists. Their contents go first, since the
    // pointers to them are stored in that array.
    if (!scratch->motionSets.IsNull())
    {
        for (uint32_t m = 0; m < scratch->motionSetCount; ++m)
            DestroyMotionSetScratch(scratch->motionSets[m], allocator);
        allocator.Deallocate(scratch->motionSets.Get());
    }
    allocator.Deallocate(scratch);
}

StateMachineScratch* CreateStateMachineScratch(const StateMachineConstant& constant, uint32_t clipCapacity,
                                               memory::Allocator& allocator)
{
    StateMachineScratch* const scratch = memory::NewRecord<StateMachineScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    const uint32_t count = constant.m_StateConstantCount;
    scratch->stateCount = count;
    scratch->states.Set(memory::NewArray<OffsetPtr<StateScratch>>(allocator, count));
    bool complete = memory::HasArray(scratch->states, count);
    for (uint32_t s = 0; complete && s < count; ++s)
    {
        const StateConstant* const state = StateAt(constant, s);
        // The clip capacity is passed down unchanged, so each leaf list in the state machine has
        // the same size.
        scratch->states[s].Set(state != nullptr ? CreateStateScratch(*state, clipCapacity, allocator) : nullptr);
        complete = state == nullptr || !scratch->states[s].IsNull();
    }
    if (!complete)
    {
        DestroyStateMachineScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyStateMachineScratch(StateMachineScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    // Releases each state's scratch before the array that refers to it; the parameter description
    // is only borrowed and stays untouched.
    memory::DeleteReferenceArray(allocator, scratch->states, scratch->stateCount, DestroyStateScratch);
    allocator.Deallocate(scratch);
}

StateMachineResult* CreateStateMachineResult(uint32_t motionSetCount, uint32_t clipCapacity, memory::Allocator& allocator)
{
    StateMachineResult* const result = memory::NewRecord<StateMachineResult>(allocator);
    if (result == nullptr)
        return nullptr;
    // Repeats the count held by both sides, so that a reader such as EvaluateLayerClips can check
    // a motion set once before indexing either side.
    result->motionSetCount = motionSetCount;
    // If the current side fails, the next one is never started and its list pointer stays null,
    // which DestroyStateBlend accepts.
    if (!CreateStateBlend(motionSetCount, clipCapacity, result->current, allocator) ||
        !CreateStateBlend(motionSetCount, clipCapacity, result->next, allocator))
    {
        DestroyStateMachineResult(result, allocator);
        return nullptr;
    }
    return result;
}

void DestroyStateMachineResult(StateMachineResult* result, memory::Allocator& allocator)
{
    if (result == nullptr)
        return;
    // The two sides are members of the result, so only their lists are released separately; their
    // own memory goes with the result.
    DestroyStateBlend(result->next, allocator);
    DestroyStateBlend(result->current, allocator);
    allocator.Deallocate(result);
}
}
