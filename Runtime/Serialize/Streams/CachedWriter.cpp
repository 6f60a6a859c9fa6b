#include "Runtime/Serialize/Streams/CachedWriter.h"

#include <algorithm>
#include <cstring>

void CachedWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_CacheSize = cacher.GetCacheSize();
    m_Block = kNoBlock;
    m_CacheCurrent = m_CacheStart = m_CacheEnd = nullptr;
    m_BlockPosition = 0;
    SetPosition(0);
}

bool CachedWriter::CompleteWriting()
{
    const size_t position = GetPosition();
    UnlockCacheBlock();
    return m_Cacher->CompleteWriting(position);
}

void CachedWriter::UnlockCacheBlock()
{
    if (m_Block != kNoBlock)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = kNoBlock;
}

void CachedWriter::SetPosition(size_t position)
{
    if (m_Block != kNoBlock && position >= m_BlockPosition &&
        position - m_BlockPosition < static_cast<size_t>(m_CacheEnd - m_CacheStart))
    {
        m_CacheCurrent = m_CacheStart + (position - m_BlockPosition);
        return;
    }
    UnlockCacheBlock();
    m_Block = position / m_CacheSize;
    m_BlockPosition = m_Block * m_CacheSize;
    m_Cacher->LockCacheSpan(m_Block, &m_CacheStart, &m_CacheEnd);
    m_CacheStartAligned = (reinterpret_cast<uintptr_t>(m_CacheStart) & 3) == 0;
    m_CacheCurrent = m_CacheStart + (position - m_BlockPosition);
}

void CachedWriter::WriteAcrossBlocks(const void* data, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const size_t position = GetPosition();
    if (m_Block == kNoBlock)
        SetPosition(position);
    const size_t first = std::min(size, static_cast<size_t>(m_CacheEnd - m_CacheCurrent));
    std::memcpy(m_CacheCurrent, in, first);
    SetPosition(position + size);
    const size_t rest = size - first;
    if (rest != 0)
        std::memcpy(m_CacheCurrent - rest, in + first, rest);
}

void CachedWriter::WriteLarge(const void* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    if (size > m_CacheSize && m_Cacher->CanWriteDirect())
    {
        const size_t position = GetPosition();
        UnlockCacheBlock();
        m_Cacher->WriteDirect(position, in, size);
        m_CacheCurrent = m_CacheStart = m_CacheEnd = nullptr;
        m_BlockPosition = position + size;
        return;
    }
    while (size != 0)
    {
        const size_t piece = std::min(size, m_CacheSize);
        WriteAcrossBlocks(in, piece);
        in += piece;
        size -= piece;
    }
}

void CachedWriter::AlignAcrossBlocks()
{
    const uint8_t zero = 0;
    while ((GetPosition() & 3) != 0)
        Write(zero);
}
