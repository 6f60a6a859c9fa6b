/*
 * Overloaded casts that reinterpret a pointer and do nothing else: no type check, no lookup, no
 * pinning against the collector. The argument's static type picks the overload, so a wrongly typed
 * handle passes unnoticed.
 */
#pragma once

#include <mono/metadata/object.h>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// The conversions between the object model's opaque handles and the runtime's records.
inline MonoObject* AsMono(ScriptingObjectPtr object) { return reinterpret_cast<MonoObject*>(object); }
inline MonoClass* AsMono(ScriptingClassPtr klass) { return reinterpret_cast<MonoClass*>(klass); }
inline MonoArray* AsMono(ScriptingArrayPtr array) { return reinterpret_cast<MonoArray*>(array); }
inline MonoString* AsMono(ScriptingStringPtr text) { return reinterpret_cast<MonoString*>(text); }

inline ScriptingObjectPtr AsScripting(MonoObject* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
// An exception comes out as a plain object handle; AsMono turns that back into MonoObject*, not
// MonoException*.
inline ScriptingObjectPtr AsScripting(MonoException* exception) { return reinterpret_cast<ScriptingObjectPtr>(exception); }
inline ScriptingClassPtr AsScripting(MonoClass* klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
inline ScriptingArrayPtr AsScripting(MonoArray* array) { return reinterpret_cast<ScriptingArrayPtr>(array); }
inline ScriptingStringPtr AsScripting(MonoString* text) { return reinterpret_cast<ScriptingStringPtr>(text); }
