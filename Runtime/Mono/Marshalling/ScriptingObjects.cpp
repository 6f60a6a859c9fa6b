/*
 * Wraps the Mono embedding calls for objects, classes and fields behind the scripting pointer
 * types. On top of them it keeps native records in the first instance field of managed objects:
 * the setter, the two readers and the taker all find that slot through the same offset search, so
 * they agree on its place. In checking builds they also consult the live record registry. The
 * remaining functions map managed types to classes, value fields and native class IDs.
 */
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"

// The true argument pins the object, so its address stays fixed, and the handle keeps it alive
// until ScriptingGCHandleFree.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object)
{
    return mono_gchandle_new(AsMono(object), true);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    mono_gchandle_free(handle);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return AsScripting(mono_gchandle_get_target(handle));
}

ScriptingObjectPtr ScriptingObjectNull()
{
    return nullptr;
}

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    return AsScripting(mono_object_new(mono_domain_get(), AsMono(klass)));
}

ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object)
{
    return AsScripting(mono_object_get_class(AsMono(object)));
}

size_t GetScriptingObjectSize(ScriptingObjectPtr object)
{
    return mono_object_get_size(AsMono(object));
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return mono_class_is_subclass_of(AsMono(klass), AsMono(base), true) != 0;
}

ScriptingClassPtr GetScriptingClassParent(ScriptingClassPtr klass)
{
    return AsScripting(mono_class_get_parent(AsMono(klass)));
}

const char* GetScriptingClassName(ScriptingClassPtr klass)
{
    return mono_class_get_name(AsMono(klass));
}

const char* GetScriptingClassNamespace(ScriptingClassPtr klass)
{
    return mono_class_get_namespace(AsMono(klass));
}

bool ScriptingClassIsValueType(ScriptingClassPtr klass)
{
    return mono_class_is_valuetype(AsMono(klass)) != 0;
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return mono_class_is_enum(AsMono(klass)) != 0;
}

// Walks the class and all its bases and keeps the smallest offset, so the order in which fields
// are listed does not matter. With a base field at 16 and a derived one at 24 the result is 16.
int GetScriptingClassFirstFieldOffset(ScriptingClassPtr klass)
{
    int first = -1;
    for (MonoClass* current = AsMono(klass); current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            // A static field's offset does not refer to the object's own memory, so it must not
            // compete for the minimum.
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            const int offset = static_cast<int>(mono_field_get_offset(field));
            if (first < 0 || offset < first)
                first = offset;
        }
    }
    return first;
}

// A null object takes the same -1 path as a class without instance fields, so callers need only
// test for null.
void* GetScriptingObjectFirstField(ScriptingObjectPtr object)
{
    const int offset = object != nullptr ? GetScriptingClassFirstFieldOffset(GetScriptingObjectClass(object)) : -1;
    return offset >= 0 ? reinterpret_cast<char*>(object) + offset : nullptr;
}

bool SetScriptingObjectRecord(ScriptingObjectPtr object, void* record, size_t size)
{
    void* const field = GetScriptingObjectFirstField(object);
    if (field == nullptr)
        return false;
    if (kCheckLiveRecords)
    {
        // The old record is given up before the new one is registered, so storing the same record
        // again leaves it registered.
        void* replaced = nullptr;
        std::memcpy(&replaced, field, sizeof(replaced));
        if (replaced != nullptr)
            UnregisterLiveRecord(replaced);
        RegisterLiveRecord(record, size);
    }
    // The slot is a raw native pointer and not a managed reference, so it is copied as bytes
    // without a write barrier.
    std::memcpy(field, &record, sizeof(record));
    MarkBlockHeldOutsideTheHeaps(record);
    return true;
}

void* GetScriptingObjectRecord(ScriptingObjectPtr object)
{
    const void* const field = GetScriptingObjectFirstField(object);
    void* record = nullptr;
    if (field != nullptr)
        std::memcpy(&record, field, sizeof(record));
    // The check sits in CheckedRecordAddress, which may raise; code that must not raise uses
    // FindScriptingObjectRecord.
    return CheckedRecordAddress(record);
}

void* FindScriptingObjectRecord(ScriptingObjectPtr object)
{
    const void* const field = GetScriptingObjectFirstField(object);
    void* record = nullptr;
    if (field != nullptr)
        std::memcpy(&record, field, sizeof(record));
    // Without the checking build the stored pointer is returned as it stands; with it, an address
    // missing from the registry becomes null.
    return kCheckLiveRecords && record != nullptr && !IsLiveRecordAddress(record) ? nullptr : record;
}

void* TakeScriptingObjectRecord(ScriptingObjectPtr object)
{
    void* const field = GetScriptingObjectFirstField(object);
    void* record = nullptr;
    if (field != nullptr)
    {
        std::memcpy(&record, field, sizeof(record));
        // Cleared before the registry check, so the field ends up null even when the record is
        // rejected below, and a second take finds nothing.
        std::memset(field, 0, sizeof(record));
    }
    // Unregistering doubles as the test: it fails for an address that is not a live record, and
    // the caller then gets null and has nothing to delete.
    if (kCheckLiveRecords && record != nullptr && !UnregisterLiveRecord(record))
        return nullptr;
    return record;
}

int GetScriptingFieldOffset(ScriptingClassPtr klass, const char* name)
{
    MonoClassField* const field = klass != nullptr ? mono_class_get_field_from_name(AsMono(klass), name) : nullptr;
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}

int GetScriptingValueFields(ScriptingClassPtr valueClass, ScriptingValueField* fields, int capacity)
{
    if (valueClass == nullptr)
        return 0;
    // A value type's field offsets count the object header a boxed copy carries.
    const int header = static_cast<int>(sizeof(MonoObject));
    int count = 0;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(AsMono(valueClass), &iterator))
    {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
            continue;
        // Counting goes on past the capacity, so a result larger than `capacity` tells the caller
        // that the array holds only part of the fields.
        if (count < capacity)
        {
            // With a 16-byte header, three floats at 16, 20 and 24 come out as 0, 4 and 8.
            fields[count].offset = static_cast<int>(mono_field_get_offset(field)) - header;
            fields[count].klass = AsScripting(mono_class_from_mono_type(mono_field_get_type(field)));
        }
        ++count;
    }
    return count;
}

ScriptingObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return AsScripting(reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(AsMono(klass)))));
}

ScriptingClassPtr GetScriptingObjectTypeClass(ScriptingObjectPtr systemType)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (systemType == nullptr || manager == nullptr)
        return nullptr;
    return GetClassFromSystemType(manager->GetScriptingTypeRegistry(), systemType);
}

ScriptingClassPtr GetScriptingTypeClass(ScriptingTypePtr type)
{
    const int typeCode = mono_type_get_type(type);
    // Primitives, strings, arrays and generic instances have type codes of their own and so give
    // null here.
    if (typeCode != MONO_TYPE_CLASS && typeCode != MONO_TYPE_VALUETYPE)
        return nullptr;
    return AsScripting(mono_class_from_mono_type(type));
}

bool IsScriptingBoxedTrue(ScriptingObjectPtr object)
{
    // The exact class is compared before unboxing, because only a boxed boolean is known to hold
    // the single byte read below.
    if (object == nullptr || mono_object_get_class(AsMono(object)) != mono_get_boolean_class())
        return false;
    return *static_cast<const uint8_t*>(mono_object_unbox(AsMono(object))) != 0;
}

ScriptingFieldPtr GetListStorageField(int typeCode, ScriptingTypePtr type)
{
    if (typeCode != MONO_TYPE_GENERICINST)
        return nullptr;
    MonoClass* klass = mono_class_from_mono_type(type);
    // The image test keeps out a class of the same name defined in another assembly.
    if (mono_class_get_image(klass) != mono_get_corlib() || std::strcmp(mono_class_get_name(klass), "List`1") != 0)
        return nullptr;
    return mono_class_get_field_from_name(klass, "_items");
}

int GetClassIDFromScriptingClass(ScriptingClassPtr klass)
{
    for (MonoClass* current = AsMono(klass); current != nullptr; current = mono_class_get_parent(current))
    {
        // Script classes usually live outside the engine's namespace, so the search moves on to
        // their base. A class Enemy derived from TamsoEngine.MonoBehaviour is skipped, and its
        // parent supplies the ID.
        if (std::strcmp(mono_class_get_namespace(current), "TamsoEngine") != 0)
            continue;
        const char* name = mono_class_get_name(current);
        const int classID = Object::StringToClassID(std::strcmp(name, "ScriptableObject") == 0 ? "MonoBehaviour" : name);
        // An engine class with no registered native counterpart does not end the search; its bases
        // are still tried.
        if (classID != -1)
            return classID;
    }
    return -1;
}

void CollectScriptingGarbage()
{
    MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
    MonoMethod* collect = gc != nullptr ? mono_class_get_method_from_name(gc, "Collect", 0) : nullptr;
    if (collect == nullptr)
        return;
    MonoObject* exception = nullptr;
    // An exception thrown by the collection lands in the local and is dropped, instead of
    // unwinding through native callers.
    mono_runtime_invoke(collect, nullptr, nullptr, &exception);
}

void StoreScriptingReference(ScriptingObjectPtr& field, ScriptingObjectPtr value)
{
    // A plain assignment would hide the new reference from a generational collector, which could
    // then free or move the target unnoticed.
    mono_gc_wbarrier_generic_store(&field, AsMono(value));
}
