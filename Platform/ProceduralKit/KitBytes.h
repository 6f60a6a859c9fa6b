#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian byte writing and bounded reading for the kit's package and blob formats. A reader
// that runs past its end stays failed and reads zeros from then on.
namespace ProceduralKit
{
class ByteWriter
{
public:
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void String(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint32_t U32()
    {
        if (!Has(4))
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(m_Data[m_At + i]) << (8 * i);
        m_At += 4;
        return value;
    }
    float F32()
    {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string String()
    {
        const uint32_t length = U32();
        if (!Has(length))
            return std::string();
        std::string text(reinterpret_cast<const char*>(m_Data + m_At), length);
        m_At += length;
        return text;
    }
    // A count of records of at least minimumBytes each: larger than what is left fails the read.
    uint32_t Count(size_t minimumBytes)
    {
        const uint32_t count = U32();
        if (!m_Failed && static_cast<uint64_t>(count) * minimumBytes > m_Size - m_At)
            m_Failed = true;
        return m_Failed ? 0 : count;
    }
    bool Failed() const { return m_Failed; }
    bool AtEnd() const { return m_At == m_Size; }

private:
    bool Has(size_t bytes)
    {
        if (m_Failed || bytes > m_Size - m_At)
        {
            m_Failed = true;
            return false;
        }
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    bool m_Failed = false;
};
}
