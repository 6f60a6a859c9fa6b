#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheWriterBase.h"

// The writing cursor of a binary transfer: scalars are copied into the locked block of the sink,
// and only a block change calls the sink. A write that ends exactly at a block end locks the
// next block at once.
class CachedWriter
{
public:
    CachedWriter() = default;
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

    void InitWrite(CacheWriterBase& cacher);
    // Unlocks the block and gives the sink its final length.
    bool CompleteWriting();

    template<class T>
    void Write(const T& data)
    {
        if (m_CacheEnd - m_CacheCurrent > static_cast<ptrdiff_t>(sizeof(T)))
        {
            std::memcpy(m_CacheCurrent, &data, sizeof(T));
            m_CacheCurrent += sizeof(T);
        }
        else
        {
            WriteAcrossBlocks(&data, sizeof(T));
        }
    }

    void Write(const void* data, size_t size);
    // Writes zero bytes until the absolute position is a multiple of 4.
    void Align();

    size_t GetPosition() const { return static_cast<size_t>(m_CacheCurrent - m_CacheStart) + m_Block * m_CacheSize; }
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    void WriteAcrossBlocks(const void* data, size_t size);
    void SetPosition(size_t position);

    uint8_t* m_CacheCurrent = nullptr;
    uint8_t* m_CacheStart = nullptr;
    uint8_t* m_CacheEnd = nullptr;
    size_t m_Block = 0;
    size_t m_CacheSize = 0;
    CacheWriterBase* m_Cacher = nullptr;
};
