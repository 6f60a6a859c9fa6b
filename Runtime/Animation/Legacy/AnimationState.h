#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
namespace Tamso
{
class Component;
}

// Whether a state of the wrap mode stops at the clip's end.
inline bool WrapModeStopsAtEnd(AnimationWrapMode wrapMode)
{
    return wrapMode == kWrapDefault || wrapMode == kWrapOnce;
}

// How a state's values join the others'.
enum AnimationBlendMode : int32_t
{
    kBlendModeBlend = 0,
    kBlendModeAdditive = 1
};

// The clip curve a state contributes to one bound curve of its component, of the kind the
// bound curve's type says.
union AnimationStateCurve
{
    const AnimationCurveVec3* vector3; // local position and scale
    const AnimationCurveQuat* rotation;
    const AnimationCurve* value;       // everything else
    const void* any;                   // null: the state does not drive the bound curve
};

// The game time of the player's clock in seconds; 0 without a time manager.
double GetAnimationGameTime();

// Maps a time into the clip range by the wrap mode: inside the range it stays; past it once and
// clamp-forever clamp, loop repeats, ping-pong reflects; any other mode leaves it. A range of no
// length wraps (loop, ping-pong) to its start.
float WrapTime(float time, float start, float stop, AnimationWrapMode wrapMode);

// The playback of one clip inside one Animation component: time (unwrapped and wrapped into the
// clip), speed, weight and fades, wrap mode, layer, blend mode, the position of the next clip
// event, the transforms it is restricted to and the clip curve it gives each bound curve of the
// component. The component creates, owns and destroys its states. Main thread only.
class AnimationState
{
public:
    // Flag bits.
    enum : uint32_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoDestroy = 0x8,           // a stop while enabled marks the state for destruction
        kAutomaticFadeOut = 0x20,     // the fade-out before the end has started
        kMarkedForDestruction = 0x40,
        kClipHasEvents = 0x80,
        kClone = 0x100,
        kEventStateMask = 0x600
    };
    // Where the next event stands: the two bits of kEventStateMask.
    enum EventState : uint32_t
    {
        kEventIndexValid = 0,
        kEventRelocate = 1,     // time or direction changed: find the next event again
        kEventNoneAhead = 2,
        kEventResting = 3       // the speed became 0 inside an event callback: resting there
    };
    // Dirty bits a state hands its component.
    enum : uint32_t
    {
        kDirtyBoundCurves = 1,
        kDirtyOrder = 2
    };

    typedef dynamic_array<AnimationStateCurve> Curves;
    typedef std::map<int32_t, bool, std::less<int32_t>, stl_allocator<std::pair<const int32_t, bool>, kMemAnimation>> MixingTransforms;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Disabled, weight 0, time 0 (wrapped by the mode), speed 1, layer 0, blend mode 0; the
    // clip's range and event flag taken and the state put on the clip's state list.
    void InitState(AnimationClip* clip, const char* name, double gameTime, AnimationWrapMode wrapMode, bool clone);

    // ---- time ----
    // Seconds; the wrapped time is the one inside the clip's range.
    void SetTime(double time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetWrappedTime(float time) { m_WrappedTime = time; }
    // Time in lengths of the clip's stop time (not of its duration).
    float GetNormalizedTime() const { return static_cast<float>(m_Time) / m_ClipStop; }
    void SetNormalizedTime(float time) { SetTime(time * m_ClipStop); }
    double GetLastUpdateTime() const { return m_LastUpdateTime; }
    void SetWrapMode(AnimationWrapMode wrapMode);
    AnimationWrapMode GetWrapMode() const { return m_WrapMode; }
    // Where playback in the current direction ends: the clip's stop (start, backwards) for wrap
    // modes 0 and 1, else +infinity (-infinity).
    float GetStopTime() const { return m_StopTime; }

    // ---- speed ----
    // A factor of the game time, no unit; the normalized speed is clip lengths per second.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    // Layer synchronisation sets the speed time advances with; the own speed stays.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    float GetNormalizedSpeed() const { return m_Speed / m_ClipStop; }
    void SetNormalizedSpeed(float speed);

    // ---- weight and fading ----
    float GetWeight() const { return m_Weight; }
    // Written as it is: no fade, no flags.
    void SetWeight(float weight) { m_Weight = weight; }
    // Fades to target over length seconds (0.001 or less: in the next update); stops the state
    // when faded if asked. Of two fades to one target the faster stays.
    void FadeTo(float target, float length, bool stopWhenFaded);
    // The weight at once; any fade ends.
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    // Seconds.
    float GetFadeOutLength() const { return m_FadeOutLength; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    bool IsFading() const { return HasFlag(kFading); }

    // ---- playback ----
    bool IsEnabled() const { return HasFlag(kEnabled); }
    // Enabling a disabled state starts its next update from the current game time.
    void SetEnabled(bool enabled);
    // Disabled at time 0; a queued clone is marked for destruction. The weight stays.
    void Stop();
    // Advances by the game time since the last update times the effective speed, wraps, fires
    // the clip's events on the receiver's scripts and fades. True when the state stopped now.
    bool UpdateState(double gameTime, Tamso::Component& receiver);

    // ---- identity and blending ----
    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    void SetParentName(const char* name) { m_ParentName = name; }
    int GetLayer() const { return m_Layer; }
    // Marks the component's states for re-sorting.
    void SetLayer(int layer);
    AnimationBlendMode GetBlendMode() const { return static_cast<AnimationBlendMode>(m_BlendMode); }
    void SetBlendMode(AnimationBlendMode mode) { m_BlendMode = mode; }
    // Seconds into the clip.
    float GetClipStart() const { return m_ClipStart; }
    float GetClipStop() const { return m_ClipStop; }
    // The stop time as the clip's length, seconds.
    float GetLength() const { return m_ClipStop; }

    // ---- flags ----
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool set) { m_Flags = set ? (m_Flags | flag) : (m_Flags & ~flag); }
    bool IsClone() const { return HasFlag(kClone); }
    bool IsMarkedForDestruction() const { return HasFlag(kMarkedForDestruction); }
    void SetAutoDestroy(bool autoDestroy) { SetFlag(kAutoDestroy, autoDestroy); }
    // Marked for destruction and no longer enabled: the component destroys it in its update.
    void MarkForDestruction() { m_Flags = (m_Flags | kMarkedForDestruction | kAutoDestroy) & ~kEnabled; }
    EventState GetEventState() const { return static_cast<EventState>((m_Flags & kEventStateMask) >> 9); }
    void SetEventState(EventState state) { m_Flags = (m_Flags & ~kEventStateMask) | (static_cast<uint32_t>(state) << 9); }
    int GetEventIndex() const { return m_EventIndex; }
    void SetEventIndex(int index) { m_EventIndex = index; }

    // The dirty bits for the component to collect, cleared by it.
    uint32_t TakeDirtyMask()
    {
        const uint32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }

    // ---- mixing transforms ----
    // Restricts the state's transform curves to the transform (and, when recursive, below it);
    // a transform already listed keeps its flag.
    void AddMixingTransform(Transform* transform, bool recursive);
    // Logs an error when the transform is not listed.
    void RemoveMixingTransform(Transform* transform);
    const MixingTransforms& GetMixingTransforms() const { return m_MixingTransforms; }
    // Whether the state may drive a curve bound to the transform.
    bool ShouldMixTransform(const Transform& transform) const;

    // ---- the component's bookkeeping ----
    // One entry per bound curve of the component.
    Curves& GetCurves() { return m_Curves; }
    const Curves& GetCurves() const { return m_Curves; }
    // The wrapped time at which the state stopped by fading out, and the weight kept aside
    // while the stopped state is sampled once more.
    float GetStoppedWrappedTime() const { return m_StoppedWrappedTime; }
    // Exchanges the wrapped time with the one the state stopped at, for its final sample.
    void SwapStoppedWrappedTime() { std::swap(m_WrappedTime, m_StoppedWrappedTime); }
    float GetSavedWeight() const { return m_SavedWeight; }
    void SetSavedWeight(float weight) { m_SavedWeight = weight; }
    // What scripts hold of the state.
    TrackedScriptingHolder& GetScriptingHolder() { return m_ScriptHolder; }
    // The state whose script holder this is.
    static AnimationState& OfScriptingHolder(TrackedScriptingHolder& holder);

    // A clip's change, told to the states that play it: every state playing the clip takes the
    // clip's new range and event flag and asks for new bound curves; with a null clip (the clip
    // is being destroyed) they drop it.
    static void OnClipModified(AnimationClip* clip, AnimationClip::StateList& states);

private:
    // Advances the fade; true when it ended and stopped the state.
    bool AdvanceFade(float deltaTime, bool snap);
    // The automatic fade-out before the end, then the current fade; true when the state stopped.
    bool UpdateFading(float deltaTime);
    void RecomputeStopTime();
    // The events the step of this update passed, by the wrap mode; the new wrapped time is
    // given, and the unwrapped times before and after the step.
    void FireEventsOfStep(float provisional, float wrapped, double previousTime, Tamso::Component& receiver);
    float Wrap(double time) const { return WrapTime(static_cast<float>(time), m_ClipStart, m_ClipStop, m_WrapMode); }

    // First, so that the holder's address is the state's.
    TrackedScriptingHolder m_ScriptHolder{0};
    Curves m_Curves{kMemAnimation};
    float m_Weight = 0.0f;          // a blend weight, 0 to 1
    float m_WrappedTime = 0.0f;     // seconds
    double m_Time = 0.0;            // seconds, unwrapped
    double m_LastUpdateTime = 0.0;  // game time of the last update
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;           // a factor of the game time, no unit
    float m_EffectiveSpeed = 1.0f;  // a factor of the game time, no unit
    float m_StopTime = 0.0f;        // seconds
    float m_FadeOutLength = 0.0f;   // seconds
    float m_FadeTarget = 0.0f;
    uint32_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    uint32_t m_DirtyMask = 0;
    AnimationWrapMode m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = kBlendModeBlend;
    float m_FadeSpeed = 0.0f;       // weight per second
    float m_StoppedWrappedTime = 0.0f;  // seconds
    float m_SavedWeight = 0.0f;
    float m_ClipStart = 0.0f;       // seconds
    float m_ClipStop = 0.0f;        // seconds
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode;
    EngineString m_Name;
    EngineString m_ParentName;
    MixingTransforms m_MixingTransforms;
};
