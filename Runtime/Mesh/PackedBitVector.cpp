/*
 * Packs floats, unsigned integers and quaternions into byte arrays and restores them, on top of
 * one cursor that writes bits and one that reads them. A pack method settles the bit width, sizes
 * and zeroes the byte array, then streams items through the writer; its unpack method walks the
 * same widths in the same order. Nothing in the stream marks where an item starts, so a change to
 * how one side splits items must be made on the other too.
 */
#include "Runtime/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
uint32_t BitMask(int bits)
{
    // Shifting a 32-bit value by 32 is undefined, so full width is its own case; 10 bits give
    // 0x3FF and 0 bits give 0.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

size_t PackedByteCount(uint64_t items, int bits)
{
    // Rounds up to whole bytes: 3 items of 10 bits are 30 bits, and (30 + 7) / 8 gives 4.
    return static_cast<size_t>((items * static_cast<uint64_t>(bits) + 7) / 8);
}

// Sequential bit access; reads beyond the bytes give zero bits, writes beyond them are dropped.
class BitWriter
{
public:
    BitWriter(uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // Splits the value at byte borders: 10 bits written at position 3 put their low 5 bits in the
    // top of one byte and the other 5 in the bottom of the next. Bits are ORed in, so the target
    // must be zeroed beforehand.
    void Write(uint32_t value, int bits)
    {
        while (bits > 0)
        {
            const size_t byte = static_cast<size_t>(m_Position >> 3);
            const int shift = static_cast<int>(m_Position & 7);
            const int taken = std::min(bits, 8 - shift);
            if (byte < m_Size)
                m_Data[byte] = static_cast<uint8_t>(m_Data[byte] | ((value & BitMask(taken)) << shift));
            value = taken >= 32 ? 0 : value >> taken;
            bits -= taken;
            m_Position += static_cast<uint64_t>(taken);
        }
    }

private:
    uint8_t* m_Data;
    size_t m_Size;
    uint64_t m_Position = 0;
};

class BitReader
{
public:
    BitReader(const uint8_t* data, size_t size, uint64_t position = 0) : m_Data(data), m_Size(size), m_Position(position) {}

    uint32_t Read(int bits)
    {
        uint32_t value = 0;
        int filled = 0;
        while (filled < bits)
        {
            const size_t byte = static_cast<size_t>(m_Position >> 3);
            const int shift = static_cast<int>(m_Position & 7);
            const int taken = std::min(bits - filled, 8 - shift);
            const uint32_t part = byte < m_Size ? (static_cast<uint32_t>(m_Data[byte]) >> shift) & BitMask(taken) : 0;
            value |= part << filled;
            filled += taken;
            m_Position += static_cast<uint64_t>(taken);
        }
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    uint64_t m_Position;
};

// trunc(value * (2^bits - 1)) for value in [0, 1], computed in floats as stored, within the mask.
uint32_t Quantize(float unit, int bits)
{
    const uint32_t mask = BitMask(bits);
    const float scaled = unit * static_cast<float>(mask);
    // The negated test also catches NaN, which becomes 0.
    if (!(scaled > 0.0f))
        return 0;
    // From 25 bits on, the mask as a float rounds up to 2^bits, so a unit of 1 would exceed the
    // mask and, at 32 bits, overflow the cast. The comparison in double catches both.
    if (static_cast<double>(scaled) >= static_cast<double>(mask))
        return mask;
    return static_cast<uint32_t>(scaled);
}

float Clamp01(float value)
{
    // NaN fails both tests and passes through; Quantize turns it into 0.
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}
}

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, int stride, int chunkCount, int bitSize,
                                   bool adjustToRange)
{
    const auto value = [&](int chunk, int item) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(data) + static_cast<size_t>(chunk) * stride)[item];
    };
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            // With the running value as first argument, std::min and std::max keep it when the new
            // value is NaN, so NaN items do not affect the range.
            minimum = std::min(minimum, value(chunk, item));
            maximum = std::max(maximum, value(chunk, item));
        }
    }
    m_NumItems = static_cast<uint32_t>(std::max(itemsPerChunk, 0)) * static_cast<uint32_t>(std::max(chunkCount, 0));
    m_Start = m_NumItems != 0 ? minimum : 0.0f;
    m_Range = m_NumItems != 0 ? maximum - minimum : 0.0f;
    int bits = bitSize;
    // A range of 5 has a log2 of about 2.32 and adds 3 bits, so a base of 10 becomes 13; a range
    // of 0.25 removes 2.
    if (adjustToRange && m_Range != 0.0f)
    {
        // Damaged values give a range that is infinite (all bits) or not a number (no change).
        const float extraBits = std::ceil(std::log2(m_Range));
        if (!std::isnan(extraBits))
            bits += static_cast<int>(std::clamp(extraBits, -static_cast<float>(kMaxPackedBits), static_cast<float>(kMaxPackedBits)));
    }
    bits = std::clamp(bits, 0, kMaxPackedBits);
    m_BitSize = static_cast<uint8_t>(bits);

    m_Data.clear();
    m_Data.resize_initialized(PackedByteCount(m_NumItems, bits), 0);
    BitWriter writer(m_Data.data(), m_Data.size());
    const float scale = 1.0f / m_Range;
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            // A zero range makes scale infinite, so that case is settled before scale is used.
            const uint32_t q = m_Range == 0.0f ? 0 : Quantize(Clamp01((value(chunk, item) - m_Start) * scale), bits);
            writer.Write(q, bits);
        }
    }
}

void PackedFloatVector::UnpackFloats(float* data, int itemsPerChunk, int stride, int start, int chunkCount) const
{
    if (itemsPerChunk <= 0 || start < 0 || static_cast<uint32_t>(start) > m_NumItems)
        return;
    // start counts items, not groups, and a trailing partial group is left out: 10 items from
    // start 1 in groups of 3 give 3 groups.
    const uint32_t available = (m_NumItems - static_cast<uint32_t>(start)) / static_cast<uint32_t>(itemsPerChunk);
    const uint32_t chunks = chunkCount < 0 ? available : std::min(available, static_cast<uint32_t>(chunkCount));
    // The width may come from Transfer instead of PackFloats, so it is capped again here.
    const int bits = std::min<int>(m_BitSize, kMaxPackedBits);
    const float denominator = (1.0f / m_Range) * static_cast<float>(BitMask(bits));
    const bool constant = bits == 0 || m_Range == 0.0f;
    BitReader reader(m_Data.data(), m_Data.size(), static_cast<uint64_t>(start) * static_cast<uint64_t>(bits));
    uint8_t* out = reinterpret_cast<uint8_t*>(data);
    for (uint32_t chunk = 0; chunk < chunks; ++chunk, out += stride)
    {
        float* values = reinterpret_cast<float*>(out);
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            const uint32_t q = reader.Read(bits);
            // With start 2, range 4 and 8 bits, a value of 4 is stored as 127 and returns as 127 /
            // 63.75 + 2, about 3.992.
            values[item] = constant ? m_Start : static_cast<float>(q) / denominator + m_Start;
        }
    }
}

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= kMaxPackedBits && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

void PackedFloatVector::Clear()
{
    m_NumItems = 0;
    m_Range = 0.0f;
    m_Start = 0.0f;
    m_Data.clear_dealloc();
    m_BitSize = 0;
}

template<class T>
void PackedIntVector::Pack(const T* data, size_t count)
{
    uint32_t maximum = 0;
    for (size_t i = 0; i < count; ++i)
        maximum = std::max(maximum, static_cast<uint32_t>(data[i]));
    // A maximum of 5 needs 3 bits; a maximum of 0 needs none, so the items take no bytes and read
    // back as zeros. Testing against 32 first avoids an undefined shift.
    int bits = 0;
    while (bits < 32 && (maximum >> bits) != 0)
        ++bits;
    m_NumItems = static_cast<uint32_t>(count);
    m_BitSize = static_cast<uint8_t>(bits);
    m_Data.clear();
    m_Data.resize_initialized(PackedByteCount(count, bits), 0);
    BitWriter writer(m_Data.data(), m_Data.size());
    for (size_t i = 0; i < count; ++i)
        writer.Write(static_cast<uint32_t>(data[i]), bits);
}

template<class T>
void PackedIntVector::Unpack(T* data) const
{
    const int bits = std::min<int>(m_BitSize, kMaxPackedBits);
    BitReader reader(m_Data.data(), m_Data.size());
    // The target needs room for GetNumItems() values; a 16-bit target keeps the low 16 bits of a
    // wider item.
    for (uint32_t i = 0; i < m_NumItems; ++i)
        data[i] = static_cast<T>(reader.Read(bits));
}

void PackedIntVector::PackInts(const uint32_t* data, size_t count)
{
    Pack(data, count);
}

void PackedIntVector::PackInts(const uint16_t* data, size_t count)
{
    Pack(data, count);
}

void PackedIntVector::UnpackInts(uint32_t* data) const
{
    Unpack(data);
}

void PackedIntVector::UnpackInts(uint16_t* data) const
{
    Unpack(data);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= kMaxPackedBits && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

void PackedIntVector::Clear()
{
    m_NumItems = 0;
    m_Data.clear_dealloc();
    m_BitSize = 0;
}

void PackedQuatVector::PackQuats(const Quaternionf* data, size_t count)
{
    m_NumItems = static_cast<uint32_t>(count);
    m_Data.clear();
    m_Data.resize_initialized(count * 4, 0);
    BitWriter writer(m_Data.data(), m_Data.size());
    for (size_t i = 0; i < count; ++i)
    {
        const float components[4] = {data[i].x, data[i].y, data[i].z, data[i].w};
        int largest = 0;
        for (int c = 1; c < 4; ++c)
        {
            if (std::fabs(components[c]) > std::fabs(components[largest]))
                largest = c;
        }
        writer.Write(static_cast<uint32_t>(largest) | (components[largest] < 0.0f ? 4u : 0u), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            // The index after the largest wraps round: with largest 3, component 0 gets the 9
            // bits. 3 + 9 + 10 + 10 fills the 32 bits exactly.
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            // Maps [-1, 1] to [0, 1]: 0.5 becomes 0.75, and 0.75 * 1023 truncates to 767, which
            // unpacks as about 0.4995.
            writer.Write(Quantize(Clamp01((components[c] + 1.0f) * 0.5f), bits), bits);
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* data) const
{
    BitReader reader(m_Data.data(), m_Data.size());
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t header = reader.Read(3);
        const int largest = static_cast<int>(header & 3u);
        float components[4];
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            // In double precision, rounded once.
            components[c] = static_cast<float>(static_cast<double>(reader.Read(bits)) / (BitMask(bits) * 0.5) - 1.0);
            sum += components[c] * components[c];
        }
        // Quantisation may push the sum of the others past 1; the largest is then 0, never NaN.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        // Only the sign of the largest component was stored; its size follows from unit length, so
        // quaternions must be normalised before packing.
        if (header & 4u)
            components[largest] = -components[largest];
        data[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}

bool PackedQuatVector::IsConsistent() const
{
    return m_Data.size() >= static_cast<size_t>(m_NumItems) * 4;
}
