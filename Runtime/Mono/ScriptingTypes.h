/*
 * Gives Mono's handle types engine names; as plain aliases they mix with the Mono pointers without
 * casts.
 */
#pragma once

#include <mono/metadata/object.h>

// The engine's names for the runtime's handles.
typedef MonoObject* ScriptingObjectPtr;
typedef MonoClass* ScriptingClassPtr;
typedef MonoMethod* ScriptingMethodPtr;
typedef MonoString* ScriptingStringPtr;
typedef MonoArray* ScriptingArrayPtr;
typedef MonoException* ScriptingExceptionPtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoType* ScriptingTypePtr;
typedef MonoReflectionType* ScriptingSystemTypeObjectPtr;
typedef MonoDomain* ScriptingDomainPtr;
// A number, not a pointer, so it cannot be dereferenced.
typedef uint32_t ScriptingGCHandle;
