#pragma once

#include <span>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

struct AnimationEvent;
class Animation;
class AnimationClip;
class AnimationState;
class Object;

// The native halves of the managed AnimationCurve, AnimationEvent, AnimationClip and
// AnimationState. A managed curve holds the address of its native curve as its first field; a
// managed event the address of its record, then whether it owns it; a managed state the address of
// its state's script holder.

// ---- curves ----
// The curve of `this`; a missing one raises the empty null-reference exception.
AnimationCurve& ManagedCurve(ScriptingObjectPtr curve);
void InitManagedCurve(ScriptingObjectPtr curve, const ScriptingArrayArg<Keyframe>& keys);
void CleanupManagedCurve(ScriptingObjectPtr curve);
// Index checks: a negative index raises the out-of-range exception before the curve is looked
// at, an index past the keys after.
int MoveManagedCurveKey(ScriptingObjectPtr curve, int index, const Keyframe& key);
void RemoveManagedCurveKey(ScriptingObjectPtr curve, int index);
Keyframe ManagedCurveKey(ScriptingObjectPtr curve, int index);
void SmoothManagedCurveTangents(ScriptingObjectPtr curve, int index, float weight);
void SetManagedCurveKeys(ScriptingObjectPtr curve, const ScriptingArrayArg<Keyframe>& keys);
std::span<const Keyframe> ManagedCurveKeys(ScriptingObjectPtr curve);

// ---- events ----
void CreateManagedEvent(ScriptingObjectPtr event);
void DestroyManagedEvent(ScriptingObjectPtr event);
// The record to read; none raises the null-reference exception "Animation Event is out of scope".
AnimationEvent& ReadableEvent(ScriptingObjectPtr event);
// The record to write: an event the script did not construct raises TamsoEngine.TamsoException,
// then one without record as ReadableEvent does.
AnimationEvent& WritableEvent(ScriptingObjectPtr event);
ScriptingObjectPtr EventObjectParameter(const AnimationEvent& event);
void SetEventObjectParameter(AnimationEvent& event, const ScriptingObjectArg<Object>& object);

// ---- clips ----
void CreateClipForScript(const ScriptingObjectArg<AnimationClip>& wrapper);
void SetClipCurveForScript(ScriptingObjectPtr clip, const ScriptingStringArg& relativePath, ScriptingObjectPtr type,
                           const ScriptingStringArg& propertyName, ScriptingObjectPtr curve);
void AddClipEventForScript(ScriptingObjectPtr clip, ScriptingObjectPtr event);

// ---- states ----
AnimationState& AnimationStateOfManaged(ScriptingObjectPtr state);
// The state's shared script object; null for null.
ScriptingObjectPtr WrapAnimationState(AnimationState* state);
// Outside the states raises TamsoEngine.TamsoException "Animation State out of bounds!".
AnimationState* AnimationStateAtIndex(Animation& animation, int index);
