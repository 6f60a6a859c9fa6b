#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// UTF-8 to UTF-16 with the well-formedness rules of Unicode 3.2 and later: no overlong forms,
// no surrogates, nothing above U+10FFFF.

enum ConversionResult
{
    kConversionOK = 0,       // the source is used up
    kSourceExhausted = 1,    // the last sequence is cut off
    kTargetExhausted = 2,    // no room for the next code point
    kSourceIllegal = 3       // a sequence that is not well formed
};

enum ConversionFlags
{
    kStrictConversion,  // a code point UTF-16 cannot hold is illegal
    kLenientConversion  // such a code point becomes U+FFFD
};

// Converts from *source up to sourceEnd into *target up to targetEnd. Both positions are left
// just after the last complete unit handled: on kTargetExhausted and kSourceIllegal the source
// position is at the lead byte of the sequence that stopped the conversion.
ConversionResult ConvertUTF8toUTF16Core(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                        uint16_t* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF16Core(const uint8_t** source, const uint8_t* sourceEnd, char16_t** target,
                                        char16_t* targetEnd, ConversionFlags flags);

// Whether the scripting runtime reads the bytes as UTF-8, by its own rule, which is laxer than the
// one above: a lead byte 0xC2..0xFD takes the bytes it announces whatever they hold, and only the
// value they make is checked (no surrogate, nothing above U+10FFFF); a lead byte 0x80..0xC1, 0xFE
// or 0xFF and a sequence cut off at the end are refused. So overlong three- and four-byte forms
// pass, and so do sequences whose following bytes are no continuation bytes.
bool IsScriptReadableUTF8(const char* bytes, size_t byteLength);

// Converts byteLength bytes leniently into target, which has room for byteLength units (UTF-16
// never needs more units than UTF-8 has bytes). False with count 0 for an illegal sequence;
// otherwise true with the units written (a sequence cut off at the end is dropped).
bool ConvertUTF8toUTF16(const char* bytes, size_t byteLength, uint16_t* target, size_t& count);

// Sizes units to the string's UTF-16 form by ConvertUTF8toUTF16; false (and empty) when it fails.
bool ConvertUTF8StringToUTF16Array(const char* utf8, dynamic_array<uint16_t>& units);

// Appends the UTF-16 code units of a UTF-8 text (ended by a zero byte) to units; the caller adds
// the terminating zero. A text that is not well formed appends nothing.
void ConvertUTF8StringToUTF16(const char* utf8, dynamic_array<uint16_t>& units);
