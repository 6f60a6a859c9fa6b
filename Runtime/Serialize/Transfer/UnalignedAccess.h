#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Scalars moved to and from serialized bytes at any address. A scalar is stored and loaded as
// its own type: unlike a byte-wise copy, the compiler then knows that the access leaves the
// reader's and writer's own state alone and keeps their cursors in registers. A structure (a
// packed member cannot have constructors) is copied byte-wise.
template<class T>
struct __attribute__((packed)) UnalignedScalar
{
    T value;
};

template<class T>
inline void StoreUnaligned(uint8_t* out, const T& data)
{
    if constexpr (std::is_scalar_v<T>)
        reinterpret_cast<UnalignedScalar<T>*>(out)->value = data;
    else
        std::memcpy(out, &data, sizeof(T));
}

template<class T>
inline void LoadUnaligned(T& data, const uint8_t* in)
{
    if constexpr (std::is_scalar_v<T>)
        data = reinterpret_cast<const UnalignedScalar<T>*>(in)->value;
    else
        std::memcpy(&data, in, sizeof(T));
}

// Copies size bytes, at least sizeof(Word) and at most twice that, with two overlapping moves.
template<class Word>
inline void CopyOverlapping(uint8_t* out, const uint8_t* in, size_t size)
{
    Word head;
    Word tail;
    LoadUnaligned(head, in);
    LoadUnaligned(tail, in + size - sizeof(Word));
    StoreUnaligned(out, head);
    StoreUnaligned(out + size - sizeof(Word), tail);
}

// Copies size bytes. Short runs (strings, small arrays) take two overlapping fixed-size moves
// rather than a call.
inline void CopyShortBytes(uint8_t* out, const uint8_t* in, size_t size)
{
    if (size >= 8 && size <= 16)
    {
        CopyOverlapping<uint64_t>(out, in, size);
    }
    else if (size >= 4 && size < 8)
    {
        CopyOverlapping<uint32_t>(out, in, size);
    }
    else if (size < 4)
    {
        for (size_t i = 0; i < size; ++i)
            out[i] = in[i];
    }
    else
    {
        std::memcpy(out, in, size);
    }
}
