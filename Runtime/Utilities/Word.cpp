#include "Runtime/Utilities/Word.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
char FoldASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr size_t kFormatBufferSize = 10240;
constexpr char kHexDigits[] = "0123456789abcdef";
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool BeginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const char ca = FoldASCII(*a);
        const char cb = FoldASCII(*b);
        if (ca != cb || ca == '\0')
            return static_cast<signed char>(ca) - static_cast<signed char>(cb);
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (*a != *b || *a == '\0')
            return static_cast<signed char>(*a) - static_cast<signed char>(*b);
    }
}

EngineString ToLower(const EngineString& text)
{
    EngineString lower(text);
    for (char& c : lower)
        c = FoldASCII(c);
    return lower;
}

int StringToInt(const char* text)
{
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

EngineString IntToString(int value)
{
    return FormatString("%i", value);
}

float SimpleStringToFloat(const char* text, int* outCount)
{
    return ReadDecimalFloat(text, outCount);
}

float ReadDecimalFloat(const char* text, int* outLength)
{
    const char* at = text;
    double sign = 1.0;
    if (*at == '+' || *at == '-')
    {
        sign = *at == '-' ? -1.0 : 1.0;
        ++at;
    }
    double value = 0.0;
    while (*at >= '0' && *at <= '9')
        value = value * 10.0 + (*at++ - '0');
    if (*at == '.')
    {
        ++at;
        double weight = 0.1;
        while (*at >= '0' && *at <= '9')
        {
            value += (*at++ - '0') * weight;
            weight *= 0.1;
        }
    }
    if (outLength != nullptr)
        *outLength = static_cast<int>(at - text);
    return static_cast<float>(sign * value);
}

EngineString VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return EngineString();
    return EngineString(buffer, std::min<size_t>(static_cast<size_t>(written), sizeof(buffer) - 1));
}

EngineString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    EngineString text = VFormat(format, args);
    va_end(args);
    return text;
}

EngineString ConcatCStrings(const char* a, const char* b)
{
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    EngineString text;
    text.reserve(lengthA + lengthB);
    text.append(a, lengthA);
    text.append(b, lengthB);
    return text;
}

bool HexStringToBytes(const char* text, size_t byteCount, uint8_t* out)
{
    for (size_t i = 0; i < byteCount; ++i)
    {
        const int high = HexDigitValue(text[2 * i]);
        if (high < 0)
            return false;
        const int low = HexDigitValue(text[2 * i + 1]);
        if (low < 0)
            return false;
        out[i] = static_cast<uint8_t>((high << 4) | low);
    }
    return true;
}

void BytesToHexString(const uint8_t* bytes, size_t byteCount, char* out)
{
    for (size_t i = 0; i < byteCount; ++i)
    {
        out[2 * i] = kHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
}

EngineString BytesToHexString(const uint8_t* bytes, size_t byteCount)
{
    EngineString text(byteCount * 2, '\0');
    BytesToHexString(bytes, byteCount, text.data());
    return text;
}
