/*
 * Builds one fixed prefix code for the 256 byte values and uses it to pack and unpack texts. The
 * constructor goes from weights to code lengths to canonical codes; m_Code and m_CodeLength then
 * serve encoding, the per-length tables and m_SortedSymbols decoding. EncodeString writes the
 * number of coded bits ahead of the codes, which tells DecodeString where the text ends, as there
 * is no end symbol.
 */
#include "Platform/NetKit/StringCompressor.h"

#include <algorithm>
#include <cstring>

namespace NetKit
{
namespace
{
// The character table: how often each byte is expected in the texts the engine sends (names,
// messages, addresses). English letter frequencies, then digits, punctuation, upper case, the
// bytes of other UTF-8 characters and, rarest, control bytes.
void FillCharacterWeights(uint32_t (&weights)[256])
{
    static const uint32_t kLowerCase[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15, 77, 403, 241,
                                            675, 751, 193, 10,  599, 633, 906,  276, 98,  236, 15, 197, 7};
    // Later steps overwrite earlier ones, so their order counts: 'a' gets 1, then 10, then 817.
    // Sender and receiver need the same weights, since a changed weight can change the codes.
    for (int byte = 0; byte < 256; ++byte)
        weights[byte] = byte >= 0x80 ? 3 : 1;
    for (int byte = 32; byte < 127; ++byte)
        weights[byte] = 10;
    for (int letter = 0; letter < 26; ++letter)
    {
        weights['a' + letter] = kLowerCase[letter];
        // 'e' has 1270, so 'E' gets 1270 / 8 + 20 = 178.
        weights['A' + letter] = kLowerCase[letter] / 8 + 20;
    }
    for (int digit = '0'; digit <= '9'; ++digit)
        weights[digit] = 250;
    static const struct
    {
        unsigned char byte;
        uint32_t weight;
    } kPunctuation[] = {{' ', 1200}, {'.', 200}, {',', 150}, {'_', 120}, {'-', 80}, {':', 60},
                        {'/', 60},   {'\n', 60}, {'\'', 40}, {'"', 30},  {'(', 30}, {')', 30}};
    for (const auto& entry : kPunctuation)
        weights[entry.byte] = entry.weight;
}

// Code lengths of a Huffman tree over the weights; ties go to the node made first, so the
// table is the same on every build.
void BuildCodeLengths(const uint32_t (&weights)[256], uint8_t (&lengths)[256])
{
    struct Node
    {
        uint64_t weight;
        int parent;
    };
    // Holds 256 leaves and the 255 nodes made by joining two at a time; the last, index 510, is
    // the root and keeps parent -1.
    Node nodes[511];
    bool used[511] = {};
    for (int i = 0; i < 256; ++i)
        nodes[i] = {weights[i], -1};
    int count = 256;
    auto takeLightest = [&]() {
        int best = -1;
        for (int i = 0; i < count; ++i)
            if (!used[i] && (best < 0 || nodes[i].weight < nodes[best].weight))
                best = i;
        used[best] = true;
        return best;
    };
    while (count < 511)
    {
        const int a = takeLightest();
        const int b = takeLightest();
        nodes[count] = {nodes[a].weight + nodes[b].weight, -1};
        nodes[a].parent = count;
        nodes[b].parent = count;
        ++count;
    }
    for (int symbol = 0; symbol < 256; ++symbol)
    {
        uint8_t depth = 0;
        for (int node = symbol; nodes[node].parent >= 0; node = nodes[node].parent)
            ++depth;
        lengths[symbol] = depth;
    }
}
}

const StringCompressor& StringCompressor::Get()
{
    // The language runs this initialization once, even when several threads arrive together.
    static const StringCompressor compressor;
    return compressor;
}

StringCompressor::StringCompressor()
{
    uint32_t weights[256];
    FillCharacterWeights(weights);
    BuildCodeLengths(weights, m_CodeLength);

    for (int symbol = 0; symbol < 256; ++symbol)
        m_SortedSymbols[symbol] = static_cast<uint8_t>(symbol);
    // Stable, so bytes with equal lengths stay in ascending order and the codes follow from the
    // lengths alone.
    std::stable_sort(m_SortedSymbols, m_SortedSymbols + 256, [this](uint8_t a, uint8_t b) {
        return m_CodeLength[a] < m_CodeLength[b];
    });
    std::memset(m_FirstCode, 0, sizeof(m_FirstCode));
    std::memset(m_LengthCount, 0, sizeof(m_LengthCount));
    std::memset(m_FirstIndex, 0, sizeof(m_FirstIndex));
    uint32_t code = 0;
    uint32_t previousLength = m_CodeLength[m_SortedSymbols[0]];
    for (uint32_t index = 0; index < 256; ++index)
    {
        const uint8_t symbol = m_SortedSymbols[index];
        const uint32_t length = m_CodeLength[symbol];
        if (length != previousLength)
        {
            // Lengths 2, 2, 3 give the codes 00 and 01; the counter, now 2, is then shifted to 100
            // for the third.
            code <<= (length - previousLength);
            previousLength = length;
        }
        // The first symbol of a length fixes where its run of codes and its run in m_SortedSymbols
        // begin.
        if (m_LengthCount[length]++ == 0)
        {
            m_FirstCode[length] = code;
            m_FirstIndex[length] = index;
        }
        m_Code[symbol] = code++;
    }
}

size_t StringCompressor::EncodedLength(const char* text, size_t length, uint32_t limit)
{
    if (limit == 0)
        return 0;
    if (length < limit)
        return length;
    // text[cut] is the first byte dropped. For limit 4 and the hex bytes 61 62 C3 A9, cut starts
    // at 3 on a continuation byte and moves to 2, so the two-byte character is left out whole.
    size_t cut = limit - 1;
    // A UTF-8 sequence is at most four bytes: back off over at most three continuation bytes.
    for (int step = 0; step < 3 && cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80; ++step)
        --cut;
    if ((static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80)
        cut = limit - 1; // not UTF-8: a plain byte cut
    return cut;
}

size_t StringCompressor::EncodeString(const char* text, size_t length, uint32_t limit, BitStream& out) const
{
    const size_t count = EncodedLength(text, length, limit);
    // The text is walked twice, because the bit total has to be written before the codes.
    uint64_t bitCount = 0;
    for (size_t i = 0; i < count; ++i)
        bitCount += m_CodeLength[static_cast<uint8_t>(text[i])];
    out.WriteCompressed(static_cast<uint32_t>(bitCount));

    uint64_t pending = 0;
    uint32_t pendingBits = 0;
    uint8_t bytes[64];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t symbol = static_cast<uint8_t>(text[i]);
        // Fewer than 8 unwritten bits wait here from the last round; bits already written drift
        // upwards and are cut off by the cast to a byte below.
        pending = (pending << m_CodeLength[symbol]) | m_Code[symbol];
        pendingBits += m_CodeLength[symbol];
        while (pendingBits >= 8)
        {
            pendingBits -= 8;
            bytes[used++] = static_cast<uint8_t>(pending >> pendingBits);
            if (used == sizeof(bytes))
            {
                out.WriteBits(bytes, used * 8);
                used = 0;
            }
        }
    }
    out.WriteBits(bytes, used * 8);
    if (pendingBits > 0)
    {
        // The 1 to 7 bits left move to the top of the byte: 101 becomes 10100000.
        const uint8_t last = static_cast<uint8_t>(pending << (8 - pendingBits));
        out.WriteBits(&last, pendingBits, false);
    }
    return count;
}

bool StringCompressor::DecodeString(BitStream& in, uint32_t limit, NetString& out) const
{
    const size_t start = in.GetReadOffset();
    uint32_t bitCount = 0;
    if (!in.ReadCompressed(bitCount) || bitCount > in.GetNumberOfUnreadBits())
    {
        in.SetReadOffset(start);
        return false;
    }
    // Taken before any code is read, so the stream can be placed behind the text even when
    // decoding stops early.
    const size_t end = in.GetReadOffset() + bitCount;
    NetString text;
    uint32_t code = 0;
    uint32_t length = 0;
    bool damaged = false;
    for (uint32_t i = 0; i < bitCount && !damaged; ++i)
    {
        bool bit = false;
        in.ReadBit(bit);
        code = (code << 1) | (bit ? 1u : 0u);
        ++length;
        if (length > kMaxCodeLength)
        {
            damaged = true;
            break;
        }
        // Wraps when code is below the first code of this length; the comparison with m_FirstCode
        // rejects that case.
        const uint32_t offset = code - m_FirstCode[length];
        if (m_LengthCount[length] != 0 && code >= m_FirstCode[length] && offset < m_LengthCount[length])
        {
            // With limit 256, 255 bytes are accepted and one more counts as damage.
            if (text.size() + 1 >= limit)
                damaged = true;
            else
                text += static_cast<char>(m_SortedSymbols[m_FirstIndex[length] + offset]);
            code = 0;
            length = 0;
        }
    }
    in.SetReadOffset(end);
    // A nonzero length means the bits ended in the middle of a code.
    if (damaged || length != 0)
        return false;
    out = std::move(text);
    return true;
}
}
