#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Managed wrappers of engine objects. A wrapper's first two instance fields, after the runtime's
// object header, hold the instance ID and the cached native pointer; their offsets are looked up
// by name in TamsoEngine.Object whenever the engine assembly is (re)loaded.

// Reads the field offsets of the engine's Object class; without the class every wrapper reads as
// unbound.
void UpdateScriptingWrapperLayout(ScriptingClassPtr engineObjectClass);

// The wrapper bound to the object, else a new one of the class mapped from its class ID; null for
// null, for script components (their wrapper is their script instance) and for unmapped classes.
ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object);
// Binds a fresh wrapper under the object-lifetime mutex, unless another thread bound one first:
// then that one is returned and the fresh object stays unbound.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr freshWrapper, Object* object);
// Forgets the wrapper's native pointer (its instance ID stays).
void ClearScriptingWrapperCachedPtr(ScriptingObjectPtr wrapper);
// Writes 0 into the wrapper's instance ID.
void ClearScriptingWrapperInstanceID(ScriptingObjectPtr wrapper);

Object* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper);
int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper);
// Bound to a live object; a script component found only by its instance ID counts as dead.
bool IsScriptingWrapperAlive(ScriptingObjectPtr wrapper);
// The engine objects' equality: a null or dead side counts as null.
bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b);

// Whether the object's wrapper (made when it has none) is of the class or derives from it; false
// when it has no wrapper.
bool IsScriptingWrapperOfClass(Object& object, ScriptingClassPtr klass);

ScriptingObjectPtr ScriptingObjectFromInstanceID(int instanceID);
ScriptingObjectPtr ScriptingWrapperForComponent(Object* component);

// A wrapper of a tracked native record that is no Object: the record holds the handle, the
// wrapper's first instance field holds the holder's address.
struct TrackedScriptingHolder
{
    ScriptingGCHandle handle;
};
ScriptingObjectPtr GetOrCreateTrackedScriptingWrapper(TrackedScriptingHolder* holder, ScriptingClassPtr klass);
// The record is going: its wrapper, when it has one, no longer reaches it, and the handle is freed.
void ReleaseTrackedScriptingWrapper(TrackedScriptingHolder& holder);

// A shell of a native record that the engine lends to a script for one call: a new object of the
// class, no constructor run, whose first instance field holds the record's address; null
// without a class. Lending ends by setting the address to null.
ScriptingObjectPtr CreateBorrowingScriptingShell(ScriptingClassPtr klass, void* record);
void SetBorrowedScriptingRecord(ScriptingObjectPtr shell, void* record);

// The native object behind a wrapper: the cached pointer, else the instance ID looked up (loading
// it when needed) when the object is a T; null when there is none.
Object* ScriptingWrapperToObject(ScriptingObjectPtr wrapper, int classID);

template<class T>
T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingWrapperToObject(wrapper, T::kClassID));
}
