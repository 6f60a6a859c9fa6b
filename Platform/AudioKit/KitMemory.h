#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
// Installs the hooks every later kit allocation goes through. No fixed pool is offered: pool must
// be null. Refused while a system exists. Without hooks the kit uses the C heap.
Result SetMemoryHooks(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                      MemoryFreeCallback free, uint32_t typeFlags);

// The kit's own heap, through the installed hooks.
void* KitAlloc(size_t size, uint32_t type = kMemoryNormal);
void* KitRealloc(void* pointer, size_t size, uint32_t type = kMemoryNormal);
void KitFree(void* pointer, uint32_t type = kMemoryNormal);

// Bytes the kit holds now through its heap.
size_t KitMemoryInUse();

template<class T, class... Args>
T* KitNew(Args&&... args)
{
    void* memory = KitAlloc(sizeof(T));
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// The owner of one object made by KitNew. Classes that only the kit makes and frees name
// KitNew and KitDeleter as friends.
struct KitDeleter
{
    template<class T>
    void operator()(T* object) const
    {
        if (object == nullptr)
            return;
        object->~T();
        KitFree(object);
    }
};

template<class T>
void KitDelete(T* object)
{
    KitDeleter()(object);
}

template<class T>
using KitPtr = std::unique_ptr<T, KitDeleter>;

// Null when the kit's heap is out of memory.
template<class T, class... Args>
KitPtr<T> MakeKitPtr(Args&&... args)
{
    return KitPtr<T>(KitNew<T>(std::forward<Args>(args)...));
}

// Containers of the kit allocate from the kit's heap.
template<class T>
class KitAllocator
{
public:
    typedef T value_type;
    KitAllocator() = default;
    template<class U>
    KitAllocator(const KitAllocator<U>&) {}

    T* allocate(size_t count)
    {
        void* memory = KitAlloc(count * sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { KitFree(pointer); }

    template<class U>
    bool operator==(const KitAllocator<U>&) const { return true; }
    template<class U>
    bool operator!=(const KitAllocator<U>&) const { return false; }
};

template<class T>
using KitVector = std::vector<T, KitAllocator<T>>;

// True when one of the owners in the list holds the object.
template<class T>
bool Holds(const KitVector<KitPtr<T>>& owners, const T* object)
{
    for (const KitPtr<T>& owner : owners)
    {
        if (object != nullptr && owner.get() == object)
            return true;
    }
    return false;
}

// Takes the object's owner out of the list; empty when the list does not hold it.
template<class T>
KitPtr<T> TakeOwner(KitVector<KitPtr<T>>& owners, const T* object)
{
    for (auto owner = owners.begin(); owner != owners.end(); ++owner)
    {
        if (owner->get() == object)
        {
            KitPtr<T> taken = std::move(*owner);
            owners.erase(owner);
            return taken;
        }
    }
    return nullptr;
}

// Marks a system alive or gone; hooks cannot change while one lives.
void RetainKitHeap();
void ReleaseKitHeap();
}
