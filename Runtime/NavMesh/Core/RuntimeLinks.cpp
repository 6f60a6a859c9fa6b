/*
 * Keeps items in growable arrays and threads the unused ones into a free chain through their own
 * next field, so a take or a release works at the head of that chain. Growth puts the new slots on
 * the chain and may move the array, so callers should hold indices, not pointers, across a take or
 * a reserve. The small accessors at the top let one set of templates serve both item types, whose
 * next fields differ in signedness.
 */
#include "Runtime/NavMesh/Core/RuntimeLinks.h"

#include "Runtime/Allocator/MemoryMacros.h"

int32_t RuntimeNextOf(const NavMeshLink& link)
{
    return static_cast<int32_t>(link.next);
}

int32_t RuntimeNextOf(const RuntimeOffMeshConnection& connection)
{
    return connection.next;
}

void SetRuntimeNext(NavMeshLink& link, int32_t next)
{
    // A chain end of -1 is stored as 0xffffffff, and the cast in RuntimeNextOf turns it back into
    // -1.
    link.next = static_cast<uint32_t>(next);
}

void SetRuntimeNext(RuntimeOffMeshConnection& connection, int32_t next)
{
    connection.next = next;
}

namespace
{
template<class T>
bool Grow(RuntimePool<T>& pool)
{
    // Doubling 2^29 gives 2^30, which still fits int32_t; the doubling after that would not.
    if (pool.capacity > (1 << 29))
        return false;
    const int32_t grown = pool.capacity > 0 ? pool.capacity * 2 : 4;
    T* const items = static_cast<T*>(ReallocWithLabel(pool.items, sizeof(T) * static_cast<size_t>(grown), 16, kMemNavigation,
                                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (items == nullptr)
        return false;
    // With capacity 4 and nothing free, growth to 8 chains 4, 5, 6, 7, -1 and makes 4 the head;
    // older free slots would follow behind 7.
    for (int32_t k = pool.capacity; k < grown; ++k)
    {
        items[k] = T();
        SetRuntimeNext(items[k], k + 1 < grown ? k + 1 : pool.freeHead);
    }
    pool.freeHead = pool.capacity;
    pool.items = items;
    pool.capacity = grown;
    return true;
}

template<class T>
int FreeCount(const RuntimePool<T>& pool)
{
    int count = 0;
    for (int32_t k = pool.freeHead; k >= 0; k = RuntimeNextOf(pool.items[k]))
        ++count;
    return count;
}
}

template<class T>
bool ReserveRuntimeItems(RuntimePool<T>& pool, int count)
{
    int free = FreeCount(pool);
    while (free < count)
    {
        const int32_t before = pool.capacity;
        if (!Grow(pool))
            return false;
        free += pool.capacity - before;
    }
    return true;
}

template<class T>
int32_t TakeRuntimeItem(RuntimePool<T>& pool)
{
    if (pool.freeHead < 0 && !Grow(pool))
        return -1;
    const int32_t index = pool.freeHead;
    pool.freeHead = RuntimeNextOf(pool.items[index]);
    // 0 is a valid index, not a chain end, so the caller must set next before the item is walked.
    SetRuntimeNext(pool.items[index], 0);
    return index;
}

template<class T>
void ReleaseRuntimeItem(RuntimePool<T>& pool, int32_t index)
{
    SetRuntimeNext(pool.items[index], pool.freeHead);
    pool.freeHead = index;
}

template<class T>
void ResetRuntimePool(RuntimePool<T>& pool)
{
    for (int32_t k = 0; k < pool.capacity; ++k)
        SetRuntimeNext(pool.items[k], k + 1 < pool.capacity ? k + 1 : -1);
    pool.freeHead = pool.capacity > 0 ? 0 : -1;
}

template<class T>
void FreeRuntimePool(RuntimePool<T>& pool)
{
    FreeWithLabel(pool.items, kMemNavigation);
    pool = RuntimePool<T>();
}

template bool ReserveRuntimeItems(RuntimePool<NavMeshLink>&, int);
template bool ReserveRuntimeItems(RuntimePool<RuntimeOffMeshConnection>&, int);
template int32_t TakeRuntimeItem(RuntimePool<NavMeshLink>&);
template int32_t TakeRuntimeItem(RuntimePool<RuntimeOffMeshConnection>&);
template void ReleaseRuntimeItem(RuntimePool<NavMeshLink>&, int32_t);
template void ReleaseRuntimeItem(RuntimePool<RuntimeOffMeshConnection>&, int32_t);
template void ResetRuntimePool(RuntimePool<NavMeshLink>&);
template void ResetRuntimePool(RuntimePool<RuntimeOffMeshConnection>&);
template void FreeRuntimePool(RuntimePool<NavMeshLink>&);
template void FreeRuntimePool(RuntimePool<RuntimeOffMeshConnection>&);
