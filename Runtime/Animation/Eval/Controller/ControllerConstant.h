#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The read-only description of an animator controller: its layers, the state machines they
// play and its parameters with their defaults.
namespace velmoro
{
inline constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu; // m_StateMachineIndex of a layer that plays nothing

enum class LayerBlendingMode : int32_t
{
    Override = 0, // blended over the layers below by its weight
    Additive = 1  // added to the layers below, scaled by its weight
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0; // the transform, by the hash of its path
    float m_Weight = 0.0f;
};

// Per-transform weights of a layer, which the animator turns into the layer's value masks.
struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;         // kNoStateMachine: the layer is skipped everywhere
    uint32_t m_StateMachineMotionSetIndex = 0; // 0 for the owner, k > 0 for a layer synchronised to it
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;   // may be null
    uint32_t m_Binding = 0;                   // the layer's name ID, carried for the animator
    LayerBlendingMode m_LayerBlendingMode = LayerBlendingMode::Override;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;  // the parameters
    OffsetPtr<ValueArray> m_DefaultValues;   // their values at start
};

// `count` elements of path hash 0 and weight 0.
SkeletonMask* CreateSkeletonMask(uint32_t count, memory::Allocator& allocator);
void DestroySkeletonMask(SkeletonMask* mask, memory::Allocator& allocator);

// A layer playing motion set `motionSetIndex` of state machine `stateMachineIndex`, with an
// empty body mask, no skeleton mask, override blending and the other defaults above.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator);
// Also destroys the layer's skeleton mask.
void DestroyLayerConstant(LayerConstant* layer, memory::Allocator& allocator);

// A controller of the given records, which it takes over (null when it fails, with nothing
// taken); DestroyControllerConstant destroys everything below it.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, memory::Allocator& allocator);
void DestroyControllerConstant(ControllerConstant* controller, memory::Allocator& allocator);

// Layer `index`, or null when there is none.
const LayerConstant* GetLayerConstant(const ControllerConstant& controller, uint32_t index);
// The state machine layer `index` plays, or null when it plays none (or an index out of range).
const StateMachineConstant* GetLayerStateMachine(const ControllerConstant& controller, uint32_t index);
}
