#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the coroutine calls of Bindings/Scripting/MonoBehaviour.bindings. The
// starts take the managed receiver as it is: a missing routine or name is refused before the
// receiver is looked at, and a receiver that is no script component raises the argument exception
// "Coroutines can only be started from a MonoBehaviour". Main thread.

// The managed Coroutine, or null when the routine finished in its first step or could not start.
ScriptingObjectPtr StartCoroutineOfScript(ScriptingObjectPtr self, ScriptingObjectPtr routine);
ScriptingObjectPtr StartCoroutineOfScriptByName(ScriptingObjectPtr self, const ScriptingStringArg& methodName,
                                                ScriptingObjectPtr value);
// The finalizer of a managed Coroutine gives its record back.
void ReleaseCoroutineOfManaged(ScriptingObjectPtr coroutine);

// The managed constructor of every script component. The engine makes the managed object and binds
// it to its native component itself, so the constructor has nothing to do.
inline void ConstructMonoBehaviour(ScriptingObjectPtr) {}
