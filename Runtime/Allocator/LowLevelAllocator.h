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

    static constexpr size_t kHeaderSize = 16;
};
