/*
 * Carries script calls on managed curves, events, clips and states over to the native objects
 * behind them. Most calls first go through a resolver that yields a native reference or raises:
 * ManagedCurve and CurveWithKey for curves, ReadableEvent and WritableEvent for events,
 * AnimationStateOfManaged for states. Curves and events get their native record through a Give
 * call on creation and lose it through Release, so the calls in between depend on that order. Code
 * that edits a curve's keys directly here ends by dropping the curve's cache.
 */
#include "Bindings/Animation/AnimationCalls.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/AnimationEvent.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef LabelledScriptRecord<AnimationCurve, kMemAnimation> ScriptCurveRecord;
typedef LabelledScriptRecord<AnimationEvent, kMemAnimation> ScriptAnimationEventRecord;

constexpr int kScriptClassID = 114;
// Looked up by name at run time, so the text must match the managed field exactly.
const char* const kEventOwnerField = "m_OwnsData";

void CheckNotNegative(int index)
{
    if (index < 0)
        RaiseOutOfRangeException("%s", "");
}

// The curve of `this` with the key index checked in the order the calls promise.
AnimationCurve& CurveWithKey(ScriptingObjectPtr curve, int index)
{
    CheckNotNegative(index);
    AnimationCurve& native = ManagedCurve(curve);
    // On an empty curve the count is 0, so no index passes; with 3 keys, 0 to 2 pass and 3 raises.
    if (index >= native.GetKeyCount())
        RaiseOutOfRangeException("%s", "");
    return native;
}

// Replaces the curve's keys and puts them in time order in place. Keys that share a time may end
// up in either order, because std::sort is not stable.
void StoreSortedKeys(AnimationCurve& curve, const ScriptingArrayArg<Keyframe>& keys)
{
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    // GetKey(0) needs an existing key, so an empty list skips the sort but still reaches the cache
    // reset. The pointer range relies on the curve keeping its keys side by side in memory.
    if (curve.GetKeyCount() != 0)
    {
        Keyframe* const first = &curve.GetKey(0);
        std::sort(first, first + curve.GetKeyCount(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    // The sort moves keys without the curve knowing, so anything cached from the earlier keys has
    // to go.
    curve.InvalidateCache();
}

bool OwnsEventRecord(ScriptingObjectPtr event)
{
    const int offset = GetScriptingFieldOffset(GetScriptingObjectClass(event), kEventOwnerField);
    // A negative offset means the class has no such field; it must be ruled out before the read,
    // and the record then counts as not owned.
    return offset >= 0 && ScriptingFieldAt<int32_t>(event, offset) != 0;
}
}

// ---- curves ----

AnimationCurve& ManagedCurve(ScriptingObjectPtr curve)
{
    AnimationCurve* const native = ScriptCurveRecord::Of(curve);
    if (native == nullptr)
        RaiseNullExceptionEmpty();
    return *native;
}

void InitManagedCurve(ScriptingObjectPtr curve, const ScriptingArrayArg<Keyframe>& keys)
{
    // Give tells whether the object took the new curve, and only then is the pointer fetched back.
    // Otherwise the call ends quietly and the keys are ignored.
    AnimationCurve* const native = ScriptCurveRecord::Give(curve, TAMSO_NEW_OWNED(AnimationCurve, kMemAnimation)(kMemDynamicArray))
                                       ? ScriptCurveRecord::Of(curve)
                                       : nullptr;
    if (native == nullptr)
        return;
    // An empty array leaves the curve as it was constructed.
    if (keys.size() != 0)
        StoreSortedKeys(*native, keys);
}

void CleanupManagedCurve(ScriptingObjectPtr curve)
{
    ScriptCurveRecord::Release(curve);
}

int MoveManagedCurveKey(ScriptingObjectPtr curve, int index, const Keyframe& key)
{
    return MoveKey(CurveWithKey(curve, index), index, key);
}

void RemoveManagedCurveKey(ScriptingObjectPtr curve, int index)
{
    AnimationCurve& native = CurveWithKey(curve, index);
    // The range is half open: index 2 removes from 2 up to but not including 3, which is one key.
    native.RemoveKeys(index, index + 1);
    native.InvalidateCache();
}

Keyframe ManagedCurveKey(ScriptingObjectPtr curve, int index)
{
    // The key is returned by value, so changing it leaves the curve as it was until it is written
    // back with MoveManagedCurveKey.
    return CurveWithKey(curve, index).GetKey(index);
}

void SmoothManagedCurveTangents(ScriptingObjectPtr curve, int index, float weight)
{
    SmoothTangents(CurveWithKey(curve, index), index, weight);
}

void SetManagedCurveKeys(ScriptingObjectPtr curve, const ScriptingArrayArg<Keyframe>& keys)
{
    StoreSortedKeys(ManagedCurve(curve), keys);
}

// The span points straight at the curve's own keys without copying them, so it must be used up
// before the keys change or the curve is released.
std::span<const Keyframe> ManagedCurveKeys(ScriptingObjectPtr curve)
{
    const AnimationCurve& native = ManagedCurve(curve);
    if (native.GetKeyCount() == 0)
        return {};
    return {&native.GetKey(0), static_cast<size_t>(native.GetKeyCount())};
}

// ---- events ----

void CreateManagedEvent(ScriptingObjectPtr event)
{
    ScriptAnimationEventRecord::Give(event, TAMSO_NEW_OWNED(AnimationEvent, kMemAnimation)());
}

void DestroyManagedEvent(ScriptingObjectPtr event)
{
    // An object that merely points at a record has no right to free it, so its record is left
    // alone.
    if (!OwnsEventRecord(event))
        return;
    ScriptAnimationEventRecord::Release(event);
}

AnimationEvent& ReadableEvent(ScriptingObjectPtr event)
{
    AnimationEvent* const record = ScriptAnimationEventRecord::Of(event);
    if (record == nullptr)
        RaiseNullException("Animation Event is out of scope");
    return *record;
}

AnimationEvent& WritableEvent(ScriptingObjectPtr event)
{
    // A null event skips the ownership test and is left to ReadableEvent. The ownership test comes
    // first, so a script gets the exception about modifying even if the record is missing too.
    if (event != nullptr && !OwnsEventRecord(event))
        RaiseTamsoExceptionMessage("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    return ReadableEvent(event);
}

ScriptingObjectPtr EventObjectParameter(const AnimationEvent& event)
{
    return GetOrCreateScriptingWrapper(static_cast<Object*>(event.objectReferenceParameter));
}

void SetEventObjectParameter(AnimationEvent& event, const ScriptingObjectArg<Object>& object)
{
    event.objectReferenceParameter = object.Get();
}

// ---- clips ----

void CreateClipForScript(const ScriptingObjectArg<AnimationClip>& wrapper)
{
    AnimationClip& clip =
        *static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
    clip.Reset();
    // Binding comes before the wake-up, so the clip already has its script object while it awakes.
    BindScriptingWrapper(wrapper.GetWrapper(), &clip);
    // The object's own wake-up only: a new clip keeps its empty range (0, 0) until it changes.
    clip.Object::AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void SetClipCurveForScript(ScriptingObjectPtr clip, const ScriptingStringArg& relativePath, ScriptingObjectPtr type,
                           const ScriptingStringArg& propertyName, ScriptingObjectPtr curve)
{
    // The type is checked before the clip is resolved, so with both missing the exception comes
    // from here.
    if (type == nullptr)
        RaiseNullException("(null)");
    const ScriptingClassPtr klass = GetScriptingObjectTypeClass(type);
    const int classID = GetClassIDFromScriptingClass(klass);
    int scriptID = 0;
    // Script classes share one class ID, so the script's instance ID is needed to tell them apart;
    // for other classes it stays 0.
    if (classID == kScriptClassID)
    {
        MonoScript* const script = FindScriptForScriptingClass(klass);
        if (script == nullptr)
        {
            // This is logged rather than raised, and the call ends before the clip is even
            // resolved, so the clip stays unchanged.
            ErrorString("The script class couldn't be found");
            return;
        }
        scriptID = script->GetInstanceID();
    }
    AnimationClip& native = *ScriptingObjectToNativeOrThrow<AnimationClip>(clip);
    // A missing curve is not an error here: the null pointer goes on to SetCurve, unlike in the
    // curve calls above.
    const AnimationCurve* const nativeCurve = ScriptCurveRecord::Of(curve);
    native.SetCurve(relativePath.c_str(), classID, PPtr<MonoScript>(scriptID), propertyName.c_str(), nativeCurve);
}

void AddClipEventForScript(ScriptingObjectPtr clip, ScriptingObjectPtr event)
{
    // Ownership is not asked for, since the record is only read; an event received in a callback
    // can be added as well.
    const AnimationEvent* const record = ScriptAnimationEventRecord::Of(event);
    if (record == nullptr)
        RaiseNullException("(null)");
    ScriptingObjectToNativeOrThrow<AnimationClip>(clip)->AddEvent(*record);
}

// ---- states ----

AnimationState& AnimationStateOfManaged(ScriptingObjectPtr state)
{
    // A null object and an object whose holder address is null end in the same exception.
    TrackedScriptingHolder* const holder = state != nullptr ? ScriptingObjectRecord<TrackedScriptingHolder>(state) : nullptr;
    if (holder == nullptr)
        RaiseNullExceptionEmpty();
    return AnimationState::OfScriptingHolder(*holder);
}

ScriptingObjectPtr WrapAnimationState(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    // The wrapper is tied to the state's holder, not to the state's own address;
    // AnimationStateOfManaged goes the opposite way, from holder to state.
    return GetOrCreateTrackedScriptingWrapper(&state->GetScriptingHolder(), GetScriptingManager().GetCommonClasses().animationState);
}

AnimationState* AnimationStateAtIndex(Animation& animation, int index)
{
    // With 2 states, 0 and 1 pass while -1 and 2 raise.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseTamsoExceptionMessage("Animation State out of bounds!");
    return animation.GetStateAtIndex(index);
}
