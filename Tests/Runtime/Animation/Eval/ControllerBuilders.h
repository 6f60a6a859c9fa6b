#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/StateMachine.h"
#include "Runtime/Animation/Eval/Controller/StateMachineConstant.h"
#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Math/Vector2.h"

// Small controllers, state machines and blend trees for the tests, built through the
// library's creation functions. A builder makes records in one allocator; the records are
// destroyed through their owners (the state machine, the controller).
namespace velmoro::test
{
class ConstantBuilder
{
public:
    explicit ConstantBuilder(memory::Allocator& allocator) : m_Allocator(allocator) {}

    ConditionConstant* Condition(ConditionMode mode, uint32_t eventID, float threshold = 0.0f, float exitTime = 0.0f);
    ConditionConstant* ExitTime(float exitTime) { return Condition(ConditionMode::ExitTime, 0, 0.0f, exitTime); }
    TransitionConstant* Transition(uint32_t destination, std::initializer_list<ConditionConstant*> conditions,
                                   float duration = 0.0f, float offset = 0.0f, bool atomic = true);

    // One leaf of the clip.
    BlendTreeConstant* Leaf(uint32_t clipID, float duration = 1.0f);
    // A 1D node over leaves of the clips, read from parameter `eventID` (event slot 0).
    BlendTreeConstant* OneD(uint32_t eventID, const std::vector<float>& thresholds, const std::vector<uint32_t>& clipIDs);
    // A 2D node over leaves of the clips at `positions`; every child is a neighbour of every
    // other, with the pair data of gradient bands (cartesian: the pair's offset and its inverse
    // squared length; directional: the signed angle and the magnitude change over the average
    // magnitude, with the inverse average magnitude).
    BlendTreeConstant* TwoD(BlendType type, uint32_t eventX, uint32_t eventY, const std::vector<Vector2f>& positions,
                            const std::vector<uint32_t>& clipIDs);

    // A state with name ID `id`, path ID `id` + kPathIDOffset, playing trees[m] for motion set m.
    static constexpr uint32_t kPathIDOffset = 1000;
    StateConstant* State(uint32_t id, std::initializer_list<BlendTreeConstant*> trees,
                         std::initializer_list<TransitionConstant*> transitions = {}, float speed = 1.0f);
    StateMachineConstant* StateMachine(std::initializer_list<StateConstant*> states,
                                       std::initializer_list<TransitionConstant*> anyState = {}, uint32_t motionSets = 1,
                                       uint32_t defaultState = 0);
    // Parameters of the given IDs and types, indexed per type in order.
    ValueArrayConstant* Parameters(const std::vector<std::pair<uint32_t, ValueType>>& parameters);

private:
    memory::Allocator& m_Allocator;
};

// The per-animator records of one state machine, evaluated with EvaluateStateMachine. The rig
// takes over the constant and the parameters.
class StateMachineRig
{
public:
    StateMachineRig(memory::Allocator& allocator, StateMachineConstant* constant, ValueArrayConstant* parameters,
                    uint32_t clipCapacity = 4);
    ~StateMachineRig();
    StateMachineRig(const StateMachineRig&) = delete;
    StateMachineRig& operator=(const StateMachineRig&) = delete;

    // Sets the length of every leaf clip of every state.
    void SetClipLengths(float seconds);
    void Evaluate(float deltaTime);

    StateMachineConstant& constant;
    ValueArrayConstant& parameterConstant;
    ValueArray& parameters;
    StateMachineInstance& instance;
    StateMachineScratch& scratch;
    StateMachineResult& result;
    PlayRequest request;
    std::vector<float> motionSetWeights;

private:
    memory::Allocator& m_Allocator;
};
}
