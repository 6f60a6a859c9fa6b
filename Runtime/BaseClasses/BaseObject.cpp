#include "Runtime/BaseClasses/BaseObject.h"

#include <algorithm>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ObjectEventPool.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Constructed before main and destroyed at exit.
Mutex s_ObjectLifetimeMutex;
OwnedPtr<InstanceIDMap, kMemBaseObject> s_IDToObject;
// Run-time objects count down from here in steps of 2: -12, -14, ...
int s_LowestInstanceID = -10;
constexpr int kAdvancedInstanceIDCounter = -10000;
bool s_ImmediateDestroyBlocked = false;

RegisterInitCleanupCallbacks s_ObjectStatics(&Object::StaticInitialize, &Object::StaticDestroy, 0);
}

Object::Object(MemLabelId label, ObjectCreationMode)
    : m_InstanceID(0),
      m_Header(static_cast<uint32_t>(label) & kLabelMask),
      m_EventIndex(nullptr),
      m_ScriptingGCHandle(0),
      m_CachedScriptingObject(nullptr)
{
    // Whether the allocator of the label keeps track of the object's block.
    const BaseAllocator* const allocator = GetMemoryManager().GetAllocator(label);
    if (allocator != nullptr && allocator->GetTrackedBlock(this) != nullptr)
        m_Header |= kTrackedBlockBit;
}

Object::~Object()
{
    if (m_CachedScriptingObject != nullptr)
        SetCachedScriptingObject(nullptr);
}

bool Object::CleanupOnMainThread()
{
    return false;
}

void Object::AwakeAfterLoad(AwakeFromLoadMode)
{
}

void Object::AwakeAfterLoadThreaded()
{
}

void Object::CheckConsistency()
{
}

void Object::Reset()
{
}

void Object::ResetFromContext()
{
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*)
{
}

bool Object::ExcludeFromReferenceScan() const
{
    return false;
}

void Object::SetHideFlags(HideFlags flags)
{
    m_Header = (m_Header & ~kHideFlagsMask) | ((static_cast<uint32_t>(flags) & 0xF) << kHideFlagsShift);
}

int Object::GetRuntimeMemorySize() const
{
    return 0;
}

int Object::GetClassIDVirtual() const
{
    return ClassID(Object);
}

bool Object::IsScriptInstance() const
{
    return false;
}

void Object::TransferWrite(StreamedBinaryWrite&)
{
}

void Object::TransferRead(StreamedBinaryRead&)
{
}

void Object::TransferRemapPPtr(RemapPPtrTransfer&)
{
}

void Object::GenerateTypeTree(class GenerateTypeTree&)
{
}

void Object::SetIsPersistent(bool persistent)
{
    m_Header = persistent ? (m_Header | kPersistentBit) : (m_Header & ~kPersistentBit);
}

const EngineString& Object::GetClassName() const
{
    return ClassIDToString(GetClassID());
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr object)
{
    IScriptingHost* host = Seams::Get<IScriptingHost>();
    if (object != nullptr)
    {
        m_ScriptingGCHandle = host != nullptr ? host->GCHandleNew(object) : 0;
        m_CachedScriptingObject = object;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    if (host != nullptr)
    {
        host->ClearCachedNativePointer(*this, m_CachedScriptingObject);
        host->GCHandleFree(m_ScriptingGCHandle);
    }
    m_ScriptingGCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

void Object::CacheClassID()
{
    m_Header = (m_Header & ((1u << kClassIDShift) - 1)) | (static_cast<uint32_t>(GetClassIDVirtual()) << kClassIDShift);
}

Object* Object::AssignNewInstanceID()
{
    ObjectLifetimeLock lock;
    return AssignNewInstanceIDNoLock();
}

Object* Object::AssignNewInstanceIDNoLock()
{
    s_LowestInstanceID -= 2;
    m_InstanceID = s_LowestInstanceID;
    CacheClassID();
    InsertIntoIDMap(this);
    return this;
}

void Object::RegisterInstanceID(Object* object)
{
    ObjectLifetimeLock lock;
    RegisterInstanceIDNoLock(object);
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    object->CacheClassID();
    InsertIntoIDMap(object);
}

void Object::InsertIntoIDMap(Object* object)
{
    s_IDToObject->Insert(object->m_InstanceID, object);
}

void Object::UnregisterObject(Object* object)
{
    if (object->m_EventIndex != nullptr)
    {
        object->InvokeEvent(kObjectEventDestroyed);
        ObjectEventEntry* entry = object->m_EventIndex;
        while (entry != nullptr)
        {
            ObjectEventEntry* const next = entry->next;
            FreeObjectEventEntry(entry);
            entry = next;
        }
        object->m_EventIndex = nullptr;
    }
    s_IDToObject->Erase(object->m_InstanceID);
    object->m_InstanceID = 0;
}

void Object::DestructAndFree(Object* object)
{
    const MemLabelId label = object->GetMemoryLabel();
    void* const block = dynamic_cast<void*>(object);
    object->~Object();
    FreeWithLabel(block, label);
}

void Object::AdvanceInstanceIDCounter()
{
    ObjectLifetimeLock lock;
    s_LowestInstanceID = std::min(s_LowestInstanceID, kAdvancedInstanceIDCounter);
}

Object* Object::IDToPointer(int instanceID)
{
    return s_IDToObject->Find(instanceID);
}

Object* Object::IDToPointerThreadSafe(int instanceID)
{
    ObjectLifetimeLock lock;
    return s_IDToObject->Find(instanceID);
}

void Object::ClearLoadedInstanceIDs(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (s_IDToObject->Find(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventEntry* const entry = AllocateObjectEventEntry();
    entry->userData = userData;
    entry->next = m_EventIndex;
    entry->callback = callback;
    m_EventIndex = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    for (ObjectEventEntry** link = &m_EventIndex; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventEntry* const entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            FreeObjectEventEntry(entry);
            return;
        }
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventEntry* entry = m_EventIndex; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEvent(ObjectEventType eventType)
{
    ObjectEventEntry* entry = m_EventIndex;
    while (entry != nullptr)
    {
        ObjectEventEntry* const next = entry->next;
        entry->callback(entry->userData, this, eventType);
        entry = next;
    }
}

namespace
{
struct DerivedObjectQuery
{
    int classID;
    dynamic_array<int>* instanceIDs;
    dynamic_array<Object*>* objects;
    int count;
};

void CollectDerivedObject(int instanceID, Object* object, void* context)
{
    DerivedObjectQuery& query = *static_cast<DerivedObjectQuery*>(context);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), query.classID))
        return;
    ++query.count;
    if (query.instanceIDs != nullptr)
        query.instanceIDs->push_back(instanceID);
    if (query.objects != nullptr)
        query.objects->push_back(object);
}
}

int Object::FindAllDerivedObjects(int classID, dynamic_array<int>* instanceIDs, int sorted)
{
    DerivedObjectQuery query = {classID, instanceIDs, nullptr, 0};
    s_IDToObject->ForEach(&CollectDerivedObject, &query);
    if (sorted == 1 && instanceIDs != nullptr && query.count > 0)
        std::sort(instanceIDs->begin(), instanceIDs->end());
    return query.count;
}

int Object::FindAllDerivedObjectPointers(int classID, dynamic_array<Object*>* objects, int sorted)
{
    DerivedObjectQuery query = {classID, nullptr, objects, 0};
    s_IDToObject->ForEach(&CollectDerivedObject, &query);
    if (sorted == 1 && objects != nullptr && query.count > 0)
    {
        std::sort(objects->begin(), objects->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
    return query.count;
}

void Object::StaticInitialize()
{
    CreateClassMaps();
    s_IDToObject = TAMSO_NEW_OWNED(InstanceIDMap, kMemBaseObject)();
}

void Object::StaticDestroy()
{
    DestroyOwned(s_IDToObject);
    DestroyClassMaps();
}

void DestroyAndDeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        if (IPersistentObjectStore* store = Seams::Get<IPersistentObjectStore>())
            store->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    ObjectLifetimeLock lock;
    DeleteObjectInternal(object);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    ObjectLifetimeLock lock;
    DeleteObjectInternal(object);
}

void DeleteObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    Object::UnregisterObject(object);
    Object::DestructAndFree(object);
}

void UnloadObject(int instanceID)
{
    if (IPersistentObjectStore* store = Seams::Get<IPersistentObjectStore>())
        store->MakeObjectUnpersistent(instanceID, 0);
    DeleteObject(Object::IDToPointer(instanceID));
}

Object* ReadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    IPersistentObjectStore* store = Seams::Get<IPersistentObjectStore>();
    return store != nullptr ? store->ReadObject(instanceID) : nullptr;
}

Object* InstanceIDToObjectThreadSafe(int instanceID)
{
    if (Thread::CurrentThreadIsMainThread())
    {
        if (instanceID == 0)
            return nullptr;
        Object* const object = Object::IDToPointer(instanceID);
        return object != nullptr ? object : ReadObjectByInstanceID(instanceID);
    }

    {
        ObjectLifetimeLock lock;
        if (Object* object = s_IDToObject->Find(instanceID))
            return object;
    }
    IPersistentObjectStore* store = Seams::Get<IPersistentObjectStore>();
    return store != nullptr ? store->ReadObjectThreaded(instanceID) : nullptr;
}

bool IsObjectAvailable(int instanceID)
{
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    IPersistentObjectStore* store = Seams::Get<IPersistentObjectStore>();
    return store != nullptr && store->IsObjectAvailable(instanceID);
}

void ReserveInstanceIDsNoLock(size_t count)
{
    s_IDToObject->Reserve(count);
}

void LockObjectLifetimeMutex()
{
    s_ObjectLifetimeMutex.Lock();
}

void UnlockObjectLifetimeMutex()
{
    s_ObjectLifetimeMutex.Unlock();
}

void SetImmediateDestroyBlocked(bool blocked)
{
    s_ImmediateDestroyBlocked = blocked;
}

bool IsImmediateDestroyBlocked()
{
    return s_ImmediateDestroyBlocked;
}
