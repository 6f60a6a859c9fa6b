#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// Texts as Huffman codes over the kit's fixed character table (language 0, the only one): the
// number of coded bits in the compressed 32-bit form, then the codes of the bytes in order.
class StringCompressor
{
public:
    // The one coding; built on first use, read-only afterwards.
    static const StringCompressor& Get();

    // The number of bytes of a text that a limit lets through: the whole text when it is
    // shorter than the limit, otherwise the longest start of at most limit - 1 bytes that does
    // not split a UTF-8 sequence. A limit of 0 lets nothing through.
    static size_t EncodedLength(const char* text, size_t length, uint32_t limit);

    // Writes the bytes EncodedLength lets through and returns their number.
    size_t EncodeString(const char* text, size_t length, uint32_t limit, BitStream& out) const;
    // Reads one encoded text into out. False, out unchanged, when the bits are missing, a code
    // is damaged or the text has limit bytes or more. A bit count the stream cannot hold leaves
    // the read position where it was; any other failure moves it past the coded bits.
    bool DecodeString(BitStream& in, uint32_t limit, NetString& out) const;

    // The code length of one byte, in bits.
    uint32_t CodeLength(uint8_t byte) const { return m_CodeLength[byte]; }

private:
    StringCompressor();

    static constexpr uint32_t kMaxCodeLength = 31;
    uint32_t m_Code[256];
    uint8_t m_CodeLength[256];
    // Canonical decoding: the codes of one length are consecutive from m_FirstCode.
    uint32_t m_FirstCode[kMaxCodeLength + 1];
    uint32_t m_LengthCount[kMaxCodeLength + 1];
    uint32_t m_FirstIndex[kMaxCodeLength + 1];
    uint8_t m_SortedSymbols[256];
};
}
