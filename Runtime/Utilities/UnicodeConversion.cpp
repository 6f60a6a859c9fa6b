#include "Runtime/Utilities/UnicodeConversion.h"

#include <cstring>

namespace
{
constexpr uint32_t kReplacement = 0xfffd;
}

bool DecodeUTF8CodePoint(const unsigned char* text, size_t available, uint32_t& code, int& length)
{
    const unsigned char lead = text[0];
    int count = 0;
    uint32_t smallest = 0;
    length = 1;
    if (lead < 0x80)
    {
        code = lead;
        return true;
    }
    if ((lead & 0xe0) == 0xc0)
    {
        count = 1;
        code = lead & 0x1f;
        smallest = 0x80;
    }
    else if ((lead & 0xf0) == 0xe0)
    {
        count = 2;
        code = lead & 0x0f;
        smallest = 0x800;
    }
    else if ((lead & 0xf8) == 0xf0)
    {
        count = 3;
        code = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        code = kReplacement;
        return false;
    }
    for (int i = 1; i <= count; ++i)
    {
        if (static_cast<size_t>(i) >= available || (text[i] & 0xc0) != 0x80)
        {
            length = i;
            code = kReplacement;
            return false;
        }
        code = (code << 6) | (text[i] & 0x3f);
    }
    length = count + 1;
    if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
    {
        code = kReplacement;
        return false;
    }
    return true;
}

void ConvertUTF8StringToUTF16(const char* utf8, dynamic_array<uint16_t>& units)
{
    const unsigned char* text = reinterpret_cast<const unsigned char*>(utf8);
    size_t remaining = std::strlen(utf8);
    while (remaining > 0)
    {
        uint32_t code = 0;
        int length = 1;
        DecodeUTF8CodePoint(text, remaining, code, length);
        text += length;
        remaining -= static_cast<size_t>(length);
        if (code >= 0x10000)
        {
            units.push_back(static_cast<uint16_t>(0xd800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
        }
        else
            units.push_back(static_cast<uint16_t>(code));
    }
}
