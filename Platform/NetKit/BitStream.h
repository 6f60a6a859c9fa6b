#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

namespace NetKit
{
// A growable bit buffer with a write position and a read position, both in bits. Bits fill each
// byte from its most significant bit down; typed values travel big-endian; byte runs are copied
// at the current bit position without alignment. Every read answers false, and changes neither
// its value nor the read position, when fewer bits are left than it needs.
class BitStream
{
public:
    BitStream() = default;
    // A stream to read from: a copy of the bytes, every bit of them used.
    BitStream(const uint8_t* data, size_t byteCount) { AssignBytes(data, byteCount); }

    // Replace the contents by a copy of the bytes (or of the first bitCount bits); both
    // positions go to 0 and the buffer is kept.
    void AssignBytes(const uint8_t* data, size_t byteCount) { AssignBits(data, byteCount * 8); }
    void AssignBits(const uint8_t* data, size_t bitCount);

    // Empty, with both positions at 0.
    void Reset()
    {
        m_BitsUsed = 0;
        m_ReadOffset = 0;
    }
    void ResetReadPointer() { m_ReadOffset = 0; }

    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadOffset; }
    // Positions past the written bits are taken as the end.
    void SetReadOffset(size_t bit) { m_ReadOffset = bit < m_BitsUsed ? bit : m_BitsUsed; }
    size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }

    void WriteBit(bool value)
    {
        const size_t offset = m_BitsUsed & 7;
        uint8_t* const out = ReserveBits(1);
        const uint8_t bit = value ? static_cast<uint8_t>(0x80 >> offset) : 0;
        *out = offset == 0 ? bit : static_cast<uint8_t>(*out | bit);
        ++m_BitsUsed;
    }
    // bitCount bits of data: whole bytes first, each from its top bit down. With rightAligned
    // the last, partial byte gives its low bits, else its high bits.
    void WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* data, size_t byteCount) { AppendBits(static_cast<const uint8_t*>(data), byteCount * 8); }
    // The top bitCount bits of word, at most 56, in one step.
    void WriteTopBits(uint64_t word, size_t bitCount) { AppendWord(word, bitCount); }
    // WriteTopBits on the two words in turn, with one reservation.
    void WriteTopBits(uint64_t first, size_t firstCount, uint64_t second, size_t secondCount)
    {
        ReserveBits(firstCount + 64);
        StoreTopBits(first, firstCount);
        StoreTopBits(second, secondCount);
    }
    // Reset, then the two-word WriteTopBits (the first count a whole number of bytes): the same
    // bits, stored without looking at what the stream held.
    void AssignTopBits(uint64_t first, size_t firstCount, uint64_t second, size_t secondCount)
    {
        m_BitsUsed = 0;
        m_ReadOffset = 0;
        uint8_t* const out = ReserveBits(firstCount + 64);
        StoreWord(out, first);
        StoreWord(out + firstCount / 8, second);
        m_BitsUsed = firstCount + secondCount;
    }
    // At most kMostMarked floats, each behind a set bit: the bits of WriteBit(true) and
    // WriteFloat on each in turn.
    static constexpr size_t kMostMarked = 24;
    void WriteMarkedFloats(const float* values, size_t count)
    {
        // The value 2p and its change bit start 66p bits from the byte of the next bit, in word p
        // from there, 2p bits and the next one 2p + 33 bits after the bits already in the byte;
        // only the second reaches into word p + 1. One factor, 2^(31 - 2p) less those bits,
        // places the first code and puts the second 33 bits too far up, from where its top goes
        // to word p and its bottom to word p + 1. Up to kMostMarked values the factor stays 1 or
        // more.
        const size_t offset = m_BitsUsed & 7;
        uint8_t* const out = ReserveBits(33 * count + 64);
        const auto code = [values](size_t i) {
            uint32_t bits;
            std::memcpy(&bits, values + i, sizeof(bits));
            return (uint64_t(1) << 32) | bits;
        };
        uint64_t word = offset != 0 ? uint64_t(out[0]) << 56 : 0;
        uint64_t place = uint64_t(1) << (31 - offset);
        size_t pair = 0;
        // Unrolled whole where the count is known when compiled.
#pragma GCC unroll 12
        for (; 2 * pair + 2 <= count; ++pair, place >>= 2)
        {
            const uint64_t second = code(2 * pair + 1) * place;
            StoreWord(out + pair * sizeof(uint64_t), word | (code(2 * pair) * place) | (second >> 33));
            word = second << 31;
        }
        if ((count & 1) != 0)
            word |= code(count - 1) * place;
        // The last word, whose bits past the values are spare room.
        StoreWord(out + pair * sizeof(uint64_t), word);
        m_BitsUsed += 33 * count;
    }

    // Writes a series of runs of bits with one reservation for the series and one store per 64
    // bits: the bits the same series of WriteTopBits calls writes, where each run may be a whole
    // word. The stream takes the bits at Finish, or when the appender goes; nothing else writes
    // to the stream meanwhile.
    class Appender
    {
    public:
        // Room for at most maxBits bits in all.
        Appender(BitStream& stream, size_t maxBits) : m_Stream(stream)
        {
            const size_t offset = stream.m_BitsUsed & 7;
            // A store of eight bytes past the last whole word as well.
            m_Out = stream.ReserveBits(maxBits + 64);
            m_Pending = offset != 0 ? uint64_t(m_Out[0]) << 56 : 0;
            m_PendingBits = offset;
            m_Start = stream.m_BitsUsed - offset;
        }
        ~Appender() { Finish(); }
        Appender(const Appender&) = delete;
        Appender& operator=(const Appender&) = delete;

        // The top bitCount bits of word, at most 64, the bits below them 0.
        void Append(uint64_t word, size_t bitCount)
        {
            m_Pending |= word >> m_PendingBits;
            m_PendingBits += bitCount;
            if (m_PendingBits >= 64)
            {
                Store(m_Pending);
                m_Out += sizeof(uint64_t);
                m_Start += 64;
                m_PendingBits -= 64;
                // The run's last m_PendingBits bits, which did not fit, start the next word.
                m_Pending = (word << 1) << (bitCount - m_PendingBits - 1);
            }
        }
        // Hands the bits to the stream; later appends are not allowed.
        void Finish()
        {
            if (m_Out == nullptr)
                return;
            Store(m_Pending);
            m_Stream.m_BitsUsed = m_Start + m_PendingBits;
            m_Out = nullptr;
        }

    private:
        void Store(uint64_t bits) const { StoreWord(m_Out, bits); }

        BitStream& m_Stream;
        uint8_t* m_Out = nullptr;  // the byte of the pending word's first bit
        uint64_t m_Pending = 0;    // the bits not stored yet, from the top down
        size_t m_PendingBits = 0;
        size_t m_Start = 0;  // the stream's bit count at the pending word's first bit
    };
    void WriteUInt8(uint8_t value) { AppendWord(uint64_t(value) << 56, 8); }
    void WriteUInt16(uint16_t value) { AppendWord(uint64_t(value) << 48, 16); }
    void WriteUInt32(uint32_t value) { AppendWord(uint64_t(value) << 32, 32); }
    void WriteUInt64(uint64_t value);
    void WriteInt16(int16_t value) { WriteUInt16(static_cast<uint16_t>(value)); }
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    // The compressed form of a 32-bit value: each leading zero byte from the top costs one bit;
    // a small last byte (below 16) costs five.
    void WriteCompressed(uint32_t value);
    // Six bytes: the four address bytes in network order with every bit inverted, then the port.
    void WriteAddress(const PeerAddress& address);
    // Pads the last byte with zero bits.
    void AlignWriteToByteBoundary() { m_BitsUsed = (m_BitsUsed + 7) & ~size_t(7); }
    // Copies bitCount bits from the source's read position, which moves past them.
    bool WriteFrom(BitStream& source, size_t bitCount);

    bool ReadBit(bool& value);
    bool ReadBits(uint8_t* data, size_t bitCount, bool rightAligned = true);
    bool ReadBytes(void* data, size_t byteCount) { return ExtractBits(static_cast<uint8_t*>(data), byteCount * 8); }
    bool ReadUInt8(uint8_t& value) { return ExtractBits(&value, 8); }
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadInt16(int16_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    bool ReadCompressed(uint32_t& value);
    bool ReadAddress(PeerAddress& address);
    // Moves the read position to the next byte boundary (at most to the end).
    void AlignReadToByteBoundary() { SetReadOffset((m_ReadOffset + 7) & ~size_t(7)); }
    bool IgnoreBits(size_t bitCount);

private:
    // The longest run AppendWord takes.
    static constexpr size_t kLongestWord = 56;

    // The top bitCount bits of word (at most kLongestWord, the bits below them 0). Inline: every
    // typed write comes down to it.
    void AppendWord(uint64_t word, size_t bitCount)
    {
        ReserveBits(64);
        StoreTopBits(word, bitCount);
    }
    // AppendWord where the buffer has room for its eight bytes.
    void StoreTopBits(uint64_t word, size_t bitCount)
    {
        const size_t offset = m_BitsUsed & 7;
        uint8_t* const out = m_Data.data() + m_BitsUsed / 8;
        uint64_t merged = word >> offset;
        if (offset != 0)
            merged |= uint64_t(out[0]) << 56;
        // Those of the eight bytes past the new bits are spare room.
        StoreWord(out, merged);
        m_BitsUsed += bitCount;
    }
    // The word's eight bytes from the top down.
    static void StoreWord(uint8_t* out, uint64_t word)
    {
        const uint64_t bigEndian = std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
        std::memcpy(out, &bigEndian, sizeof(bigEndian));
    }
    // bitCount bits from data, whole bytes then the high bits of the last one.
    void AppendBits(const uint8_t* data, size_t bitCount);
    // The next bitCount bits into data, whole bytes then the high bits of the last one (its low
    // bits cleared).
    bool ExtractBits(uint8_t* data, size_t bitCount);

    // Room for bitCount more bits (the buffer grows by doubling and is kept by Reset); the byte
    // holding the next bit.
    uint8_t* ReserveBits(size_t bitCount)
    {
        const size_t needed = (m_BitsUsed + bitCount + 7) / 8;
        if (needed > m_Data.size())
            Grow(needed);
        return m_Data.data() + m_BitsUsed / 8;
    }
    // At least this many bytes, at least twice as many as before.
    void Grow(size_t bytes);

    // The used bytes, then spare room of any content; the unused low bits of the last used byte
    // are always 0.
    NetBytes m_Data;
    size_t m_BitsUsed = 0;
    size_t m_ReadOffset = 0;
};
}
