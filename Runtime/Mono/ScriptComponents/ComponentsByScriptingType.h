#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Tamso
{
class Component;
class GameObject;
}

// A game object's components by managed type. A managed class that the script manager maps to an
// engine class searches by class ID (Transform, Camera and Animation by exact class, others with
// derived classes); any other class searches the script components whose script class is it or
// derives from it, interfaces counting. Main thread.

typedef dynamic_array<Tamso::Component*> ComponentList;

// The first match's wrapper or null; inactive game objects are searched too. A null type raises
// the argument exception "Type can not be null.".
ScriptingObjectPtr GetComponentByScriptingType(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType);
ScriptingObjectPtr GetComponentByScriptingClass(Tamso::GameObject& gameObject, ScriptingClassPtr klass);
bool FindComponentByScriptingClass(Tamso::GameObject& gameObject, ScriptingClassPtr klass, Tamso::Component*& component);
// A managed array of every match's wrapper, in component-list order (children depth first after
// their parent when recursive); elements of the type's class or of Component. The form whose
// elements are of the type's class raises "Type can not be null." for a null type, as the single
// form does, and makes a Component array for a value type.
ScriptingArrayPtr GetComponentsByScriptingType(Tamso::GameObject& gameObject, ScriptingObjectPtr systemType,
                                               bool useTypeAsElementClass, bool recursive, bool includeInactive);

// Each game object's own activity decides for it; an inactive one is skipped unless asked.
bool FindFirstComponentOfClassID(Tamso::GameObject& gameObject, bool includeInactive, int classID,
                                 Tamso::Component*& component);
bool FindFirstScriptComponentOfClass(Tamso::GameObject& gameObject, bool includeInactive, ScriptingClassPtr klass,
                                     Tamso::Component*& component);
void CollectComponentsOfClassID(Tamso::GameObject& gameObject, bool includeInactive, int classID, ComponentList& list);
void CollectScriptComponentsOfClass(Tamso::GameObject& gameObject, bool includeInactive, ScriptingClassPtr klass,
                                    ComponentList& list);
void CollectComponentsOfClassIDInChildren(Tamso::GameObject& gameObject, bool includeInactive, int classID,
                                          ComponentList& list);
void CollectScriptComponentsOfClassInChildren(Tamso::GameObject& gameObject, bool includeInactive,
                                              ScriptingClassPtr klass, ComponentList& list);
