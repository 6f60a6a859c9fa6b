#pragma once

#include <string>
#include <string_view>

#include "LogCapture.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class AnimationClip;
class Animator;
class Object;
class RuntimeAnimatorController;

// The native halves of AnimatorProbe.bindings, over the capture of the table that runs.

// The capture of the running table; null between tables.
LogCapture*& RunningAnimatorTableLog();
std::string AnimatorTableLogText();
void ClearAnimatorTableLog();
RuntimeAnimatorController* NewProbeController();
AnimationClip* NewProbeClip(std::string_view name);
void DestroyProbeObject(Object* target);
Vector4f ProbeLookAtWeights(const Animator* animator);
