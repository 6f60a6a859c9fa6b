#pragma once

#include <string_view>

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the internal calls of Bindings/Core/Resources.bindings. Main thread.

// Resources.Load: the first object of the type stored under the path, its dependencies preloaded;
// null when there is none. A null type raises the null-reference exception.
ScriptingObjectPtr LoadResource(const char* path, ScriptingObjectPtr systemType);
// Resources.LoadAll: every object of the type stored under the folder (any case), as an Object
// array.
ScriptingArrayPtr LoadAllResources(const char* path, ScriptingObjectPtr systemType);
// Resources.GetBuiltinResource: the built-in resource of the type and name; an empty name raises
// the argument exception "Invalid path".
ScriptingObjectPtr GetBuiltinResourceOfType(ScriptingObjectPtr systemType, std::string_view path);
