#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/BlendTreeConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The read-only description of a state machine: its states with the blend trees they play per
// motion set, and the transitions between them with their conditions. A motion set belongs to
// each layer that plays the state machine: set 0 to the layer that owns it, the others to
// layers synchronised to it.
namespace velmoro
{
// What a condition tests.
enum class ConditionMode : uint32_t
{
    None = 0,     // never holds
    If = 1,       // a boolean or trigger parameter is set
    IfNot = 2,    // a boolean or trigger parameter is clear
    Greater = 3,  // a float or integer parameter is above the threshold
    Less = 4,     // a float or integer parameter is below the threshold
    ExitTime = 5, // the state's time crosses m_ExitTime
    Equals = 6,   // an integer parameter equals the threshold
    NotEqual = 7  // an integer parameter differs from the threshold
};

struct ConditionConstant
{
    ConditionMode m_ConditionMode = ConditionMode::If;
    uint32_t m_EventID = 0;      // the ID of the parameter it reads
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;     // normalized time
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray; // all must hold
    uint32_t m_DestinationState = 0; // state index in the same state machine
    uint32_t m_ID = 0;               // carried for the animator's queries
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f; // in normalized time of the source state
    float m_TransitionOffset = 0.0f;   // normalized start time in the destination
    bool m_Atomic = true;              // cannot be interrupted
};

// The clips of one motion set's blend tree of a state.
struct LeafInfoConstant
{
    uint32_t m_IDCount = 0;
    OffsetPtr<uint32_t> m_IDArray; // clip IDs of the tree's leaves, in leaf order
    uint32_t m_IndexOffset = 0;    // leaf IDs all earlier states have for the same motion set
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray; // in priority order
    // One entry per motion set, shared by both arrays.
    uint32_t m_BlendTreeConstantIndexCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray; // index into m_BlendTreeConstantArray, -1 for none
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0; // NameID of the state's name
    uint32_t m_PathID = 0; // NameID of its full path
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0; // current at start
    uint32_t m_MotionSetCount = 0;
};

// Building constants at run time. Each creation takes over the records it is given (null when
// it fails, with nothing taken); each destruction destroys them with the record.

ConditionConstant* CreateConditionConstant(ConditionMode mode, uint32_t eventID, float threshold, float exitTime,
                                           memory::Allocator& allocator);
void DestroyConditionConstant(ConditionConstant* condition, memory::Allocator& allocator);

// A transition with IDs 0.
TransitionConstant* CreateTransitionConstant(uint32_t conditionCount, ConditionConstant* const* conditions,
                                             uint32_t destinationState, float duration, float offset, bool atomic,
                                             memory::Allocator& allocator);
void DestroyTransitionConstant(TransitionConstant* transition, memory::Allocator& allocator);

// A state playing blendTrees[m] for motion set m (null: nothing for that set). The index array
// numbers the non-null trees in order, which the state keeps; each leaf info lists its tree's
// clip IDs in node order, with an index offset of 0.
StateConstant* CreateStateConstant(uint32_t transitionCount, TransitionConstant* const* transitions, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, uint32_t motionSetCount,
                                   BlendTreeConstant* const* blendTrees, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator);
void DestroyStateConstant(StateConstant* state, memory::Allocator& allocator);

// Sets each state's index offset per motion set to the leaf count of the states before it.
StateMachineConstant* CreateStateMachineConstant(uint32_t stateCount, StateConstant* const* states, uint32_t defaultState,
                                                 uint32_t anyStateTransitionCount,
                                                 TransitionConstant* const* anyStateTransitions, uint32_t motionSetCount,
                                                 memory::Allocator& allocator);
void DestroyStateMachineConstant(StateMachineConstant* stateMachine, memory::Allocator& allocator);
}
