#pragma once

#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethod.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// The fixed method slots of every script cache; engine message i follows in slot
// kScriptMethodSlotCount + i.
enum ScriptMethodSlot
{
    kUpdateSlot = 0,
    kLateUpdateSlot = 1,
    kFixedUpdateSlot = 2,
    kAwakeSlot = 3,
    kStartSlot = 4,  // empty when Start is a coroutine
    kMainSlot = 5,   // empty when Main is a coroutine
    kRenderObjectSlot = 6,
    kOnEnableSlot = 7,
    kOnDisableSlot = 8,
    kOnDisableInternalSlot = 9,
    kCoroutineStartSlot = 10,  // Start, coroutine or not
    kCoroutineMainSlot = 11,   // Main, coroutine or not
    kRenderImageFilterSlot = 12,
    kDrawGizmosSlot = 13,
    kGUISlot = 14,
    kValidatePropertiesSlot = 15,
    kSerializeNetworkViewSlot = 16,
    kNetworkInstantiateSlot = 17,
    kOnDestroySlot = 18,
    kAudioFilterReadSlot = 19,
    kScriptMethodSlotCount = 20
};

// The method name of each fixed slot.
extern const char* const ScriptMethodNames[kScriptMethodSlotCount];

// What a class can be as a script.
enum ScriptType
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScriptableObjectDerived = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNothingDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7
};

bool IsValidScriptType(int scriptType);
// The message of an invalid script type for the script of that file name; empty for the others.
EngineString FormatScriptTypeError(int scriptType, const char* fileName);

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// The resolved methods of one script class, shared by its script asset and every script
// component of that class. Built once, read-only afterwards; a slot holds null when the engine
// must not call it.
struct MonoScriptCache
{
    typedef std::pair<const char* const, ScriptingMethod*> MethodEntry;
    // Every instance method of the class and its bases by name (the most derived first); the
    // names are copies owned by the cache.
    typedef std::map<const char*, ScriptingMethod*, CStringLess, stl_allocator<MethodEntry, kMemScriptManager>> MethodMap;

    std::atomic<int> refCount{1};
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptingMethod*> methods{kMemDynamicArray};
    MethodMap methodCache;
    int scriptType = kScriptTypeNotInitialized;
    const char* className = nullptr;

    ScriptingMethod* FindMethod(const char* name) const;
};

// A new cache with one reference; the script, when given, is the context of the log entries.
MonoScriptCache* BuildScriptCache(ScriptingClassPtr klass, bool isEditorScript, const Object* script);
void RetainScriptCache(MonoScriptCache* cache);
// Frees the cache with its last reference.
void ReleaseScriptCache(MonoScriptCache* cache);

// Whether the method takes exactly the given parameter classes (each parameter may also be
// System.Object); a mismatch is logged once as a script error.
bool CheckScriptMethodSignature(const ScriptingMethod* method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                int count, const Object* script, const Object* scriptManager);

// Told the name of every method of a newly built cache that carries the RPC attribute. The
// networking module registers it; until then no method is reported.
class IScriptRPCMethods
{
public:
    virtual void AddRPCMethod(const char* methodName) = 0;

protected:
    ~IScriptRPCMethods() = default;
};
template<> Seam<IScriptRPCMethods> Seams::Slot<IScriptRPCMethods>;
