#pragma once

#include <string_view>

#include "Runtime/Mono/ScriptingBindings.h"

class Avatar;
namespace Tamso
{
class GameObject;
}

// The game object is resolved first (a missing one raises before any avatar exists); the new
// avatar always comes back, valid when the build succeeded, and the build's message is logged.
Avatar* BuildGenericAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, std::string_view rootMotionTransformName);
