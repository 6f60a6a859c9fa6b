#include "Runtime/Utilities/UnicodeConversion.h"

#include <cstring>

namespace
{
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kSurrogateHighStart = 0xD800;
constexpr uint32_t kSurrogateLowStart = 0xDC00;
constexpr uint32_t kSurrogateEnd = 0xDFFF;
constexpr uint32_t kMaximumCodePoint = 0x10FFFF;

// Trailing bytes announced by a lead byte: 0 for 0x00-0xBF, 1 for 0xC0-0xDF, 2 for 0xE0-0xEF,
// 3 for 0xF0-0xF7, 4 for 0xF8-0xFB, 5 for 0xFC-0xFF.
int TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// The marker bits the lead and trailing bytes add to the shifted sum, by trailing-byte count.
constexpr uint32_t kMarkerOffsets[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};

bool IsLegalSequence(const uint8_t* bytes, int trailing)
{
    if (trailing > 3)
        return false;
    for (int i = 1; i <= trailing; ++i)
    {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    const uint8_t lead = bytes[0];
    if (trailing >= 1)
    {
        const uint8_t first = bytes[1];
        switch (lead)
        {
            case 0xE0: if (first < 0xA0) return false; break;
            case 0xED: if (first > 0x9F) return false; break;
            case 0xF0: if (first < 0x90) return false; break;
            case 0xF4: if (first > 0x8F) return false; break;
            default: break;
        }
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

template<class Unit>
ConversionResult Convert(const uint8_t** sourceStart, const uint8_t* sourceEnd, Unit** targetStart, Unit* targetEnd,
                         ConversionFlags flags)
{
    ConversionResult result = kConversionOK;
    const uint8_t* source = *sourceStart;
    Unit* target = *targetStart;
    while (source < sourceEnd)
    {
        const int trailing = TrailingBytes(*source);
        if (trailing >= sourceEnd - source)
        {
            result = kSourceExhausted;
            break;
        }
        if (!IsLegalSequence(source, trailing))
        {
            result = kSourceIllegal;
            break;
        }
        const uint8_t* const lead = source;
        uint32_t code = 0;
        for (int i = 0; i <= trailing; ++i)
        {
            if (i != 0)
                code <<= 6;
            code += *source++;
        }
        code -= kMarkerOffsets[trailing];

        if (code < 0x10000 && (code < kSurrogateHighStart || code > kSurrogateEnd))
        {
            if (target >= targetEnd)
            {
                source = lead;
                result = kTargetExhausted;
                break;
            }
            *target++ = static_cast<Unit>(code);
        }
        else if (code < 0x10000 || code > kMaximumCodePoint)
        {
            if (flags == kStrictConversion)
            {
                source = lead;
                result = kSourceIllegal;
                break;
            }
            if (target >= targetEnd)
            {
                source = lead;
                result = kTargetExhausted;
                break;
            }
            *target++ = static_cast<Unit>(kReplacement);
        }
        else
        {
            if (targetEnd - target < 2)
            {
                source = lead;
                result = kTargetExhausted;
                break;
            }
            code -= 0x10000;
            *target++ = static_cast<Unit>(kSurrogateHighStart + (code >> 10));
            *target++ = static_cast<Unit>(kSurrogateLowStart + (code & 0x3FF));
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}
}

ConversionResult ConvertUTF8toUTF16Core(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                        uint16_t* targetEnd, ConversionFlags flags)
{
    return Convert(source, sourceEnd, target, targetEnd, flags);
}

ConversionResult ConvertUTF8toUTF16Core(const uint8_t** source, const uint8_t* sourceEnd, char16_t** target,
                                        char16_t* targetEnd, ConversionFlags flags)
{
    return Convert(source, sourceEnd, target, targetEnd, flags);
}

bool ConvertUTF8toUTF16(const char* bytes, size_t byteLength, uint16_t* target, size_t& count)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* out = target;
    const ConversionResult result =
        ConvertUTF8toUTF16Core(&source, source + byteLength, &out, target + byteLength, kLenientConversion);
    if (result == kSourceIllegal)
    {
        count = 0;
        return false;
    }
    count = static_cast<size_t>(out - target);
    return true;
}

bool ConvertUTF8StringToUTF16Array(const char* utf8, dynamic_array<uint16_t>& units)
{
    const size_t length = std::strlen(utf8);
    units.resize_uninitialized(length);
    size_t count = 0;
    const bool converted = ConvertUTF8toUTF16(utf8, length, units.data(), count);
    units.resize_uninitialized(count);
    return converted;
}

void ConvertUTF8StringToUTF16(const char* utf8, dynamic_array<uint16_t>& units)
{
    const size_t length = std::strlen(utf8);
    const size_t start = units.size();
    units.resize_uninitialized(start + length);
    size_t count = 0;
    ConvertUTF8toUTF16(utf8, length, units.data() + start, count);
    units.resize_uninitialized(start + count);
}

bool IsScriptReadableUTF8(const char* bytes, size_t byteLength)
{
    const uint8_t* const text = reinterpret_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < byteLength;)
    {
        const uint32_t lead = text[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead < 0xC2 || lead >= 0xFE)
            return false;
        // The lead byte's own bits, and the bytes of its sequence.
        const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
        uint32_t value = lead & (0x7Fu >> length);
        if (length > byteLength - i)
            return false;
        for (size_t k = 1; k < length; ++k)
            value = (value << 6) | (text[i + k] ^ 0x80u);
        if ((value >= kSurrogateHighStart && value <= kSurrogateEnd) || value > kMaximumCodePoint)
            return false;
        i += length;
    }
    return true;
}
