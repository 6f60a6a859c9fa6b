/*
 * Moves runs of bits between byte arrays and a buffer whose write and read positions may fall
 * inside a byte. Long runs go through AppendBits and ExtractBits, which copy whole bytes when the
 * position is byte aligned and otherwise split each byte over two neighbours; short writes are
 * packed at the top of a 64-bit word for AppendWord. Writing ORs into a partly used byte, so its
 * unused low bits must be 0. Reads check the bits left before they touch the output, and the
 * compressed read, made of several smaller ones, puts the position back when it fails.
 */
#include "Platform/NetKit/BitStream.h"

#include <cstring>

namespace NetKit
{
namespace
{
// The high `bits` bits of a byte (1 to 7).
inline uint8_t HighMask(size_t bits)
{
    // The cast drops what the shift pushed above the byte: 3 bits give 0x7F8 >> 0 cut from 0xFF <<
    // 5, that is 0xE0.
    return static_cast<uint8_t>(0xFF << (8 - bits));
}
}

void BitStream::Grow(size_t bytes)
{
    // Doubling keeps the copying low over many small appends: from 100 bytes, a need of 101 gives
    // 200, while a need of 500 gives 500.
    m_Data.resize(bytes > 2 * m_Data.size() ? bytes : 2 * m_Data.size());
}

void BitStream::AssignBits(const uint8_t* data, size_t bitCount)
{
    m_Data.clear();
    m_Data.resize((bitCount + 7) / 8);
    if (!m_Data.empty())
        std::memcpy(m_Data.data(), data, m_Data.size());
    // Later writes OR into the last byte, so stray bits past the end would corrupt them. With 11
    // bits, rest is 3 and the second byte keeps only its top three.
    if (const size_t rest = bitCount & 7)
        m_Data.back() &= HighMask(rest);
    m_BitsUsed = bitCount;
    m_ReadOffset = 0;
}

void BitStream::AppendBits(const uint8_t* data, size_t bitCount)
{
    if (bitCount == 0)
        return;
    const size_t offset = m_BitsUsed & 7;
    // This may grow and move the buffer, so data must not point into this stream's own bytes.
    uint8_t* const out = ReserveBits(bitCount);
    const size_t fullBytes = bitCount / 8;
    const size_t rest = bitCount & 7;
    if (offset == 0)
    {
        // At a byte boundary the target bytes are spare room with any content, so they are
        // assigned, not ORed.
        std::memcpy(out, data, fullBytes);
        if (rest != 0)
            out[fullBytes] = data[fullBytes] & HighMask(rest);
    }
    else
    {
        for (size_t i = 0; i < fullBytes; ++i)
        {
            // The first part joins bits already in the byte, the second starts a fresh one. At
            // offset 3, 0xFF puts 0x1F here and 0xE0 into the next byte.
            out[i] |= static_cast<uint8_t>(data[i] >> offset);
            out[i + 1] = static_cast<uint8_t>(data[i] << (8 - offset));
        }
        if (rest != 0)
        {
            const uint8_t last = data[fullBytes] & HighMask(rest);
            out[fullBytes] |= static_cast<uint8_t>(last >> offset);
            // Only a tail that crosses the boundary has a second byte reserved: offset 5 with 3
            // bits ends exactly at the byte's end.
            if (offset + rest > 8)
                out[fullBytes + 1] = static_cast<uint8_t>(last << (8 - offset));
        }
    }
    m_BitsUsed += bitCount;
}

bool BitStream::ExtractBits(uint8_t* data, size_t bitCount)
{
    // Checked before anything is copied, which is what lets the typed reads fail without side
    // effects.
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    if (bitCount == 0)
        return true;
    const size_t offset = m_ReadOffset & 7;
    const uint8_t* in = m_Data.data() + m_ReadOffset / 8;
    const size_t fullBytes = bitCount / 8;
    const size_t rest = bitCount & 7;
    if (offset == 0)
    {
        std::memcpy(data, in, fullBytes);
        if (rest != 0)
            data[fullBytes] = in[fullBytes] & HighMask(rest);
    }
    else
    {
        // At offset 3, five bits come from the low end of one byte and three from the top of the
        // next.
        for (size_t i = 0; i < fullBytes; ++i)
            data[i] = static_cast<uint8_t>((in[i] << offset) | (in[i + 1] >> (8 - offset)));
        if (rest != 0)
        {
            uint8_t last = static_cast<uint8_t>(in[fullBytes] << offset);
            // The next byte is looked at only when the tail reaches it, as it may lie past the
            // buffer.
            if (offset + rest > 8)
                last |= static_cast<uint8_t>(in[fullBytes + 1] >> (8 - offset));
            data[fullBytes] = last & HighMask(rest);
        }
    }
    m_ReadOffset += bitCount;
    return true;
}

void BitStream::WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned)
{
    const size_t rest = bitCount & 7;
    const size_t fullBytes = bitCount / 8;
    // At most 56 bits still fit in 64 after a shift of up to 7 for the bit position. Twelve
    // right-aligned bits from 0xAB, 0x0C become a word that starts 0xABC.
    if (bitCount <= kLongestWord)
    {
        uint64_t word = 0;
        for (size_t i = 0; i < fullBytes; ++i)
            word |= uint64_t(data[i]) << (56 - 8 * i);
        if (rest != 0)
        {
            // Either way the bits outside the run are dropped, since AppendWord needs zeros below
            // it.
            const uint8_t last = rightAligned ? static_cast<uint8_t>(data[fullBytes] << (8 - rest))
                                              : static_cast<uint8_t>(data[fullBytes] & HighMask(rest));
            word |= uint64_t(last) << (56 - 8 * fullBytes);
        }
        AppendWord(word, bitCount);
        return;
    }
    if (!rightAligned || rest == 0)
    {
        AppendBits(data, bitCount);
        return;
    }
    // Alignment matters only for the partial byte, so the whole bytes go first and the last is
    // moved up to the high bits AppendBits takes.
    AppendBits(data, fullBytes * 8);
    const uint8_t last = static_cast<uint8_t>(data[fullBytes] << (8 - rest));
    AppendBits(&last, rest);
}

void BitStream::WriteUInt64(uint64_t value)
{
    // Two halves, because 64 bits exceed what AppendWord can place at an odd bit position.
    AppendWord(value & 0xFFFFFFFF00000000ULL, 32);
    AppendWord(value << 32, 32);
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void BitStream::WriteDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt64(bits);
}

void BitStream::WriteCompressed(uint32_t value)
{
    // A set bit stands for a zero byte; the first nonzero byte gets a clear bit and is followed by
    // all bytes from there down. 0x1234 is written as 1, 1, 0, 0x12, 0x34, 19 bits; 5 is written
    // as four set bits and a nibble, 8 bits.
    for (int shift = 24; shift > 0; shift -= 8)
    {
        if (((value >> shift) & 0xFF) == 0)
        {
            WriteBit(true);
            continue;
        }
        WriteBit(false);
        for (int lower = shift; lower >= 0; lower -= 8)
            WriteUInt8(static_cast<uint8_t>(value >> lower));
        return;
    }
    const uint8_t last = static_cast<uint8_t>(value);
    if ((last & 0xF0) == 0)
    {
        WriteBit(true);
        const uint8_t nibble = static_cast<uint8_t>(last << 4);
        AppendBits(&nibble, 4);
    }
    else
    {
        WriteBit(false);
        WriteUInt8(last);
    }
}

void BitStream::WriteAddress(const PeerAddress& address)
{
    uint8_t bytes[4];
    // Copied as it lies in memory, so the address keeps its byte order on any host; the port is
    // written by value.
    std::memcpy(bytes, &address.binaryAddress, sizeof(bytes));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(~byte);
    AppendBits(bytes, 32);
    WriteUInt16(address.port);
}

bool BitStream::WriteFrom(BitStream& source, size_t bitCount)
{
    // Testing the whole count first means no extraction in the loop can fail, so nothing is left
    // half copied.
    if (bitCount > source.GetNumberOfUnreadBits())
        return false;
    uint8_t chunk[256];
    while (bitCount > 0)
    {
        // Every chunk but the last is 2048 bits: 5000 bits go as 2048, 2048 and 904.
        const size_t bits = bitCount < sizeof(chunk) * 8 ? bitCount : sizeof(chunk) * 8;
        source.ExtractBits(chunk, bits);
        AppendBits(chunk, bits);
        bitCount -= bits;
    }
    return true;
}

bool BitStream::ReadBit(bool& value)
{
    if (m_ReadOffset >= m_BitsUsed)
        return false;
    value = (m_Data[m_ReadOffset / 8] & (0x80 >> (m_ReadOffset & 7))) != 0;
    ++m_ReadOffset;
    return true;
}

bool BitStream::ReadBits(uint8_t* data, size_t bitCount, bool rightAligned)
{
    if (!ExtractBits(data, bitCount))
        return false;
    const size_t rest = bitCount & 7;
    // ExtractBits leaves a partial byte in the high bits; three bits 101 arrive as 0xA0 and become
    // 0x05.
    if (rightAligned && rest != 0)
        data[bitCount / 8] = static_cast<uint8_t>(data[bitCount / 8] >> (8 - rest));
    return true;
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ExtractBits(bytes, 16))
        return false;
    value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ExtractBits(bytes, 32))
        return false;
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    uint8_t bytes[8];
    if (!ExtractBits(bytes, 64))
        return false;
    uint64_t result = 0;
    for (uint8_t byte : bytes)
        result = (result << 8) | byte;
    value = result;
    return true;
}

bool BitStream::ReadInt16(int16_t& value)
{
    uint16_t bits;
    if (!ReadUInt16(bits))
        return false;
    value = static_cast<int16_t>(bits);
    return true;
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadDouble(double& value)
{
    uint64_t bits;
    if (!ReadUInt64(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadCompressed(uint32_t& value)
{
    // Kept so that a failure after some flags or bytes were read can undo them all.
    const size_t start = m_ReadOffset;
    uint32_t result = 0;
    bool zero = false;
    for (int shift = 24; shift > 0; shift -= 8)
    {
        // When the bits run out here, the ReadBit after the loop fails too and restores the
        // position.
        if (!ReadBit(zero))
            break;
        if (zero)
            continue;
        for (int lower = shift; lower >= 0; lower -= 8)
        {
            uint8_t byte;
            if (!ReadUInt8(byte))
            {
                m_ReadOffset = start;
                return false;
            }
            result |= uint32_t(byte) << lower;
        }
        value = result;
        return true;
    }
    uint8_t last = 0;
    bool small = false;
    // The nibble lands in the high half of last, hence the shift below; a full byte is used as it
    // is.
    const bool read = ReadBit(small) && (small ? ExtractBits(&last, 4) : ReadUInt8(last));
    if (!read)
    {
        m_ReadOffset = start;
        return false;
    }
    value = small ? uint32_t(last >> 4) : uint32_t(last);
    return true;
}

bool BitStream::ReadAddress(PeerAddress& address)
{
    uint8_t bytes[6];
    // Address and port are taken in one read, so a short stream never yields half of them.
    if (!ExtractBits(bytes, 48))
        return false;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(~bytes[i]);
    PeerAddress result;
    std::memcpy(&result.binaryAddress, bytes, 4);
    result.port = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    address = result;
    return true;
}

bool BitStream::IgnoreBits(size_t bitCount)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    m_ReadOffset += bitCount;
    return true;
}
}
