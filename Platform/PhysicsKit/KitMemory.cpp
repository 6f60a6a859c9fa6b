/*
 * Sends the kit's and Bullet's allocations through one shared allocator, which must be installed
 * before the first request and stay until the last block is freed.
 */
#include "Platform/PhysicsKit/KitMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "Platform/PhysicsKit/PhysicsCallbacks.h"

namespace PhysicsKit
{
namespace
{
constexpr int kBlockAlignment = 16;

Allocator* s_Allocator = nullptr;

void* AllocateAligned(size_t size, int alignment)
{
    // Bullet asks for 16 bytes everywhere; a larger request cannot be served.
    if (alignment > kBlockAlignment)
        return nullptr;
    return KitAllocate(size);
}

void* AllocateUnaligned(size_t size)
{
    return KitAllocate(size);
}
}

void InstallAllocator(Allocator* allocator)
{
    s_Allocator = allocator;
    btAlignedAllocSetCustomAligned(&AllocateAligned, &KitFree);
    btAlignedAllocSetCustom(&AllocateUnaligned, &KitFree);
}

void RemoveAllocator()
{
    // Null functions give Bullet its default allocation back.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
    s_Allocator = nullptr;
}

void* KitAllocate(size_t size)
{
    // An empty request becomes one byte, so the allocator is not asked for zero.
    return s_Allocator->Allocate(size == 0 ? 1 : size);
}

void KitFree(void* memory)
{
    if (memory != nullptr)
        s_Allocator->Free(memory);
}
}
