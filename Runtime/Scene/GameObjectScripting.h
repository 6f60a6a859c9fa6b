#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

namespace Tamso
{
class GameObject;
}

// The native halves of the scripts' game-object creation and AddComponent calls.

// Named "New Game Object" when the name is null; active, with a transform.
Tamso::GameObject& CreateGameObjectFromScript(const char* name);
// The new component's managed wrapper, or null after logging why (mode 0x4).
ScriptingObjectPtr AddComponentFromScript(Tamso::GameObject& gameObject, const char* className);
// A managed type: a script class (its script found or created) or an engine class by name.
ScriptingObjectPtr AddComponentWithTypeFromScript(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType);
