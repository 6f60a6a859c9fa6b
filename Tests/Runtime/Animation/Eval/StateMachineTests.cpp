/*
 * Checks how transitions are decided and how a state machine carries them out. The exit time and
 * condition fixtures build a single transition and pass it straight to EvaluateTransition. The
 * state machine fixtures build a whole controller, hand it to a StateMachineRig, write parameters
 * through Flag and step it with Evaluate, then read what changed in rig.instance and rig.result.
 * State, progress and time carry over from one Evaluate to the next, so the order and size of the
 * steps within a test matter. Each fixture owns a counting allocator, and its live block count
 * must be back at zero once the test's objects are released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ControllerBuilders.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using test::ConstantBuilder;
using test::StateMachineRig;

// Parameter IDs, not slots: a value is found by ID first and then read from the array of its type,
// so kInt is 2 while its value sits in integer slot 0.
constexpr uint32_t kFloat = 1, kInt = 2, kBool = 3, kTrigger = 4;

// Exit times: whether a transition is taken between a previous and a current state time, and
// by how much the state ran past its exit time.
struct ExitTimeCase
{
    // Times are in state lengths, where the whole part counts finished loops: 2.05 is 5 % into the
    // third pass.
    float exitTime, previous, time;
    bool taken;
    // Checked only when the transition is taken.
    float overflow;
};

class ExitTimeTest : public testing::TestWithParam<ExitTimeCase>
{
protected:
    test::CountingAllocator m_Allocator;
};

// The interval is open at its start and closed at its end, so consecutive evaluations that share a
// boundary time cannot both take the transition.
TEST_P(ExitTimeTest, TakenWhenTheStateTimeCrossesTheExitTime)
{
    const ExitTimeCase& c = GetParam();
    ConstantBuilder build(m_Allocator);
    // Each case runs with a zero and a nonzero duration, since progress is worked out differently
    // for the two.
    for (const float duration : {0.0f, 0.25f})
    {
        TransitionConstant* const transition = build.Transition(1, {build.ExitTime(c.exitTime)}, duration, 0.125f);
        TransitionInput input;
        input.previousTime = c.previous;
        input.time = c.time;
        TransitionResult result;
        // No parameter constant is needed, because an exit time condition looks only at the two
        // times in the input.
        EvaluateTransition(*transition, input, result, nullptr);
        EXPECT_EQ(c.taken, result.taken);
        // Duration and offset are reported even when the transition is not taken, hence these
        // checks stand outside the branch.
        EXPECT_EQ(duration, result.duration);
        EXPECT_EQ(0.125f, result.offset);
        if (c.taken)
        {
            EXPECT_NEAR(c.overflow, result.overflow, 1e-5f);
            // Progress is the overflow as a share of the duration: 0.1 over 0.25 gives 0.4. A zero
            // duration cannot be divided by and counts as finished, 1.
            EXPECT_NEAR(duration == 0.0f ? 1.0f : c.overflow / duration, result.progress, 1e-4f);
        }
        DestroyTransitionConstant(transition, m_Allocator);
    }
    EXPECT_EQ(0u, m_Allocator.LiveBlocks());
}

INSTANTIATE_TEST_SUITE_P(Times, ExitTimeTest,
                         testing::Values(
                             // Wrapped from 0.95 to 0.05: 0.9 lies in neither (-0.05, 0.05] nor (0.95, 1.05].
                             ExitTimeCase{0.9f, 1.95f, 2.05f, false, 0.0f}, ExitTimeCase{0.98f, 1.95f, 2.05f, true, 0.07f},
                             ExitTimeCase{0.5f, 0.4f, 0.6f, true, 0.1f}, ExitTimeCase{0.5f, 3.4f, 3.6f, true, 0.1f},
                             ExitTimeCase{0.5f, 0.5f, 0.5f, false, 0.0f}, ExitTimeCase{0.5f, 0.6f, 0.9f, false, 0.0f},
                             // Above 1 an exit time is reached once, never by wrapping.
                             ExitTimeCase{2.5f, 2.4f, 2.6f, true, 0.1f}, ExitTimeCase{2.5f, 0.4f, 0.6f, false, 0.0f},
                             ExitTimeCase{2.5f, 3.4f, 3.6f, false, 0.0f}, ExitTimeCase{2.5f, 2.5f, 2.7f, false, 0.0f},
                             // 1.0 is reached whenever the time reaches or passes a whole number.
                             ExitTimeCase{1.0f, 0.9f, 1.0f, true, 0.0f}, ExitTimeCase{1.0f, 1.95f, 2.05f, true, 0.05f},
                             ExitTimeCase{1.0f, 0.2f, 0.8f, false, 0.0f}, ExitTimeCase{1.0f, 1.0f, 1.1f, false, 0.0f}));

// Conditions over one parameter of each type: float 0.5, integer 3, boolean set, trigger set.
struct ConditionCase
{
    const char* name;
    ConditionMode mode;
    // The ID of the parameter to test; 77 is used for one that does not exist.
    uint32_t eventID;
    float threshold;
    bool holds;
};

// Builds the four parameters once per test; the tests may then change the slots or values before
// calling Holds.
class ConditionTest : public testing::TestWithParam<ConditionCase>
{
protected:
    ConditionTest()
    {
        ConstantBuilder build(m_Allocator);
        m_Parameters = build.Parameters(
            {{kFloat, ValueType::Float}, {kInt, ValueType::Int}, {kBool, ValueType::Bool}, {kTrigger, ValueType::Trigger}});
        m_Values = CreateValueArray(*m_Parameters, m_Allocator);
        // Slots count per value type, so the float and the integer both have slot 0. Booleans and
        // triggers share one array and therefore get slots 0 and 1.
        m_Values->m_FloatValues[0] = 0.5f;
        m_Values->m_IntValues[0] = 3;
        m_Values->m_BoolValues[0] = true;  // kBool
        m_Values->m_BoolValues[1] = true;  // kTrigger
    }
    ~ConditionTest() override
    {
        DestroyValueArray(m_Values, m_Allocator);
        DestroyValueArrayConstant(m_Parameters, m_Allocator);
        // Must come after both destroy calls, since the parameters and values are blocks of the
        // same allocator.
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
    }
    // Wraps the condition in a transition that has no other, so the transition is taken exactly
    // when the condition holds. The transition is freed before returning, which keeps the block
    // count balanced however often this is called.
    bool Holds(const ConditionCase& c)
    {
        ConstantBuilder build(m_Allocator);
        TransitionConstant* const transition = build.Transition(0, {build.Condition(c.mode, c.eventID, c.threshold)});
        TransitionInput input;
        input.parameters = m_Values;
        TransitionResult result;
        EvaluateTransition(*transition, input, result, m_Parameters);
        DestroyTransitionConstant(transition, m_Allocator);
        return result.taken;
    }

    test::CountingAllocator m_Allocator;
    ValueArrayConstant* m_Parameters = nullptr;
    ValueArray* m_Values = nullptr;
};

// A mode applied to a parameter of the wrong type is false, and so is its negated form: IfNot on
// an integer does not hold either.
TEST_P(ConditionTest, HoldsOnlyForItsParameterType)
{
    EXPECT_EQ(GetParam().holds, Holds(GetParam()));
}

// Thresholds are chosen to tell near misses apart. Integer 3 is less than 3.5 and not equal to
// 3.5, which would both come out the other way if the threshold were cut to 3. Greater on the
// boolean uses -1 and NotEqual uses 7, which a boolean read as 0 or 1 would satisfy, so false
// proves that the type is checked. Greater and Less are strict: 0.5 against 0.5 fails both. The
// case names become test name suffixes and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    testing::Values(ConditionCase{"IfBool", ConditionMode::If, kBool, 0.0f, true},
                    ConditionCase{"IfTrigger", ConditionMode::If, kTrigger, 0.0f, true},
                    ConditionCase{"IfNotBool", ConditionMode::IfNot, kBool, 0.0f, false},
                    ConditionCase{"IfOnFloat", ConditionMode::If, kFloat, 0.0f, false},
                    ConditionCase{"IfNotOnInt", ConditionMode::IfNot, kInt, 0.0f, false},
                    ConditionCase{"GreaterFloat", ConditionMode::Greater, kFloat, 0.4f, true},
                    ConditionCase{"GreaterFloatEqual", ConditionMode::Greater, kFloat, 0.5f, false},
                    ConditionCase{"GreaterInt", ConditionMode::Greater, kInt, 2.5f, true},
                    ConditionCase{"LessInt", ConditionMode::Less, kInt, 3.5f, true},
                    ConditionCase{"LessFloat", ConditionMode::Less, kFloat, 0.5f, false},
                    ConditionCase{"GreaterOnBool", ConditionMode::Greater, kBool, -1.0f, false},
                    ConditionCase{"EqualsInt", ConditionMode::Equals, kInt, 3.0f, true},
                    ConditionCase{"EqualsIntOther", ConditionMode::Equals, kInt, 3.5f, false},
                    ConditionCase{"EqualsOnFloat", ConditionMode::Equals, kFloat, 0.5f, false},
                    ConditionCase{"NotEqualInt", ConditionMode::NotEqual, kInt, 2.0f, true},
                    ConditionCase{"NotEqualOnBool", ConditionMode::NotEqual, kBool, 7.0f, false},
                    ConditionCase{"ModeNone", ConditionMode::None, kBool, 0.0f, false},
                    ConditionCase{"ModeAboveSeven", static_cast<ConditionMode>(8), kBool, 0.0f, false},
                    ConditionCase{"UnknownParameter", ConditionMode::If, 77, 0.0f, false}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// Entries 2 and 1 are kBool and kInt in the order the fixture lists them. There are two boolean
// slots and one integer slot, so 5 and 9 lie beyond the ends.
TEST_F(ConditionTest, ASlotOutsideTheValuesIsFalse)
{
    // Asset data naming a slot beyond the arrays reads nothing.
    m_Parameters->m_ValueArray[2].m_Index = 5;
    m_Parameters->m_ValueArray[1].m_Index = 9;
    EXPECT_FALSE(Holds({"", ConditionMode::If, kBool, 0.0f, false}));
    EXPECT_FALSE(Holds({"", ConditionMode::Equals, kInt, 3.0f, false}));
    // With its proper slot this would hold, as 3 is greater than 0.
    EXPECT_FALSE(Holds({"", ConditionMode::Greater, kInt, 0.0f, false}));
}

// An empty condition list means never taken, not "all of nothing holds".
TEST_F(ConditionTest, ATransitionNeedsConditionsAndAllOfThemToHold)
{
    ConstantBuilder build(m_Allocator);
    TransitionInput input;
    input.parameters = m_Values;
    TransitionResult result;
    TransitionConstant* const none = build.Transition(0, {});
    EvaluateTransition(*none, input, result, m_Parameters);
    EXPECT_FALSE(result.taken);
    // The boolean holds from the start while the integer is 3 and not 4, so one failing condition
    // is enough to refuse the transition until the value changes below.
    TransitionConstant* const both = build.Transition(0, {build.Condition(ConditionMode::If, kBool),
                                                          build.Condition(ConditionMode::Equals, kInt, 4.0f)});
    EvaluateTransition(*both, input, result, m_Parameters);
    EXPECT_FALSE(result.taken);
    m_Values->m_IntValues[0] = 4;
    // The same result object is used again, so the evaluation has to overwrite the earlier
    // outcome.
    EvaluateTransition(*both, input, result, m_Parameters);
    EXPECT_TRUE(result.taken);
    DestroyTransitionConstant(none, m_Allocator);
    DestroyTransitionConstant(both, m_Allocator);
}

// Tests pass freshly built machine and parameter constants to a rig and never free them
// themselves; the rig releases them when it goes out of scope.
class StateMachineTest : public testing::Test
{
protected:
    // Runs after the test body has ended and its local rig is gone, so a nonzero count means that
    // a constant or the rig's own memory was not released.
    void TearDown() override { EXPECT_EQ(0u, m_Allocator.LiveBlocks()); }

    // Booleans are listed before triggers, and both kinds end up in the boolean array. A test
    // should reach them through Flag and not count slots by hand.
    ValueArrayConstant* Parameters(const std::vector<uint32_t>& bools, const std::vector<uint32_t>& triggers = {})
    {
        std::vector<std::pair<uint32_t, ValueType>> list;
        for (uint32_t id : bools)
            list.emplace_back(id, ValueType::Bool);
        for (uint32_t id : triggers)
            list.emplace_back(id, ValueType::Trigger);
        return m_Build.Parameters(list);
    }
    ConditionConstant* If(uint32_t id) { return m_Build.Condition(ConditionMode::If, id); }
    // The bool slot of parameter `id` (its index in the constant's order).
    static bool& Flag(StateMachineRig& rig, uint32_t id)
    {
        const int32_t entry = FindValueIndex(&rig.parameterConstant, id);
        return rig.parameters.m_BoolValues[rig.parameterConstant.m_ValueArray[entry].m_Index];
    }
    static uint32_t ClipCount(const StateBlend& side, uint32_t motionSet = 0) { return side.clipLists[motionSet].count; }
    // Reads entry 0 directly, so check ClipCount first; an empty list has no first clip.
    static uint32_t FirstClip(const StateBlend& side, uint32_t motionSet = 0) { return side.clipLists[motionSet].clipIndices[0]; }

    // Declared before the builder, which is constructed with a reference to it and so must be
    // initialised after it.
    test::CountingAllocator m_Allocator;
    ConstantBuilder m_Build{m_Allocator};
};

// The last two arguments of StateMachine are the motion set count and the index of the default
// state, here the second state.
TEST_F(StateMachineTest, TheDefaultStatePlaysAndAdvancesByItsLength)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}), m_Build.State(2, {m_Build.Leaf(200)})}, {},
                                             1, 1),
                        Parameters({}));
    rig.SetClipLengths(2.0f);
    // Half a second of a state lasting 2 seconds moves its time by 0.5 / 2 = 0.25.
    rig.Evaluate(0.5f);
    // Current and next states are indices into the machine's state list, not state IDs: ID 2 is
    // index 1.
    EXPECT_EQ(1u, rig.instance.currentState);
    ASSERT_EQ(1u, ClipCount(rig.result.current));
    EXPECT_EQ(1u, FirstClip(rig.result.current)) << "the second state's clip follows the first state's";
    EXPECT_EQ(1.0f, rig.result.current.clipLists[0].weights[0]);
    EXPECT_FLOAT_EQ(0.25f, rig.result.current.time);
    EXPECT_EQ(0.0f, rig.result.current.previousTime);
    EXPECT_TRUE(rig.result.current.ikOnFeet);
    EXPECT_FALSE(rig.instance.inTransition);
    // Without a transition the next side has no clips, and the current side carries the full
    // weight of the motion set.
    EXPECT_EQ(0u, ClipCount(rig.result.next));
    EXPECT_EQ(1.0f, rig.instance.motionSetWeights[0]);
    EXPECT_FLOAT_EQ(2.0f, rig.instance.states[1]->duration);
}

// With no clip lengths set a state lasts 1 second, so seconds and state time are the same here:
// 0.4 stays short of the exit time 0.5, and 0.6 passes it by 0.1.
TEST_F(StateMachineTest, AZeroDurationExitTimeTransitionCompletesWhenItIsTaken)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(1, {m_Build.ExitTime(0.5f)})}),
                                              m_Build.State(2, {m_Build.Leaf(200)})}),
                        Parameters({}));
    rig.Evaluate(0.4f);
    EXPECT_EQ(0u, rig.instance.currentState);
    rig.Evaluate(0.2f);
    EXPECT_EQ(1u, rig.instance.currentState);
    EXPECT_FALSE(rig.instance.inTransition);
    EXPECT_FALSE(rig.instance.playPending);
    // On completion the destination becomes the current side within the same evaluation, so the
    // blend is back at 0 and the next side is empty.
    EXPECT_EQ(0.0f, rig.result.blendFactor);
    ASSERT_EQ(1u, ClipCount(rig.result.current));
    EXPECT_EQ(1u, FirstClip(rig.result.current));
    EXPECT_EQ(0u, ClipCount(rig.result.next));
    // The destination starts at its offset plus the overflow past the exit time.
    EXPECT_NEAR(0.1f, rig.result.current.time, 1e-5f);
    // The overflow has already gone into the destination's time; a remainder left here would be
    // counted again.
    EXPECT_EQ(0.0f, rig.request.overflowSeconds);
}

// The duration is a share of the source state's length: 0.5 of a 2 second state is a fade of 1
// second.
TEST_F(StateMachineTest, ATransitionFadesByItsDurationInTheSourceStatesTime)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(1, {If(kBool)}, 0.5f, 0.25f)}),
                                              m_Build.State(2, {m_Build.Leaf(200)})}),
                        Parameters({kBool}));
    rig.SetClipLengths(2.0f);
    Flag(rig, kBool) = true;
    rig.Evaluate(0.2f);
    // Taken while idle: the starting progress stays for this evaluation.
    EXPECT_TRUE(rig.instance.inTransition);
    EXPECT_EQ(0u, rig.instance.transitionIndex);
    EXPECT_EQ(0.0f, rig.result.blendFactor);
    EXPECT_FLOAT_EQ(0.25f, rig.result.next.time) << "the destination starts at the transition offset";
    // The previous time lies one step before the offset, and a step of 0.2 seconds is 0.1 of the 2
    // second destination.
    EXPECT_FLOAT_EQ(0.25f - 0.1f, rig.result.next.previousTime);
    rig.Evaluate(0.2f);
    EXPECT_FLOAT_EQ(0.2f / (0.5f * 2.0f), rig.result.blendFactor);
    ASSERT_EQ(1u, ClipCount(rig.result.current));
    ASSERT_EQ(1u, ClipCount(rig.result.next));
    EXPECT_EQ(1u, FirstClip(rig.result.next));
    // Progress goes from 0.2 to 0.5 and then 0.8, still fading; the next step brings it to 1.1 and
    // completes the transition.
    rig.Evaluate(0.3f);
    rig.Evaluate(0.3f);
    EXPECT_TRUE(rig.instance.inTransition);
    rig.Evaluate(0.3f);
    EXPECT_FALSE(rig.instance.inTransition);
    EXPECT_EQ(1u, rig.instance.currentState);
}

// With an interruptible transition at index 2 of the current state running, which transition
// may take over.
struct InterruptCase
{
    const char* name;
    // Set only after the transition at index 2 has started, so the candidate competes with a
    // running transition and not with an idle state.
    uint32_t flag; // the parameter of the candidate
    bool takesOver;
    uint32_t transitionIndex;
};

// Takes the helpers and the leak check from StateMachineTest and adds the parameter as a separate
// interface, so the plain tests of the base stay unparameterised.
class InterruptTest : public StateMachineTest, public testing::WithParamInterface<InterruptCase>
{
};

// One parameter per transition, named after its list and position, so each can be switched on
// alone.
constexpr uint32_t kOwn0 = 10, kOwn1 = 11, kOwn2 = 12, kOwn3 = 13, kAny0 = 20, kAny1 = 21;

// An interruptible own transition gives way to any-state transitions and to own transitions listed
// before it, but not to later ones.
TEST_P(InterruptTest, HigherPriorityTransitionsTakeOver)
{
    const InterruptCase& c = GetParam();
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)},
                                                            {m_Build.Transition(1, {If(kOwn0)}, 0.5f), m_Build.Transition(1, {If(kOwn1)}, 0.5f),
                                                             m_Build.Transition(2, {If(kOwn2)}, 0.5f, 0.0f, false),
                                                             m_Build.Transition(1, {If(kOwn3)}, 0.5f)}),
                                              m_Build.State(2, {m_Build.Leaf(200)}), m_Build.State(3, {m_Build.Leaf(300)})},
                                             {m_Build.Transition(1, {If(kAny0)}, 0.5f), m_Build.Transition(1, {If(kAny1)}, 0.5f)}),
                        Parameters({kOwn0, kOwn1, kOwn2, kOwn3, kAny0, kAny1}));
    // The running transition is the only one that leads to state 2; the candidates lead to state
    // 1, so nextState shows which of them won. It is also the only one whose last argument, false,
    // makes it interruptible.
    Flag(rig, kOwn2) = true;
    rig.Evaluate(0.1f);
    ASSERT_EQ(2u, rig.instance.transitionIndex);
    // Cleared so that only the candidate's condition holds. The running transition does not need
    // its condition any more.
    Flag(rig, kOwn2) = false;
    Flag(rig, c.flag) = true;
    // A step of 0.1 is 0.2 of the fade, so the transition has not completed and a change of index
    // can only come from an interruption.
    rig.Evaluate(0.1f);
    EXPECT_TRUE(rig.instance.inTransition);
    EXPECT_EQ(c.transitionIndex, rig.instance.transitionIndex);
    EXPECT_EQ(c.takesOver, rig.instance.interrupted);
    EXPECT_EQ(c.takesOver ? 1u : 2u, rig.instance.nextState);
}

// kAny1 is the second any-state transition, hence the base plus 1. For OwnLater the index stays 2,
// the transition that was already running.
INSTANTIATE_TEST_SUITE_P(Candidates, InterruptTest,
                         testing::Values(InterruptCase{"OwnFirst", kOwn0, true, 0}, InterruptCase{"OwnSecond", kOwn1, true, 1},
                                         InterruptCase{"OwnLater", kOwn3, false, 2},
                                         InterruptCase{"AnyState", kAny1, true, kAnyStateTransitionBase + 1}),
                         [](const testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

// kOwn0 drives the state's own transition, while kOwn1 drives the third any-state transition,
// which is listed after the running one.
TEST_F(StateMachineTest, AnInterruptibleAnyStateTransitionGivesWayToEarlierAnyStateTransitionsOnly)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(1, {If(kOwn0)}, 0.5f)}),
                                              m_Build.State(2, {m_Build.Leaf(200)})},
                                             {m_Build.Transition(1, {If(kAny0)}, 0.5f), m_Build.Transition(1, {If(kAny1)}, 0.5f, 0.0f, false),
                                              m_Build.Transition(0, {If(kOwn1)}, 0.5f)}),
                        Parameters({kOwn0, kOwn1, kAny0, kAny1}));
    Flag(rig, kAny1) = true;
    rig.Evaluate(0.1f);
    ASSERT_EQ(kAnyStateTransitionBase + 1, rig.instance.transitionIndex);
    Flag(rig, kAny1) = false;
    Flag(rig, kOwn0) = true;
    Flag(rig, kOwn1) = true;
    rig.Evaluate(0.1f);
    EXPECT_EQ(kAnyStateTransitionBase + 1, rig.instance.transitionIndex) << "later any-state and own transitions wait";
    // The first any-state transition precedes the running one, so it takes over although the fade
    // is under way at 0.2 of its duration.
    Flag(rig, kAny0) = true;
    rig.Evaluate(0.1f);
    EXPECT_EQ(kAnyStateTransitionBase, rig.instance.transitionIndex);
    EXPECT_TRUE(rig.instance.interrupted);
}

// Transitions are atomic unless the builder is told otherwise. The candidates here, an earlier own
// transition and an any-state one, would both win against an interruptible transition.
TEST_F(StateMachineTest, AnAtomicTransitionBlocksEveryOther)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)},
                                                            {m_Build.Transition(1, {If(kOwn0)}, 0.5f), m_Build.Transition(1, {If(kOwn1)}, 0.5f)}),
                                              m_Build.State(2, {m_Build.Leaf(200)})},
                                             {m_Build.Transition(0, {If(kAny0)}, 0.5f)}),
                        Parameters({kOwn0, kOwn1, kAny0}));
    Flag(rig, kOwn1) = true;
    rig.Evaluate(0.1f);
    ASSERT_EQ(1u, rig.instance.transitionIndex);
    Flag(rig, kOwn0) = true;
    Flag(rig, kAny0) = true;
    rig.Evaluate(0.1f);
    EXPECT_EQ(1u, rig.instance.transitionIndex);
    EXPECT_FALSE(rig.instance.interrupted);
}

// The parameter list is written out because the fixture's Parameters helper makes only booleans
// and triggers.
TEST_F(StateMachineTest, AnIntegerParameterEqualsItsThresholdAsAFloat)
{
    std::vector<std::pair<uint32_t, ValueType>> parameters = {{kInt, ValueType::Int}};
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)},
                                                            {m_Build.Transition(1, {m_Build.Condition(ConditionMode::Equals, kInt, 3.0f)})}),
                                              m_Build.State(2, {m_Build.Leaf(200)})}),
                        m_Build.Parameters(parameters));
    rig.parameters.m_IntValues[0] = 2;
    rig.Evaluate(0.1f);
    EXPECT_FALSE(rig.instance.inTransition);
    rig.parameters.m_IntValues[0] = 3;
    rig.Evaluate(0.1f);
    // Unlike the exit time transition above, which also keeps the builder's default duration, one
    // taken on a parameter alone is still in progress after the evaluation that took it.
    EXPECT_TRUE(rig.instance.inTransition);
}

// A play request needs no transition in the controller and may name the state that is already
// playing, which then appears on both sides of the fade.
TEST_F(StateMachineTest, APlayRequestCrossFadesEvenIntoTheCurrentState)
{
    StateMachineRig rig(m_Allocator, m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}), m_Build.State(2, {m_Build.Leaf(200)})}),
                        Parameters({}));
    rig.Evaluate(0.3f);
    rig.request.stateID = 1 + ConstantBuilder::kPathIDOffset; // the current state, by its path
    rig.request.offset = 0.1f;
    rig.request.transitionDuration = 0.5f;
    rig.request.transitionTime = 0.2f;
    // The request is acted on only while this flag is set; the evaluation that starts the
    // cross-fade clears it.
    rig.instance.playPending = true;
    rig.Evaluate(0.1f);
    EXPECT_FALSE(rig.instance.playPending);
    EXPECT_TRUE(rig.instance.inTransition);
    EXPECT_EQ(kPlayRequestTransition, rig.instance.transitionIndex);
    EXPECT_EQ(0u, rig.instance.nextState);
    EXPECT_EQ(0.5f, rig.instance.transitionDuration);
    EXPECT_EQ(0.1f, rig.instance.transitionOffset);
    // The fade starts at the requested transition time and does not move further in this
    // evaluation.
    EXPECT_FLOAT_EQ(0.2f, rig.result.blendFactor);
    ASSERT_EQ(1u, ClipCount(rig.result.next));
    EXPECT_EQ(0u, FirstClip(rig.result.next));
    // Offset 0.1, plus the requested transition time 0.2, plus this step's 0.1 in a state of
    // length 1.
    EXPECT_FLOAT_EQ(0.1f + 0.2f + 0.1f, rig.result.next.time);
    // The play request index stands for no transition constant, so callers must expect null and
    // use the values kept in the instance.
    EXPECT_EQ(nullptr, TransitionFromIndex(rig.constant, 0, kPlayRequestTransition));

    // By name, into the other state.
    rig.request.stateID = 2;
    // Set again because the first request was used up. The other request fields keep their values.
    rig.instance.playPending = true;
    rig.Evaluate(0.1f);
    EXPECT_EQ(1u, rig.instance.nextState);
    EXPECT_TRUE(rig.instance.interrupted) << "requested while the first cross-fade ran";
}

// The request is neither dropped nor turned into a jump to some other state, however many
// evaluations pass.
TEST_F(StateMachineTest, APlayRequestForAnUnknownStateStaysPending)
{
    StateMachineRig rig(m_Allocator, m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)})}), Parameters({}));
    rig.request.stateID = 12345;
    rig.instance.playPending = true;
    for (int i = 0; i < 3; ++i)
        rig.Evaluate(0.1f);
    EXPECT_TRUE(rig.instance.playPending);
    EXPECT_FALSE(rig.instance.inTransition);
    // A state is found by its name ID as well as its path ID, both giving the same index; -1 means
    // that no state matches.
    EXPECT_EQ(-1, FindStateByID(rig.constant, 12345));
    EXPECT_EQ(0, FindStateByID(rig.constant, 1));
    EXPECT_EQ(0, FindStateByID(rig.constant, 1 + ConstantBuilder::kPathIDOffset));
}

// The trigger is reset on completion and not when the transition is taken, so it stays readable
// during the whole fade.
TEST_F(StateMachineTest, ATriggerStaysSetUntilItsTransitionCompletes)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(1, {If(kTrigger)}, 0.5f)}),
                                              m_Build.State(2, {m_Build.Leaf(200)})}),
                        Parameters({}, {kTrigger}));
    Flag(rig, kTrigger) = true;
    rig.Evaluate(0.1f);
    EXPECT_TRUE(rig.instance.inTransition);
    EXPECT_TRUE(Flag(rig, kTrigger));
    // Progress becomes 0.3 / 0.5 = 0.6; the following step brings it to 1.2 and completes the
    // transition.
    rig.Evaluate(0.3f);
    EXPECT_TRUE(Flag(rig, kTrigger));
    rig.Evaluate(0.3f);
    EXPECT_EQ(1u, rig.instance.currentState);
    EXPECT_FALSE(Flag(rig, kTrigger));
}

// Being taken and completing fall into one evaluation here, so the reset must also happen on this
// path. The step of 0.6 passes the exit time 0.5 while the trigger is set, as both conditions are
// required.
TEST_F(StateMachineTest, ATransitionTakenAndCompletedAtOnceResetsItsOwnTriggers)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)},
                                                            {m_Build.Transition(1, {If(kTrigger), m_Build.ExitTime(0.5f)})}),
                                              m_Build.State(2, {m_Build.Leaf(200)})}),
                        Parameters({kBool}, {kTrigger}));
    Flag(rig, kTrigger) = true;
    Flag(rig, kBool) = true;
    rig.Evaluate(0.6f);
    EXPECT_EQ(1u, rig.instance.currentState);
    EXPECT_FALSE(Flag(rig, kTrigger));
    EXPECT_TRUE(Flag(rig, kBool)) << "booleans are never reset";
}

// Only the transition that completes resets the triggers in its conditions. The one on kTrigger is
// abandoned, so its trigger survives.
TEST_F(StateMachineTest, AnInterruptedTransitionKeepsItsTriggers)
{
    constexpr uint32_t kOther = 5;
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)},
                                                            {m_Build.Transition(1, {If(kBool)}, 0.0f),
                                                             m_Build.Transition(1, {If(kTrigger)}, 0.5f, 0.0f, false)}),
                                              m_Build.State(2, {m_Build.Leaf(200)})},
                                             {}),
                        Parameters({kBool}, {kTrigger, kOther}));
    Flag(rig, kTrigger) = true;
    rig.Evaluate(0.1f);
    ASSERT_EQ(1u, rig.instance.transitionIndex);
    // Transition 0 is listed before the running, interruptible transition 1 and may therefore
    // replace it.
    Flag(rig, kBool) = true;
    rig.Evaluate(0.1f); // taken over by transition 0 of duration 0, which completes at once
    EXPECT_EQ(1u, rig.instance.currentState);
    EXPECT_FALSE(rig.instance.inTransition);
    EXPECT_TRUE(Flag(rig, kTrigger));
}

// With two motion sets, clearing only the first list would leave the old destination's clip in set
// 1 of the next side.
TEST_F(StateMachineTest, CompletionEmptiesEveryMotionSetOfTheNextSide)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100), m_Build.Leaf(101)},
                                                            {m_Build.Transition(1, {m_Build.ExitTime(0.5f)}, 0.2f)}),
                                              m_Build.State(2, {m_Build.Leaf(200), m_Build.Leaf(201)})},
                                             {}, 2),
                        Parameters({}));
    rig.Evaluate(0.6f);
    ASSERT_TRUE(rig.instance.inTransition);
    EXPECT_NEAR(0.5f, rig.result.blendFactor, 1e-5f) << "the overflow 0.1 over the duration 0.2";
    // Adds 0.2 / 0.2 = 1 to the progress of 0.5, which completes the fade.
    rig.Evaluate(0.2f);
    EXPECT_FALSE(rig.instance.inTransition);
    EXPECT_EQ(1u, ClipCount(rig.result.current, 0));
    EXPECT_EQ(1u, ClipCount(rig.result.current, 1));
    // Clip indices count within a motion set: the first state's clip is 0 in set 1 and the second
    // state's is 1.
    EXPECT_EQ(1u, FirstClip(rig.result.current, 1));
    EXPECT_EQ(0u, ClipCount(rig.result.next, 0));
    EXPECT_EQ(0u, ClipCount(rig.result.next, 1));
    EXPECT_EQ(0.0f, rig.result.blendFactor);
}

// A set played by both sides keeps weight 1 throughout, while a set that only the destination
// plays fades in with the blend factor.
TEST_F(StateMachineTest, MotionSetWeightsFollowTheSideThatPlaysTheSet)
{
    // State 0 plays only motion set 0; state 1 plays both.
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100), nullptr}, {m_Build.Transition(1, {If(kBool)}, 0.5f)}),
                                              m_Build.State(2, {m_Build.Leaf(200), m_Build.Leaf(201)})},
                                             {}, 2),
                        Parameters({kBool}));
    rig.Evaluate(0.1f);
    EXPECT_EQ(1.0f, rig.instance.motionSetWeights[0]);
    EXPECT_EQ(0.0f, rig.instance.motionSetWeights[1]);
    Flag(rig, kBool) = true;
    rig.Evaluate(0.1f);
    // A running transition goes on after its condition has turned false; the next step moves it to
    // 0.1 / 0.5 = 0.2.
    Flag(rig, kBool) = false;
    rig.Evaluate(0.1f);
    EXPECT_FLOAT_EQ(0.2f, rig.result.blendFactor);
    EXPECT_EQ(1.0f, rig.instance.motionSetWeights[0]);
    EXPECT_FLOAT_EQ(0.2f, rig.instance.motionSetWeights[1]);
}

// The state has speed -2, mirroring on and cycle offset 0.5; the tree's second leaf adds a mirror
// and a cycle offset of its own, so the test shows how the two levels combine.
TEST_F(StateMachineTest, TheStateFlagsReachItsClipsAndSpeedSetsItsLength)
{
    BlendTreeConstant* const tree = m_Build.OneD(kFloat, {0.0f, 1.0f}, {100, 101});
    // Node 0 is the blend node and nodes 1 and 2 are its leaves, so this alters the second clip
    // only.
    tree->m_NodeArray[2]->m_Mirror = true;
    tree->m_NodeArray[2]->m_CycleOffset = 0.25f;
    StateConstant* const state = CreateStateConstant(0, nullptr, -2.0f, false, true, 0.5f, 1, &tree, 1, 2, 3, true, m_Allocator);
    std::vector<std::pair<uint32_t, ValueType>> parameters = {{kFloat, ValueType::Float}};
    StateMachineRig rig(m_Allocator, m_Build.StateMachine({m_Build.State(7, {m_Build.Leaf(7)}), state}, {}, 1, 1),
                        m_Build.Parameters(parameters));
    rig.SetClipLengths(3.0f);
    rig.parameters.m_FloatValues[0] = 0.25f;
    rig.Evaluate(0.3f);
    const ClipBlendList& list = rig.result.current.clipLists[0];
    ASSERT_EQ(2u, list.count);
    EXPECT_EQ(1u, list.clipIndices[0]) << "behind the first state's one clip";
    EXPECT_EQ(2u, list.clipIndices[1]);
    // The parameter 0.25 lies a quarter of the way from threshold 0 to threshold 1.
    EXPECT_FLOAT_EQ(0.75f, list.weights[0]);
    EXPECT_FLOAT_EQ(0.25f, list.weights[1]);
    EXPECT_TRUE(list.reverse[0]) << "a negative speed reverses";
    EXPECT_TRUE(list.mirror[0]);
    EXPECT_FALSE(list.mirror[1]) << "the state's mirror flips the leaf's";
    EXPECT_EQ(0.5f, list.cycleOffsets[0]);
    // The state's offset 0.5 and the leaf's 0.25 add up.
    EXPECT_EQ(0.75f, list.cycleOffsets[1]);
    EXPECT_FALSE(rig.result.current.ikOnFeet);
    // The length is divided by the size of the speed, so it stays positive for a reversed state,
    // and the state's time still runs forward: 0.3 / 1.5 = 0.2.
    EXPECT_FLOAT_EQ(3.0f / 2.0f, rig.instance.states[1]->duration);
    EXPECT_FLOAT_EQ(0.3f / 1.5f, rig.result.current.time);
}

// Covers the two divisions that could go wrong: a clip length over speed 0, and a zero length over
// speed 0 for the state without motion.
TEST_F(StateMachineTest, AStateThatDoesNotAdvanceLeavesNoNaN)
{
    StateConstant* const still = m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(1, {If(kBool)}, 0.0f)}, 0.0f);
    StateConstant* const empty = m_Build.State(2, {nullptr}, {}, 0.0f);
    StateMachineRig rig(m_Allocator, m_Build.StateMachine({still, empty}), Parameters({kBool}));
    rig.Evaluate(0.5f);
    EXPECT_EQ(0.0f, rig.result.current.time) << "speed 0 holds the state";
    Flag(rig, kBool) = true;
    rig.Evaluate(0.5f);
    // The first step takes the transition, the second lets it complete, even with duration 0.
    rig.Evaluate(0.5f);
    EXPECT_EQ(1u, rig.instance.currentState);
    // A NaN or infinity would persist, since each evaluation builds on the previous time.
    EXPECT_TRUE(std::isfinite(rig.result.current.time));
    EXPECT_EQ(0.0f, rig.instance.states[1]->duration) << "a state without motion lasts 0";
}

// The weight is set to 1 beforehand to show that the evaluation writes zeros and does not merely
// leave the weights alone.
TEST_F(StateMachineTest, WithoutStatesNothingPlays)
{
    StateMachineRig rig(m_Allocator, m_Build.StateMachine({}, {}, 2), Parameters({}));
    rig.instance.motionSetWeights[0] = 1.0f;
    rig.Evaluate(0.1f);
    EXPECT_EQ(0.0f, rig.instance.motionSetWeights[0]);
    EXPECT_EQ(0.0f, rig.instance.motionSetWeights[1]);
    EXPECT_EQ(0u, ClipCount(rig.result.current));
}

// One number names both kinds of transition: small values index the given state's own list, values
// from kAnyStateTransitionBase on index the any-state list. An index past the end of either list
// gives null.
TEST_F(StateMachineTest, TransitionIndicesNameOwnAndAnyStateTransitions)
{
    StateMachineRig rig(m_Allocator,
                        m_Build.StateMachine({m_Build.State(1, {m_Build.Leaf(100)}, {m_Build.Transition(0, {If(kBool)})})},
                                             {m_Build.Transition(0, {If(kBool)}), m_Build.Transition(0, {If(kBool)})}),
                        Parameters({kBool}));
    const StateConstant& state = *rig.constant.m_StateConstantArray[0];
    EXPECT_EQ(state.m_TransitionConstantArray[0].Get(), TransitionFromIndex(rig.constant, 0, 0));
    EXPECT_EQ(nullptr, TransitionFromIndex(rig.constant, 0, 1));
    EXPECT_EQ(rig.constant.m_AnyStateTransitionConstantArray[1].Get(), TransitionFromIndex(rig.constant, 0, kAnyStateTransitionBase + 1));
    EXPECT_EQ(nullptr, TransitionFromIndex(rig.constant, 0, kAnyStateTransitionBase + 2));
    // Any-state transitions come first.
    Flag(rig, kBool) = true;
    // All three transitions share the same condition, so the order of the search alone decides
    // which one is taken.
    rig.Evaluate(0.1f);
    EXPECT_EQ(kAnyStateTransitionBase, rig.instance.transitionIndex);
}
}
