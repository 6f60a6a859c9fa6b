/*
 * Recycles the fixed-size chunks that carry downloads to web stream decoders. A locked last-in,
 * first-out list holds the idle ones; taking falls back to the allocator when the list is empty,
 * and giving back frees the chunk when the list is full. Both of those slower paths run outside
 * the lock.
 */
#include "Runtime/Streaming/WebStreamChunkPool.h"

#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
struct ChunkPool
{
    Mutex mutex;
    WebStreamChunk* free = nullptr;
    int count = 0;
};

// Not an owning static: a pool its clean-up never destroys stays to the end of the process with
// the chunks it keeps, which a static destructor would leave unreachable.
ChunkPool* s_Pool = nullptr;

void FreeChunk(WebStreamChunk* chunk)
{
    // Mirrors the placement new in Take: the destructor is called by hand, then the raw block is
    // freed.
    chunk->~WebStreamChunk();
    TAMSO_FREE(kMemFile, chunk);
}

void CreateChunkPool()
{
    if (s_Pool == nullptr)
        s_Pool = TAMSO_NEW(ChunkPool, kMemManager)();
}

// Takes no lock, so it must run when no other thread uses the pool.
void DestroyChunkPool()
{
    if (s_Pool == nullptr)
        return;
    while (WebStreamChunk* chunk = s_Pool->free)
    {
        s_Pool->free = chunk->next;
        FreeChunk(chunk);
    }
    TAMSO_DELETE(s_Pool, kMemManager);
    s_Pool = nullptr;
}

const RegisterInitCleanupCallbacks s_PoolCallbacks(&CreateChunkPool, &DestroyChunkPool, 0);
}

WebStreamChunk* WebStreamChunkPool::Take()
{
    WebStreamChunk* chunk = nullptr;
    if (s_Pool != nullptr)
    {
        const Mutex::AutoLock lock(s_Pool->mutex);
        chunk = s_Pool->free;
        if (chunk != nullptr)
        {
            s_Pool->free = chunk->next;
            --s_Pool->count;
        }
    }
    if (chunk == nullptr)
    {
        void* block = MallocWithLabel(sizeof(WebStreamChunk), 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory,
                                      __FILE__, __LINE__);
        if (block == nullptr)
            return nullptr;
        // Without parentheses the data bytes stay uninitialised; adding them would zero all 131072
        // bytes first.
        chunk = new (block) WebStreamChunk;
    }
    // A reused chunk still carries its old link and length.
    chunk->next = nullptr;
    chunk->length = 0;
    return chunk;
}

// Nine chunks given back to an empty pool leave 4 kept and 5 freed. A kept chunk's next becomes
// the free-list link, so a caller walking its own queue must read next beforehand.
void WebStreamChunkPool::Give(WebStreamChunk* chunk)
{
    if (s_Pool != nullptr)
    {
        const Mutex::AutoLock lock(s_Pool->mutex);
        if (s_Pool->count < kMaxFreeChunks)
        {
            chunk->next = s_Pool->free;
            s_Pool->free = chunk;
            ++s_Pool->count;
            return;
        }
    }
    FreeChunk(chunk);
}

int WebStreamChunkPool::GetFreeChunkCount()
{
    if (s_Pool == nullptr)
        return 0;
    const Mutex::AutoLock lock(s_Pool->mutex);
    return s_Pool->count;
}
