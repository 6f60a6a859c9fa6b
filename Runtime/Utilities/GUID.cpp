/*
 * Fills identifiers from libuuid's random generator and writes them as text, nibble by nibble.
 */
#include "Runtime/Utilities/GUID.h"

#include <cstring>

#include <uuid/uuid.h>

GUID CreateGUID()
{
    uuid_t bytes;
    uuid_generate_random(bytes);
    static_assert(sizeof(bytes) == sizeof(GUID::data));
    GUID guid;
    std::memcpy(guid.data, bytes, sizeof(guid.data));
    return guid;
}

// The buffer needs room for 32 characters.
void GUIDToHexDigits(const GUID& guid, char* digits)
{
    static const char kHex[] = "0123456789abcdef";
    // The lowest nibble comes first, so the word 0x12345678 is written as "87654321".
    for (int word = 0; word < 4; ++word)
        for (int nibble = 0; nibble < 8; ++nibble)
            digits[word * 8 + nibble] = kHex[(guid.data[word] >> (nibble * 4)) & 0xFu];
}

EngineString GUIDToString(const GUID& guid)
{
    char digits[32];
    GUIDToHexDigits(guid, digits);
    return EngineString(digits, sizeof(digits));
}
