/*
 * Counts what the layers of a controller can play and allocates the clip tables to fit.
 * CreateLayerClipSet takes the widest active leaf count over the state machines the layers refer
 * to, then gives each layer one entry per leaf ID of its motion set. Both counts find the states
 * through GetLayerStateMachine, so a layer that plays nothing adds 0 to them. The result is all or
 * nothing: if an array is missing, the whole set is destroyed and null returned.
 */
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Controller/BlendTreeConstant.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// The clips layer `layer` plays: the leaf IDs of its motion set over all states.
uint32_t CountLayerClips(const ControllerConstant& controller, uint32_t layer)
{
    const StateMachineConstant* const stateMachine = GetLayerStateMachine(controller, layer);
    if (stateMachine == nullptr)
        return 0;
    // Indexing the layer array is valid here because a state machine was found, which needs a
    // layer index in range and a layer that is not null.
    const uint32_t k = controller.m_LayerArray[layer]->m_StateMachineMotionSetIndex;
    uint32_t count = 0;
    for (uint32_t s = 0; s < stateMachine->m_StateConstantCount; ++s)
    {
        const StateConstant* const state = stateMachine->m_StateConstantArray[s].Get();
        // A state with no motion set k adds nothing. IDs are counted per state without merging:
        // states with 3 and 2 IDs give 5, even if they share a clip.
        if (state != nullptr && k < state->m_BlendTreeConstantIndexCount)
            count += state->m_LeafInfoArray[k].m_IDCount;
    }
    return count;
}

// The most leaves any tree of any state of the state machines the layers play keeps active.
uint32_t MaxActiveLeavesOfLayers(const ControllerConstant& controller)
{
    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const StateMachineConstant* const stateMachine = GetLayerStateMachine(controller, l);
        if (stateMachine == nullptr)
            continue;
        for (uint32_t s = 0; s < stateMachine->m_StateConstantCount; ++s)
        {
            const StateConstant* const state = stateMachine->m_StateConstantArray[s].Get();
            if (state == nullptr)
                continue;
            // Goes through the trees of every motion set, so the maximum holds for whichever set a
            // layer plays.
            for (uint32_t t = 0; t < state->m_BlendTreeConstantCount; ++t)
            {
                const BlendTreeConstant* const tree = state->m_BlendTreeConstantArray[t].Get();
                if (tree != nullptr)
                    most = std::max(most, MaxActiveLeaves(*tree));
            }
        }
    }
    return most;
}
}

LayerClipSet* CreateLayerClipSet(const ControllerConstant& controller, memory::Allocator& allocator)
{
    LayerClipSet* const set = memory::NewRecord<LayerClipSet>(allocator);
    if (set == nullptr)
        return nullptr;
    const uint32_t layerCount = controller.m_LayerCount;
    // Twice the widest tree leaves room for two trees blended at once: 3 active leaves give 6. The
    // floor of 2 covers a controller whose trees keep none active.
    set->maxBlendedClips = std::max(2 * MaxActiveLeavesOfLayers(controller), 2u);
    set->layerCount = layerCount;
    set->clipCounts.Set(memory::NewArray<uint32_t>(allocator, layerCount));
    set->clipEntries.Set(memory::NewArray<OffsetPtr<LayerClipEntry>>(allocator, layerCount));
    // Just the table is made here, not the masks; EvaluateController skips the masking of a layer
    // whose entry is null.
    set->layerValueMasks.Set(memory::NewArray<OffsetPtr<ValueMask>>(allocator, layerCount));
    const ValueArrayConstant* const parameters = controller.m_Values.Get();
    set->parameterCount = parameters != nullptr ? parameters->m_Count : 0;
    set->parameterValueMap.Set(memory::NewArray<int32_t>(allocator, set->parameterCount));
    bool complete = memory::HasArray(set->clipCounts, layerCount) && memory::HasArray(set->clipEntries, layerCount) &&
                    memory::HasArray(set->layerValueMasks, layerCount) &&
                    memory::HasArray(set->parameterValueMap, set->parameterCount);
    // -1 is no valid index, so a parameter starts out tied to no animated value.
    if (complete)
        std::fill_n(set->parameterValueMap.Get(), set->parameterCount, -1);
    for (uint32_t l = 0; complete && l < layerCount; ++l)
    {
        const uint32_t count = CountLayerClips(controller, l);
        set->clipCounts[l] = count;
        set->clipEntries[l].Set(memory::NewArray<LayerClipEntry>(allocator, count));
        complete = memory::HasArray(set->clipEntries[l], count);
    }
    if (!complete)
    {
        DestroyLayerClipSet(set, allocator);
        return nullptr;
    }
    return set;
}
}
