#pragma once

#include <cstdint>

// Opaque handles of the scripting runtime's objects, as the object model sees them.
struct ScriptingObject;
struct ScriptingClass;
struct ScriptingArray;
struct ScriptingString;

typedef ScriptingObject* ScriptingObjectPtr;
typedef ScriptingClass* ScriptingClassPtr;
typedef ScriptingArray* ScriptingArrayPtr;
typedef ScriptingString* ScriptingStringPtr;
// A garbage-collector handle; 0 is none.
typedef uint32_t ScriptingGCHandle;
