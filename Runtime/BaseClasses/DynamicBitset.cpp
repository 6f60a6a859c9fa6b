/*
 * Resizes the bit table between its inline words and a heap array, keeping unused bits of the last
 * word zero.
 */
#include "Runtime/BaseClasses/DynamicBitset.h"

#include <algorithm>

DynamicBitset::~DynamicBitset()
{
    if (m_Words != m_Inline)
        delete[] m_Words;
}

void DynamicBitset::Resize(size_t bitCount, bool value)
{
    const size_t wordCount = (bitCount + 31) / 32;
    uint32_t* const words = wordCount <= kInlineWords ? m_Inline : new uint32_t[wordCount];
    const uint32_t fill = value ? 0xFFFFFFFFu : 0u;
    const size_t kept = std::min(wordCount, m_WordCount);
    if (words != m_Words)
        std::copy(m_Words, m_Words + kept, words);
    // Growing from 10 to 40 bits with true: word 1 is filled with ones, word 0 keeps bits 0-9 and
    // gets ones in 10-31, then word 1 is cut to its low 8 bits.
    std::fill(words + kept, words + wordCount, fill);

    // The old last word's bits above the old bit count belong to the grown part.
    if (bitCount > m_BitCount && (m_BitCount & 31) != 0)
    {
        const uint32_t oldBits = (1u << (m_BitCount & 31)) - 1;
        uint32_t& last = words[m_BitCount >> 5];
        last = (last & oldBits) | (fill & ~oldBits);
    }
    if ((bitCount & 31) != 0)
        words[wordCount - 1] &= (1u << (bitCount & 31)) - 1;

    if (m_Words != m_Inline && m_Words != words)
        delete[] m_Words;
    m_Words = words;
    m_BitCount = bitCount;
    m_WordCount = wordCount;
}
