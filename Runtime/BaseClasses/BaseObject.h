#pragma once

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/HideFlags.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"

// Transfer kinds of the serialization layer; Object itself transfers nothing.
class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class GenerateTypeTree;

class Object;
struct ClassRecord;

// How a factory or Object::Produce registers the new object.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,              // main thread: registered under the object-lifetime mutex
    kCreateObjectFromNonMainThread = 1,    // loading thread: registered later on the main thread
    kCreateObjectDefaultNoLock = 2         // registered without taking the mutex (the caller holds it)
};

// What an object tells the callbacks registered on it through Object::InvokeEvent. The object
// model raises only kObjectEventDestroyed; renderers raise their visibility, an Animator the loss
// of its bindings.
enum ObjectEventType : int
{
    kObjectEventBecameVisible = 0,    // a renderer became visible
    kObjectEventBecameInvisible = 1,  // a renderer became invisible or left the scene
    kObjectEventDestroyed = 2,        // the object is being unregistered, before it is freed
    kObjectEventBindingsCleared = 3   // an Animator dropped its bindings: what it bound is bound again
};

typedef void (*ObjectEventCallback)(void* userData, Object* object, ObjectEventType eventType);
typedef Object* (*ClassFactory)(MemLabelId label, ObjectCreationMode mode);

struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};

// Declares the class ID of an Object subclass: its constant, its base and its GetClassIDVirtual.
#define TAMSO_OBJECT_CLASS(name, base)                                  \
public:                                                                 \
    typedef base Super;                                                 \
    static constexpr int kClassID = ClassID(name);                      \
    int GetClassIDVirtual() const override { return kClassID; }        \
                                                                        \
private:


// The base of every engine object that can be created by class ID, loaded, referenced by a
// persistent pointer or destroyed through the object model. It carries the instance ID and a header
// word: memory label (bits 0-12), tracked-block flag (13), animated marker (14), hide flags (15-18),
// persistent (19) and the cached class ID (20-31).
class Object
{
public:
    static constexpr int kClassID = ClassID(Object);

    Object(MemLabelId label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in slot order after the destructors.
    virtual bool CleanupOnMainThread();
    virtual void AwakeAfterLoad(AwakeFromLoadMode awakeMode);
    virtual void AwakeAfterLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ResetFromContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool ExcludeFromReferenceScan() const;
    virtual void SetHideFlags(HideFlags flags);
    virtual int GetRuntimeMemorySize() const;
    virtual int GetClassIDVirtual() const;
    virtual bool IsScriptInstance() const;
    virtual void TransferWrite(StreamedBinaryWrite& transfer);
    virtual void TransferRead(StreamedBinaryRead& transfer);
    virtual void TransferRemapPPtr(RemapPPtrTransfer& transfer);
    virtual void GenerateTypeTree(class GenerateTypeTree& transfer);

    // The field transfer a subclass's Transfer starts with (Super::Transfer); Object has no fields.
    template<class TransferFunction>
    void Transfer(TransferFunction&) {}

    // Identity.
    int GetInstanceID() const { return m_InstanceID; }
    int GetClassID() const { return static_cast<int>(m_Header >> kClassIDShift); }
    MemLabelId GetMemoryLabel() const { return static_cast<MemLabelId>(m_Header & kLabelMask); }
    bool IsTrackedBlock() const { return (m_Header & kTrackedBlockBit) != 0; }
    HideFlags GetHideFlags() const { return static_cast<HideFlags>((m_Header >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Header & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // A transient mark, never stored: the legacy animation sets it on the transforms its curves
    // bind to while it collects the topmost ones.
    bool HasAnimatedMarker() const { return (m_Header & kAnimatedMarkerBit) != 0; }
    void SetAnimatedMarker(bool marked)
    {
        m_Header = marked ? (m_Header | kAnimatedMarkerBit) : (m_Header & ~kAnimatedMarkerBit);
    }
    const EngineString& GetClassName() const;

    // The object-model fields of the managed wrapper.
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    ScriptingGCHandle GetScriptingGCHandle() const { return m_ScriptingGCHandle; }
    // With a wrapper: keeps it alive through a strong handle. With null: detaches the bound wrapper.
    void SetCachedScriptingObject(ScriptingObjectPtr object);

    // Registration in the instance-ID map.
    Object* AssignNewInstanceID();
    Object* AssignNewInstanceIDNoLock();
    static void RegisterInstanceID(Object* object);
    static void RegisterInstanceIDNoLock(Object* object);
    static void InsertIntoIDMap(Object* object);
    static void UnregisterObject(Object* object);
    static void DestructAndFree(Object* object);
    // Loaders give objects their IDs before registering them (creation mode 1).
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    // Run-time objects created afterwards get IDs of -10002 and below.
    static void AdvanceInstanceIDCounter();

    // Lookup. IDToPointer is for the main thread; other threads use the thread-safe form.
    static Object* IDToPointer(int instanceID);
    static Object* IDToPointerThreadSafe(int instanceID);
    // Sets to 0 every ID the map holds; the caller holds the object-lifetime mutex.
    static void ClearLoadedInstanceIDs(int* instanceIDs, int count);

    // Events, newest first.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(ObjectEventType eventType);

    // The class registry.
    static void RegisterClass(int classID, int baseClassID, const char* className, int size, ClassFactory factory,
                              bool isAbstract);
    static const ClassRecord* FindClassRecord(int classID);
    static const EngineString& ClassIDToString(int classID);
    static int StringToClassID(const char* name);
    static int StringToClassID(const EngineString& name);
    static int GetSuperClassID(int classID);
    // One bit test; false for a class ID outside the table.
    static bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
    {
        const uint32_t count = static_cast<uint32_t>(ms_ClassCount);
        if (static_cast<uint32_t>(derivedClassID) >= count || static_cast<uint32_t>(baseClassID) >= count)
            return false;
        return ms_IsDerivedFromBitMap.Test(static_cast<size_t>(derivedClassID) * count + baseClassID);
    }
    static Object* Produce(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode);
    static void FindAllDerivedClasses(int baseClassID, dynamic_array<int>& classIDs, int onlyNonAbstract);
    static int FindAllDerivedObjects(int classID, dynamic_array<int>* instanceIDs, int sorted);
    static int FindAllDerivedObjectPointers(int classID, dynamic_array<Object*>* objects, int sorted);

    // Engine start-up and shutdown of the class registry.
    static void InitializeClassRegistry();
    static void CallInitializeClassCallbacks();
    static void CallPostInitializeClassCallbacks();
    static void CallCleanupClassCallbacks();

    // Registered with the start-up registry at order 0.
    static void StaticInitialize();
    static void StaticDestroy();

    // Read directly by callers that test derivation at speed.
    static DynamicBitset ms_IsDerivedFromBitMap;
    static int ms_ClassCount;

private:
    enum : uint32_t
    {
        kLabelMask = 0x1FFF,
        kTrackedBlockBit = 1u << 13,
        kAnimatedMarkerBit = 1u << 14,
        kHideFlagsShift = 15,
        kHideFlagsMask = 0xFu << kHideFlagsShift,
        kPersistentBit = 1u << 19,
        kClassIDShift = 20
    };

    void CacheClassID();

    int32_t m_InstanceID;
    uint32_t m_Header;
    ObjectEventEntry* m_EventIndex;
    ScriptingGCHandle m_ScriptingGCHandle;
    ScriptingObjectPtr m_CachedScriptingObject;
};

// Deletion. All ignore null; each runs under the object-lifetime mutex.
void DestroyAndDeleteObject(Object* object);  // makes a persistent object unpersistent (mode 1) first
void DeleteObject(Object* object);
void DeleteObjectInternal(Object* object);    // the caller holds the mutex
void UnloadObject(int instanceID);

// Lookup with loading through the persistent store.
Object* InstanceIDToObjectThreadSafe(int instanceID);
Object* ReadObjectByInstanceID(int instanceID);
bool IsObjectAvailable(int instanceID);
// The object's instance ID; 0 for none.
inline int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The object-lifetime mutex: guards every change of the instance-ID map, lookups from threads other
// than the main thread and the binding of managed wrappers.
void LockObjectLifetimeMutex();
void UnlockObjectLifetimeMutex();

class ObjectLifetimeLock
{
public:
    ObjectLifetimeLock() { LockObjectLifetimeMutex(); }
    ~ObjectLifetimeLock() { UnlockObjectLifetimeMutex(); }
    ObjectLifetimeLock(const ObjectLifetimeLock&) = delete;
    ObjectLifetimeLock& operator=(const ObjectLifetimeLock&) = delete;
};

// Set by the physics, 2D-physics and animation code around their callbacks; immediate destruction
// is refused while it is set.
void SetImmediateDestroyBlocked(bool blocked);
bool IsImmediateDestroyBlocked();
