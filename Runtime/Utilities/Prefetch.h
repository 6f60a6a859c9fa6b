#pragma once

#include <cstddef>

// Asks the memory for cache lines without waiting for them: a walk over many objects spread over
// the heap first asks for the lines it will read, then reads them.
constexpr size_t kCacheLineBytes = 64;

inline void PrefetchLine(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    // A volatile instruction: the compiler drops a loop that only prefetches with the builtin.
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// Every cache line of an array of count items, which may start anywhere in its first line.
template<class T>
inline void PrefetchArray(const T* items, size_t count)
{
    if (items == nullptr || count == 0)
        return;
    const char* const first = reinterpret_cast<const char*>(items);
    const char* const last = first + sizeof(T) * count - 1;
    for (const char* line = first; line <= last; line += kCacheLineBytes)
        PrefetchLine(line);
    PrefetchLine(last);
}
