/*
 * Fires the events of a legacy animation clip as playback passes them, and calls the scripts that
 * handle them. FireStateEvents keeps a cursor on the state (event index and event state), walks
 * the clip's event list in the playing direction and hands each event it passes to a callback.
 * With a receiver, that callback is FireEvent, which finds the method by name on the game object's
 * scripts and calls it through CallEventMethod. A callback may change the clip, the time or the
 * speed, so the state is examined again after each call.
 */
#include "Runtime/Animation/Legacy/AnimationEvents.h"

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The managed event made for the call in progress; null between calls.
constinit ScriptingObjectPtr s_CurrentManagedEvent = nullptr;

// The argument of the method's one parameter; false for a parameter type events cannot fill.
bool AddEventArgument(ScriptingInvocation& invocation, ScriptingMethod* method, AnimationEvent& event, ScriptingObjectPtr& managedEvent)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    const ScriptingClassPtr parameter = GetScriptingMethodParameterClass(method, 0);
    if (parameter == nullptr)
        return false;
    // The parameter's class alone picks the field, so one event can pass its string to one script
    // and its float to another. An enum is filled from the event's int.
    if (parameter == classes.string)
        invocation.arguments.AddString(event.data.c_str());
    else if (parameter == classes.floatSingle)
        invocation.arguments.AddFloat(event.floatParameter);
    else if (parameter == classes.int32 || Seams::Get<IScriptingHost>()->ScriptingClassIsEnum(parameter))
        invocation.arguments.AddInt(event.intParameter);
    else if (classes.animationEvent != nullptr && parameter == classes.animationEvent)
    {
        // The script borrows the clip's own record for the call.
        managedEvent = CreateBorrowingScriptingShell(classes.animationEvent, &event);
        invocation.arguments.AddObject(managedEvent);
    }
    else if (classes.engineObject != nullptr && (parameter == classes.engineObject || Seams::Get<IScriptingHost>()->ScriptingClassIsSubclassOf(parameter, classes.engineObject)))
        invocation.arguments.AddObject(ScriptingObjectFromInstanceID(event.objectReferenceParameter.GetInstanceID()));
    else
        return false;
    return true;
}

void CallEventMethod(AnimationEvent& event, AnimationState* state, MonoBehaviour& script, ScriptingMethod* method)
{
    ScriptingInvocation invocation(method);
    invocation.object = script.GetInstance();
    invocation.logContext = script.GetInstanceID();
    ScriptingObjectPtr managedEvent = nullptr;
    const int parameterCount = GetScriptingMethodParameterCount(method);
    // The count is tested first, so AddEventArgument runs only for exactly one parameter. A
    // refusal returns before the shared state below is touched, so there is nothing to restore.
    if (parameterCount > 1 || (parameterCount == 1 && !AddEventArgument(invocation, method, event, managedEvent)))
    {
        ErrorStringWithID(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters "
                                       "and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                                       event.functionName.c_str(), script.GetScriptClassName().c_str())
                              .c_str(),
                          script.GetInstanceID());
        return;
    }
    // The old values are kept, not assumed to be null and false: a script can make another event
    // fire inside this call, and the inner call must hand back the outer call's event and its
    // block on destruction.
    ScriptingObjectPtr const previousEvent = s_CurrentManagedEvent;
    s_CurrentManagedEvent = managedEvent;
    const bool previouslyBlocked = IsImmediateDestroyBlocked();
    SetImmediateDestroyBlocked(true);
    event.animationState = state;
    ScriptingObjectPtr exception = nullptr;
    const ScriptingObjectPtr returned = invocation.Invoke(&exception);
    SetImmediateDestroyBlocked(previouslyBlocked);
    // The script may have lost its managed instance during the call, so it is checked again before
    // a coroutine starts on it. A call that threw starts none.
    if (exception == nullptr && returned != nullptr && script.GetInstance() != nullptr)
        script.StartCoroutineFromReturnValue(method, returned);
    event.animationState = nullptr;
    // The shell points at the caller's record, which does not outlive the calls. Cutting the link
    // keeps a script that stored the event object from reaching that record later.
    if (managedEvent != nullptr)
        SetBorrowedScriptingRecord(managedEvent, nullptr);
    s_CurrentManagedEvent = previousEvent;
}

// Zero is a direction of its own, so a callback that stops the playback (1 to 0) is seen as a
// change just like one that turns it (1 to -1).
int Sign(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}
}

bool FireEvent(const AnimationEvent& event, AnimationState* state, Tamso::Component& receiver)
{
    Tamso::GameObject* const gameObject = receiver.GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // The calls get a copy: a receiver that adds events to the clip may move its event list.
    AnimationEvent held = event;
    // The list is read again after each call: a callback may add or remove components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* const script = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        if (script == nullptr || script->GetInstance() == nullptr)
            continue;
        if (ScriptingMethod* const method = script->FindMethod(held.functionName.c_str()))
            CallEventMethod(held, state, *script, method);
    }
    return true;
}

bool FireStateEvents(AnimationState& state, float to, bool forward, Tamso::Component& receiver, float segmentStart,
                     double timeBase, bool reversed)
{
    // The lambda captures nothing, since only then does it convert to a plain function pointer;
    // the receiver travels through context instead.
    const AnimationEventCall call = [](AnimationEvent& event, AnimationState& firing, void* context) {
        FireEvent(event, &firing, *static_cast<Tamso::Component*>(context));
    };
    return FireStateEvents(state, to, forward, segmentStart, timeBase, reversed, call, &receiver);
}

bool FireStateEvents(AnimationState& state, float to, bool forward, float segmentStart, double timeBase, bool reversed,
                     AnimationEventCall call, void* context)
{
    AnimationClip* const clip = state.GetClip();
    if (clip == nullptr)
        return true;
    const AnimationClip::Events& events = clip->GetEvents();
    const int count = static_cast<int>(events.size());
    // With events at 0.2, 0.5 and 0.9 and a wrapped time of 0.5, both directions find index 1, as
    // an event exactly at the start counts. From 0.95 forward nothing is found and the index
    // becomes 3; from 0.1 backward it becomes -1. Either value keeps the loop below from running.
    if (state.GetEventState() == AnimationState::kEventRelocate)
    {
        const float from = state.GetWrappedTime();
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < count && found < 0; ++i)
                found = events[i].time >= from ? i : -1;
        }
        else
        {
            for (int i = count - 1; i >= 0 && found < 0; --i)
                found = events[i].time <= from ? i : -1;
        }
        if (found >= 0)
        {
            state.SetEventIndex(found);
            state.SetEventState(AnimationState::kEventIndexValid);
        }
        else
        {
            // Past the last event in the playing direction: nothing passed fires again.
            state.SetEventIndex(forward ? count : -1);
            state.SetEventState(AnimationState::kEventNoneAhead);
        }
    }
    const float speedBefore = state.GetEffectiveSpeed();
    const float wrappedBefore = state.GetWrappedTime();
    while (state.GetEventIndex() >= 0 && state.GetEventIndex() < count)
    {
        // The clip's events may change in a callback: read them again each time.
        AnimationEvent& event = clip->GetEvents()[static_cast<size_t>(state.GetEventIndex())];
        // Copied because the callback may change the clip's event list, after which the reference
        // must not be read.
        const float time = event.time;
        // The index stays on the first event beyond the stretch, so the next stretch goes on from
        // there.
        if (forward ? time > to : time < to)
            break;
        call(event, state, context);
        if (state.GetClip() != clip)
            return false;
        if (state.GetEventState() == AnimationState::kEventRelocate)
        {
            // An unchanged direction or a moved wrapped time means the callback chose a new
            // position. The state is left marked for relocation, and the next call searches from
            // there.
            if (Sign(state.GetEffectiveSpeed()) == Sign(speedBefore) || state.GetWrappedTime() != wrappedBefore)
                return false;
            // The callback turned or stopped the playback where it stands: rest on this event.
            const double offset = static_cast<double>(time) - segmentStart;
            // With timeBase 4, segmentStart 0 and an event at 0.25, the unwrapped time becomes
            // 4.25, or 3.75 when reversed.
            state.SetTime(reversed ? timeBase - offset : timeBase + offset);
            state.SetWrappedTime(time);
            if (state.GetEffectiveSpeed() != 0.0f)
            {
                state.SetEventState(AnimationState::kEventIndexValid);
                // Steps against the old direction, off the event just fired: a forward playback
                // turned at index 1 goes on with index 0, so event 1 does not fire twice.
                state.SetEventIndex(state.GetEventIndex() + (forward ? -1 : 1));
            }
            else
            {
                state.SetEventState(AnimationState::kEventResting);
            }
            return false;
        }
        state.SetEventIndex(state.GetEventIndex() + (forward ? 1 : -1));
    }
    return true;
}
