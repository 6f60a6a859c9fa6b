#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class MonoScript;

// Scriptable objects made from scripts: a script component without game object whose script
// derives from ScriptableObject. The new object's Awake and OnEnable run inside the creating call.
// Failures log an error naming the class and give null. Main thread.

// ScriptableObject.CreateInstance (string).
ScriptingObjectPtr CreateScriptableObjectByName(const char* className);
// ScriptableObject.CreateInstance (Type): a null type logs "Instance couldn't be created because type
// was null."; a type without class gives null silently.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType);
// The script registered for the class when it derives from ScriptableObject and compiled.
MonoScript* FindScriptableObjectScript(ScriptingClassPtr klass);
// The managed constructor of every scriptable object: binds an object made with new (after a
// warning) to a new native object; one that already has an instance ID is left alone.
void CreateScriptableObjectFromManagedNew(ScriptingObjectPtr instance);
