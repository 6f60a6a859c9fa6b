/*
 * Keeps cooked collision bytes in memory and hands them back to the kit. The typed stores all go
 * through StoreBuffer and the typed reads through ReadBuffer, so growth and bounds are each
 * handled in one place. Stores append at m_Size while reads advance m_ReadPosition, so storing
 * does not disturb reading. A typed read past the end yields zero.
 */
#include "Runtime/Dynamics/MemoryStream.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr uint32_t kSmallGrowth = 4096;
}

MemoryStream::MemoryStream(const uint8_t* data, uint32_t length)
    : m_OwnsData(data == nullptr), m_Capacity(length), m_Data(const_cast<uint8_t*>(data))
{
    if (m_OwnsData && length != 0)
        m_Data = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemFile, length, 16));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsData && m_Data != nullptr)
        TAMSO_FREE(kMemFile, m_Data);
}

uint8_t MemoryStream::ReadByte() const
{
    return Read<uint8_t>();
}

uint16_t MemoryStream::ReadWord() const
{
    return Read<uint16_t>();
}

uint32_t MemoryStream::ReadDword() const
{
    return Read<uint32_t>();
}

float MemoryStream::ReadFloat() const
{
    return Read<float>();
}

double MemoryStream::ReadDouble() const
{
    return Read<double>();
}

bool MemoryStream::ReadBuffer(void* destination, uint32_t length) const
{
    const uint32_t end = GetReadableEnd();
    // Compared by subtraction, because position plus length could wrap at 32 bits. The position is
    // tested first, since SetReadPosition takes any value: at 12 with 10 readable bytes, 10 - 12
    // would wrap to a huge remainder. A refused read leaves the position alone.
    if (m_ReadPosition > end || length > end - m_ReadPosition)
        return false;
    if (length != 0)
        std::memcpy(destination, m_Data + m_ReadPosition, length);
    m_ReadPosition += length;
    return true;
}

MemoryStream& MemoryStream::StoreByte(uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreWord(uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDword(uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreBuffer(const void* source, uint32_t length)
{
    if (!m_OwnsData || length == 0)
        return *this;
    // A store that would exactly fill the buffer grows it too. In an empty stream a first store of
    // 100 bytes gives a capacity of 4096, one of 5000 bytes gives 10000.
    if (static_cast<uint64_t>(m_Size) + length >= m_Capacity)
    {
        const uint64_t growth = length <= kSmallGrowth ? kSmallGrowth : 2ull * length;
        const uint64_t capacity = m_Capacity + growth;
        if (capacity > UINT32_MAX)
            return *this;
        uint8_t* const grown = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemFile, capacity, 16));
        if (m_Data != nullptr)
        {
            std::memcpy(grown, m_Data, m_Size);
            TAMSO_FREE(kMemFile, m_Data);
        }
        m_Data = grown;
        m_Capacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(m_Data + m_Size, source, length);
    m_Size += length;
    return *this;
}
