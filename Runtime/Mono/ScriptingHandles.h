/*
 * Names further Mono handles and converts between the engine's opaque pointers and Mono's own
 * types. Each conversion is a reinterpret_cast: it changes the static type only, checks nothing
 * about the object, and leaves null as null.
 */
#pragma once

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/ScriptingTypes.h"

// Handles of the runtime beside the object model's opaque ones (objects, classes, arrays,
// strings), and the conversions between the two views of one handle.
typedef MonoMethod* ScriptingMethodPtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoDomain* ScriptingDomainPtr;
typedef MonoClassField* ScriptingFieldPtr;

inline MonoObject* AsMono(ScriptingObjectPtr object) { return reinterpret_cast<MonoObject*>(object); }
inline MonoClass* AsMono(ScriptingClassPtr klass) { return reinterpret_cast<MonoClass*>(klass); }
inline MonoArray* AsMono(ScriptingArrayPtr array) { return reinterpret_cast<MonoArray*>(array); }
inline MonoString* AsMono(ScriptingStringPtr text) { return reinterpret_cast<MonoString*>(text); }

inline ScriptingObjectPtr AsScripting(MonoObject* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
// A Mono exception is itself a managed object, so its pointer can be viewed as a plain object
// handle. There is no matching AsMono overload: converting back yields a MonoObject*.
inline ScriptingObjectPtr AsScripting(MonoException* exception) { return reinterpret_cast<ScriptingObjectPtr>(exception); }
inline ScriptingClassPtr AsScripting(MonoClass* klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
inline ScriptingArrayPtr AsScripting(MonoArray* array) { return reinterpret_cast<ScriptingArrayPtr>(array); }
inline ScriptingStringPtr AsScripting(MonoString* text) { return reinterpret_cast<ScriptingStringPtr>(text); }
