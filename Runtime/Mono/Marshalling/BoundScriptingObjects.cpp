#include "Runtime/Mono/Marshalling/BoundScriptingObjects.h"

#include <mutex>
#include <unordered_set>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
typedef std::unordered_set<const void*, std::hash<const void*>, std::equal_to<const void*>, stl_allocator<const void*, kMemMono>>
    AddressSet;

struct BoundObjects
{
    std::mutex lock;
    AddressSet addresses;
};

// Made once and never destroyed: objects may let their wrappers go while the process ends.
BoundObjects& GetBoundObjects()
{
    static BoundObjects* const s_Bound = TAMSO_NEW(BoundObjects, kMemMono)();
    return *s_Bound;
}
}

void AddBoundScriptingObject(const Object& object)
{
    BoundObjects& bound = GetBoundObjects();
    const std::lock_guard<std::mutex> guard(bound.lock);
    bound.addresses.insert(&object);
}

void RemoveBoundScriptingObject(const Object& object)
{
    BoundObjects& bound = GetBoundObjects();
    const std::lock_guard<std::mutex> guard(bound.lock);
    bound.addresses.erase(&object);
}

void ClearBoundScriptingObjects()
{
    BoundObjects& bound = GetBoundObjects();
    const std::lock_guard<std::mutex> guard(bound.lock);
    AddressSet().swap(bound.addresses);
}

ScriptingObjectPtr BoundScriptingWrapperAt(const void* address)
{
    BoundObjects& bound = GetBoundObjects();
    // An object lets its wrapper go through the removal above before it is freed: while the lock
    // is held, an object found here is alive.
    const std::lock_guard<std::mutex> guard(bound.lock);
    if (address == nullptr || bound.addresses.count(address) == 0)
        return nullptr;
    return static_cast<const Object*>(address)->GetCachedScriptingObject();
}
