/*
 * Links native objects with managed ones by writing raw values into managed fields at known
 * offsets. For engine objects UpdateScriptingWrapperLayout has to run first: until then binding
 * writes no fields and reads give null or 0. Get-or-create asks the object for its cached wrapper,
 * else makes one and hands it to BindScriptingWrapper, which settles races under the lifetime
 * lock. The way back tries the cached pointer, then the instance ID. Tracked holders and borrowed
 * shells are separate schemes that use the first field of their class, not the shared layout.
 */
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"

#include "Runtime/Mono/Marshalling/BoundScriptingObjects.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
struct WrapperLayout
{
    // A negative offset means not known; 0 would count as a usable offset.
    int instanceIDOffset = -1;
    int cachedPtrOffset = -1;
};

WrapperLayout s_Layout;

// Both offsets must be known: with 16 for the ID and -1 for the pointer this is false, and neither
// field is touched.
bool HasLayout()
{
    return s_Layout.instanceIDOffset >= 0 && s_Layout.cachedPtrOffset >= 0;
}
}

void UpdateScriptingWrapperLayout(ScriptingClassPtr engineObjectClass)
{
    s_Layout.instanceIDOffset = GetScriptingFieldOffset(engineObjectClass, "instanceId");
    s_Layout.cachedPtrOffset = GetScriptingFieldOffset(engineObjectClass, "nativePointer");
}

ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // Read without the lock. Two threads may both get past this line; BindScriptingWrapper looks
    // again under the lock and picks one winner.
    if (ScriptingObjectPtr wrapper = object->GetCachedScriptingObject())
        return wrapper;
    // Reached when a script component has no instance. A plain wrapper made here would take the
    // slot that CreateScriptInstance binds the script instance to.
    if (object->GetClassID() == ClassID(MonoBehaviour))
        return nullptr;
    ScriptingObjectPtr fresh = NewScriptingObjectForClassID(object->GetClassID());
    return fresh != nullptr ? BindScriptingWrapper(fresh, object) : nullptr;
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr freshWrapper, Object* object)
{
    ObjectLifetimeLock lock;
    // The loser of a race gets the winner's wrapper, so a caller must go on with the returned
    // object and not with the one it passed in.
    if (ScriptingObjectPtr bound = object->GetCachedScriptingObject())
        return bound;
    if (HasLayout())
    {
        ScriptingFieldAt<Object*>(freshWrapper, s_Layout.cachedPtrOffset) = object;
        ScriptingFieldAt<int32_t>(freshWrapper, s_Layout.instanceIDOffset) = object->GetInstanceID();
    }
    // Published after the fields are filled, so the next holder of the lock that finds a bound
    // wrapper finds its pointer and ID in place.
    object->SetCachedScriptingObject(freshWrapper);
    AddBoundScriptingObject(*object);
    return freshWrapper;
}

void ClearScriptingWrapperCachedPtr(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr && HasLayout())
        ScriptingFieldAt<Object*>(wrapper, s_Layout.cachedPtrOffset) = nullptr;
}

void ClearScriptingWrapperInstanceID(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr && HasLayout())
        ScriptingFieldAt<int32_t>(wrapper, s_Layout.instanceIDOffset) = 0;
}

Object* GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr || !HasLayout())
        return nullptr;
    return ScriptingFieldAt<Object*>(wrapper, s_Layout.cachedPtrOffset);
}

int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr || !HasLayout())
        return 0;
    return ScriptingFieldAt<int32_t>(wrapper, s_Layout.instanceIDOffset);
}

bool IsScriptingWrapperAlive(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return false;
    if (GetCachedPtrFromScriptingWrapper(wrapper) != nullptr)
        return true;
    // Without a cached pointer the ID decides, and 0 means there is nothing to look up.
    const int instanceID = GetInstanceIDFromScriptingWrapper(wrapper);
    Object* object = instanceID != 0 ? InstanceIDToObjectThreadSafe(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() != ClassID(MonoBehaviour);
}

bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b)
{
    // Two dead sides are equal and a dead and a live one are not. Two live wrappers are equal when
    // their IDs match, say 42 and 42, even if they are different managed objects.
    const bool aIsNull = !IsScriptingWrapperAlive(a);
    const bool bIsNull = !IsScriptingWrapperAlive(b);
    if (aIsNull || bIsNull)
        return aIsNull && bIsNull;
    return GetInstanceIDFromScriptingWrapper(a) == GetInstanceIDFromScriptingWrapper(b);
}

bool IsScriptingWrapperOfClass(Object& object, ScriptingClassPtr klass)
{
    const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass);
}

ScriptingObjectPtr ScriptingObjectFromInstanceID(int instanceID)
{
    return instanceID != 0 ? GetOrCreateScriptingWrapper(InstanceIDToObjectThreadSafe(instanceID)) : nullptr;
}

ScriptingObjectPtr ScriptingWrapperForComponent(Object* component)
{
    return GetOrCreateScriptingWrapper(component);
}

ScriptingObjectPtr GetOrCreateTrackedScriptingWrapper(TrackedScriptingHolder* holder, ScriptingClassPtr klass)
{
    if (holder == nullptr)
        return nullptr;
    if (holder->handle != 0)
    {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(holder->handle))
            return target;
        // The handle's target is gone, so the holder goes back to its empty state before a new
        // wrapper is made and registered.
        ScriptingGCHandleFree(holder->handle);
        holder->handle = 0;
        if (kCheckLiveRecords)
            UnregisterLiveRecord(holder);
    }
    // Checked before anything is allocated: a class without a usable first field leaves the holder
    // with handle 0.
    const int offset = GetScriptingClassFirstFieldOffset(klass);
    if (offset < 0)
        return nullptr;
    ScriptingObjectPtr wrapper = ScriptingObjectNew(klass);
    holder->handle = ScriptingGCHandleNew(wrapper);
    // The holder is live while a handle names its wrapper.
    if (kCheckLiveRecords)
        RegisterLiveRecord(holder, sizeof(TrackedScriptingHolder));
    ScriptingFieldAt<TrackedScriptingHolder*>(wrapper, offset) = holder;
    return wrapper;
}

void ReleaseTrackedScriptingWrapper(TrackedScriptingHolder& holder)
{
    if (holder.handle == 0)
        return;
    // The back pointer is cleared while the handle can still find the wrapper; after the free
    // there is no way to reach it from the holder.
    if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(holder.handle))
    {
        const int offset = GetScriptingClassFirstFieldOffset(GetScriptingObjectClass(wrapper));
        if (offset >= 0)
            ScriptingFieldAt<TrackedScriptingHolder*>(wrapper, offset) = nullptr;
    }
    ScriptingGCHandleFree(holder.handle);
    holder.handle = 0;
    if (kCheckLiveRecords)
        UnregisterLiveRecord(&holder);
}

ScriptingObjectPtr CreateBorrowingScriptingShell(ScriptingClassPtr klass, void* record)
{
    if (klass == nullptr)
        return nullptr;
    const ScriptingObjectPtr shell = ScriptingObjectNew(klass);
    SetBorrowedScriptingRecord(shell, record);
    return shell;
}

void SetBorrowedScriptingRecord(ScriptingObjectPtr shell, void* record)
{
    const int offset = GetScriptingClassFirstFieldOffset(GetScriptingObjectClass(shell));
    if (offset < 0)
        return;
    void*& field = ScriptingFieldAt<void*>(shell, offset);
    // The lent record is live while the shell holds it.
    if (kCheckLiveRecords)
    {
        // The field still names the previous record here, so that one is unregistered before the
        // new address overwrites it.
        if (field != nullptr)
            UnregisterLiveRecord(field);
        RegisterLiveRecord(record, 0);
    }
    field = record;
}

Object* ScriptingWrapperToObject(ScriptingObjectPtr wrapper, int classID)
{
    if (wrapper == nullptr)
        return nullptr;
    if (Object* cached = GetCachedPtrFromScriptingWrapper(wrapper))
        return cached;
    Object* object = InstanceIDToObjectThreadSafe(GetInstanceIDFromScriptingWrapper(wrapper));
    // An ID may resolve to an object of an unrelated class, which must not reach the static_cast
    // in ScriptingObjectToNative.
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return nullptr;
    return object;
}
