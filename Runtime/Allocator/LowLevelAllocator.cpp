#include "Runtime/Allocator/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
void* UserFromRaw(void* raw, size_t size)
{
    std::memcpy(raw, &size, sizeof(size));
    return static_cast<char*>(raw) + LowLevelAllocator::kHeaderSize;
}

void* RawFromUser(const void* ptr)
{
    return const_cast<char*>(static_cast<const char*>(ptr)) - LowLevelAllocator::kHeaderSize;
}

bool FitsWithHeader(size_t size)
{
    return size <= SIZE_MAX - LowLevelAllocator::kHeaderSize;
}
}

void* LowLevelAllocator::Malloc(size_t size)
{
    if (!FitsWithHeader(size))
        return nullptr;
    void* raw = std::malloc(size + kHeaderSize);
    return raw != nullptr ? UserFromRaw(raw, size) : nullptr;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > (SIZE_MAX - kHeaderSize) / size)
        return nullptr;
    const size_t bytes = count * size;
    void* raw = std::calloc(1, bytes + kHeaderSize);
    return raw != nullptr ? UserFromRaw(raw, bytes) : nullptr;
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (!FitsWithHeader(size))
        return nullptr;
    void* raw = std::realloc(RawFromUser(ptr), size + kHeaderSize);
    return raw != nullptr ? UserFromRaw(raw, size) : nullptr;
}

void LowLevelAllocator::Free(void* ptr)
{
    if (ptr != nullptr)
        std::free(RawFromUser(ptr));
}

void LowLevelAllocator::KeepLargeBlocksInTheHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockLimit));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTrimLimit));
#endif
}
