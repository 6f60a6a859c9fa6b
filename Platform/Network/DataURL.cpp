/*
 * Turns a data URL into its bytes, or into nothing if it is malformed. The payload is everything
 * after the first comma; it is percent-decoded in either form and then base64-decoded if the
 * header asks for it.
 */
#include "Platform/Network/DataURL.h"

#include <cctype>

#include "Platform/Network/URLText.h"
#include "Runtime/Utilities/Word.h"

namespace
{
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Collects six bits a character and emits a byte whenever eight are there. "TWE=": T and W make 12
// bits, giving 'M' with 4 left; E makes 10, giving 'a', and the last 2 are dropped.
std::optional<std::string> Base64Decode(std::string_view text)
{
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    size_t padding = 0;
    for (char c : text)
    {
        if (c == '=')
        {
            ++padding;
            continue;
        }
        const int value = Base64Value(c);
        if (value < 0 || padding > 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // Padding may be missing, but one symbol left over is refused, as its six bits can't fill a
    // byte.
    if (padding > 2 || ((text.size() - padding) % 4 == 1))
        return std::nullopt;
    return bytes;
}
}

std::optional<std::string> DecodeDataURL(std::string_view url)
{
    if (url.size() < 5 || std::string_view("data:").compare(0, 5, url.substr(0, 5)) != 0)
    {
        std::string head(url.substr(0, 5));
        // Accepts the scheme in any letter case, such as "DATA:".
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head != "data:")
            return std::nullopt;
    }
    const size_t comma = url.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view header = url.substr(5, comma - 5);
    // Percent-decoding comes first, so a padding sign written as "%3D" is '=' by the time base64
    // sees it.
    const std::optional<std::string> payload = PercentDecode(url.substr(comma + 1), PercentEscapes::kStrict);
    if (!payload)
        return std::nullopt;
    const bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
    return base64 ? Base64Decode(*payload) : payload;
}
