#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

// The managed heap's collector as native code uses it.

// Handles that keep managed objects alive while native code holds them: always strong and pinned.
// 0 is no handle.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);

// A full collection of the managed heap. Debian's Boehm runtime aborts when its collection entry
// is called from native code, so the collection runs as the core library's System.GC.Collect.
void CollectScriptingGarbage();
