/*
 * Converts the dictionary of preferences to a checked text form and back. The form is a first line
 * with a version, one line per entry in ascending key order, and a last line with the entry count
 * and a checksum. EncodeUserDefaults appends these parts in turn; DecodeUserDefaults runs a
 * UserDefaultsParser, whose read methods advance one shared position and stop at the first
 * mismatch. Both sides must agree on every byte, so a change to the writing needs the same change
 * in the parser.
 */
#include "Platform/UserDefaults/UserDefaultsFormat.h"

#include <charconv>
#include <cstring>
#include <zlib.h>

#include "Runtime/Utilities/Word.h"

namespace
{
const std::string_view kMagic = "TamsoUserDefaults ";
const std::string_view kEndTag = "end ";
constexpr uint64_t kFormatVersion = 1;

// crc32_z with a null buffer returns the starting value. It takes the length as size_t, so long
// input needs no splitting, and the cast drops only the unused upper half where uLong has 64 bits.
uint32_t Checksum(std::string_view bytes)
{
    const uLong initial = crc32_z(0L, Z_NULL, 0);
    return static_cast<uint32_t>(crc32_z(initial, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

template<class T>
void AppendNumber(EngineString& output, T value, int base = 10)
{
    // A 64-bit number in decimal takes at most 20 characters, sign included, so the result of
    // to_chars is not checked for lack of room.
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value, base);
    output.append(buffer, result.ptr);
}

// Writes exactly the given number of digits, highest first, keeping leading zeros because ReadHex
// expects a fixed width: 0x2a with 8 digits starts at shift 28 and becomes "0000002a".
void AppendHex(EngineString& output, uint64_t value, int digits)
{
    static const char kDigits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        output.push_back(kDigits[(value >> shift) & 0xF]);
}

// The length in front lets keys and strings hold spaces, colons or line breaks without escaping:
// "a b" becomes "3:a b".
void AppendCounted(EngineString& output, std::string_view bytes)
{
    AppendNumber(output, bytes.size());
    output.push_back(':');
    output.append(bytes.data(), bytes.size());
}

void AppendValue(EngineString& output, const UserDefaultsValue& value)
{
    switch (value.GetKind())
    {
        case UserDefaultsValue::kInteger:
            AppendNumber(output, value.GetInteger());
            break;
        case UserDefaultsValue::kReal:
            if (value.GetTypeCode() == 'f')
            {
                // The bits are stored instead of a decimal text, so no rounding occurs and
                // negative zero keeps its sign: 1.0f is written as "3f800000".
                const float single = value.GetFloat();
                uint32_t bits;
                std::memcpy(&bits, &single, sizeof(bits));
                AppendHex(output, bits, 8);
            }
            else
            {
                const double real = value.GetReal();
                uint64_t bits;
                std::memcpy(&bits, &real, sizeof(bits));
                AppendHex(output, bits, 16);
            }
            break;
        case UserDefaultsValue::kString:
            AppendCounted(output, value.GetString());
            break;
    }
}

// Reads the file front to back; every failure records what was expected and where.
class UserDefaultsParser
{
public:
    UserDefaultsParser(std::string_view bytes, EngineString& error) : m_Bytes(bytes), m_Error(error) {}

    UserDefaultsDecodeResult Parse(UserDefaultsDictionary& values)
    {
        // Input shorter than the magic also fails this comparison, so an empty file counts as
        // foreign, not damaged.
        if (m_Bytes.substr(0, kMagic.size()) != kMagic)
        {
            m_Error = "it does not begin with \"TamsoUserDefaults\"";
            return kUserDefaultsForeignFile;
        }
        m_Position = kMagic.size();
        uint64_t version;
        if (!ReadDecimal(version, "a format version") || !Expect('\n', "the end of the first line"))
            return kUserDefaultsDamaged;
        if (version != kFormatVersion)
        {
            m_Error = FormatString("format version %llu is not supported", static_cast<unsigned long long>(version));
            return kUserDefaultsDamaged;
        }
        uint64_t entries = 0;
        // An entry has a space as its second character, so it cannot be mistaken for the end tag.
        // When the bytes run out without a tag, ParseEntry fails and ends the loop. The position
        // never passes the size, which substr requires.
        while (m_Bytes.substr(m_Position, kEndTag.size()) != kEndTag)
        {
            if (!ParseEntry(values))
                return kUserDefaultsDamaged;
            ++entries;
        }
        return ParseEnd(entries) ? kUserDefaultsDecoded : kUserDefaultsDamaged;
    }

private:
    // Reports the current position, so the methods call it before moving past the character in
    // question; the constant false can be returned directly.
    bool Fail(const char* expected)
    {
        if (m_Position >= m_Bytes.size())
            m_Error = FormatString("the file ends where %s was expected (byte %zu)", expected, m_Position);
        else
            m_Error = FormatString("%s was expected at byte %zu", expected, m_Position);
        return false;
    }

    bool Expect(char character, const char* expected)
    {
        if (m_Position >= m_Bytes.size() || m_Bytes[m_Position] != character)
            return Fail(expected);
        ++m_Position;
        return true;
    }

    // Digits without leading zeros, within 64 bits.
    bool ReadDecimal(uint64_t& value, const char* expected)
    {
        const char* first = m_Bytes.data() + m_Position;
        const char* last = m_Bytes.data() + m_Bytes.size();
        // "0" is accepted and "007" is refused, so each number has one spelling, the one the
        // encoder writes.
        if (first == last || *first < '0' || *first > '9' || (*first == '0' && first + 1 < last && first[1] >= '0' && first[1] <= '9'))
            return Fail(expected);
        const std::from_chars_result result = std::from_chars(first, last, value);
        // A number above the 64-bit range ends here with the position still at its first digit.
        if (result.ec != std::errc())
            return Fail(expected);
        m_Position += static_cast<size_t>(result.ptr - first);
        return true;
    }

    bool ReadSigned(int64_t& value)
    {
        const bool negative = m_Position < m_Bytes.size() && m_Bytes[m_Position] == '-';
        if (negative)
            ++m_Position;
        uint64_t magnitude;
        if (!ReadDecimal(magnitude, "an integer"))
            return false;
        if (negative && magnitude == 0)
            return Fail("an integer without a sign on zero");
        // The negative side reaches one further: 9223372036854775808 is allowed only after a minus
        // sign.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        if (magnitude > limit)
            return Fail("an integer within 64 bits");
        // Negating in unsigned arithmetic avoids signed overflow for the lowest value: a magnitude
        // of 5 wraps to 2^64 - 5, which converts to -5.
        value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    bool ReadHex(int digits, uint64_t& value)
    {
        value = 0;
        for (int i = 0; i < digits; ++i, ++m_Position)
        {
            const char c = m_Position < m_Bytes.size() ? m_Bytes[m_Position] : '\0';
            // Capital letters are refused, since AppendHex writes lower case only. The position
            // moves with each digit, so an error names the exact byte.
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return Fail(digits == 8 ? "eight hexadecimal digits" : "sixteen hexadecimal digits");
            value = (value << 4) | static_cast<uint64_t>(digit);
        }
        return true;
    }

    bool ReadCounted(std::string_view& bytes, const char* expected)
    {
        uint64_t count;
        if (!ReadDecimal(count, expected) || !Expect(':', "':' after a byte count"))
            return false;
        // Compared with the bytes that remain instead of added to the position, so that a huge
        // count cannot overflow.
        if (count > m_Bytes.size() - m_Position)
            return Fail("as many bytes as the count gives");
        // A view into the input, not a copy: it is valid only as long as the bytes being decoded.
        bytes = m_Bytes.substr(m_Position, static_cast<size_t>(count));
        m_Position += static_cast<size_t>(count);
        return true;
    }

    bool ReadValue(char typeCode, UserDefaultsValue& value)
    {
        if (UserDefaultsValue::IsIntegerTypeCode(typeCode))
        {
            int64_t integer = 0;
            if (!ReadSigned(integer))
                return false;
            value = UserDefaultsValue::Integer(integer, typeCode);
            return true;
        }
        if (UserDefaultsValue::IsRealTypeCode(typeCode))
        {
            uint64_t bits;
            if (!ReadHex(typeCode == 'f' ? 8 : 16, bits))
                return false;
            if (typeCode == 'f')
            {
                const uint32_t singleBits = static_cast<uint32_t>(bits);
                float single;
                std::memcpy(&single, &singleBits, sizeof(single));
                value = UserDefaultsValue::Float(single);
            }
            else
            {
                double real;
                std::memcpy(&real, &bits, sizeof(real));
                value = UserDefaultsValue::Real(real, 'd');
            }
            return true;
        }
        // Only '@' is left here, because ParseEntry has refused every other code before the value
        // is read.
        std::string_view text;
        if (!ReadCounted(text, "a string's byte count"))
            return false;
        value = UserDefaultsValue::String(text);
        return true;
    }

    bool ParseEntry(UserDefaultsDictionary& values)
    {
        const char typeCode = m_Position < m_Bytes.size() ? m_Bytes[m_Position] : '\0';
        if (!UserDefaultsValue::IsIntegerTypeCode(typeCode) && !UserDefaultsValue::IsRealTypeCode(typeCode) && typeCode != '@')
            return Fail("a value type code or \"end\"");
        ++m_Position;
        std::string_view key;
        if (!Expect(' ', "a space after the type code") || !ReadCounted(key, "a key's byte count"))
            return false;
        // The last key in the dictionary is the previous entry's, so one comparison finds both
        // wrong order and repeats. It also makes the end the right hint for the insertion below.
        if (!values.empty() && std::string_view(values.rbegin()->first) >= key)
            return Fail("keys in ascending order without repeats");
        UserDefaultsValue value = UserDefaultsValue::Integer(0);
        if (!Expect(' ', "a space after the key") || !ReadValue(typeCode, value) || !Expect('\n', "the end of the entry"))
            return false;
        values.emplace_hint(values.end(), EngineString(key.data(), key.size()), std::move(value));
        return true;
    }

    bool ParseEnd(uint64_t entries)
    {
        // The checksum covers everything before the end tag, the first line included, just as
        // EncodeUserDefaults computes it.
        const size_t checkedEnd = m_Position;
        m_Position += kEndTag.size();
        uint64_t count;
        uint64_t checksum;
        if (!ReadDecimal(count, "the entry count") || !Expect(' ', "a space after the entry count") ||
            !ReadHex(8, checksum) || !Expect('\n', "the end of the last line"))
            return false;
        // Bytes after the last line are refused separately, since the checksum does not cover
        // them.
        if (m_Position != m_Bytes.size())
            return Fail("the end of the file after the last line");
        if (count != entries)
        {
            m_Error = FormatString("it holds %llu entries but its last line counts %llu",
                                   static_cast<unsigned long long>(entries), static_cast<unsigned long long>(count));
            return false;
        }
        if (checksum != Checksum(m_Bytes.substr(0, checkedEnd)))
        {
            m_Error = "its checksum does not match its contents";
            return false;
        }
        return true;
    }

    std::string_view m_Bytes;
    EngineString& m_Error;
    size_t m_Position = 0;
};
}

void EncodeUserDefaults(const UserDefaultsDictionary& values, EngineString& output)
{
    output.clear();
    output.append(kMagic.data(), kMagic.size());
    AppendNumber(output, kFormatVersion);
    output.push_back('\n');
    for (const auto& [key, value] : values)
    {
        output.push_back(value.GetTypeCode());
        output.push_back(' ');
        AppendCounted(output, key);
        output.push_back(' ');
        AppendValue(output, value);
        output.push_back('\n');
    }
    // Must be taken before the end tag is appended, or it would not match the range ParseEnd
    // checks.
    const uint32_t checksum = Checksum(output);
    output.append(kEndTag.data(), kEndTag.size());
    AppendNumber(output, values.size());
    output.push_back(' ');
    AppendHex(output, checksum, 8);
    output.push_back('\n');
}

UserDefaultsDecodeResult DecodeUserDefaults(std::string_view bytes, UserDefaultsDictionary& values, EngineString& error)
{
    // Needed for more than tidiness: ParseEntry compares each key with the last one in values, so
    // old entries could make a good file fail.
    values.clear();
    error.clear();
    const UserDefaultsDecodeResult result = UserDefaultsParser(bytes, error).Parse(values);
    // Entries read before the failure are dropped, so the caller gets either the whole content or
    // none.
    if (result != kUserDefaultsDecoded)
        values.clear();
    return result;
}
