#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class Object;

// The engine objects bound to a managed wrapper that holds their address: the only engine
// addresses scripts can hold. A wrapper is recorded as it is bound and forgotten as its object
// lets it go. Any thread.
void AddBoundScriptingObject(const Object& object);
void RemoveBoundScriptingObject(const Object& object);
// Forgets every object; the scripting host's removal.
void ClearBoundScriptingObjects();

// The wrapper bound to the engine object at the address, else null. The address is only compared
// with the bound objects', never followed.
ScriptingObjectPtr BoundScriptingWrapperAt(const void* address);
