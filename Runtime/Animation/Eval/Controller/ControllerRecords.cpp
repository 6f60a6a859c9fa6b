/*
 * Builds and frees the memory that evaluating a controller works in: a long-lived instance holding
 * parameters, layer weights, state machine instances and each layer's saved result, and a scratch
 * holding the buffers a blend fills. Both are built the same way: a blank record gets its counts
 * first, then its arrays and sub-records, while a running flag notes whether the checked
 * allocations succeeded. A failed check hands the half-built record to its own destroy function,
 * which therefore has to cope with parts that were never created. Once an instance and its clip
 * set exist, a last pass writes clip lengths into the instance's blend trees, reading them layer
 * by layer.
 */
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// Receives layers in any state of completion: motion and pose stay null for avatars without them,
// and a failed creation leaves later fields unset. Frees what the layer refers to but not the
// layer itself, which is an element of the instance's layer array.
void DestroyLayerInstance(LayerInstance& layer, memory::Allocator& allocator)
{
    DestroyHumanPose(layer.savedHumanPose.Get(), allocator);
    DestroyMotionRecord(layer.savedMotion.Get(), allocator);
    DestroyValueMask(layer.savedMask.Get(), allocator);
    DestroyValueArray(layer.savedValues.Get(), allocator);
}

// Allocates what a layer needs to keep its last blended result. On failure it returns false and
// frees nothing; whatever was already set stays in the layer for DestroyControllerInstance to
// release, so a caller must not drop the layer after a false return.
bool CreateLayerInstance(const AvatarConstant& avatar, const ValueArrayConstant& animatedValues, LayerInstance& layer,
                         memory::Allocator& allocator)
{
    layer.savedValues.Set(CreateValueArray(animatedValues, allocator));
    layer.savedMask.Set(CreateValueMask(animatedValues, allocator));
    bool complete = !layer.savedValues.IsNull() && !layer.savedMask.IsNull();
    // Motion is created for humanoids and for root-motion avatars, the pose below for humanoids
    // alone. Code using a saved record has to allow for its being null on other avatars.
    if (complete && AvatarHasMotion(avatar))
    {
        layer.savedMotion.Set(CreateMotionRecord(allocator));
        complete = !layer.savedMotion.IsNull();
    }
    if (complete && avatar.IsHuman())
    {
        layer.savedHumanPose.Set(CreateHumanPose(allocator));
        complete = !layer.savedHumanPose.IsNull();
    }
    return complete;
}

void DestroyLayerBlendScratch(LayerBlendScratch* blend, memory::Allocator& allocator)
{
    // Null arrives here when the blend scratch itself could not be created and
    // DestroyControllerScratch is cleaning up around it.
    if (blend == nullptr)
        return;
    // The two source arrays hold borrowed pointers, so only the arrays are freed, not what they
    // point at. The slot values below are owned, hence the per-element destroy.
    memory::DeleteArray(allocator, blend->slotMotionSources);
    memory::DeleteArray(allocator, blend->slotValueSources);
    memory::DeleteArray(allocator, blend->slotWeights);
    memory::DeleteArray(allocator, blend->slotPoses);
    memory::DeleteArray(allocator, blend->slotMotions);
    memory::DeleteReferenceArray(allocator, blend->slotValues, blend->capacity, DestroyValueArray);
    allocator.Deallocate(blend);
}

// Gives every blend slot its own value array, and its own motion and pose where the avatar has
// them. Motions and poses lie by value in one block each, while value arrays are separate
// allocations behind a reference, because their size depends on the animated values.
LayerBlendScratch* CreateLayerBlendScratch(uint32_t capacity, const AvatarConstant& avatar,
                                           const ValueArrayConstant& animatedValues, memory::Allocator& allocator)
{
    LayerBlendScratch* const blend = memory::NewRecord<LayerBlendScratch>(allocator);
    if (blend == nullptr)
        return nullptr;
    // Set before the first array is allocated, because cleanup after a failure uses it to walk the
    // slot values.
    blend->capacity = capacity;
    blend->slotValues.Set(memory::NewArray<OffsetPtr<ValueArray>>(allocator, capacity));
    blend->slotWeights.Set(memory::NewArray<float>(allocator, capacity));
    blend->slotValueSources.Set(memory::NewArray<const ValueArray*>(allocator, capacity));
    blend->slotMotionSources.Set(memory::NewArray<const MotionRecord*>(allocator, capacity));
    bool complete = memory::HasArray(blend->slotValues, capacity) && memory::HasArray(blend->slotWeights, capacity) &&
                    memory::HasArray(blend->slotValueSources, capacity) &&
                    memory::HasArray(blend->slotMotionSources, capacity);
    if (complete && AvatarHasMotion(avatar))
    {
        blend->slotMotions.Set(memory::NewArray<MotionRecord>(allocator, capacity, 16));
        complete = memory::HasArray(blend->slotMotions, capacity);
    }
    if (complete && avatar.IsHuman())
    {
        blend->slotPoses.Set(memory::NewArray<HumanPose>(allocator, capacity, 16));
        complete = memory::HasArray(blend->slotPoses, capacity);
    }
    // Stops at the first failure. With capacity 4 and a failure at slot 2, slots 0 and 1 are
    // filled and 2 and 3 are still null when the destroy function walks all four.
    for (uint32_t s = 0; complete && s < capacity; ++s)
    {
        blend->slotValues[s].Set(CreateValueArray(animatedValues, allocator));
        complete = !blend->slotValues[s].IsNull();
    }
    if (!complete)
    {
        DestroyLayerBlendScratch(blend, allocator);
        return nullptr;
    }
    return blend;
}
}

// Decides whether motion records exist in both the instance and the scratch, so the two always
// agree for the same avatar. A humanoid counts even without root motion.
bool AvatarHasMotion(const AvatarConstant& avatar)
{
    return avatar.IsHuman() || avatar.HasRootMotion();
}

// Returns null if the record, one of its arrays, the parameter values or a layer's records cannot
// be allocated, after releasing what was built. State machine instances come last, past that exit,
// so the failure path never has any to destroy.
ControllerInstance* CreateControllerInstance(const ControllerConstant& controller, const AvatarConstant& avatar,
                                             const ValueArrayConstant& animatedValues, memory::Allocator& allocator)
{
    ControllerInstance* const instance = memory::NewRecord<ControllerInstance>(allocator);
    if (instance == nullptr)
        return nullptr;
    const uint32_t stateMachineCount = controller.m_StateMachineCount;
    const uint32_t layerCount = controller.m_LayerCount;
    instance->stateMachineCount = stateMachineCount;
    instance->stateMachines.Set(memory::NewArray<OffsetPtr<StateMachineInstance>>(allocator, stateMachineCount));
    instance->layerCount = layerCount;
    instance->layers.Set(memory::NewArray<LayerInstance>(allocator, layerCount));
    instance->layerWeights.Set(memory::NewArray<float>(allocator, layerCount));
    const ValueArrayConstant* const parameters = controller.m_Values.Get();
    // A controller without parameters still gets a blank value array, so a null here can only mean
    // a failed allocation and the check below needs no special case.
    instance->parameterValues.Set(parameters != nullptr ? CreateValueArray(*parameters, allocator)
                                                        : memory::NewRecord<ValueArray>(allocator));
    bool complete = memory::HasArray(instance->stateMachines, stateMachineCount) &&
                    memory::HasArray(instance->layers, layerCount) && memory::HasArray(instance->layerWeights, layerCount) &&
                    !instance->parameterValues.IsNull();
    // Runs only once the parameter array is known to exist, since the copy dereferences it.
    // Without default values the parameters keep what their creation gave them.
    if (complete && !controller.m_DefaultValues.IsNull())
        CopyValueArray(*controller.m_DefaultValues, *instance->parameterValues);
    for (uint32_t l = 0; complete && l < layerCount; ++l)
    {
        const LayerConstant* const layer = GetLayerConstant(controller, l);
        // A missing layer constant gets weight 0 but keeps its place and its saved records, so
        // layer indices match the controller's.
        instance->layerWeights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
        complete = CreateLayerInstance(avatar, animatedValues, instance->layers[l], allocator);
    }
    if (!complete)
    {
        DestroyControllerInstance(instance, allocator);
        return nullptr;
    }
    // An absent state machine leaves a null entry rather than shifting the others, which keeps
    // indices equal to the controller's. Readers must test the entry before use.
    for (uint32_t i = 0; i < stateMachineCount; ++i)
    {
        const StateMachineConstant* const stateMachine = controller.m_StateMachineArray[i].Get();
        instance->stateMachines[i].Set(stateMachine != nullptr ? CreateStateMachineInstance(*stateMachine, allocator) : nullptr);
    }
    return instance;
}

// Also serves as the failure path of CreateControllerInstance, so it accepts a partly filled
// instance. Contents go before the arrays that hold them and the record goes last, as it holds
// every pointer and count used here.
void DestroyControllerInstance(ControllerInstance* instance, memory::Allocator& allocator)
{
    if (instance == nullptr)
        return;
    memory::DeleteReferenceArray(allocator, instance->stateMachines, instance->stateMachineCount, DestroyStateMachineInstance);
    // The layer count is stored even when the array allocation failed, so the count alone does not
    // show that there are layers to walk.
    if (!instance->layers.IsNull())
    {
        for (uint32_t l = 0; l < instance->layerCount; ++l)
            DestroyLayerInstance(instance->layers[l], allocator);
        allocator.Deallocate(instance->layers.Get());
    }
    memory::DeleteArray(allocator, instance->layerWeights);
    DestroyValueArray(instance->parameterValues.Get(), allocator);
    allocator.Deallocate(instance);
}

// Sized from the clip set's largest blend and the controller's layer count, so it fits only the
// controller, avatar and clips it was built for. There is a single set of layer values, motion,
// pose and blend slots, shared by the layers in turn; only the clip slots are multiplied by the
// layer count.
ControllerScratch* CreateControllerScratch(const ControllerConstant& controller, const AvatarConstant& avatar,
                                           const LayerClipSet& clips, const ValueArrayConstant& animatedValues,
                                           memory::Allocator& allocator)
{
    ControllerScratch* const scratch = memory::NewRecord<ControllerScratch>(allocator);
    if (scratch == nullptr)
        return nullptr;
    const uint32_t capacity = clips.maxBlendedClips;
    const uint32_t stateMachineCount = controller.m_StateMachineCount;
    scratch->stateMachineCount = stateMachineCount;
    scratch->stateMachineScratches.Set(memory::NewArray<OffsetPtr<StateMachineScratch>>(allocator, stateMachineCount));
    scratch->stateMachineResults.Set(memory::NewArray<OffsetPtr<StateMachineResult>>(allocator, stateMachineCount));
    bool complete = memory::HasArray(scratch->stateMachineScratches, stateMachineCount) &&
                    memory::HasArray(scratch->stateMachineResults, stateMachineCount);
    uint32_t motionSets = 0;
    for (uint32_t i = 0; complete && i < stateMachineCount; ++i)
    {
        const StateMachineConstant* const stateMachine = controller.m_StateMachineArray[i].Get();
        if (stateMachine == nullptr)
            continue;
        // Takes the largest count, not the sum: machines with 2, 5 and 3 motion sets give a weight
        // buffer of 5, enough for one machine at a time.
        motionSets = std::max(motionSets, stateMachine->m_MotionSetCount);
        scratch->stateMachineScratches[i].Set(CreateStateMachineScratch(*stateMachine, capacity, allocator));
        scratch->stateMachineResults[i].Set(CreateStateMachineResult(stateMachine->m_MotionSetCount, capacity, allocator));
        complete = !scratch->stateMachineScratches[i].IsNull() && !scratch->stateMachineResults[i].IsNull();
    }
    // Multiplied in 64 bits so that an oversized product is seen instead of wrapping: 70000 clips
    // by 70000 layers is 4900000000, which 32 bits would turn into 605032704. Too large a product
    // is handled like a failed allocation.
    const uint64_t slots = static_cast<uint64_t>(capacity) * controller.m_LayerCount;
    complete = complete && slots <= UINT32_MAX;
    if (complete)
    {
        scratch->motionSetWeightCount = motionSets;
        scratch->motionSetWeights.Set(memory::NewArray<float>(allocator, motionSets));
        scratch->layerBlend.Set(CreateLayerBlendScratch(capacity, avatar, animatedValues, allocator));
        scratch->layerValues.Set(CreateValueArray(animatedValues, allocator));
        scratch->clipSlotCapacity = static_cast<uint32_t>(slots);
        scratch->clipSlots.Set(memory::NewArray<ClipSlotRecord>(allocator, scratch->clipSlotCapacity));
        scratch->clipStartValues.Set(CreateValueArray(animatedValues, allocator));
        scratch->clipStopValues.Set(CreateValueArray(animatedValues, allocator));
        scratch->frozenMask.Set(CreateValueMask(animatedValues, allocator));
        scratch->layerMask.Set(CreateValueMask(animatedValues, allocator));
        scratch->untouchedMask.Set(CreateValueMask(animatedValues, allocator));
        // One test covers the whole group, so allocations after a failed one are still attempted.
        // Whatever succeeded is already stored in the scratch and is released with it.
        complete = memory::HasArray(scratch->motionSetWeights, motionSets) && !scratch->layerBlend.IsNull() &&
                   !scratch->layerValues.IsNull() && memory::HasArray(scratch->clipSlots, scratch->clipSlotCapacity) &&
                   !scratch->clipStartValues.IsNull() && !scratch->clipStopValues.IsNull() &&
                   !scratch->frozenMask.IsNull() && !scratch->layerMask.IsNull() && !scratch->untouchedMask.IsNull();
    }
    if (complete && AvatarHasMotion(avatar))
    {
        scratch->layerMotion.Set(CreateMotionRecord(allocator));
        complete = !scratch->layerMotion.IsNull();
    }
    if (complete && avatar.IsHuman())
    {
        scratch->layerHumanPose.Set(CreateHumanPose(allocator));
        complete = !scratch->layerHumanPose.IsNull();
    }
    if (!complete)
    {
        DestroyControllerScratch(scratch, allocator);
        return nullptr;
    }
    return scratch;
}

void DestroyControllerScratch(ControllerScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    DestroyValueMask(scratch->untouchedMask.Get(), allocator);
    DestroyValueMask(scratch->layerMask.Get(), allocator);
    DestroyValueMask(scratch->frozenMask.Get(), allocator);
    DestroyValueArray(scratch->clipStopValues.Get(), allocator);
    DestroyValueArray(scratch->clipStartValues.Get(), allocator);
    memory::DeleteArray(allocator, scratch->clipSlots);
    DestroyHumanPose(scratch->layerHumanPose.Get(), allocator);
    DestroyMotionRecord(scratch->layerMotion.Get(), allocator);
    DestroyValueArray(scratch->layerValues.Get(), allocator);
    DestroyLayerBlendScratch(scratch->layerBlend.Get(), allocator);
    memory::DeleteArray(allocator, scratch->motionSetWeights);
    // The stored count covers every state machine index, including those left null because the
    // machine is absent or creation stopped early.
    memory::DeleteReferenceArray(allocator, scratch->stateMachineResults, scratch->stateMachineCount,
                                 DestroyStateMachineResult);
    memory::DeleteReferenceArray(allocator, scratch->stateMachineScratches, scratch->stateMachineCount,
                                 DestroyStateMachineScratch);
    allocator.Deallocate(scratch);
}

// Writes each blend tree leaf's clip length into the instance. A layer picks a state machine and a
// motion set within it, so layers sharing a machine reach their trees through different motion set
// indices. The lengths are copies: they stay as written until this runs again.
void FillLeafClipLengths(const ControllerConstant& controller, const LayerClipSet& clips, ControllerInstance& instance)
{
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const StateMachineConstant* const stateMachine = GetLayerStateMachine(controller, l);
        if (stateMachine == nullptr)
            continue;
        const LayerConstant& layer = *controller.m_LayerArray[l];
        if (layer.m_StateMachineIndex >= instance.stateMachineCount)
            continue;
        const StateMachineInstance* const stateMachineInstance = instance.stateMachines[layer.m_StateMachineIndex].Get();
        if (stateMachineInstance == nullptr)
            continue;
        const uint32_t k = layer.m_StateMachineMotionSetIndex;
        // The state index is used on both the constant and the instance, so the smaller count
        // bounds it.
        const uint32_t stateCount = std::min(stateMachine->m_StateConstantCount, stateMachineInstance->stateCount);
        for (uint32_t s = 0; s < stateCount; ++s)
        {
            const StateConstant* const state = stateMachine->m_StateConstantArray[s].Get();
            const StateInstance* const stateInstance = stateMachineInstance->states[s].Get();
            // A state with fewer motion sets than this layer's index has no tree for the layer and
            // is skipped.
            if (state == nullptr || stateInstance == nullptr || k >= state->m_BlendTreeConstantIndexCount)
                continue;
            BlendTreeInstance* const tree = BlendTreeInstanceForMotionSet(*state, *stateInstance, k);
            if (tree == nullptr)
                continue;
            const uint32_t offset = state->m_LeafInfoArray[k].m_IndexOffset;
            for (uint32_t leaf = 0; leaf < tree->leafCount; ++leaf)
            {
                // Leaves are numbered within their tree, while clips are looked up per layer, so
                // the motion set's offset is added: with offset 4, leaf 2 reads the layer's entry
                // 6.
                const LayerClipEntry* const entry = GetLayerClipEntry(clips, l, offset + leaf);
                const ClipMuscleConstant* const clip = entry != nullptr ? entry->clip.Get() : nullptr;
                // A clip running from 0.5 to 2.0 gives 1.5. A leaf without an entry or clip is set
                // to 0 explicitly, replacing any length from an earlier call.
                tree->leafClipLengths[leaf] = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
            }
        }
    }
}
}
