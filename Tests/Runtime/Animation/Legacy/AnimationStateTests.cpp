/*
 * Drives animation states by hand: each state is a local bound to a clip by InitState, given its
 * speed, weight or fade, and then, where time has to pass, moved by UpdateState. UpdateState takes
 * an absolute time, so a step is the difference from the time of the update before. Its result
 * tells whether the state stopped in that step. The states go out of scope at the end of the test
 * body, before the fixture's TearDown deletes the clips they point to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LegacyAnimationFixture.h"
#include "LogCapture.h"
#include "Runtime/Animation/Legacy/AnimationState.h"

namespace
{
// States over clips whose range the test sets with one float curve.
class AnimationStateTest : public LegacyAnimationTest
{
protected:
    // The key times alone set the clip's range; the values 0 and 1 are never checked here. With
    // start equal to stop the range has no length, which is what the NaN test needs.
    AnimationClip& ClipOver(float start, float stop)
    {
        AnimationClip& clip = MakeClip("Walk");
        AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{start, 0.0f}, {stop, 1.0f}}));
        return clip;
    }

    // Made on first use and then reused, so tests that never update a state create no extra
    // object. UpdateState takes a component reference, and the fields of this one are not looked
    // at.
    Tamso::Component& Receiver()
    {
        if (m_Receiver == nullptr)
            m_Receiver = &AddComponent<AnimatedFields>(MakeGameObject("Receiver"));
        return *m_Receiver;
    }

private:
    // Borrowed: the fixture tracks the component and deletes it.
    Tamso::Component* m_Receiver = nullptr;
};

TEST_F(AnimationStateTest, ANewStateIsDisabledAtWeightAndTimeZeroWithSpeedOneAndBothDirtyBits)
{
    AnimationClip& clip = ClipOver(0.0f, 2.0f);
    AnimationState state;
    // The third argument is the current time. It becomes the last update time (3.0 below), while
    // the state's own time still starts at 0.
    state.InitState(&clip, "Walk", 3.0, kWrapLoop, false);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0, state.GetTime());
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    EXPECT_EQ(1.0f, state.GetSpeed());
    EXPECT_EQ(1.0f, state.GetEffectiveSpeed());
    EXPECT_EQ(0, state.GetLayer());
    EXPECT_EQ(kBlendModeBlend, state.GetBlendMode());
    // Both bits are set from the start, so tests about one later change first clear them with
    // TakeDirtyMask.
    EXPECT_EQ(3u, state.GetDirtyMask());
    EXPECT_EQ(-1, state.GetEventIndex());
    EXPECT_EQ(AnimationState::kEventRelocate, state.GetEventState());
    EXPECT_EQ(3.0, state.GetLastUpdateTime());
    EXPECT_EQ("Walk", std::string(state.GetName().c_str()));
    EXPECT_EQ(&clip, state.GetClip());
    EXPECT_FALSE(state.IsClone());
    // InitState also enters the state in the clip's list. Through that link the clip can reach its
    // states when it changes or is destroyed.
    EXPECT_EQ(&state, clip.GetStateList().Front()->GetOwner());
}

struct WrapCase
{
    AnimationWrapMode wrapMode;
    float time;
    float wrapped;
};

TEST_F(AnimationStateTest, SetTimeWrapsIntoTheClipByTheWrapMode)
{
    AnimationClip& clip = ClipOver(0.0f, 2.0f);
    // The clip runs from 0 to 2. Loop takes 5 to 5 - 2 * 2 = 1 and -0.5 to 1.5. Ping-pong turns
    // back at 2, so 3 gives 1, and repeats after 4, so 4.5 gives 0.5. Once clamps 5 to 2. The
    // default mode and the unknown mode 3 leave the time as it is, even past the end.
    const WrapCase cases[] = {
        {kWrapLoop, 5.0f, 1.0f},         {kWrapPingPong, 3.0f, 1.0f},   {kWrapOnce, 5.0f, 2.0f},
        {kWrapDefault, 5.0f, 5.0f},      {kWrapClampForever, -1.0f, 0.0f}, {kWrapLoop, -0.5f, 1.5f},
        {kWrapPingPong, 4.5f, 0.5f},     {kWrapPingPong, -0.5f, 0.5f},  {kWrapLoop, 1.5f, 1.5f},
        {static_cast<AnimationWrapMode>(3), 7.0f, 7.0f},
    };
    for (const WrapCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.wrapMode << " time " << c.time);
        AnimationState state;
        state.InitState(&clip, "Walk", 0.0, c.wrapMode, false);
        state.SetTime(c.time);
        EXPECT_FLOAT_EQ(c.wrapped, state.GetWrappedTime());
        // The free function has to agree with the state, and here the match is exact, without the
        // few units of rounding the line above allows.
        EXPECT_EQ(c.wrapped, WrapTime(c.time, 0.0f, 2.0f, c.wrapMode));
    }
}

TEST_F(AnimationStateTest, AClipOfNoLengthWrapsToItsStartWithoutANaN)
{
    // Looping or mirroring over a range of length 0 would divide by zero, so the start has to be
    // returned without that step.
    AnimationClip& clip = ClipOver(0.5f, 0.5f);
    for (AnimationWrapMode wrapMode : {kWrapLoop, kWrapPingPong})
    {
        SCOPED_TRACE(wrapMode);
        EXPECT_EQ(0.5f, WrapTime(3.0f, 0.5f, 0.5f, wrapMode));
        AnimationState state;
        state.InitState(&clip, "Still", 0.0, wrapMode, false);
        state.SetEnabled(true);
        state.SetTime(2.0);
        EXPECT_EQ(0.5f, state.GetWrappedTime());
        // SetTime and UpdateState both have to refresh the wrapped time, so the empty range is
        // tried through each of them.
        state.UpdateState(0.25, Receiver());
        // A NaN would fail the next comparison too, since it equals nothing; this check names the
        // cause.
        EXPECT_FALSE(std::isnan(state.GetWrappedTime()));
        EXPECT_EQ(0.5f, state.GetWrappedTime());
    }
}

TEST_F(AnimationStateTest, NormalizedTimeAndLengthUseTheStopTimeNotTheDuration)
{
    // Starting at 0.5 makes the stop time (2) differ from the duration (1.5). Time 1 then
    // normalises to 1 / 2 = 0.5, where the duration would give about 0.67.
    AnimationClip& clip = ClipOver(0.5f, 2.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapDefault, false);
    state.SetTime(1.0);
    EXPECT_FLOAT_EQ(0.5f, state.GetNormalizedTime());
    EXPECT_EQ(2.0f, state.GetLength());
    state.SetNormalizedTime(0.25f);
    EXPECT_EQ(0.5, state.GetTime());
    // Normalised speed scales by the stop time as well: 2 * 2 = 4, not 2 * 1.5 = 3.
    state.SetNormalizedSpeed(2.0f);
    EXPECT_EQ(4.0f, state.GetSpeed());
    EXPECT_EQ(4.0f, state.GetEffectiveSpeed());
    EXPECT_EQ(2.0f, state.GetNormalizedSpeed());
}

TEST_F(AnimationStateTest, TheStopTimeFollowsTheWrapModeAndTheDirection)
{
    AnimationClip& clip = ClipOver(0.5f, 2.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    // Playing forwards ends at the clip's stop and backwards at its start; speed 0 counts as
    // forwards. Loop and clamp-forever never end, so their stop time is infinite, with the sign of
    // the speed.
    const struct
    {
        AnimationWrapMode wrapMode;
        float speed;
        float stopTime;
    } cases[] = {{kWrapDefault, 1.0f, 2.0f},  {kWrapDefault, -1.0f, 0.5f}, {kWrapOnce, 0.0f, 2.0f},
                 {kWrapLoop, 1.0f, infinity}, {kWrapLoop, -1.0f, -infinity}, {kWrapClampForever, 2.0f, infinity}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.wrapMode << " speed " << c.speed);
        AnimationState state;
        state.InitState(&clip, "Walk", 0.0, c.wrapMode, false);
        state.SetSpeed(c.speed);
        EXPECT_EQ(c.stopTime, state.GetStopTime());
    }
}

TEST_F(AnimationStateTest, PlayingBackwardsStopsWhenTheTimeFallsBelowTheStart)
{
    AnimationClip& clip = ClipOver(0.5f, 2.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapDefault, false);
    state.SetSpeed(-1.0f);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    state.SetTime(1.0);
    // The step is 0.4 at speed -1, so the time goes from 1.0 to 0.6, still above the start at 0.5.
    EXPECT_FALSE(state.UpdateState(0.4, Receiver()));
    EXPECT_NEAR(0.6, state.GetTime(), 1e-6);
    // The step is now 0.6 - 0.4 = 0.2, which takes the time to 0.4, below the start. Stopping also
    // disables the state and clears its weight.
    EXPECT_TRUE(state.UpdateState(0.6, Receiver()));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
}

TEST_F(AnimationStateTest, AShortFadeOrAFadeToTheCurrentWeightEndsInTheNextUpdate)
{
    AnimationClip& clip = ClipOver(0.0f, 2.0f);
    // The weight starts at 0, so target 1 tests the very short fade and target 0 the fade that has
    // no distance to cover.
    for (const float target : {1.0f, 0.0f})
    {
        SCOPED_TRACE(target);
        AnimationState state;
        state.InitState(&clip, "Walk", 0.0, kWrapLoop, false);
        state.SetEnabled(true);
        state.FadeTo(target, 0.001f, false);
        EXPECT_TRUE(state.IsFading());
        // This is a tenth of the fade length. A fade moved in proportion to time would reach only
        // 0.1, so ending here shows that so short a fade is finished at once.
        state.UpdateState(0.0001, Receiver());
        EXPECT_FALSE(state.IsFading());
        EXPECT_EQ(target, state.GetWeight());
    }
}

TEST_F(AnimationStateTest, AFadeMovesByItsSpeedAndEndsExactlyOnItsTargetInTheUpdateThatPassesIt)
{
    AnimationClip& clip = ClipOver(0.0f, 10.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapLoop, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    // The fade covers 0.5 in 0.5 seconds, a speed of 1 per second, or 0.1 for each step below.
    state.FadeTo(0.5f, 0.5f, false);
    double time = 0.0;
    int updates = 0;
    // The bound on updates ends the loop if the fade never finishes.
    while (state.IsFading() && updates < 10)
    {
        const float before = state.GetWeight();
        time += 0.1;
        EXPECT_FALSE(state.UpdateState(time, Receiver()));
        ++updates;
        // The update that ends the fade is left out, because landing exactly on the target can
        // shorten its step.
        if (state.IsFading())
        {
            EXPECT_NEAR(0.1f, before - state.GetWeight(), 1e-5f);
        }
    }
    // Five steps of 0.1 bring the weight to the target give or take rounding, so the fade ends in
    // the fifth update or the sixth.
    EXPECT_GE(updates, 5);
    EXPECT_LE(updates, 6);
    EXPECT_EQ(0.5f, state.GetWeight());
    EXPECT_TRUE(state.IsEnabled()) << "a fade without stop keeps the state playing";
}

TEST_F(AnimationStateTest, OfTwoFadesToOneTargetTheFasterSpeedStays)
{
    AnimationClip& clip = ClipOver(0.0f, 10.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapLoop, false);
    state.SetEnabled(true);
    state.FadeTo(1.0f, 0.2f, false);  // 5 per second
    state.FadeTo(1.0f, 1.0f, false);  // 1 per second: the first one stays
    state.UpdateState(0.1, Receiver());
    // 0.1 s at 5 per second gives 0.5; the slower fade would have given 0.1.
    EXPECT_NEAR(0.5f, state.GetWeight(), 1e-5f);
    state.FadeTo(0.0f, 1.0f, false);  // another target: its own speed, 0.5 per second
    state.UpdateState(0.2, Receiver());
    // The new fade has 0.5 to cover in 1 s, so 0.1 s takes off 0.05.
    EXPECT_NEAR(0.45f, state.GetWeight(), 1e-5f);
}

TEST_F(AnimationStateTest, ACrossFadedStateFadesOutBeforeItsEndAndStopsAtWeightZero)
{
    AnimationClip& clip = ClipOver(0.0f, 2.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapDefault, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1.0f, false);
    // With the clip ending at 2.0, the fade-out has to begin at 2.0 - 0.3 = 1.7.
    state.SetFadeOutLength(0.3f);
    double time = 0.0;
    bool stopped = false;
    while (!stopped && time < 3.0)
    {
        time += 0.05;
        const bool fadingBefore = state.IsFading();
        stopped = state.UpdateState(time, Receiver());
        if (!fadingBefore && state.IsFading())
        {
            // The small slack absorbs the rounding that builds up from adding 0.05 again and
            // again.
            EXPECT_GT(state.GetTime(), 1.7 - 1e-6) << "the fade-out starts 0.3 s before the end";
        }
        if (!stopped && state.GetTime() < 1.7 - 1e-6)
        {
            EXPECT_EQ(1.0f, state.GetWeight());
        }
    }
    EXPECT_TRUE(stopped);
    // Rounding may move the stop one step of 0.05 to either side of 2.0, hence a tolerance just
    // above one step.
    EXPECT_NEAR(2.0, time, 0.051);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
}

TEST_F(AnimationStateTest, EnablingADisabledStateStartsItsNextUpdateFromNow)
{
    AnimationClip& clip = ClipOver(0.0f, 100.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", GameTime(), kWrapLoop, false);
    // Thirty frames of 0.1 s pass while the state is disabled. Had enabling kept the old update
    // time, the first update would add about 3.1 s instead of 0.1.
    for (int i = 0; i < 30; ++i)
        AdvanceGameTime(10);
    state.SetEnabled(true);
    AdvanceGameTime(10);
    state.UpdateState(GameTime(), Receiver());
    EXPECT_NEAR(0.1, state.GetTime(), 1e-6);
    state.SetEnabled(true);  // already enabled: nothing moves
    AdvanceGameTime(10);
    state.UpdateState(GameTime(), Receiver());
    EXPECT_NEAR(0.2, state.GetTime(), 1e-6);
}

TEST_F(AnimationStateTest, MixingTransformsKeepTheirFirstFlagAndRemovingAnAbsentOneIsAnError)
{
    Transform& hips = *MakeGameObject("Hips").GetTransform();
    Transform& spine = MakeChild(hips, "Spine");
    Transform& other = *MakeGameObject("Other").GetTransform();
    AnimationClip& clip = ClipOver(0.0f, 1.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, kWrapLoop, false);
    EXPECT_TRUE(state.ShouldMixTransform(other)) << "no mixing transforms: everything mixes";
    // Clears the bits left by InitState, so that the mask read below comes from the two adds.
    state.TakeDirtyMask();
    state.AddMixingTransform(&hips, true);
    state.AddMixingTransform(&hips, false);
    EXPECT_EQ(1u, state.TakeDirtyMask());
    ASSERT_EQ(1u, state.GetMixingTransforms().size());
    // The map goes from instance ID to the recursive flag. The second add, with false, neither
    // makes an entry nor overwrites the first flag.
    EXPECT_TRUE(state.GetMixingTransforms().at(hips.GetInstanceID()));
    EXPECT_TRUE(state.ShouldMixTransform(hips));
    EXPECT_TRUE(state.ShouldMixTransform(spine));
    EXPECT_FALSE(state.ShouldMixTransform(other));

    AnimationState single;
    single.InitState(&clip, "Single", 0.0, kWrapLoop, false);
    single.AddMixingTransform(&hips, false);
    EXPECT_TRUE(single.ShouldMixTransform(hips));
    // Without the recursive flag the transform itself mixes but its children do not.
    EXPECT_FALSE(single.ShouldMixTransform(spine));

    single.TakeDirtyMask();
    LogCapture log;
    single.RemoveMixingTransform(&other);
    EXPECT_NE(std::string::npos,
              log.Text().find("RemoveMixingTransform couldn't find transform 'Other' in a list of mixing transforms. You can only "
                              "remove transforms that have been added through AddMixingTransform"))
        << log.Text();
    // The failed removal still marks the state dirty, just as the successful one below does.
    EXPECT_EQ(1u, single.TakeDirtyMask());
    single.RemoveMixingTransform(&hips);
    EXPECT_EQ(1u, single.TakeDirtyMask());
    EXPECT_TRUE(single.GetMixingTransforms().empty());
}

TEST_F(AnimationStateTest, AnUnknownWrapModeLogsInEveryUpdateAndTimeStillAdvances)
{
    AnimationClip& clip = ClipOver(0.0f, 1.0f);
    AnimationState state;
    state.InitState(&clip, "Walk", 0.0, static_cast<AnimationWrapMode>(3), false);
    state.SetEnabled(true);
    // The capture starts after the setup calls, so the two messages counted are one for each
    // update.
    LogCapture log;
    state.UpdateState(0.5, Receiver());
    state.UpdateState(1.5, Receiver());
    EXPECT_EQ(2, log.Count("Unknown wrapMode")) << log.Text();
    // The clip ends at 1.0, yet an unknown mode neither wraps the time nor stops the state.
    EXPECT_EQ(1.5, state.GetTime());
    EXPECT_EQ(1.5f, state.GetWrappedTime());
}

TEST_F(AnimationStateTest, TheClipModifiedCallbackRereadsTheClipAndADestroyedClipIsDropped)
{
    AnimationClip& clip = ClipOver(0.0f, 1.0f);
    AnimationState first;
    AnimationState second;
    first.InitState(&clip, "A", 0.0, kWrapLoop, false);
    second.InitState(&clip, "B", 0.0, kWrapLoop, false);
    first.TakeDirtyMask();
    second.TakeDirtyMask();
    EXPECT_FALSE(first.HasFlag(AnimationState::kClipHasEvents));

    // The clip now holds two curves, ending at 1 and at 3, and its range reaches to the later one.
    AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 0.0f}, {3.0f, 1.0f}}));
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "OnStep";
    clip.AddEvent(event);
    // AddFloatCurve announces its own change, but the event was added straight to the clip and is
    // announced here.
    clip.ClipWasModified();
    EXPECT_EQ(3.0f, first.GetClipStop());
    EXPECT_EQ(3.0f, second.GetClipStop());
    EXPECT_TRUE(first.HasFlag(AnimationState::kClipHasEvents));
    // The clip changed more than once, but the mask records that something changed, not how often.
    EXPECT_EQ(1u, first.TakeDirtyMask());

    // Destroying the clip reaches both states through its list, so neither keeps a pointer to the
    // deleted object.
    DestroyNow(clip);
    EXPECT_EQ(nullptr, first.GetClip());
    EXPECT_EQ(nullptr, second.GetClip());
    EXPECT_FALSE(second.HasFlag(AnimationState::kClipHasEvents));
    EXPECT_EQ(1u, second.TakeDirtyMask());
}
}
