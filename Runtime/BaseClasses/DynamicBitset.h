#pragma once

#include <cstddef>
#include <cstdint>

// A resizable bit table in 32-bit words. Up to kInlineWords words live in the table itself, so a
// small table (a network view's per-player bits) is read without reaching other memory.
class DynamicBitset
{
public:
    DynamicBitset() = default;
    ~DynamicBitset();
    DynamicBitset(const DynamicBitset&) = delete;
    DynamicBitset& operator=(const DynamicBitset&) = delete;

    // Keeps the old bits that fit; bits added when growing take the value. Resizing to 0 frees the words.
    void Resize(size_t bitCount, bool value = false);
    void Assign(size_t bit, bool value)
    {
        const uint32_t mask = 1u << (bit & 31);
        m_Words[bit >> 5] = value ? (m_Words[bit >> 5] | mask) : (m_Words[bit >> 5] & ~mask);
    }
    bool Test(size_t bit) const { return ((m_Words[bit >> 5] >> (bit & 31)) & 1u) != 0; }

    size_t BitCount() const { return m_BitCount; }
    size_t WordCount() const { return m_WordCount; }
    // Null for an empty table.
    const uint32_t* Words() const { return m_WordCount != 0 ? m_Words : nullptr; }

private:
    static constexpr size_t kInlineWords = 2;

    uint32_t* m_Words = m_Inline;  // m_Inline, or a heap array past kInlineWords words
    size_t m_BitCount = 0;
    size_t m_WordCount = 0;
    uint32_t m_Inline[kInlineWords] = {};
};
