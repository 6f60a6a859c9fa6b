#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The block header of the default and the pool heap allocators. The word just before the user
// pointer holds size << 1, with bit 0 set when padding was inserted; then the 32-bit word before
// it holds the padding length. Raw blocks are at least 4-byte aligned. A raw block of size + alignment + kExtraBytes bytes always fits.
namespace AllocationHeader
{
constexpr size_t kWordSize = sizeof(uint64_t);
constexpr size_t kExtraBytes = kWordSize - 1;
// Bookkeeping estimate per block, for the statistics.
constexpr size_t kOverheadEstimate = 19;

// size + alignment + kExtraBytes, or 0 when that does not fit a size_t.
inline size_t RawSize(size_t size, size_t alignment)
{
    const size_t extra = alignment + kExtraBytes;
    return size <= SIZE_MAX - extra ? size + extra : 0;
}

inline size_t Padding(const void* raw, size_t alignment)
{
    return (0 - (reinterpret_cast<uintptr_t>(raw) + kWordSize)) & (alignment - 1);
}

// Writes the header into the raw block and returns the user pointer.
inline void* Write(void* raw, size_t size, size_t alignment)
{
    const size_t padding = Padding(raw, alignment);
    char* user = static_cast<char*>(raw) + padding + kWordSize;
    const uint64_t word = (static_cast<uint64_t>(size) << 1) | (padding != 0 ? 1u : 0u);
    std::memcpy(user - kWordSize, &word, sizeof(word));
    if (padding != 0)
    {
        const uint32_t length = static_cast<uint32_t>(padding);
        std::memcpy(user - kWordSize - sizeof(length), &length, sizeof(length));
    }
    return user;
}

inline uint64_t Word(const void* user)
{
    uint64_t word;
    std::memcpy(&word, static_cast<const char*>(user) - kWordSize, sizeof(word));
    return word;
}

inline size_t Size(const void* user)
{
    return static_cast<size_t>(Word(user) >> 1);
}

inline size_t PaddingOf(const void* user)
{
    if ((Word(user) & 1) == 0)
        return 0;
    uint32_t length;
    std::memcpy(&length, static_cast<const char*>(user) - kWordSize - sizeof(length), sizeof(length));
    return length;
}

inline void* Raw(const void* user)
{
    return const_cast<char*>(static_cast<const char*>(user)) - kWordSize - PaddingOf(user);
}

// The raw size for resizing a block: large enough to still hold its kept bytes at their old
// place, which the resize copies before they move to the new padding.
inline size_t ResizedRawSize(const void* user, size_t size, size_t alignment)
{
    const size_t rawSize = RawSize(size, alignment);
    const size_t kept = PaddingOf(user) + kWordSize + (size < Size(user) ? size : Size(user));
    return rawSize != 0 && rawSize < kept ? kept : rawSize;
}
}
