#pragma once

#include <string_view>

#include "Runtime/BaseClasses/ScriptingTypes.h"

namespace Tamso
{
class Component;
class GameObject;
}

// Hand-written bodies of the internal calls of Bindings/Component.bindings and
// Bindings/Resources.bindings.

// The game object a component is attached to; a detached one raises TamsoEngine.TamsoException.
Tamso::GameObject& GameObjectOfComponent(Tamso::Component& component);

// Resources.Load: the first object of the type stored under the path, its dependencies preloaded;
// null when there is none. A null type raises the null-reference exception.
ScriptingObjectPtr LoadResource(const char* path, ScriptingObjectPtr systemType);
// Resources.LoadAll: every object of the type stored under the folder (any case), as an Object
// array.
ScriptingArrayPtr LoadAllResources(const char* path, ScriptingObjectPtr systemType);
// Resources.GetBuiltinResource: the built-in resource of the type and name; an empty name raises
// the argument exception "Invalid path".
ScriptingObjectPtr GetBuiltinResourceOfType(ScriptingObjectPtr systemType, std::string_view path);
