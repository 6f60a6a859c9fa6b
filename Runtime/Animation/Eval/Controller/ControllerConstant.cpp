/*
 * Creates, destroys and looks up the records of a controller. Ownership runs downwards: the
 * controller owns its layers, state machines, parameters and defaults, and a layer owns its
 * skeleton mask, so destroying the controller releases the whole tree. The two lookups turn a bad
 * index into null, which lets callers walk the layers without range checks of their own.
 */
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
SkeletonMask* CreateSkeletonMask(uint32_t count, memory::Allocator& allocator)
{
    return memory::NewRecordWithArray(allocator, &SkeletonMask::m_Count, &SkeletonMask::m_Data, count);
}

void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    // The array goes first, since the pointer to it lives in the record freed next.
    memory::DeleteArray(allocator, mask->m_Data);
    allocator.Deallocate(mask);
}

LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* const layer = memory::NewRecord<LayerConstant>(allocator);
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    return layer;
}

void DestroyLayerConstant(LayerConstant* layer, memory::Allocator& allocator)
{
    if (layer == nullptr)
        return;
    DestroySkeletonMask(layer->m_SkeletonMask.Get(), allocator);
    allocator.Deallocate(layer);
}

ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, memory::Allocator& allocator)
{
    ControllerConstant* const controller = memory::NewRecord<ControllerConstant>(allocator);
    if (controller == nullptr)
        return nullptr;
    // These arrays hold references to the caller's records, not copies of them, so the records
    // must stay alive as long as the controller.
    controller->m_LayerArray.Set(memory::NewReferenceArray(allocator, layers, layerCount));
    controller->m_StateMachineArray.Set(memory::NewReferenceArray(allocator, stateMachines, stateMachineCount));
    if (!memory::HasArray(controller->m_LayerArray, layerCount) ||
        !memory::HasArray(controller->m_StateMachineArray, stateMachineCount))
    {
        // Frees just the two reference arrays and the controller. The layers and state machines
        // they point to still belong to the caller, who may retry or destroy them.
        memory::DeleteArray(allocator, controller->m_StateMachineArray);
        memory::DeleteArray(allocator, controller->m_LayerArray);
        allocator.Deallocate(controller);
        return nullptr;
    }
    // The counts and value pointers are set once nothing can fail any more, so ownership passes
    // over in one step.
    controller->m_LayerCount = layerCount;
    controller->m_StateMachineCount = stateMachineCount;
    controller->m_Values.Set(values);
    controller->m_DefaultValues.Set(defaultValues);
    return controller;
}

void DestroyControllerConstant(ControllerConstant* controller, memory::Allocator& allocator)
{
    if (controller == nullptr)
        return;
    DestroyValueArray(controller->m_DefaultValues.Get(), allocator);
    DestroyValueArrayConstant(controller->m_Values.Get(), allocator);
    // The count must still match the array here, as it tells how many state machines are destroyed
    // along with the array.
    memory::DeleteReferenceArray(allocator, controller->m_StateMachineArray, controller->m_StateMachineCount,
                                 DestroyStateMachineConstant);
    memory::DeleteReferenceArray(allocator, controller->m_LayerArray, controller->m_LayerCount, DestroyLayerConstant);
    allocator.Deallocate(controller);
}

const LayerConstant* GetLayerConstant(const ControllerConstant& controller, uint32_t index)
{
    return index < controller.m_LayerCount ? controller.m_LayerArray[index].Get() : nullptr;
}

const StateMachineConstant* GetLayerStateMachine(const ControllerConstant& controller, uint32_t index)
{
    const LayerConstant* const layer = GetLayerConstant(controller, index);
    // kNoStateMachine is the largest uint32_t, so it is never below the count and needs no test of
    // its own. With 2 state machines, index 1 passes and index 2 gives null.
    if (layer == nullptr || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
        return nullptr;
    return controller.m_StateMachineArray[layer->m_StateMachineIndex].Get();
}
}
