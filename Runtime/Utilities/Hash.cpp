/*
 * Three MurmurHash2 variants that consume whole words, then the leftover bytes, then scramble the
 * result with shifts and multiplications. Words are assembled byte by byte as little-endian, so a
 * hash is the same on every processor. The two 32-bit variants share Mix32 but treat tail and
 * length differently, so their results are not interchangeable.
 */
#include "Runtime/Utilities/Hash.h"


namespace
{
constexpr uint32_t kMurmur32M = 0x5bd1e995;
constexpr int kMurmur32R = 24;
constexpr uint64_t kMurmur64M = 0xc6a4a7935bd1e995ull;
constexpr int kMurmur64R = 47;

void Mix32(uint32_t& h, uint32_t k)
{
    k *= kMurmur32M;
    k ^= k >> kMurmur32R;
    k *= kMurmur32M;
    h *= kMurmur32M;
    h ^= k;
}

// Little-endian reads, whatever the alignment of the data.
uint32_t ReadWord32(const uint8_t* bytes)
{
    // Each byte is widened before shifting; as a promoted int, a top byte of 0x80 or more would
    // shift into the sign bit.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint64_t ReadWord64(const uint8_t* bytes)
{
    return static_cast<uint64_t>(ReadWord32(bytes)) | (static_cast<uint64_t>(ReadWord32(bytes + 4)) << 32);
}
}

uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Only the low 32 bits of the length enter the seed.
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    size_t left = length;
    for (; left >= 4; left -= 4, bytes += 4)
        Mix32(h, ReadWord32(bytes));

    // The cases fall through from the highest leftover byte: with 3 left, bytes 2, 1 and 0 go in
    // at shifts 16, 8 and 0, then one multiplication follows. With none left, h stays untouched.
    switch (left)
    {
        case 3: h ^= static_cast<uint32_t>(bytes[2]) << 16; [[fallthrough]];
        case 2: h ^= static_cast<uint32_t>(bytes[1]) << 8; [[fallthrough]];
        case 1:
            h ^= bytes[0];
            h *= kMurmur32M;
    }

    h ^= h >> 13;
    h *= kMurmur32M;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = seed;
    size_t left = length;
    for (; left >= 4; left -= 4, bytes += 4)
        Mix32(h, ReadWord32(bytes));

    uint32_t tail = 0;
    switch (left)
    {
        case 3: tail ^= static_cast<uint32_t>(bytes[2]) << 16; [[fallthrough]];
        case 2: tail ^= static_cast<uint32_t>(bytes[1]) << 8; [[fallthrough]];
        case 1: tail ^= bytes[0];
    }
    // Unlike in MurmurHash2, the tail is mixed even when it is zero, and the length enters here
    // rather than through the seed, so it need not be known at the start.
    Mix32(h, tail);
    Mix32(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= kMurmur32M;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * kMurmur64M);
    size_t left = length;
    for (; left >= 8; left -= 8, bytes += 8)
    {
        uint64_t k = ReadWord64(bytes);
        k *= kMurmur64M;
        k ^= k >> kMurmur64R;
        k *= kMurmur64M;
        h ^= k;
        h *= kMurmur64M;
    }
    // An 11-byte input leaves 3 bytes after one block, folded in at shifts 0, 8 and 16.
    if (left != 0)
    {
        for (size_t i = 0; i < left; ++i)
            h ^= static_cast<uint64_t>(bytes[i]) << (8 * i);
        h *= kMurmur64M;
    }
    h ^= h >> kMurmur64R;
    h *= kMurmur64M;
    h ^= h >> kMurmur64R;
    return h;
}
