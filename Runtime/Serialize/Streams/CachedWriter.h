#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/Streams/CacheWriterBase.h"
#include "Runtime/Serialize/Transfer/UnalignedAccess.h"

// The writing cursor of a binary transfer: scalars are copied into the locked block of the sink,
// and only a block change calls the sink. A write that ends exactly at a block end locks the
// next block at once. The sink may lend a span of blocks at once (CacheWriterBase::LockCacheSpan):
// the cursor then crosses their edges without calling it. A large write to a sink that takes it
// directly leaves no block locked; the next write locks the block it lands in.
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
        uint8_t* const current = m_CacheCurrent;
        if (m_CacheEnd - current > static_cast<ptrdiff_t>(sizeof(T)))
        {
            StoreUnaligned(current, data);
            m_CacheCurrent = current + sizeof(T);
        }
        else
        {
            WriteAcrossBlocks(&data, sizeof(T));
        }
    }

    void Write(const void* data, size_t size)
    {
        if (m_CacheEnd - m_CacheCurrent > static_cast<ptrdiff_t>(size))
        {
            CopyShortBytes(m_CacheCurrent, static_cast<const uint8_t*>(data), size);
            m_CacheCurrent += size;
        }
        else
        {
            WriteLarge(data, size);
        }
    }

    // Writes zero bytes until the absolute position is a multiple of 4. With room in the block,
    // one zero word is stored and the cursor moves over the padding only: the bytes past it are
    // written over by what follows or lie beyond the final length.
    void Align()
    {
        uint8_t* const current = m_CacheCurrent;
        if (m_CacheEnd - current > static_cast<ptrdiff_t>(sizeof(uint32_t)))
        {
            StoreUnaligned(current, uint32_t(0));
            // Blocks start at multiples of 4, so the offset in the block gives the padding; a
            // block that starts on a 4-byte address lets the cursor be rounded up as an address.
            if (m_CacheStartAligned)
                m_CacheCurrent = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(current) + 3) & ~uintptr_t(3));
            else
                m_CacheCurrent = current + (static_cast<size_t>(m_CacheStart - current) & 3);
        }
        else
        {
            AlignAcrossBlocks();
        }
    }

    size_t GetPosition() const { return static_cast<size_t>(m_CacheCurrent - m_CacheStart) + m_BlockPosition; }
    CacheWriterBase* GetCacher() const { return m_Cacher; }

private:
    void WriteAcrossBlocks(const void* data, size_t size);
    void WriteLarge(const void* data, size_t size);
    void AlignAcrossBlocks();
    void SetPosition(size_t position);
    void UnlockCacheBlock();

    static constexpr size_t kNoBlock = ~size_t(0);

    uint8_t* m_CacheCurrent = nullptr;
    uint8_t* m_CacheStart = nullptr;
    uint8_t* m_CacheEnd = nullptr;
    // Whether m_CacheStart lies on a multiple of 4 bytes.
    bool m_CacheStartAligned = true;
    size_t m_Block = kNoBlock;
    // The absolute position of m_CacheStart; with no block locked, the position itself.
    size_t m_BlockPosition = 0;
    size_t m_CacheSize = 0;
    CacheWriterBase* m_Cacher = nullptr;
};
