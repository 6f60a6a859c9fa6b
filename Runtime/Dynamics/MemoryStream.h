#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitStream.h"

// A growable in-memory stream for cooked collision data. A stream made over a caller's buffer
// only reads it (and ignores stores); a stream that owns its buffer reads back what was stored.
class MemoryStream final : public PhysicsKit::Stream
{
public:
    // Over the caller's buffer of length bytes when data is set; else an owned buffer of length
    // bytes (none for 0).
    MemoryStream(const uint8_t* data, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() const override;
    uint16_t ReadWord() const override;
    uint32_t ReadDword() const override;
    float ReadFloat() const override;
    double ReadDouble() const override;
    bool ReadBuffer(void* destination, uint32_t length) const override;

    MemoryStream& StoreByte(uint8_t value) override;
    MemoryStream& StoreWord(uint16_t value) override;
    MemoryStream& StoreDword(uint32_t value) override;
    MemoryStream& StoreFloat(float value) override;
    MemoryStream& StoreDouble(double value) override;
    // Grows the buffer by 4096 bytes for a store of at most 4096 bytes, else by twice the store.
    MemoryStream& StoreBuffer(const void* source, uint32_t length) override;

    bool OwnsData() const { return m_OwnsData; }
    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    void SetReadPosition(uint32_t position) const { m_ReadPosition = position; }

private:
    template<class T>
    T Read() const
    {
        T value{};
        ReadBuffer(&value, sizeof(T));
        return value;
    }
    // The bytes a read may reach: those stored, or the caller's whole buffer.
    uint32_t GetReadableEnd() const { return m_OwnsData ? m_Size : m_Capacity; }

    bool m_OwnsData;
    mutable uint32_t m_ReadPosition = 0;
    uint32_t m_Size = 0;
    uint32_t m_Capacity;
    uint8_t* m_Data;
};
