#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class Object;
namespace Tamso
{
class GameObject;
}

// The engine's guarded destruction, which every destroy request goes through. A component is
// deactivated, told that it will be destroyed and taken out of its game object; a game object
// is deactivated and torn down with its whole subtree, deleted in one batch under the
// object-lifetime lock; other objects are deleted directly. Refused, with a logged error and
// nothing changed: destroying twice, destroying while a game object is being activated or
// deactivated, immediate destruction inside callbacks that forbid it, removing a component
// another one depends on (unless forced), destroying an asset bundle directly. Main thread only.

// Objects to delete together (label GarbageCollector).
typedef dynamic_array<Object*, 16> DeletionList;

// Null does nothing. force skips the check that no other component depends on a component.
// While destruction is deferred (DestructionDeferral below) the request waits.
void DestroyObjectWithChecks(Object* object, bool force = false);
// The same without force, through a delayed call (modes fixed step and after update) that
// resolves the object when due: one that is gone by then is skipped.
void DestroyObjectDelayed(Object* object, float delay);
// Deactivates the subtree, warns every game object and component in it, takes it out of its
// parent and deletes it. A game object found being activated is left alive and detached.
void DestroyGameObjectHierarchy(Tamso::GameObject& gameObject);
// Unregisters and frees every non-null entry, without messages, under one hold of the
// object-lifetime lock; then empties the list.
void DeleteObjectList(DeletionList& list);
// DestroyAndDeleteObject at once, or, while destruction is deferred, when the outermost deferral
// ends; an object destroyed by something else meanwhile is skipped. Null does nothing.
void DestroyAndDeleteObjectWhenAllowed(Object* object);
// Deletes the objects that the IDs name, all together; IDs no longer registered are skipped. While
// destruction is deferred the deletion waits.
void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count);

// While one lives (a camera's culling and drawing, which holds pointers to what it walks), the
// destruction DestroyObjectWithChecks is asked for, the deletions of DestroyObjectsByInstanceIDs
// and DestroyAndDeleteObjectWhenAllowed and the unloads of UnloadObjectWhenAllowed wait; when the
// outermost one ends the calls of CallWhenDestructionAllowed run, then the rest happens in the order asked, each object looked up
// again by its instance ID (one gone meanwhile is skipped). Main thread only.
class DestructionDeferral
{
public:
    DestructionDeferral();
    ~DestructionDeferral();
    DestructionDeferral(const DestructionDeferral&) = delete;
    DestructionDeferral& operator=(const DestructionDeferral&) = delete;
};
bool IsDestructionDeferred();
// UnloadObject, or later while destruction is deferred.
void UnloadObjectWhenAllowed(int instanceID);
// action(key) at once, or while destruction is deferred when the outermost deferral ends, once
// however often the same action and key were asked for meanwhile: for what tears down what is no
// object but the deferral's walker may still read (a terrain's renderers while a camera draws).
void CallWhenDestructionAllowed(void (*action)(int key), int key);
