#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Appends the UTF-16 code units of a UTF-8 text (ended by a zero byte) to units; the caller adds
// the terminating zero. A byte that starts no valid sequence becomes U+FFFD.
void ConvertUTF8StringToUTF16(const char* utf8, dynamic_array<uint16_t>& units);

// The code point starting at text, which holds `available` bytes (at least 1), and the bytes it
// takes. False, with U+FFFD, for a byte that starts no sequence, a sequence cut short (length is
// then the bytes before the break), an overlong form, a surrogate or a value above U+10FFFF.
bool DecodeUTF8CodePoint(const unsigned char* text, size_t available, uint32_t& code, int& length);
