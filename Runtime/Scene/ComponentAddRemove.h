#pragma once

#include <functional>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class Object;
namespace Tamso
{
class Component;
class GameObject;
}

// The guarded way of adding and removing components, over the rules of ComponentRequirements.h:
// adding brings the required components first and refuses conflicts, duplicates and abstract
// classes; removing refuses a component another one depends on. A refusal leaves the game
// object as it was (required components added before a later failure stay) and puts its text
// into the caller's error string (empty means success); where no string is given, the refusal
// is silent. Main thread only.

// The managed classes visited in one add operation: requirement cycles between scripts end there.
typedef std::set<ScriptingClassPtr, std::less<ScriptingClassPtr>, stl_allocator<ScriptingClassPtr, kMemTempAlloc>>
    VisitedScriptClasses;

// False for a second component of a class that does not allow multiple inclusion, or when a
// conflicting component is present.
bool CanAddComponent(Tamso::GameObject& gameObject, int classID);
// True for a concrete class; otherwise the error names the concrete classes derived from it.
bool CheckRequiredClassIsConcrete(Tamso::GameObject& gameObject, int classID, EngineString* error);

// classID 114 (a script component) needs its script.
Tamso::Component* AddComponent(Tamso::GameObject& gameObject, int classID, Object* script, EngineString* error);
Tamso::Component* AddComponentChecked(Tamso::GameObject& gameObject, int classID, Object* script,
                                      VisitedScriptClasses& visited, EngineString* error);
// An engine class name (a leading "TamsoEngine." is dropped) or a script class name.
Tamso::Component* AddComponentByName(Tamso::GameObject& gameObject, const char* name, EngineString* error);
// Produces, resets, attaches and awakes the component without any rule check.
Tamso::Component* ProduceAndAddComponent(Tamso::GameObject& gameObject, int classID, Object* script,
                                         EngineString* error);

// Whether the component's managed class (its script's class for a script component) is the
// class or derives from it; false when either is missing.
bool IsComponentOfScriptClass(Tamso::Component* component, ScriptingClassPtr managedClass);

// False (with text) for a transform or a component another one needs, unless a second
// component of its kind remains; false without text for a detached component.
bool CanRemoveComponent(Tamso::Component& component, EngineString* error);
