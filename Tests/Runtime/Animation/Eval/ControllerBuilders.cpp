/*
 * Assembles state machine records from the inside out and runs the finished machine. Conditions go
 * into transitions, clips into blend trees, and both of these into states, which the state machine
 * then takes by pointer. StateMachineRig receives the finished constant, makes the per-animator
 * records sized for it and passes them to EvaluateStateMachine with each Evaluate. Between two
 * calls a test changes the parameters, the play request or the motion set weights through the
 * rig's public members.
 */
#include "ControllerBuilders.h"

#include <cmath>

#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"

namespace velmoro::test
{
namespace
{
// One float per ID in list order, so the position in `ids` is the event slot.
ValueArrayConstant* SingleFloatEvents(const std::vector<uint32_t>& ids, memory::Allocator& allocator)
{
    ValueArrayConstant* const events = CreateValueArrayConstant(ValueType::Float, static_cast<uint32_t>(ids.size()), allocator);
    for (size_t i = 0; i < ids.size(); ++i)
        events->m_ValueArray[i].m_ID = ids[i];
    return events;
}

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}

ConditionConstant* ConstantBuilder::Condition(ConditionMode mode, uint32_t eventID, float threshold, float exitTime)
{
    return CreateConditionConstant(mode, eventID, threshold, exitTime, m_Allocator);
}

TransitionConstant* ConstantBuilder::Transition(uint32_t destination, std::initializer_list<ConditionConstant*> conditions,
                                                float duration, float offset, bool atomic)
{
    const std::vector<ConditionConstant*> list(conditions);
    return CreateTransitionConstant(static_cast<uint32_t>(list.size()), list.data(), destination, duration, offset, atomic,
                                    m_Allocator);
}

BlendTreeConstant* ConstantBuilder::Leaf(uint32_t clipID, float duration)
{
    BlendTreeConstant* const tree = CreateSingleClipBlendTree(clipID, m_Allocator);
    // The creation function takes no duration, so it is written into the tree's single node
    // afterwards.
    tree->m_NodeArray[0]->m_Duration = duration;
    return tree;
}

// The root is node 0 and the leaf of clip c is node c + 1, so three clips get the child indices 1,
// 2 and 3. The count comes from `clipIDs`; `thresholds` must have at least as many elements, as it
// is indexed without a check.
BlendTreeConstant* ConstantBuilder::OneD(uint32_t eventID, const std::vector<float>& thresholds,
                                         const std::vector<uint32_t>& clipIDs)
{
    const uint32_t count = static_cast<uint32_t>(clipIDs.size());
    std::vector<BlendTreeNodeConstant*> nodes;
    BlendTreeNodeConstant* const root = CreateBlendTreeNodeConstant(count, m_Allocator);
    root->m_BlendType = BlendType::OneD;
    root->m_BlendEventID = eventID;
    root->m_Blend1dData.Set(CreateBlend1dDataConstant(count, m_Allocator));
    nodes.push_back(root);
    for (uint32_t c = 0; c < count; ++c)
    {
        root->m_ChildIndices[c] = c + 1;
        root->m_Blend1dData->m_ChildThresholdArray[c] = thresholds[c];
        BlendTreeNodeConstant* const leaf = CreateBlendTreeNodeConstant(0, m_Allocator);
        leaf->m_ClipID = clipIDs[c];
        nodes.push_back(leaf);
    }
    return CreateBlendTreeConstant(nodes.data(), static_cast<uint32_t>(nodes.size()), SingleFloatEvents({eventID}, m_Allocator),
                                   m_Allocator);
}

// Nodes are laid out as in OneD. `positions` needs an element for each clip, and `type` selects
// the pair data: FreeformCartesian2D gets offsets, any other type gets angles and magnitudes.
BlendTreeConstant* ConstantBuilder::TwoD(BlendType type, uint32_t eventX, uint32_t eventY,
                                         const std::vector<Vector2f>& positions, const std::vector<uint32_t>& clipIDs)
{
    const uint32_t n = static_cast<uint32_t>(clipIDs.size());
    std::vector<BlendTreeNodeConstant*> nodes;
    BlendTreeNodeConstant* const root = CreateBlendTreeNodeConstant(n, m_Allocator);
    root->m_BlendType = type;
    root->m_BlendEventID = eventX;
    root->m_BlendEventYID = eventY;
    // Each child has the n - 1 others as neighbours. The sizes are needed when the data record is
    // created, before the lists are filled.
    const std::vector<uint32_t> neighbours(n, n - 1);
    Blend2dDataConstant* const data = CreateBlend2dDataConstant(n, neighbours.data(), m_Allocator);
    root->m_Blend2dData.Set(data);
    nodes.push_back(root);
    for (uint32_t i = 0; i < n; ++i)
    {
        root->m_ChildIndices[i] = i + 1;
        data->m_ChildPositionArray[i] = positions[i];
        data->m_ChildMagnitudeArray[i] = Length(positions[i]);
        // k advances only for accepted neighbours, which keeps the list dense: with three
        // children, child 1 gets {0, 2}.
        uint32_t k = 0;
        for (uint32_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            data->m_ChildNeighborListArray[i].m_NeighborArray[k++] = j;
            const Vector2f& a = positions[i];
            const Vector2f& b = positions[j];
            Vector2f pair;
            float inverse;
            if (type == BlendType::FreeformCartesian2D)
            {
                // For a = (1, 0) and b = (1, 2) the offset is (0, 2) and the inverse 1/4. The
                // positions have to differ, because equal ones divide by zero.
                pair = Vector2f(b.x - a.x, b.y - a.y);
                inverse = 1.0f / (pair.x * pair.x + pair.y * pair.y);
            }
            else
            {
                const float average = 0.5f * (Length(a) + Length(b));
                // The average is zero when both children sit at the origin. The inverse is then 0,
                // which makes the magnitude change 0 instead of NaN.
                inverse = average > 0.0f ? 1.0f / average : 0.0f;
                float angle = 0.0f;
                // A child at the origin has no direction, so its angle to any other child stays 0
                // and the division below is avoided.
                if (Length(a) > 0.0f && Length(b) > 0.0f)
                {
                    // Rounding can push the cosine of parallel vectors slightly past 1, where acos
                    // returns NaN; the clamp prevents that.
                    angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, (a.x * b.x + a.y * b.y) / (Length(a) * Length(b)))));
                    // acos gives 0 to pi without a direction, and the sign of the cross product
                    // adds it. From (1, 0) to (0, -1) the cross product is -1, so the angle
                    // becomes -pi/2.
                    if (a.x * b.y - a.y * b.x < 0.0f)
                        angle = -angle;
                }
                // With lengths 1 and 3 the average is 2, the inverse 0.5 and the magnitude change
                // (3 - 1) * 0.5 = 1.
                pair = Vector2f(angle, (Length(b) - Length(a)) * inverse);
            }
            // The child is the column and the neighbour the row: with n = 3 the pair from child 1
            // to child 2 is at 1 + 2 * 3 = 7. The diagonal is skipped by the loop and not written
            // here.
            data->m_ChildPairVectorArray[i + j * n] = pair;
            data->m_ChildPairAvgMagInvArray[i + j * n] = inverse;
        }
        BlendTreeNodeConstant* const leaf = CreateBlendTreeNodeConstant(0, m_Allocator);
        leaf->m_ClipID = clipIDs[i];
        nodes.push_back(leaf);
    }
    // The order of the two IDs makes x event slot 0 and y event slot 1.
    return CreateBlendTreeConstant(nodes.data(), static_cast<uint32_t>(nodes.size()),
                                   SingleFloatEvents({eventX, eventY}, m_Allocator), m_Allocator);
}

// The position of a tree in `trees` is its motion set, so the order of the list matters.
StateConstant* ConstantBuilder::State(uint32_t id, std::initializer_list<BlendTreeConstant*> trees,
                                      std::initializer_list<TransitionConstant*> transitions, float speed)
{
    const std::vector<BlendTreeConstant*> perMotionSet(trees);
    const std::vector<TransitionConstant*> list(transitions);
    return CreateStateConstant(static_cast<uint32_t>(list.size()), list.data(), speed, true, false, 0.0f,
                               static_cast<uint32_t>(perMotionSet.size()), perMotionSet.data(), id, id + kPathIDOffset, 0,
                               true, m_Allocator);
}

StateMachineConstant* ConstantBuilder::StateMachine(std::initializer_list<StateConstant*> states,
                                                    std::initializer_list<TransitionConstant*> anyState, uint32_t motionSets,
                                                    uint32_t defaultState)
{
    const std::vector<StateConstant*> stateList(states);
    const std::vector<TransitionConstant*> anyList(anyState);
    return CreateStateMachineConstant(static_cast<uint32_t>(stateList.size()), stateList.data(), defaultState,
                                      static_cast<uint32_t>(anyList.size()), anyList.data(), motionSets, m_Allocator);
}

ValueArrayConstant* ConstantBuilder::Parameters(const std::vector<std::pair<uint32_t, ValueType>>& parameters)
{
    std::vector<ValueType> types;
    for (const auto& [id, type] : parameters)
        types.push_back(type);
    // Creation takes the types alone, so the IDs are written afterwards, by the same positions.
    ValueArrayConstant* const constant = CreateValueArrayConstant(types.data(), static_cast<uint32_t>(types.size()), m_Allocator);
    for (size_t i = 0; i < parameters.size(); ++i)
        constant->m_ValueArray[i].m_ID = parameters[i].first;
    return constant;
}

// The members are references bound to what the pointers refer to, so neither pointer may be null.
// Members are initialised in the order of the class, with m_Allocator last, which is why the
// creation calls use the parameter `allocator`.
StateMachineRig::StateMachineRig(memory::Allocator& allocator, StateMachineConstant* stateMachine,
                                 ValueArrayConstant* parameterValues, uint32_t clipCapacity)
    : constant(*stateMachine)
    , parameterConstant(*parameterValues)
    , parameters(*CreateValueArray(*parameterValues, allocator))
    , instance(*CreateStateMachineInstance(*stateMachine, allocator))
    , scratch(*CreateStateMachineScratch(*stateMachine, clipCapacity, allocator))
    , result(*CreateStateMachineResult(stateMachine->m_MotionSetCount, clipCapacity, allocator))
    , motionSetWeights(stateMachine->m_MotionSetCount, 0.0f)
    , m_Allocator(allocator)
{
    // Motion set 0 starts with full weight and the others with none. A machine without motion sets
    // leaves the vector empty, and then there is no element to write.
    if (!motionSetWeights.empty())
        motionSetWeights[0] = 1.0f;
    scratch.parameters.Set(&parameterConstant);
    // No clips stand behind the leaves, so their lengths have to be set before the first
    // evaluation.
    SetClipLengths(1.0f);
}

StateMachineRig::~StateMachineRig()
{
    // Records go in the reverse order of their creation, the constants last, since the others were
    // made from them. The two constants were created by the caller but are destroyed here, so the
    // caller must not destroy them again.
    DestroyStateMachineResult(&result, m_Allocator);
    DestroyStateMachineScratch(&scratch, m_Allocator);
    DestroyStateMachineInstance(&instance, m_Allocator);
    DestroyValueArray(&parameters, m_Allocator);
    DestroyValueArrayConstant(&parameterConstant, m_Allocator);
    DestroyStateMachineConstant(&constant, m_Allocator);
}

void StateMachineRig::SetClipLengths(float seconds)
{
    // The lengths are kept in the instance, one for each leaf, so a test can change them between
    // two evaluations without touching the constant.
    for (uint32_t s = 0; s < instance.stateCount; ++s)
    {
        StateInstance& state = *instance.states[s];
        for (uint32_t t = 0; t < state.blendTreeCount; ++t)
        {
            BlendTreeInstance& tree = *state.blendTrees[t];
            for (uint32_t leaf = 0; leaf < tree.leafCount; ++leaf)
                tree.leafClipLengths[leaf] = seconds;
        }
    }
}

void StateMachineRig::Evaluate(float deltaTime)
{
    // The input is rebuilt for each call and borrows the rig's members. Reading the size and
    // pointer of the weights here keeps them valid after a test has resized the vector. The rig
    // itself does not reset `request` between calls.
    StateMachineEvalInput input;
    input.deltaTime = deltaTime;
    input.parameters = &parameters;
    input.motionSetWeightCount = static_cast<uint32_t>(motionSetWeights.size());
    input.motionSetWeights = motionSetWeights.data();
    input.playRequest = &request;
    EvaluateStateMachine(constant, input, result, instance, scratch);
}
}
