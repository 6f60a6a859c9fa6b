#pragma once

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace velmoro::test
{
// zlib's CRC-32 of a name, the key the library's name tables give it.
inline uint32_t ZlibCRC(const char* text)
{
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(std::strlen(text))));
}
}
