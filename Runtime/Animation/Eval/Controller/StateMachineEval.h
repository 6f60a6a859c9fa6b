#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Controller/StateMachine.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"

// Once per evaluation each state machine decides which state is current, whether a transition
// runs and how far it has come, and which clips each side plays with which weights.
namespace velmoro
{
struct AnimatorEvalInput;
struct AnimatorInstance;
struct AnimatorScratch;
struct ControllerConstant;

// What a transition's conditions read.
struct TransitionInput
{
    const ValueArray* parameters = nullptr; // the controller's parameter values
    float time = 0.0f;         // the current state's normalized time after this evaluation's step
    float previousTime = 0.0f; // and before it
};

struct TransitionResult
{
    bool taken = false;
    float progress = 0.0f; // starting progress: the exit-time overflow over the duration
    float offset = 0.0f;   // m_TransitionOffset
    float overflow = 0.0f; // normalized time the state ran past the exit time
    float duration = 0.0f; // m_TransitionDuration
};

// Evaluates every state machine of the controller with the play requests and delta time of
// `input` and the parameters of the controller instance, then sets the scratch's needsFootIK
// when the current or the next state of any state machine asks for IK on the feet. Does
// nothing without a controller constant or without the animator's controller records.
void EvaluateStateMachines(const ControllerConstant* controller, AnimatorEvalInput& input, AnimatorInstance& instance,
                           AnimatorScratch& scratch);

// One evaluation: advances the current state, applies a pending play request or looks for a
// transition (any-state transitions first), advances the running transition, evaluates the
// next state, sets the motion-set weights and completes the transition at progress 1.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineEvalInput& input,
                          StateMachineResult& result, StateMachineInstance& instance, StateMachineScratch& scratch);

// Advances one state into one side of the result: its clip lists from its blend trees, its
// new time and its IK flag. Returns the state's duration in seconds (0 when it plays nothing).
float EvaluateState(const ValueArrayConstant* parameters, const StateConstant& state, const StateMachineEvalInput& input,
                    StateMachineInstance& instance, StateBlend& blend, StateInstance& stateInstance, StateScratch& scratch);

// Whether all of the transition's conditions hold (a transition without conditions is never
// taken), with its starting progress and exit-time overflow. A condition on a parameter that
// is missing, of another type than its mode reads, or whose slot lies outside the values is
// false.
void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionResult& result,
                        const ValueArrayConstant* parameters);

// The first state whose m_PathID or m_NameID is `id`, or -1.
int32_t FindStateByID(const StateMachineConstant& constant, uint32_t id);

// The transition a running transition index names from `currentState`; null for a play
// cross-fade and for an index outside the transitions.
const TransitionConstant* TransitionFromIndex(const StateMachineConstant& constant, uint32_t currentState, uint32_t index);

// The instance of the tree a state plays for motion set m; null when it plays none.
BlendTreeInstance* BlendTreeInstanceForMotionSet(const StateConstant& state, const StateInstance& instance, uint32_t m);
}
