#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

namespace Tamso
{
class GameObject;
}

// The native halves of the scripts' game-object creation and AddComponent calls, and the
// registration step that makes every internal call known to the scripting runtime.

// Named "New Game Object" when the name is null; active, with a transform.
Tamso::GameObject& CreateGameObjectFromScript(const char* name);
// The new component's managed wrapper, or null after logging why (mode 0x4).
ScriptingObjectPtr AddComponentFromScript(Tamso::GameObject& gameObject, const char* className);
// A managed type: a script class (its script found or created) or an engine class by name.
ScriptingObjectPtr AddComponentWithTypeFromScript(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType);

// The managed API's internal calls and the registered modules' script bindings, installed by
// the bindings and the module registry; the scripting host runs both once at start-up.
typedef void InternalCallRegistration();
void SetInternalCallRegistrations(InternalCallRegistration* registerInternalCalls,
                                  InternalCallRegistration* registerModuleInternalCalls);
void RegisterInternalCallsAndModules();
