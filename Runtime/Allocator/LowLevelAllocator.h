#pragma once

#include <cstddef>

// The system heap behind the engine's own allocators. Every block carries a 16-byte header that
// holds its size, so the returned addresses keep the system's 16-byte alignment.
class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    // Zero-filled count * size bytes.
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr);

    // Blocks below kLargeBlockLimit are taken from and given back to the process heap instead of
    // being mapped and unmapped each time: a growing block then extends in place where it can, and
    // a freed one is reused with its pages present. Up to kHeapTrimLimit bytes stay at the heap's
    // end when freed. Called once, as the memory manager starts.
    static void KeepLargeBlocksInTheHeap();

    static constexpr size_t kLargeBlockLimit = 32u << 20;
    static constexpr size_t kHeapTrimLimit = 64u << 20;

    static constexpr size_t kHeaderSize = 16;
};
