#pragma once

#include <cstddef>
#include <cstdint>

// A UTF-16 text: its code units and length, owning its buffer or borrowing the characters of a
// string that outlives it. An empty string has no buffer.
class UTF16String
{
public:
    UTF16String() = default;
    // A strict conversion; text that is not valid UTF-8 gives an empty string.
    explicit UTF16String(const char* utf8);
    UTF16String(const char* utf8, size_t byteCount);
    // Borrows the units without copying them.
    static UTF16String Borrow(const char16_t* units, int length);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    UTF16String(UTF16String&& other) noexcept;
    UTF16String& operator=(UTF16String&& other) noexcept;
    ~UTF16String();

    const char16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool OwnsBuffer() const { return m_Owns; }
    bool operator==(const UTF16String& other) const;
    bool operator!=(const UTF16String& other) const { return !(*this == other); }

private:
    void CopyFrom(const char16_t* units, int length);
    void Release();

    char16_t* m_Text = nullptr;
    int m_Length = 0;
    bool m_Owns = false;
};

// Strict UTF-8 to UTF-16: false and count 0 for overlong forms, surrogates, values above
// U+10FFFF, stray continuation bytes or a cut sequence. The destination holds at least byteCount units.
bool ConvertUTF8ToUTF16(const char* utf8, size_t byteCount, char16_t* destination, int& unitCount);
