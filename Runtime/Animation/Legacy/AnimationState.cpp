/*
 * Advances a clip's playback state and turns game time into clip time, events and blend weight.
 * UpdateState drives each step: it adds the scaled game time to the unwrapped time, derives the
 * wrapped time from it, fires the events passed and then lets the fade run, which may stop the
 * state. InitState comes first, since wrapping and the stop time both rest on the clip range it
 * takes. Setters and the event code share the event index and its two state bits, so a change of
 * time or direction only marks the index for relocation. Edits that affect binding or sorting
 * merely set dirty bits, which the owning component collects.
 */
#include "Runtime/Animation/Legacy/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Legacy/AnimationEvents.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr float kInstantFadeLength = 0.001f;
// Weight per second; a full change from 0 to 1 is over in 0.00001 seconds, so practically any
// positive time step completes it.
constexpr float kInstantFadeSpeed = 100000.0f;
constexpr float kSameFadeTarget = 0.0001f;
constexpr float kSlowestFadeSpeed = 0.0001f;
constexpr float kInfiniteTime = std::numeric_limits<float>::infinity();

int SignOf(float value)
{
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}
}

double GetAnimationGameTime()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// The range is half-open: a time equal to stop already counts as past it, so loop maps it to start
// while ping-pong maps it to stop.
float WrapTime(float time, float start, float stop, AnimationWrapMode wrapMode)
{
    if (time >= start && time < stop)
        return time;
    if (wrapMode == kWrapOnce || wrapMode == kWrapClampForever)
        return time >= stop ? stop : start;
    const float length = stop - start;
    const float offset = time - start;
    // floor, unlike truncation, also brings times before the start into range. With a range of 1
    // to 3, time 6 has offset 5, loses two lengths and gives 2; time 0 has offset -1, gains one
    // length and also gives 2.
    if (wrapMode == kWrapLoop)
        return length > 0.0f ? start + (offset - length * std::floor(offset / length)) : start;
    // The offset is reduced to one round trip of two lengths, and its distance from the turning
    // point is taken off the length. With a range of 0 to 2, time 3 is 1 away from the turn at 2
    // and gives 1.
    if (wrapMode == kWrapPingPong)
        return length > 0.0f ? start + length - std::fabs(offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length) : start;
    return time;
}

// The list node carries a pointer back to its state; OnClipModified relies on it to get from the
// clip's list to the states.
AnimationState::AnimationState() : m_ClipNode(this)
{
}

AnimationState& AnimationState::OfScriptingHolder(TrackedScriptingHolder& holder)
{
    // The holder is the first member of a class without base or virtual functions.
    return *reinterpret_cast<AnimationState*>(&holder);
}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    m_Name.clear();
    m_Curves.clear_dealloc();
    // The node must leave the clip's list before the state's memory goes, or the next change of
    // the clip would walk into a destroyed state.
    m_ClipNode.RemoveFromList();
    ReleaseTrackedScriptingWrapper(m_ScriptHolder);
}

// With a null clip the name and range keep their previous values, and the state joins no list.
void AnimationState::InitState(AnimationClip* clip, const char* name, double gameTime, AnimationWrapMode wrapMode, bool clone)
{
    m_Clip = clip;
    SetFlag(kClipHasEvents, false);
    SetFlag(kClone, clone);
    if (clip != nullptr)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_ClipStart = range.first;
        m_ClipStop = range.second;
        clip->GetStateList().PushBack(m_ClipNode);
        clip->SetStatesTeller(&AnimationState::OnClipModified);
        m_Name = name;
        SetFlag(kClipHasEvents, clip->HasEvents());
    }
    m_BlendMode = kBlendModeBlend;
    m_Weight = 0.0f;
    m_FadeOutLength = 0.0f;
    m_WrappedTime = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastUpdateTime = gameTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    m_Flags &= ~(kFading | kEnabled | kStopWhenFaded | kAutoDestroy | kAutomaticFadeOut | kMarkedForDestruction);
    SetEventState(kEventRelocate);
    // Needs the range and speed set above: it wraps the time and derives the stop time from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = Wrap(0.0);
    m_DirtyMask = kDirtyBoundCurves | kDirtyOrder;
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = Wrap(time);
    SetEventState(kEventRelocate);
}

// Must run again whenever the wrap mode or the direction changes. Speed 0 counts as forward: a
// clip from 1 to 3 stops at 3 for speeds 0 and 1, and at 1 for speed -1.
void AnimationState::RecomputeStopTime()
{
    if (WrapModeStopsAtEnd(m_WrapMode))
        m_StopTime = m_Speed >= 0.0f ? m_ClipStop : m_ClipStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kInfiniteTime : -kInfiniteTime;
}

void AnimationState::SetWrapMode(AnimationWrapMode wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = Wrap(m_Time);
    RecomputeStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    // A resting state stands on the event whose callback set the speed to 0. Leaving the rest
    // steps the index past that event in the direction of travel, so it is not met again; another
    // speed of 0 keeps the state resting.
    if (GetEventState() == kEventResting)
    {
        if (speed != 0.0f)
        {
            int direction = speed > 0.0f ? 1 : -1;
            if (m_WrapMode == kWrapPingPong)
            {
                // In odd half-cycles ping-pong runs against the sign of the speed. With a clip
                // from 0 to 2 and time 3, the half-cycle is floor(1.5) = 1, so a positive speed
                // moves down through the clip and the index steps back.
                const double halfCycle = std::floor((m_Time - m_ClipStart) / static_cast<double>(m_ClipStop - m_ClipStart));
                if (std::fmod(std::fabs(halfCycle), 2.0) == 1.0)
                    direction = -direction;
            }
            SetEventState(kEventIndexValid);
            m_EventIndex += direction;
        }
    }
    else if (SignOf(speed) != SignOf(m_Speed))
    {
        // Zero is a sign of its own here, so starting from speed 0 relocates the next event as
        // well as a reversal does. A mere change of pace keeps the index.
        SetEventState(kEventRelocate);
    }
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    RecomputeStopTime();
}

void AnimationState::SetNormalizedSpeed(float speed)
{
    m_Speed = speed * m_ClipStop;
    m_EffectiveSpeed = m_Speed;
}

void AnimationState::SetEnabled(bool enabled)
{
    // Only the change from disabled to enabled resets the clock; otherwise the whole disabled span
    // would count as one large step. Enabling an already enabled state loses no time.
    if (enabled && !IsEnabled())
        m_LastUpdateTime = GetAnimationGameTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Stop()
{
    // Tested before the flags are cleared below, because only a stop while enabled marks the state
    // for destruction.
    if (IsEnabled() && HasFlag(kAutoDestroy))
        m_Flags |= kMarkedForDestruction;
    m_Flags &= ~(kEnabled | kFading | kStopWhenFaded);
    m_Time = 0.0;
    m_WrappedTime = Wrap(0.0);
    SetEventState(kEventRelocate);
}

void AnimationState::SetLayer(int layer)
{
    m_Layer = layer;
    m_DirtyMask |= kDirtyOrder;
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    // Weight per second, signed: from 0.2 to 1 over 0.4 seconds gives 2. Short lengths, zero
    // included, take the instant factor and so avoid a division by zero.
    const float speed = static_cast<double>(length) > static_cast<double>(kInstantFadeLength) ? (target - m_Weight) / length
                                                                                             : (target - m_Weight) * kInstantFadeSpeed;
    // Repeating a fade to the same target on every frame would otherwise recompute the speed from
    // the shrinking distance and never let the fade finish on time.
    const bool sameFade = IsFading() && std::fabs(m_FadeTarget - target) < kSameFadeTarget && std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!sameFade)
        m_FadeSpeed = speed;
    // A weight already at its target gives speed 0, which would never pass the target and so never
    // end the fade or stop the state. The positive speed serves both directions, since AdvanceFade
    // snaps to the target once it is passed.
    if (std::fabs(m_FadeSpeed) < kSlowestFadeSpeed)
        m_FadeSpeed = kInstantFadeSpeed;
    m_FadeTarget = target;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutomaticFadeOut);
    m_Flags |= kFading;
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= ~(kFading | kStopWhenFaded | kAutomaticFadeOut);
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

bool AnimationState::AdvanceFade(float deltaTime, bool snap)
{
    m_Weight += deltaTime * m_FadeSpeed;
    // The comparison is strict: a weight landing exactly on the target goes on fading until the
    // next step passes it.
    const bool passed = m_FadeSpeed > 0.0f ? m_Weight > m_FadeTarget : m_Weight < m_FadeTarget;
    if (!snap && !passed)
        return false;
    m_Weight = m_FadeTarget;
    m_Flags &= ~(kFading | kAutomaticFadeOut);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Saved before Stop, which rewinds the wrapped time; the final sample needs the pose at which
    // the fade ended.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool stopped = false;
    // The flag keeps the fade-out from being started afresh in each update. FadeTo clears it, so
    // it is set only after that call.
    if (!HasFlag(kAutomaticFadeOut) && WrapModeStopsAtEnd(m_WrapMode))
    {
        // How far playback is past the point where the fade-out is due. With stop time 2, fade
        // length 0.5 and time 1.6 the overshoot is 0.1; from weight 1 the fade speed is -2, and
        // catching up brings the weight to 0.8. With length 0 the snap ends the fade and stops the
        // state at once.
        const double overshoot = m_Speed >= 0.0f ? m_Time - (static_cast<double>(m_StopTime) - m_FadeOutLength)
                                                 : (static_cast<double>(m_StopTime) + m_FadeOutLength) - m_Time;
        if (static_cast<float>(overshoot) > 0.0f)
        {
            FadeTo(0.0f, m_FadeOutLength, true);
            m_Flags |= kAutomaticFadeOut;
            stopped = AdvanceFade(static_cast<float>(overshoot), m_FadeOutLength == 0.0f);
        }
    }
    if (IsFading())
        return AdvanceFade(deltaTime, false);
    return stopped;
}

namespace
{
// floor for the half-cycle numbers of ping-pong: truncation, negative quotients taken down first.
int HalfCycle(double quotient)
{
    // A quotient of 1.5 gives 1; -0.5 becomes about -1.5 and truncates to -1, and an exact -1
    // stays -1.
    return static_cast<int>(quotient < 0.0 ? quotient - 0.99999994 : quotient);
}
}

void AnimationState::FireEventsOfStep(float provisional, float wrapped, double previousTime, Tamso::Component& receiver)
{
    const bool forward = m_EffectiveSpeed >= 0.0f;
    // Copied before any event fires, because a callback may change the state's time or speed while
    // the later calls still describe this step.
    const double time = m_Time;
    const float length = m_ClipStop - m_ClipStart;
    const int lastEvent = static_cast<int>(m_Clip->GetEvents().size()) - 1;
    switch (m_WrapMode)
    {
    case kWrapDefault:
        FireStateEvents(*this, provisional, forward, receiver, m_ClipStart, m_ClipStart, false);
        break;
    case kWrapOnce:
    case kWrapClampForever:
        FireStateEvents(*this, static_cast<float>(time), forward, receiver, m_ClipStart, m_ClipStart, false);
        break;
    case kWrapLoop:
        // Leaving the range splits the step in two: up to the clip's end, then from its start.
        // With a clip from 0 to 2, time 5 and wrapped time 1, the bases are 2 and 4, the unwrapped
        // times at which the two cycles began. The second part runs only if the first call returns
        // true.
        if (provisional >= m_ClipStop)
        {
            const double base = time - (wrapped - m_ClipStart) - length;
            if (FireStateEvents(*this, m_ClipStop, forward, receiver, m_ClipStart, base, false))
            {
                m_EventIndex = 0;
                SetEventState(kEventIndexValid);
                FireStateEvents(*this, wrapped, forward, receiver, m_ClipStart, base + length, false);
            }
        }
        else if (provisional < m_ClipStart)
        {
            // Mirror case for backward play: time 3.5 with wrapped time 1.5 in a clip from 0 to 2
            // gives base 4 for the cycle just left and 2 for the one entered.
            const double base = time + (m_ClipStop - wrapped);
            if (FireStateEvents(*this, m_ClipStart, forward, receiver, m_ClipStart, base, false))
            {
                m_EventIndex = lastEvent;
                SetEventState(kEventIndexValid);
                FireStateEvents(*this, wrapped, forward, receiver, m_ClipStart, base - length, false);
            }
        }
        else
        {
            FireStateEvents(*this, wrapped, forward, receiver, m_ClipStart, time - (wrapped - m_ClipStart), false);
        }
        break;
    case kWrapPingPong:
    {
        const int before = HalfCycle((previousTime - m_ClipStart) / length);
        const int after = HalfCycle((time - m_ClipStart) / length);
        // Even half-cycles run with the sign of the speed, odd ones against it.
        const bool movingForward = ((after & 1) == 0) == forward;
        if (before == after)
        {
            FireStateEvents(*this, wrapped, movingForward, receiver, m_ClipStart, time - (wrapped - m_ClipStart), false);
        }
        else if (movingForward)
        {
            // Turned at the start.
            const double turn = forward ? time - (wrapped - m_ClipStart) : time + (wrapped - m_ClipStart);
            if (FireStateEvents(*this, m_ClipStart, false, receiver, m_ClipStart, turn, forward))
            {
                // An event exactly at the start belongs to the leg that ended there, so the new
                // leg begins with the one after it.
                m_EventIndex = lastEvent >= 0 && m_Clip->GetEvents()[0].time == m_ClipStart ? 1 : 0;
                SetEventState(kEventIndexValid);
                FireStateEvents(*this, wrapped, true, receiver, m_ClipStop, turn, !forward);
            }
        }
        else
        {
            // Turned at the end.
            const double turn = forward ? time - (m_ClipStop - wrapped) : time + (m_ClipStop - wrapped);
            if (FireStateEvents(*this, m_ClipStop, true, receiver, m_ClipStop, turn, !forward))
            {
                m_EventIndex = lastEvent >= 0 && m_Clip->GetEvents()[static_cast<size_t>(lastEvent)].time == m_ClipStop ? lastEvent - 1 : lastEvent;
                SetEventState(kEventIndexValid);
                FireStateEvents(*this, wrapped, false, receiver, m_ClipStart, turn, forward);
            }
        }
        break;
    }
    default:
        break;
    }
}

bool AnimationState::UpdateState(double gameTime, Tamso::Component& receiver)
{
    const float deltaTime = static_cast<float>(gameTime - m_LastUpdateTime);
    // Taken even when the speed is 0, so time spent paused is not made up later.
    m_LastUpdateTime = gameTime;
    const float delta = deltaTime * m_EffectiveSpeed;
    if (delta != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += delta;
        const float provisional = m_WrappedTime + delta;
        float wrapped = provisional;
        bool knownWrapMode = true;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = std::min(std::max(static_cast<float>(m_Time), m_ClipStart), m_ClipStop);
            break;
        case kWrapLoop:
            // Inside the range the simple sum stands; on leaving it the wrapped time is recomputed
            // from the double-precision total, which sheds the rounding gathered in the float.
            if (provisional >= m_ClipStop || provisional < m_ClipStart)
            {
                const double length = static_cast<double>(m_ClipStop) - m_ClipStart;
                const double offset = m_Time - m_ClipStart;
                wrapped = length > 0.0 ? static_cast<float>(m_ClipStart + (offset - length * std::floor(offset / length))) : m_ClipStart;
            }
            break;
        case kWrapPingPong:
            wrapped = WrapTime(static_cast<float>(m_Time), m_ClipStart, m_ClipStop, kWrapPingPong);
            break;
        default:
            ErrorString("Unknown wrapMode");
            knownWrapMode = false;
            break;
        }
        const float wrappedBefore = m_WrappedTime;
        if (knownWrapMode && HasFlag(kClipHasEvents) && m_Clip != nullptr && m_ClipStop > m_ClipStart)
            FireEventsOfStep(provisional, wrapped, previousTime, receiver);
        // A callback that set the time keeps the time it set.
        if (m_WrappedTime == wrappedBefore && GetEventState() != kEventResting)
            m_WrappedTime = wrapped;
    }
    // Fades run on plain game time, not scaled by speed, so they go on at speed 0.
    return UpdateFading(deltaTime);
}

void AnimationState::AddMixingTransform(Transform* transform, bool recursive)
{
    // Null is listed under ID 0; the list is then no longer empty, so the state counts as
    // restricted.
    m_MixingTransforms.emplace(transform != nullptr ? transform->GetInstanceID() : 0, recursive);
    m_DirtyMask |= kDirtyBoundCurves;
}

void AnimationState::RemoveMixingTransform(Transform* transform)
{
    const int instanceID = transform != nullptr ? transform->GetInstanceID() : 0;
    if (m_MixingTransforms.erase(instanceID) == 0)
    {
        ErrorString(FormatString("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You can "
                                 "only remove transforms that have been added through AddMixingTransform",
                                 transform != nullptr ? transform->GetName() : "")
                        .c_str());
    }
    m_DirtyMask |= kDirtyBoundCurves;
}

bool AnimationState::ShouldMixTransform(const Transform& transform) const
{
    // An empty list means no restriction, so removing the last entry opens the state to all
    // transforms again.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (!recursive)
        {
            if (instanceID == transform.GetInstanceID())
                return true;
            continue;
        }
        // Entries hold IDs, not pointers, so one whose object no longer resolves to a transform
        // simply matches nothing.
        const Object* const object = Object::IDToPointer(instanceID);
        if (object != nullptr && object->GetClassID() == ClassID(Transform) && transform.IsChildOf(*static_cast<const Transform*>(object)))
            return true;
    }
    return false;
}

void AnimationState::OnClipModified(AnimationClip* clip, AnimationClip::StateList& states)
{
    for (AnimationClip::StateList::Node* node = states.Begin(); node != states.End(); node = node->GetNext())
    {
        AnimationState& state = *node->GetOwner();
        if (clip != nullptr)
        {
            const std::pair<float, float> range = clip->GetRange();
            state.m_ClipStart = range.first;
            state.m_ClipStop = range.second;
            state.SetFlag(kClipHasEvents, clip->HasEvents());
        }
        else
        {
            state.m_Clip = nullptr;
            state.SetFlag(kClipHasEvents, false);
        }
        state.m_DirtyMask |= kDirtyBoundCurves;
    }
    // Cleared only after the walk, which needs the links between the nodes.
    if (clip == nullptr)
        states.Clear();
}
