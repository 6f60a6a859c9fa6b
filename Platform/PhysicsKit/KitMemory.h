#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace PhysicsKit
{
class Allocator;

// Every allocation of the kit and of Bullet goes to the allocator of the SDK that exists.
// Installed by SDK creation and removed by its release, when nothing allocated is left.
void InstallAllocator(Allocator* allocator);
void RemoveAllocator();

void* KitAllocate(size_t size);
void KitFree(void* memory);

template<class T, class... Arguments>
T* KitNew(Arguments&&... arguments)
{
    static_assert(alignof(T) <= 16, "the kit's blocks are 16-byte aligned");
    return new (KitAllocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
}

template<class T>
void KitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    KitFree(object);
}

struct KitDeleter
{
    template<class T>
    void operator()(T* object) const { KitDelete(object); }
};

template<class T>
using KitPtr = std::unique_ptr<T, KitDeleter>;

template<class T, class... Arguments>
KitPtr<T> MakeKitPtr(Arguments&&... arguments)
{
    return KitPtr<T>(KitNew<T>(std::forward<Arguments>(arguments)...));
}

// Standard containers over the kit's memory.
template<class T>
class KitStlAllocator
{
public:
    typedef T value_type;
    KitStlAllocator() = default;
    template<class U>
    KitStlAllocator(const KitStlAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(KitAllocate(count * sizeof(T))); }
    void deallocate(T* memory, size_t) { KitFree(memory); }
    template<class U>
    bool operator==(const KitStlAllocator<U>&) const { return true; }
    template<class U>
    bool operator!=(const KitStlAllocator<U>&) const { return false; }
};

template<class T>
using KitVector = std::vector<T, KitStlAllocator<T>>;
}
