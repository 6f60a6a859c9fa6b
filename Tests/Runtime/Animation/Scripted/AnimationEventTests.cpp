/*
 * Checks which animation events an AnimationState fires as its time advances, and how an event
 * becomes a call of a script method. AddEvent puts events on the fixture's clip, Play starts a
 * state on it, and UpdateState moves that state to a game time, calling into the probe's game
 * object. The probe's methods write to a trace that TakeTrace returns and empties, so each
 * comparison sees only what happened since the last one. Tests of the call itself leave the state
 * out and hand the event straight to FireEvent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationEvents.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "ScriptComponentFixture.h"

namespace
{
void SetObjectField(MonoBehaviour& behaviour, const char* name, Object& value)
{
    // For a field of reference type, Mono takes the object pointer itself as the value, not the
    // address of a variable holding it. The field must exist on the script class, since the lookup
    // result is used unchecked.
    MonoObject* const instance = AsMono(behaviour.GetInstance());
    MonoObject* const wrapper = AsMono(GetOrCreateScriptingWrapper(&value));
    mono_field_set_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), wrapper);
}

// A clip of [0, 1] whose events call methods of the probe script on its game object; states
// advance by explicit game times.
class AnimationEventTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        holder = &MakeGameObject("Holder");
        probe = AddScript(*holder, "EventProbe");
        clip = static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Steps");
        // The keys at 0 and 1 give the clip its length, so looping wraps and ping-pong turns at
        // 1.0.
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, 0.0f));
        curve.AddKey(Keyframe(1.0f, 1.0f));
        clip->SetCurve("", 108, PPtr<MonoScript>(), "m_Intensity", &curve);
        // Drops whatever the script traced while being added, so tests start from an empty trace.
        TakeTrace();
    }
    void TearDown() override
    {
        // The state was initialised with the raw clip pointer, so it goes before the clip does;
        // the base fixture is torn down last.
        state.reset();
        DestroyAndDeleteObject(clip);
        ScriptComponentTest::TearDown();
    }

    // Returns the clip's own entry, not the local copy, so a test can still set parameters on it.
    // The entry is found by exact time and name: of two events equal in both, the first is
    // returned. Callers fill in the parameters before adding the next event.
    AnimationEvent& AddEvent(float time, const char* function, const char* data = "")
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        event.data = data;
        clip->AddEvent(event);
        clip->ClipWasModified(false);
        for (AnimationEvent& added : clip->GetEvents())
        {
            if (added.time == time && added.functionName == function)
                return added;
        }
        return clip->GetEvents().front();
    }

    AnimationState& Play(AnimationWrapMode wrapMode, double from, float speed = 1.0f)
    {
        // A new state for each call, so no time or wrap progress carries over from an earlier
        // case.
        state = std::make_unique<AnimationState>();
        // Starts at game time 0.0, so the time later given to UpdateState is also the elapsed
        // time: from 0.9 at speed -1, a step to 0.8 ends at 0.1.
        state->InitState(clip, "Steps", 0.0, wrapMode, false);
        state->SetEnabled(true);
        state->SetSpeed(speed);
        state->SetTime(from);
        return *state;
    }

    Tamso::GameObject* holder = nullptr;
    MonoBehaviour* probe = nullptr;
    AnimationClip* clip = nullptr;
    std::unique_ptr<AnimationState> state;
};

struct StepCase
{
    AnimationWrapMode wrapMode;
    double from;
    double gameTime;  // from game time 0
    float speed;
    const char* trace;
};

TEST_F(AnimationEventTest, EachWrapModeFiresTheEventsItsStepPassesInPlayingOrder)
{
    AddEvent(0.2f, "OnStep", "a");
    AddEvent(0.5f, "OnStep", "b");
    // Lies exactly on the clip's end, where a loop wraps, a single play stops and ping-pong turns
    // round.
    AddEvent(1.0f, "OnStep", "end");
    // In the first case 0.4 + 0.9 = 1.3 wraps to 0.3, passing 0.5, 1.0 and then 0.2. In the long
    // ping-pong case 1.9 folds back to 0.1, so 0.5 is passed twice but the end fires once. The
    // last case stops at 0.15, short of the first event.
    const StepCase cases[] = {
        {kWrapLoop, 0.4, 0.9, 1.0f, "OnStep b;OnStep end;OnStep a;"},
        {kWrapLoop, 0.4, 1.9, 1.0f, "OnStep b;OnStep end;OnStep a;"},  // a whole skipped loop fires nothing more
        {kWrapOnce, 0.4, 0.7, 1.0f, "OnStep b;OnStep end;"},           // the event at the stop time
        {kWrapDefault, 0.9, 0.8, -1.0f, "OnStep b;OnStep a;"},
        {kWrapPingPong, 0.4, 0.9, 1.0f, "OnStep b;OnStep end;"},          // up to the end, back to 0.7
        {kWrapPingPong, 0.4, 1.5, 1.0f, "OnStep b;OnStep end;OnStep b;OnStep a;"},  // back down to 0.1
        {kWrapLoop, 0.1, 0.05, 1.0f, ""},
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.wrapMode << " from " << c.from << " by " << c.gameTime);
        Play(c.wrapMode, c.from, c.speed).UpdateState(c.gameTime, *probe);
        EXPECT_EQ(c.trace, TakeTrace());
    }
}

TEST_F(AnimationEventTest, TheArgumentComesFromTheEventByTheParameterType)
{
    AnimationEvent& floatEvent = AddEvent(0.1f, "OnFloat");
    // The probe traces this value times a hundred, hence 250.
    floatEvent.floatParameter = 2.5f;
    AnimationEvent& intEvent = AddEvent(0.2f, "OnInt");
    intEvent.intParameter = -3;
    AnimationEvent& enumEvent = AddEvent(0.3f, "OnEnum");
    enumEvent.intParameter = 7;
    AnimationEvent& objectEvent = AddEvent(0.4f, "OnObject");
    objectEvent.objectReferenceParameter = holder;
    AnimationEvent& transformEvent = AddEvent(0.5f, "OnTransform");
    transformEvent.objectReferenceParameter = static_cast<Object*>(holder->GetTransform());
    AddEvent(0.6f, "OnStep", "heavy boots");
    AddEvent(0.7f, "Plain");
    // The step to 0.9 passes this event too, but no receiver has such a method, so it leaves
    // nothing in the trace.
    AddEvent(0.8f, "Missing");
    Play(kWrapDefault, 0.0).UpdateState(0.9, *probe);
    EXPECT_EQ("OnFloat 250;OnInt -3;OnEnum Y;OnObject Holder;OnTransform Holder;OnStep heavy boots;Plain;", TakeTrace());
}

TEST_F(AnimationEventTest, AMethodOfAnotherFormIsRefusedAndOtherScriptsAreStillCalled)
{
    AddScript(*holder, "OtherReceiver");
    AddEvent(0.5f, "TwoArgs");
    AddEvent(0.6f, "OnDouble");
    LogCapture log;
    Play(kWrapDefault, 0.0).UpdateState(0.7, *probe);
    // The refusal concerns only the probe: the second script's method of the same name still runs.
    EXPECT_EQ("Other TwoArgs;", TakeTrace());
    EXPECT_TRUE(log.Contains("Failed to call AnimationEvent TwoArgs of class EventProbe.\nThe function must have either 0 or 1 "
                             "parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent."))
        << log.Text();
    EXPECT_TRUE(log.Contains("Failed to call AnimationEvent OnDouble of class EventProbe.")) << log.Text();
}

TEST_F(AnimationEventTest, AnInactiveReceiverFiresNothing)
{
    AnimationEvent& event = AddEvent(0.5f, "Plain");
    holder->Deactivate();
    // Called directly, the result tells whether a receiver was reached: false while the object is
    // inactive, true for the same event once it is active again.
    EXPECT_FALSE(FireEvent(event, nullptr, *probe));
    EXPECT_EQ("", TakeTrace());
    holder->Activate();
    EXPECT_TRUE(FireEvent(event, nullptr, *probe));
    EXPECT_EQ("Plain;", TakeTrace());
}

TEST_F(AnimationEventTest, AReturnedEnumeratorRunsOnAsACoroutine)
{
    AnimationEvent& event = AddEvent(0.5f, "Routine");
    EXPECT_TRUE(FireEvent(event, nullptr, *probe));
    // The first part runs inside FireEvent itself; the rest waits for the next frame.
    EXPECT_EQ("Routine start;", TakeTrace());
    RunFrame();
    EXPECT_EQ("Routine end;", TakeTrace());
}

TEST_F(AnimationEventTest, ImmediateDestructionIsBlockedDuringTheCallAndTheSettingComesBack)
{
    Tamso::GameObject& victim = MakeGameObject("Victim");
    SetObjectField(*probe, "victim", victim);
    AnimationEvent& event = AddEvent(0.5f, "Destroyer");
    // Taken beforehand, so the later check need not touch an object that might be gone.
    const int victimID = victim.GetInstanceID();
    LogCapture log;
    ASSERT_FALSE(IsImmediateDestroyBlocked());
    EXPECT_TRUE(FireEvent(event, nullptr, *probe));
    EXPECT_EQ("Destroyer kept;", TakeTrace());
    EXPECT_TRUE(Exists(victimID));
    EXPECT_FALSE(IsImmediateDestroyBlocked());
    // Repeats the call with the block already on, which tells restoring the previous value apart
    // from simply switching it off.
    SetImmediateDestroyBlocked(true);
    FireEvent(event, nullptr, *probe);
    EXPECT_TRUE(IsImmediateDestroyBlocked()) << "the previous setting comes back";
    // The setting outlives the fixture's objects, so it is put back for the tests that follow.
    SetImmediateDestroyBlocked(false);
    TakeTrace();
}
}
