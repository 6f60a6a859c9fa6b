/*
 * Serves the memory requests of LZMA decoders and keeps one dictionary-sized block between them,
 * so that successive decoders need not allocate 8 MiB each time. A request in the dictionary range
 * takes that block when it is idle; the rest go to the labelled allocator. Freeing tells the two
 * apart by address alone, so the block pointer and its in-use flag are read and changed under one
 * mutex.
 */
#include "Runtime/Streaming/LzmaDictionaryCache.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr size_t kDictionarySize = 8388608;
// The decoder rounds its dictionary up and may add room for repeated matches.
constexpr size_t kDictionarySlack = 4096;
constexpr size_t kCachedBlockSize = kDictionarySize + kDictionarySlack;

Mutex s_CacheMutex;
void* s_CachedBlock = nullptr;
bool s_CachedBlockInUse = false;

const RegisterInitCleanupCallbacks s_CacheCleanup(nullptr, &ReleaseCachedLzmaDictionary, 0);

bool IsDictionaryRequest(size_t size)
{
    // Accepts 8388608 to 8392704 bytes; one byte more is served as an ordinary block.
    return size >= kDictionarySize && size <= kCachedBlockSize;
}

void* AllocateBlock(size_t size)
{
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
}

void* WebStreamLzmaAlloc(void*, size_t count, size_t size)
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total))
        return nullptr;
    if (IsDictionaryRequest(total))
    {
        const Mutex::AutoLock lock(s_CacheMutex);
        if (!s_CachedBlockInUse)
        {
            // Allocated at the full cached size rather than at total, so that any later request in
            // the range fits. If this fails, the exact size is still tried below.
            if (s_CachedBlock == nullptr)
                s_CachedBlock = AllocateBlock(kCachedBlockSize);
            if (s_CachedBlock != nullptr)
            {
                s_CachedBlockInUse = true;
                return s_CachedBlock;
            }
        }
    }
    return AllocateBlock(total);
}

void WebStreamLzmaFree(void*, void* block)
{
    if (block == nullptr)
        return;
    {
        const Mutex::AutoLock lock(s_CacheMutex);
        if (block == s_CachedBlock)
        {
            s_CachedBlockInUse = false;
            return;
        }
    }
    TAMSO_FREE(kMemFile, block);
}

void ReleaseCachedLzmaDictionary()
{
    const Mutex::AutoLock lock(s_CacheMutex);
    // A decoder still holding the block frees it as an ordinary one.
    if (!s_CachedBlockInUse && s_CachedBlock != nullptr)
        TAMSO_FREE(kMemFile, s_CachedBlock);
    // With both cleared, the next dictionary request allocates a new cached block.
    s_CachedBlock = nullptr;
    s_CachedBlockInUse = false;
}

bool IsCachedLzmaDictionary(const void* block)
{
    const Mutex::AutoLock lock(s_CacheMutex);
    return block != nullptr && block == s_CachedBlock;
}
