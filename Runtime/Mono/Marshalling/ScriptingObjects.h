#pragma once

#include <cstddef>

#include "Runtime/Mono/Embedding/ScriptingGC.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Managed objects, classes and fields as the marshalling sees them.

// Objects and classes.
ScriptingObjectPtr ScriptingObjectNull();

// Stores a managed reference into a field of a managed record (of an object, an array element or
// a local of managed code) through the collector's write barrier.
void StoreScriptingReference(ScriptingObjectPtr& field, ScriptingObjectPtr value);
// A new object of the class in the current domain; no constructor runs.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object);
// The bytes the object takes, its header included.
size_t GetScriptingObjectSize(ScriptingObjectPtr object);
// Equal to or derived from the base; interfaces count.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass);
const char* GetScriptingClassName(ScriptingClassPtr klass);
const char* GetScriptingClassNamespace(ScriptingClassPtr klass);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
// The byte offset of the first instance field in an object of the class (its own or a base's),
// -1 when it has none; and that field's address in an object, null when it has none.
int GetScriptingClassFirstFieldOffset(ScriptingClassPtr klass);
void* GetScriptingObjectFirstField(ScriptingObjectPtr object);
// A native record the managed object owns through its first field (made by its constructor,
// deleted by its finalizer): stored there and kept out of the leak check, which cannot see the
// collector's heap. A null object or one without a first field stores nothing (false) and has a
// null record. Taking the record leaves null in the field.
// Scripts can write the field through reflection. The checking builds (LiveRecordRegistry.h)
// register the record stored there, `size` bytes of it live (its own address only for 0), and
// give up the one it replaces: reading a field that holds no live record raises the empty
// NullReferenceException, and taking one gives null, so that nothing frees a forged address.
bool SetScriptingObjectRecord(ScriptingObjectPtr object, void* record, size_t size = 0);
void* GetScriptingObjectRecord(ScriptingObjectPtr object);
// The same for the engine's own code outside an internal call (a coroutine's yielded object),
// where nothing may raise: a field that holds no live record gives null.
void* FindScriptingObjectRecord(ScriptingObjectPtr object);
void* TakeScriptingObjectRecord(ScriptingObjectPtr object);
template<class Record>
Record* ScriptingObjectRecord(ScriptingObjectPtr object)
{
    return static_cast<Record*>(GetScriptingObjectRecord(object));
}
template<class Record>
Record* TakeScriptingObjectRecord(ScriptingObjectPtr object)
{
    return static_cast<Record*>(TakeScriptingObjectRecord(object));
}
// The byte offset of the named field of the class or one of its bases, -1 when there is none or
// the class is null.
int GetScriptingFieldOffset(ScriptingClassPtr klass, const char* name);
// One instance field of a value type: its byte offset in an unboxed value (an array element, a
// field of another value) and its class.
struct ScriptingValueField
{
    int offset = -1;
    ScriptingClassPtr klass = nullptr;
};
// The value type's own instance fields in declaration order, at most `capacity` of them written;
// gives how many it has (0 for null).
int GetScriptingValueFields(ScriptingClassPtr valueClass, ScriptingValueField* fields, int capacity);
// The field at a byte offset of an object, as its native type. Reference fields are written
// through StoreScriptingReference.
template<class T>
T& ScriptingFieldAt(ScriptingObjectPtr object, int offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
// The System.Type object of the class; null for null.
ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass);
// The class a System.Type object describes, through the script manager's type registry.
ScriptingClassPtr GetScriptingObjectTypeClass(ScriptingObjectPtr systemType);
// The class of a class or value-type type, else null.
ScriptingClassPtr GetScriptingTypeClass(ScriptingTypePtr type);
// A boxed boolean whose value is true.
bool IsScriptingBoxedTrue(ScriptingObjectPtr object);
// The storage array field of a core-library List`1 instance type, else null.
ScriptingFieldPtr GetListStorageField(int typeCode, ScriptingTypePtr type);
// The native class ID of a managed class: the first class up its bases in namespace TamsoEngine
// whose name is a registered class ("ScriptableObject" counts as "MonoBehaviour"); -1 for none.
int GetClassIDFromScriptingClass(ScriptingClassPtr klass);
