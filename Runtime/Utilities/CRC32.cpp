#include "Runtime/Utilities/CRC32.h"

#include <zlib.h>

// zlib's table is complete before its first use; its crc32 takes and returns the complemented
// value, so the running value is complemented on the way in and out.
uint32_t CRC32Begin()
{
    return 0xFFFFFFFFu;
}

uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length)
{
    if (length == 0)
        return crc;
    return ~static_cast<uint32_t>(crc32_z(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(bytes), length));
}

uint32_t CRC32End(uint32_t crc)
{
    return ~crc;
}
