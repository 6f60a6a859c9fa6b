#include "Platform/Application/PlatformObject.h"

#include <algorithm>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
typedef std::vector<const PlatformObject*, stl_allocator<const PlatformObject*, kMemDefault>> ObjectList;

// The live objects, kept sorted; guarded by RegistryLock.
ObjectList& Registry()
{
    static ObjectList s_Objects;
    return s_Objects;
}

Mutex& RegistryLock()
{
    static Mutex s_Lock;
    return s_Lock;
}

// Under RegistryLock.
ObjectList::iterator Position(const void* handle)
{
    ObjectList& objects = Registry();
    return std::lower_bound(objects.begin(), objects.end(), handle,
                            [](const PlatformObject* object, const void* key) { return static_cast<const void*>(object) < key; });
}

// Under RegistryLock.
PlatformObject* FindLocked(const void* handle)
{
    const ObjectList::iterator at = Position(handle);
    return at != Registry().end() && *at == handle ? const_cast<PlatformObject*>(*at) : nullptr;
}
}

PlatformObject::PlatformObject(PlatformObjectKind kind) : m_Kind(kind)
{
    const Mutex::AutoLock lock(RegistryLock());
    Registry().insert(Position(this), this);
}

PlatformObject* PlatformObject::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void PlatformObject::Release()
{
    {
        const Mutex::AutoLock lock(RegistryLock());
        if (m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        Registry().erase(Position(this));
    }
    delete this;
}

PlatformObject* PlatformObject::FindLive(const void* handle)
{
    if (handle == nullptr)
        return nullptr;
    const Mutex::AutoLock lock(RegistryLock());
    return FindLocked(handle);
}

PlatformObject* PlatformObject::FindLive(const void* handle, PlatformObjectKind kind)
{
    PlatformObject* const object = FindLive(handle);
    return object != nullptr && object->GetKind() == kind ? object : nullptr;
}

PlatformObject* PlatformObject::RetainLive(const void* handle)
{
    if (handle == nullptr)
        return nullptr;
    const Mutex::AutoLock lock(RegistryLock());
    PlatformObject* const object = FindLocked(handle);
    return object != nullptr ? object->Retain() : nullptr;
}

void PlatformObject::ReleaseLive(const void* handle)
{
    PlatformObject* doomed = nullptr;
    {
        const Mutex::AutoLock lock(RegistryLock());
        PlatformObject* const object = FindLocked(handle);
        if (object == nullptr || object->m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        Registry().erase(Position(object));
        doomed = object;
    }
    delete doomed;
}
