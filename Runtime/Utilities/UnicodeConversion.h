#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Appends the UTF-16 code units of a UTF-8 text (ended by a zero byte) to units; the caller adds
// the terminating zero. A byte that starts no valid sequence becomes U+FFFD.
void ConvertUTF8StringToUTF16(const char* utf8, dynamic_array<uint16_t>& units);
