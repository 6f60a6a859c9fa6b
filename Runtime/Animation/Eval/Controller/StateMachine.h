#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/BlendTreeWeights.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The records a state machine is evaluated with: what persists per animator between
// evaluations, the scratch of one evaluation, and its result.
namespace velmoro
{
// transitionIndex of a running transition: below kAnyStateTransitionBase a transition of the
// current state (its position), from there an any-state transition (its position plus the
// base), kPlayRequestTransition a cross-fade started by a play request.
inline constexpr uint32_t kAnyStateTransitionBase = 20000;
inline constexpr uint32_t kPlayRequestTransition = 30000;

// Per animator and state.
struct StateInstance
{
    uint32_t blendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeInstance>> blendTrees; // one per tree of the state
    float time = 0.0f;     // normalized, unbounded
    float duration = 0.0f; // seconds, at the last evaluation
};

// Per animator and state machine. All fields start at 0 or false except currentState.
struct StateMachineInstance
{
    uint32_t motionSetCount = 0;
    OffsetPtr<float> motionSetWeights; // how much of each motion set the state machine fills
    uint32_t stateCount = 0;
    OffsetPtr<OffsetPtr<StateInstance>> states;
    uint32_t currentState = 0; // starts at the default state
    uint32_t nextState = 0;
    uint32_t transitionIndex = 0;
    float transitionTime = 0.0f; // progress of the running transition: 0 to 1 and beyond
    float transitionDuration = 0.0f;
    float transitionOffset = 0.0f;
    bool interrupted = false;  // the running transition began while another ran
    bool inTransition = false;
    bool playPending = false;  // a play request, or a transition just taken, waits to be applied
};

// What the animator (a play or cross-fade) or a transition just taken asks of the layer that
// owns a state machine.
struct PlayRequest
{
    uint32_t stateID = 0;            // path or name ID of the state; 0 from a transition
    float offset = 0.0f;             // normalized start time in the destination
    float transitionDuration = 0.0f;
    float transitionTime = 0.0f;     // starting progress of the cross-fade
    float overflowSeconds = 0.0f;    // how far the source state ran past the exit time
};
static_assert(sizeof(PlayRequest) == 20, "a play request is five 32-bit words");

// Built for each state machine before it is evaluated.
struct StateMachineEvalInput
{
    float deltaTime = 0.0f; // seconds
    ValueArray* parameters = nullptr; // the controller's; the evaluation clears completed triggers
    uint32_t motionSetWeightCount = 0;
    const float* motionSetWeights = nullptr; // the timing share of each motion set
    PlayRequest* playRequest = nullptr;      // of the owning layer; never null during an evaluation
};

// The evaluation of one motion set's blend tree of a state; all null where the state plays
// nothing for the set.
struct MotionSetScratch
{
    OffsetPtr<ValueArray> blendTreeInputs; // null also when the tree reads no parameter
    OffsetPtr<LeafList> leafList;
    OffsetPtr<BlendTreeWeightScratch> weightScratch;
};

struct StateScratch
{
    uint32_t motionSetCount = 0;
    OffsetPtr<MotionSetScratch> motionSets;
};

struct StateMachineScratch
{
    uint32_t stateCount = 0;
    OffsetPtr<OffsetPtr<StateScratch>> states;
    OffsetPtr<const ValueArrayConstant> parameters; // the controller's, set before every evaluation
};

// The clips one side plays for one motion set, as parallel arrays of `capacity` entries.
struct ClipBlendList
{
    uint32_t count = 0;
    OffsetPtr<uint32_t> clipIndices; // clip index within the layer
    OffsetPtr<float> weights;
    OffsetPtr<bool> reverse;
    OffsetPtr<bool> mirror;
    OffsetPtr<float> cycleOffsets;
    uint32_t capacity = 0;
};

// One side of a state machine's result: the current state, or the next during a transition.
struct StateBlend
{
    uint32_t motionSetCount = 0;
    OffsetPtr<ClipBlendList> clipLists; // one per motion set
    float time = 0.0f;         // normalized, after this evaluation
    float previousTime = 0.0f; // normalized, before it
    bool ikOnFeet = false;
};

struct StateMachineResult
{
    float blendFactor = 0.0f; // weight of the next side
    StateBlend current;
    StateBlend next;
    uint32_t motionSetCount = 0;
};

// Failing when a state instance cannot be built (null, after giving back what it took).
StateMachineInstance* CreateStateMachineInstance(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineInstance(StateMachineInstance* instance, memory::Allocator& allocator);

// One blend-tree instance per tree of the state.
StateInstance* CreateStateInstance(const StateConstant& state, memory::Allocator& allocator);
void DestroyStateInstance(StateInstance* instance, memory::Allocator& allocator);

// Leaf lists of `clipCapacity` entries.
StateMachineScratch* CreateStateMachineScratch(const StateMachineConstant& constant, uint32_t clipCapacity,
                                               memory::Allocator& allocator);
void DestroyStateMachineScratch(StateMachineScratch* scratch, memory::Allocator& allocator);

StateScratch* CreateStateScratch(const StateConstant& state, uint32_t clipCapacity, memory::Allocator& allocator);
void DestroyStateScratch(StateScratch* scratch, memory::Allocator& allocator);

// Both sides with a clip list of `clipCapacity` entries per motion set (no arrays for a
// capacity of 0).
StateMachineResult* CreateStateMachineResult(uint32_t motionSetCount, uint32_t clipCapacity, memory::Allocator& allocator);
void DestroyStateMachineResult(StateMachineResult* result, memory::Allocator& allocator);
}
