/*
 * Exercises the layer side of an Animator: weights, names, state and clip queries, and GotoState
 * with its special cases. One shared four-layer controller offers a plain layer, a synchronised
 * one, the owner of the shared state machine and a layer with none. GotoState only leaves a
 * request, so the tests follow it with Update before they read the state. An index that is no
 * layer logs an error, whereas a layer without a state machine answers false in silence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AnimatorScriptFixture.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"

namespace
{
// Negative infinity in place of a start time means that no time is given, which lets GotoState
// leave an already playing state alone.
constexpr float kKeepPlaying = -std::numeric_limits<float>::infinity();

// Adds up the weights of the listed clips; an empty list gives 0.
float SumOfWeights(const dynamic_array<AnimationInfo>& clips)
{
    float sum = 0.0f;
    for (const AnimationInfo& clip : clips)
        sum += clip.weight;
    return sum;
}

// Layer 0 plays state machine 0 (state 100); layer 1 is synchronised to state machine 1,
// which layer 2 owns (states 100 and 101); layer 3 plays none.
class AnimatorLayerTest : public AnimatorScriptTest
{
protected:
    Animator& MakeAnimator()
    {
        // The first list gives the number of states in each machine, one and then two. In a layer,
        // the first number is its state machine, the second is 0 for the owner and 1 for the
        // synchronised layer, then come the name's ID and the weight.
        AnimatorController& controller = MakeLayeredController(
            {1, 2}, 2,
            {BuiltLayer{0, 0, 11}, BuiltLayer{1, 1, 12, 0.5f}, BuiltLayer{1, 0, 13}, BuiltLayer{velmoro::kNoStateMachine, 0, 14}}, {});
        AnimatorController::NameTable names;
        // The IDs 12 and 14 are left out, so layers 1 and 3 have no name.
        names[11] = "Base";
        names[13] = "Arms";
        controller.SetNames(names);
        Animator& animator = AddAnimator(*character, &controller);
        EXPECT_TRUE(animator.EnsureInitialized());
        // A step of zero puts the layers into their first states without moving time, so the
        // queries have something to report.
        animator.Update(0.0f);
        return animator;
    }

    static AnimatorStateInfo StateInfo(const Animator& animator, int layer, bool current = true)
    {
        // The result of the query is dropped. If it fails, the caller sees the default values,
        // such as a name hash of 0.
        AnimatorStateInfo info;
        animator.GetAnimatorStateInfo(layer, current, info);
        return info;
    }
};

TEST_F(AnimatorLayerTest, WithoutControllerLayerZeroWeighsOneAndTheOthersNothingSilently)
{
    Animator& animator = AddAnimator(*character, nullptr);
    EXPECT_EQ(animator.GetLayerCount(), 0);
    EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator.GetLayerName(0), "");
    // With no controller there is nothing to play, and the request passes without a message.
    animator.GotoState(0, 100, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorLayerTest, AnIndexOutsideTheLayersIsAnErrorAndGivesTheDefaults)
{
    Animator& animator = MakeAnimator();
    EXPECT_EQ(animator.GetLayerCount(), 4);
    // The layers run from 0 to 3, so 4 is the first index past the end.
    for (const int layer : {5, -1, 4})
    {
        log.Clear();
        EXPECT_EQ(animator.GetLayerWeight(layer), 0.0f);
        EXPECT_EQ(log.Count("Invalid Layer Index"), 1) << layer;
    }
    EXPECT_EQ(animator.GetLayerWeight(1), 0.5f);
    // Layer weights are not clamped either: 2.5 is kept as it is.
    animator.SetLayerWeight(1, 2.5f);
    EXPECT_EQ(animator.GetLayerWeight(1), 2.5f);
    EXPECT_EQ(animator.GetLayerName(0), "Base");
    EXPECT_EQ(animator.GetLayerName(2), "Arms");
    EXPECT_EQ(animator.GetLayerName(1), "");
}

TEST_F(AnimatorLayerTest, TheCurrentStateIsReportedAndOutsideATransitionNothingIsNext)
{
    Animator& animator = MakeAnimator();
    const AnimatorStateInfo current = StateInfo(animator, 2);
    // The state's name, path and tag have separate hashes, here 100, 200 and 300.
    EXPECT_EQ(current.nameHash, 100);
    EXPECT_EQ(current.pathHash, 200);
    EXPECT_EQ(current.tagHash, 300);
    EXPECT_EQ(current.loop, 1);
    EXPECT_FALSE(animator.IsInTransition(2));
    AnimatorStateInfo next;
    EXPECT_FALSE(animator.GetAnimatorStateInfo(2, false, next));
    EXPECT_EQ(next.nameHash, 0);
    AnimatorTransitionInfo transition;
    EXPECT_FALSE(animator.GetAnimatorTransitionInfo(2, transition));
    dynamic_array<AnimationInfo> clips(kMemTempAlloc);
    // Outside a transition the two queries differ: the one for the next state returns false, while
    // the one for its clips succeeds with an empty list.
    EXPECT_TRUE(animator.GetAnimationClipState(2, false, clips));
    EXPECT_TRUE(clips.empty());
    EXPECT_TRUE(animator.GetAnimationClipState(2, true, clips));
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].weight, 1.0f);
    // Layers 0 and 1 list one clip each before layer 2's two: its current state plays slot 3.
    const AnimationClipList all = animator.GetRuntimeAnimatorController()->GetAnimationClips();
    EXPECT_EQ(clips[0].clipInstanceID, all[3].GetInstanceID());
    // The synchronised layer reads the state machine it shares.
    EXPECT_EQ(StateInfo(animator, 1).nameHash, 100);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorLayerTest, ALayerWithoutStateMachineAnswersNothingAndIgnoresPlay)
{
    Animator& animator = MakeAnimator();
    // Index 3 is a valid layer, so unlike a wrong index it must log nothing, and each query has to
    // say false by itself.
    EXPECT_FALSE(animator.IsInTransition(3));
    AnimatorStateInfo info;
    EXPECT_FALSE(animator.GetAnimatorStateInfo(3, true, info));
    AnimatorTransitionInfo transition;
    EXPECT_FALSE(animator.GetAnimatorTransitionInfo(3, transition));
    dynamic_array<AnimationInfo> clips(kMemTempAlloc);
    EXPECT_FALSE(animator.GetAnimationClipState(3, true, clips));
    animator.GotoState(3, 100, 0.0f, 0.0f, 0.0f);
    animator.Update(0.0f);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorLayerTest, PlayOnAnyLayerFindsTheFirstOwnerOfTheStateAndSkipsSynchronisedLayers)
{
    Animator& animator = MakeAnimator();
    // Layer -1 starts a search for the state. Layer 0 has only state 100, layer 1 is passed over
    // as synchronised although its machine has 101, and layer 2 is the owner that gets the
    // request.
    animator.GotoState(-1, 101, 0.0f, 0.0f, 0.0f);
    animator.Update(0.1f);
    animator.Update(0.1f);
    EXPECT_EQ(StateInfo(animator, 2).nameHash, 101);
    EXPECT_EQ(StateInfo(animator, 0).nameHash, 100);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorLayerTest, PlayOnAnyLayerOfAStateNoneHasReportsBothErrors)
{
    Animator& animator = MakeAnimator();
    // The search fails first and the unresolved layer is then reported as invalid, so one call
    // logs two messages in this order.
    animator.GotoState(-1, 999, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(log.Contains("Animator.GotoState: State could not be found"));
    EXPECT_TRUE(log.Contains("Invalid Layer Index"));
    EXPECT_LT(log.Text().find("State could not be found"), log.Text().find("Invalid Layer Index"));
    animator.Update(0.1f);
    EXPECT_EQ(StateInfo(animator, 2).nameHash, 100);
}

TEST_F(AnimatorLayerTest, StateZeroOnAnyLayerRestartsLayerZeroAtTheTime)
{
    Animator& animator = MakeAnimator();
    animator.Update(0.3f);
    // State 0 is not searched for. It stands for the state that is playing, and with layer -1 it
    // means the one on layer 0.
    animator.GotoState(-1, 0, 0.75f, 0.0f, 0.0f);
    // A step of zero carries out the request without adding time, so the start time of 0.75 can be
    // read back.
    animator.Update(0.0f);
    EXPECT_NEAR(StateInfo(animator, 0).normalizedTime, 0.75f, 1e-6f);
    EXPECT_TRUE(log.Text().empty());
}

TEST_F(AnimatorLayerTest, ACrossFadeOnASynchronisedLayerIsRefused)
{
    Animator& animator = MakeAnimator();
    animator.GotoState(1, 101, 0.0f, 0.5f, 0.0f);
    EXPECT_TRUE(log.Contains("Calling Animator.GotoState on Synchronize layer"));
    animator.Update(0.1f);
    // Layer 1 shares the machine that layer 2 owns, so a cross-fade that slipped through would
    // show on layer 2.
    EXPECT_FALSE(animator.IsInTransition(2));
}

TEST_F(AnimatorLayerTest, KeepPlayingLeavesThePlayingStateAndStartsAnotherAtZero)
{
    Animator& animator = MakeAnimator();
    animator.Update(0.3f);
    const float before = StateInfo(animator, 2).normalizedTime;
    // The playing state is recognised by its name hash 100 and also by its path hash 200.
    for (const uint32_t playing : {100u, 200u})
    {
        animator.GotoState(2, playing, kKeepPlaying, 0.0f, 0.0f);
        animator.Update(0.0f);
        // Exact equality is right here, since the state is not restarted and a step of zero adds
        // nothing.
        EXPECT_EQ(StateInfo(animator, 2).normalizedTime, before);
        EXPECT_EQ(StateInfo(animator, 2).nameHash, 100);
    }
    // State 101 is not playing, so there is no time to keep and it starts at 0. The zero steps let
    // the change happen without moving it from there.
    animator.GotoState(2, 101, kKeepPlaying, 0.0f, 0.0f);
    animator.Update(0.0f);
    animator.Update(0.0f);
    EXPECT_EQ(StateInfo(animator, 2).nameHash, 101);
    EXPECT_EQ(StateInfo(animator, 2).normalizedTime, 0.0f);
}

TEST_F(AnimatorLayerTest, DuringACrossFadeTheClipWeightsSplitByTheBlendFactor)
{
    Animator& animator = MakeAnimator();
    // A duration of 10 keeps the blend unfinished after two steps of 0.1, so both states can still
    // be read.
    animator.GotoState(2, 101, 0.0f, 10.0f, 0.0f);
    animator.Update(0.1f);
    animator.Update(0.1f);
    ASSERT_TRUE(animator.IsInTransition(2));
    AnimatorTransitionInfo transition;
    ASSERT_TRUE(animator.GetAnimatorTransitionInfo(2, transition));
    // A cross-fade names no transition of the state machine.
    EXPECT_EQ(transition.nameHash, 0);
    const float factor = transition.normalizedTime;
    ASSERT_GT(factor, 0.0f);
    ASSERT_LT(factor, 1.0f);
    dynamic_array<AnimationInfo> current(kMemTempAlloc), next(kMemTempAlloc);
    ASSERT_TRUE(animator.GetAnimationClipState(2, true, current));
    ASSERT_TRUE(animator.GetAnimationClipState(2, false, next));
    // With a factor of 0.02, for example, the current state's clips sum to 0.98 and the next one's
    // to 0.02, together 1.
    EXPECT_NEAR(SumOfWeights(current), 1.0f - factor, 1e-6f);
    EXPECT_NEAR(SumOfWeights(next), factor, 1e-6f);
    AnimatorStateInfo nextState;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(2, false, nextState));
    EXPECT_EQ(nextState.nameHash, 101);
}
}
