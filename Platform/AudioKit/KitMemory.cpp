/*
 * Serves the kit's allocations from the installed hooks or the C heap. KitAlloc, KitRealloc and
 * KitFree step between the payload and the block by the header size, and keep a running count of
 * payload bytes without the headers. Hooks change only while that count and the number of systems
 * are zero, because a block has to go back to the heap it came from.
 */
#include "Platform/AudioKit/KitMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
namespace
{
// Every block starts with a header that keeps its size, so that the kit can count what it holds
// and grow blocks through hooks that do not know sizes. 16 bytes keep the payload aligned as the
// hooks align the block.
constexpr size_t kHeaderSize = 16;

struct Hooks
{
    MemoryAllocCallback alloc;
    MemoryReallocCallback realloc;
    MemoryFreeCallback free;
};

constinit std::atomic<const Hooks*> s_Hooks{nullptr};
constinit Hooks s_InstalledHooks = {};
constinit std::atomic<size_t> s_InUse{0};
constinit std::atomic<int> s_Systems{0};

void* HeapAlloc(size_t size, uint32_t type)
{
    // The hook takes an unsigned int, so a larger size is refused here and not cut short.
    if (const Hooks* hooks = s_Hooks.load(std::memory_order_acquire))
        return size > 0xffffffffU ? nullptr : hooks->alloc(static_cast<unsigned int>(size), type);
    void* block = nullptr;
    return posix_memalign(&block, 16, size) == 0 ? block : nullptr;
}

void* HeapRealloc(void* block, size_t size, uint32_t type)
{
    if (const Hooks* hooks = s_Hooks.load(std::memory_order_acquire))
        return size > 0xffffffffU ? nullptr : hooks->realloc(block, static_cast<unsigned int>(size), type);
    return std::realloc(block, size);
}

void HeapFree(void* block, uint32_t type)
{
    if (const Hooks* hooks = s_Hooks.load(std::memory_order_acquire))
        hooks->free(block, type);
    else
        std::free(block);
}

size_t& BlockSize(void* block)
{
    return *static_cast<size_t*>(block);
}
}

Result SetMemoryHooks(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                      MemoryFreeCallback free, uint32_t typeFlags)
{
    if (pool != nullptr || poolLength != 0 || (typeFlags & kMemoryNormal) == 0)
        return kResultUnsupported;
    // Alloc and free come as a pair; realloc is optional but needs them. With all three null the C
    // heap is restored.
    if ((alloc == nullptr) != (free == nullptr) || (realloc != nullptr && alloc == nullptr))
        return kResultInvalidParam;
    if (s_Systems.load() != 0 || s_InUse.load() != 0)
        return kResultInitialized;
    if (alloc == nullptr)
    {
        s_Hooks.store(nullptr, std::memory_order_release);
        return kResultOK;
    }
    // Filled before the release store, so that a thread that loads the pointer with acquire finds
    // all the callbacks in place.
    s_InstalledHooks = {alloc, realloc, free};
    s_Hooks.store(&s_InstalledHooks, std::memory_order_release);
    return kResultOK;
}

void* KitAlloc(size_t size, uint32_t type)
{
    void* block = HeapAlloc(size + kHeaderSize, type);
    if (block == nullptr)
        return nullptr;
    BlockSize(block) = size;
    s_InUse.fetch_add(size, std::memory_order_relaxed);
    return static_cast<char*>(block) + kHeaderSize;
}

void* KitRealloc(void* pointer, size_t size, uint32_t type)
{
    if (pointer == nullptr)
        return KitAlloc(size, type);
    void* block = static_cast<char*>(pointer) - kHeaderSize;
    const size_t oldSize = BlockSize(block);
    void* grown = nullptr;
    // Hooks without a realloc get a new block and a copy of the smaller of both sizes: growing
    // from 100 to 300 copies 100 bytes.
    if (s_Hooks.load(std::memory_order_acquire) == nullptr || s_InstalledHooks.realloc != nullptr)
        grown = HeapRealloc(block, size + kHeaderSize, type);
    else if ((grown = HeapAlloc(size + kHeaderSize, type)) != nullptr)
    {
        std::memcpy(static_cast<char*>(grown) + kHeaderSize, pointer, oldSize < size ? oldSize : size);
        HeapFree(block, type);
    }
    // The old block, its size and the count are untouched here, so the caller still owns a valid
    // pointer.
    if (grown == nullptr)
        return nullptr;
    BlockSize(grown) = size;
    // Added before the old size is taken off: the other way round, the count could touch zero for
    // a moment and look like an empty heap to SetMemoryHooks.
    s_InUse.fetch_add(size, std::memory_order_relaxed);
    s_InUse.fetch_sub(oldSize, std::memory_order_relaxed);
    return static_cast<char*>(grown) + kHeaderSize;
}

void KitFree(void* pointer, uint32_t type)
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - kHeaderSize;
    s_InUse.fetch_sub(BlockSize(block), std::memory_order_relaxed);
    HeapFree(block, type);
}

size_t KitMemoryInUse()
{
    return s_InUse.load(std::memory_order_relaxed);
}

void RetainKitHeap()
{
    s_Systems.fetch_add(1);
}

void ReleaseKitHeap()
{
    s_Systems.fetch_sub(1);
}
}
