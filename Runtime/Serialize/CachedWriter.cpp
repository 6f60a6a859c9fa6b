/*
 * Moves the write cursor through the sink one locked block at a time. Small writes are split at a
 * block edge by WriteAcrossBlocks, which relies on SetPosition to swap the locked block;
 * WriteLarge hands big data to the sink directly or cuts it into block-sized pieces. InitWrite
 * must come first, and after CompleteWriting no block is locked.
 */
#include "Runtime/Serialize/CachedWriter.h"

#include <algorithm>

void CachedWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_CacheSize = cacher.GetCacheSize();
    m_Block = 0;
    m_Cacher->LockCacheBlock(0, &m_CacheStart, &m_CacheEnd);
    m_CacheCurrent = m_CacheStart;
}

bool CachedWriter::CompleteWriting()
{
    const size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}

void CachedWriter::SetPosition(size_t position)
{
    const size_t block = position / m_CacheSize;
    if (block != m_Block)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_CacheStart, &m_CacheEnd);
    }
    m_CacheCurrent = m_CacheStart + (position - block * m_CacheSize);
}

// Size must not exceed the block size, or the rest would span more than the newly locked block.
// With 16-byte blocks, 4 bytes at position 14 put 2 in block 0; the cursor then stands at 18, and
// the other 2 go just before it.
void CachedWriter::WriteAcrossBlocks(const void* data, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const size_t position = GetPosition();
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
        // The position is taken while the cursor still belongs to the old block; afterwards the
        // block holding the end position is locked, so that small writes can continue.
        const size_t position = GetPosition();
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Cacher->WriteDirect(position, in, size);
        m_Block = (position + size) / m_CacheSize;
        m_Cacher->LockCacheBlock(m_Block, &m_CacheStart, &m_CacheEnd);
        m_CacheCurrent = m_CacheStart + (position + size - m_Block * m_CacheSize);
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
