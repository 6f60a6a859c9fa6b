#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Animation/Animator/AnimatorInfo.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animator;
class Transform;

// The ID the animator gives a name: the CRC-32 of its UTF-8 bytes as a signed number; 0 for an
// empty (or null) name.
int32_t AnimatorStringToHash(std::string_view name);

// Parameter calls of scripts: by name (hashed, a failure reported with the name) or by ID (a
// failure reported as "Hash <id>"). A failed read gives 0 or false; a damp time above 0 damps
// the float write.
float AnimatorGetFloatByName(const Animator& animator, std::string_view name);
float AnimatorGetFloatByID(const Animator& animator, int32_t id);
void AnimatorSetFloatByName(Animator& animator, std::string_view name, float value, float dampTime, float deltaTime);
void AnimatorSetFloatByID(Animator& animator, int32_t id, float value, float dampTime, float deltaTime);
bool AnimatorGetBoolByName(const Animator& animator, std::string_view name);
bool AnimatorGetBoolByID(const Animator& animator, int32_t id);
void AnimatorSetBoolByName(Animator& animator, std::string_view name, bool value);
void AnimatorSetBoolByID(Animator& animator, int32_t id, bool value);
int32_t AnimatorGetIntegerByName(const Animator& animator, std::string_view name);
int32_t AnimatorGetIntegerByID(const Animator& animator, int32_t id);
void AnimatorSetIntegerByName(Animator& animator, std::string_view name, int32_t value);
void AnimatorSetIntegerByID(Animator& animator, int32_t id, int32_t value);
// True for a curve-driven parameter, silently; other failures are reported.
bool AnimatorIsControlledByCurveByName(const Animator& animator, std::string_view name);
bool AnimatorIsControlledByCurveByID(const Animator& animator, int32_t id);

// Zeroed records when the query fails.
AnimatorStateInfo AnimatorGetStateInfo(const Animator& animator, int layer, bool current);
AnimatorTransitionInfo AnimatorGetTransitionInfo(const Animator& animator, int layer);
dynamic_array<AnimationInfo> AnimatorGetClipState(const Animator& animator, int layer, bool current);

void AnimatorSetLookAtWeight(Animator& animator, float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight);
Transform* AnimatorAvatarRoot(Animator& animator);
class AnimationClip;
AnimationClip* AnimationClipOfInstanceID(int32_t instanceID);

class AnimatorOverrideController;
// A new override controller bound to the script's new object, awoken as made from code.
void CreateOverrideControllerForScript(const ScriptingObjectArg<AnimatorOverrideController>& wrapper);
// The clips of the list, null where one is gone.
dynamic_array<AnimationClip*> OverrideClipsForScript(const dynamic_array<PPtr<AnimationClip>>& clips);
