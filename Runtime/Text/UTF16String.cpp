/*
 * Holds UTF-16 text that is either owned or borrowed, and converts it from UTF-8. m_Owns decides
 * whether Release frees the buffer. Copying always produces an owned buffer, even from a borrowed
 * string, while moving hands over the pointer together with its ownership state.
 */
#include "Runtime/Text/UTF16String.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/UnicodeConversion.h"

namespace
{
char16_t* AllocateUnits(size_t count)
{
    return static_cast<char16_t*>(TAMSO_MALLOC(kMemUTF16String, count * sizeof(char16_t)));
}
}

// Strict: any sequence that is not well formed, or cut off at the end, refuses the whole text.
bool ConvertUTF8ToUTF16(const char* utf8, size_t byteCount, char16_t* destination, int& unitCount)
{
    const auto* source = reinterpret_cast<const uint8_t*>(utf8);
    char16_t* target = destination;
    // byteCount units are always enough: sequences of one to three bytes give one unit, and four
    // bytes give a surrogate pair.
    if (ConvertUTF8toUTF16Core(&source, source + byteCount, &target, destination + byteCount, kStrictConversion) !=
        kConversionOK)
    {
        unitCount = 0;
        return false;
    }
    unitCount = static_cast<int>(target - destination);
    return true;
}

UTF16String::UTF16String(const char* utf8) : UTF16String(utf8, utf8 != nullptr ? std::strlen(utf8) : 0) {}

UTF16String::UTF16String(const char* utf8, size_t byteCount)
{
    // Returns before the pointer is read, so a null with no bytes is accepted.
    if (byteCount == 0)
        return;
    m_Text = AllocateUnits(byteCount * 2);
    m_Owns = true;
    // A refused conversion leaves the buffer allocated until Release, so test the length, not the
    // pointer, for emptiness.
    if (!ConvertUTF8ToUTF16(utf8, byteCount, m_Text, m_Length))
        m_Length = 0;
}

UTF16String UTF16String::Borrow(const char16_t* units, int length)
{
    UTF16String borrowed;
    if (length > 0)
    {
        // The const_cast only fits the shared field; m_Owns stays false, so the caller's units are
        // never freed here.
        borrowed.m_Text = const_cast<char16_t*>(units);
        borrowed.m_Length = length;
    }
    return borrowed;
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other.m_Text, other.m_Length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    // Without this test, self-assignment would free the buffer it is about to copy.
    if (this != &other)
    {
        Release();
        CopyFrom(other.m_Text, other.m_Length);
    }
    return *this;
}

UTF16String::UTF16String(UTF16String&& other) noexcept
    : m_Text(other.m_Text), m_Length(other.m_Length), m_Owns(other.m_Owns)
{
    // Clearing the source keeps its destructor from freeing the buffer now held here.
    other.m_Text = nullptr;
    other.m_Length = 0;
    other.m_Owns = false;
}

UTF16String& UTF16String::operator=(UTF16String&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Text = other.m_Text;
        m_Length = other.m_Length;
        m_Owns = other.m_Owns;
        other.m_Text = nullptr;
        other.m_Length = 0;
        other.m_Owns = false;
    }
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

bool UTF16String::operator==(const UTF16String& other) const
{
    // The length test comes first so that memcmp is not given the null buffers of empty strings.
    return m_Length == other.m_Length &&
           (m_Length == 0 || std::memcmp(m_Text, other.m_Text, m_Length * sizeof(char16_t)) == 0);
}

void UTF16String::CopyFrom(const char16_t* units, int length)
{
    // Relies on the members already being empty, which is why assignment calls Release first. The
    // copy has no terminator.
    if (length <= 0)
        return;
    m_Text = AllocateUnits(static_cast<size_t>(length));
    std::memcpy(m_Text, units, length * sizeof(char16_t));
    m_Length = length;
    m_Owns = true;
}

void UTF16String::Release()
{
    if (m_Owns)
        TAMSO_FREE(kMemUTF16String, m_Text);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
