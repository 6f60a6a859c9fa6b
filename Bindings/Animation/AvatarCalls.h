#pragma once

#include <string_view>

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Avatar;
namespace Tamso
{
class GameObject;
}

// The game object is resolved first (a missing one raises before any avatar exists); the new
// avatar always comes back, valid when the build succeeded, and the build's message is logged.
Avatar* BuildGenericAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, std::string_view rootMotionTransformName);

// The humanoid build of a script's human description, resolved and logged as above. The arrays
// hold the managed value structs, read field by field in declaration order with the offsets and
// element size the runtime reports (null is an empty list):
//   HumanBone    { string transform name; string human name; HumanLimit limit; }
//   HumanLimit   { Vector3 min; Vector3 max; Vector3 center; float axis length; int use defaults; }
//   SkeletonBone { string name; Vector3 position; Quaternion rotation; Vector3 scale; int transform modified; }
// A limit whose use-defaults value is not 1 replaces the bone's default limits.
Avatar* BuildHumanAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, ScriptingArrayPtr humanBones,
                                  ScriptingArrayPtr skeletonBones, float armTwist, float foreArmTwist, float upperLegTwist,
                                  float legTwist, float armStretch, float legStretch, float feetSpacing);
