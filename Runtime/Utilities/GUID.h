#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// A globally unique identifier: four 32-bit words.
struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};
};

// 16 bytes of the system's random UUID generator, as they lie in memory.
GUID CreateGUID();
// The 32 lower-case hexadecimal digits of the words in order, each word from its least
// significant nibble on; no terminator is written.
void GUIDToHexDigits(const GUID& guid, char* digits);
EngineString GUIDToString(const GUID& guid);
