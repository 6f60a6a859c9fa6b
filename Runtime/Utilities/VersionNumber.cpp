#include "Runtime/Utilities/VersionNumber.h"

namespace
{
constexpr int kMaxFieldValue = 15;
constexpr int kRevisionDigits = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int DigitValue(char c)
{
    return IsDigit(c) ? c - '0' : 0;
}

uint32_t ReleaseType(char letter)
{
    switch (letter)
    {
        case 'd': case 'D': return 2;
        case 'a': case 'A': return 4;
        case 'b': case 'B': return 6;
        case 'f': case 'F': case 'r': case 'R': return 8;
        default: return 0;
    }
}

// Reads ".number" when it stands at the cursor. False when the text ends right after the dot.
bool ReadDottedField(const char*& at, int& field)
{
    if (*at != '.')
        return true;
    ++at;
    if (*at == '\0')
        return false;
    int value = 0;
    while (IsDigit(*at))
    {
        value = value * 10 + (*at++ - '0');
        if (value > kMaxFieldValue)
            value = kMaxFieldValue;
    }
    field = value;
    return true;
}
}

uint32_t ParseVersionString(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;

    const char* at = text;
    int major = DigitValue(*at++);
    if (IsDigit(*at))
        major = major * 10 + DigitValue(*at++);

    int minor = 0;
    int fix = 0;
    const bool more = ReadDottedField(at, minor) && ReadDottedField(at, fix);

    uint32_t type = 8;
    int revision = 0;
    if (more && *at != '\0')
    {
        type = ReleaseType(*at++);
        for (int i = 0; i < kRevisionDigits && IsDigit(*at); ++i)
            revision = revision * 10 + DigitValue(*at++);
    }

    return (static_cast<uint32_t>(major / 10 % 10) << 28) | (static_cast<uint32_t>(major % 10) << 24) |
           (static_cast<uint32_t>(minor) << 20) | (static_cast<uint32_t>(fix) << 16) | (type << 12) |
           (static_cast<uint32_t>(revision / 100) << 8) | (static_cast<uint32_t>(revision / 10 % 10) << 4) |
           static_cast<uint32_t>(revision % 10);
}
