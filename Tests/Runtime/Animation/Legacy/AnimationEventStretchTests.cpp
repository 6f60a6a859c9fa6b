/*
 * Runs FireStateEvents over stretches of a looping one-second clip and checks which events fire,
 * in what order, and where the state is left. A test places the state with SetTime, then Stretch
 * names only the end and the direction. Record notes each fired time and then runs onFire, through
 * which a test stops, rests or turns the state in the middle of a stretch. The state keeps its
 * event index between stretches, so a second call without SetTime goes on from where the first
 * ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LegacyAnimationFixture.h"
#include "Runtime/Animation/Legacy/AnimationEvents.h"
#include "Runtime/Animation/Legacy/AnimationState.h"

namespace
{
// A state over a clip of [0, 1] with events at 0.2, 0.5 and 0.8, and a record of what fired.
class AnimationEventStretchTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        clip = &MakeClip("Steps");
        AddFloatCurve(*clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 0.0f}, {1.0f, 1.0f}}));
        for (const float time : {0.2f, 0.5f, 0.8f})
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = "Step";
            clip->AddEvent(event);
        }
        state.InitState(clip, "Steps", 0.0, kWrapLoop, false);
        state.SetEnabled(true);
    }

    // True means the stretch ran to its end; false means a callback stopped, rested or turned the
    // state on the way.
    bool Stretch(float to, bool forward, double timeBase = 0.0)
    {
        return FireStateEvents(state, to, forward, 0.0f, timeBase, false, &Record, this);
    }

    // Static, so the fixture comes in through context. The time is stored before onFire runs, so
    // the event that ends a stretch is still in fired.
    static void Record(AnimationEvent& event, AnimationState& firing, void* context)
    {
        AnimationEventStretchTest& test = *static_cast<AnimationEventStretchTest*>(context);
        test.fired.push_back(event.time);
        if (test.onFire)
            test.onFire(firing);
    }

    AnimationClip* clip = nullptr;
    AnimationState state;
    std::vector<float> fired;
    std::function<void(AnimationState&)> onFire;
};

TEST_F(AnimationEventStretchTest, AStretchFiresTheEventsAheadUpToItsEndInThePlayingDirection)
{
    state.SetTime(0.4);
    EXPECT_TRUE(Stretch(0.8f, true));
    EXPECT_EQ((std::vector<float>{0.5f, 0.8f}), fired) << "an event at the end fires";
    fired.clear();
    EXPECT_TRUE(Stretch(0.9f, true));
    EXPECT_TRUE(fired.empty()) << "each event once a pass";

    state.SetTime(0.9);
    fired.clear();
    EXPECT_TRUE(Stretch(0.1f, false));
    EXPECT_EQ((std::vector<float>{0.8f, 0.5f, 0.2f}), fired);
}

TEST_F(AnimationEventStretchTest, ARelocationWithNothingAheadLeavesTheIndexPastTheLastEvent)
{
    // Index 3 is one past the three events, and -1 below is its counterpart when playing backward.
    state.SetTime(0.9);
    EXPECT_TRUE(Stretch(0.95f, true));
    EXPECT_EQ(3, state.GetEventIndex());
    EXPECT_EQ(AnimationState::kEventNoneAhead, state.GetEventState());
    EXPECT_TRUE(Stretch(1.0f, true));
    EXPECT_TRUE(fired.empty()) << "the passed events never fire again";

    state.SetTime(0.1);
    EXPECT_TRUE(Stretch(0.0f, false));
    EXPECT_EQ(-1, state.GetEventIndex());
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimationEventStretchTest, AStopInsideACallbackEndsTheStretch)
{
    state.SetTime(0.1);
    onFire = [](AnimationState& firing) { firing.Stop(); };
    EXPECT_FALSE(Stretch(0.9f, true));
    EXPECT_EQ((std::vector<float>{0.2f}), fired);
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationEventStretchTest, SpeedZeroInACallbackRestsAtTheEventAndSpeedOneGoesOnWithoutRefiringIt)
{
    state.SetTime(0.1);
    onFire = [](AnimationState& firing) {
        if (firing.GetSpeed() != 0.0f)
            firing.SetSpeed(0.0f);
    };
    // Base 10.0 plus the event at 0.2 gives the time 10.2, while the wrapped time stays 0.2.
    EXPECT_FALSE(Stretch(0.9f, true, 10.0));
    EXPECT_EQ((std::vector<float>{0.2f}), fired);
    EXPECT_EQ(AnimationState::kEventResting, state.GetEventState());
    EXPECT_EQ(0.2f, state.GetWrappedTime());
    EXPECT_NEAR(10.2, state.GetTime(), 1e-6) << "the time base plus the event's place in the stretch";

    // fired is not cleared here, so a second 0.2 would show up in the final list.
    onFire = nullptr;
    state.SetSpeed(1.0f);
    EXPECT_EQ(AnimationState::kEventIndexValid, state.GetEventState());
    EXPECT_TRUE(Stretch(0.9f, true));
    EXPECT_EQ((std::vector<float>{0.2f, 0.5f, 0.8f}), fired);
}

TEST_F(AnimationEventStretchTest, ATurnInsideACallbackRestsThereAndGoesBackFromTheEventBefore)
{
    state.SetTime(0.3);
    onFire = [](AnimationState& firing) {
        if (firing.GetSpeed() > 0.0f)
            firing.SetSpeed(-1.0f);
    };
    EXPECT_FALSE(Stretch(0.9f, true));
    EXPECT_EQ((std::vector<float>{0.5f}), fired);
    EXPECT_EQ(AnimationState::kEventIndexValid, state.GetEventState());
    EXPECT_EQ(0.5f, state.GetWrappedTime());
    onFire = nullptr;
    fired.clear();
    // Going back from 0.5, the index already stands at the 0.2 event.
    EXPECT_TRUE(Stretch(0.0f, false));
    EXPECT_EQ((std::vector<float>{0.2f}), fired) << "the turned event does not fire again";
}
}
