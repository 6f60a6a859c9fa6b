/*
 * Moves a read cursor over a block-structured source, keeping one block or span locked at a time.
 * InitRead fixes the permitted range and takes the first lock, and End releases the last one.
 * Inline reads stay within the span; the others arrive here with a copy of the cursor, which
 * becomes the reader's own, is worked on and is returned with the new span limits. The first range
 * violation sets a lasting flag, after which the copying routines here fill their output with
 * zeros.
 */
#include "Runtime/Serialize/Streams/CachedReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
void LogCorruptedFile(const char* path, uint64_t value, const char* relation, uint64_t limit)
{
    const EngineString message = FormatString(
        "The file '%s' is corrupted! Remove it and launch tamso again!\n[Position out of bounds! %zu %s %zu]", path,
        static_cast<size_t>(value), relation, static_cast<size_t>(limit));
    LogStringToConsole(message.c_str(), 0, __FILE__, __LINE__, kError | kFatal);
}
}

void CachedReader::InitRead(CacheReaderBase& cacher, size_t position, size_t size)
{
    m_Cacher = &cacher;
    m_CacheSize = cacher.GetCacheSize();
    m_MinimumPosition = position;
    m_MaximumPosition = position + size;
    m_ReadLimit = std::min(m_MaximumPosition, cacher.GetFileLength());
    m_SpanLimit = m_ReadLimit / m_CacheSize * m_CacheSize;
    LockCacheBlock(position / m_CacheSize);
    const size_t blockStart = m_BlockPosition;
    // Cuts the first span at the end of the range. With 256-byte blocks, position 300 and size
    // 100, block 1 starts at 256 and is cut to 144 bytes, so it ends at 400.
    if (m_CacheStart != nullptr && m_MaximumPosition >= blockStart &&
        static_cast<size_t>(m_CacheEnd - m_CacheStart) > m_MaximumPosition - blockStart)
        m_CacheEnd = m_CacheStart + (m_MaximumPosition - blockStart);
    // LockCacheBlock derived the limits from the uncut end, so they are computed again.
    UpdateSpanLimits();
    SetCursorPosition(position);
}

CachedReader::CachedReader() = default;

size_t CachedReader::End(size_t position)
{
    // Size 0 lets a cursor exactly at the limit pass; one that skipped beyond it is reported.
    OutOfBoundsCheck(position, 0);
    UnlockCacheBlock();
    // Without a block number, a later unlock does nothing, and the zeroed span end sends any
    // further scalar read to the slow path.
    m_Block = kNoBlock;
    m_CacheStart = m_CacheEnd = nullptr;
    m_Cursor.m_Position = m_Cursor.m_SpanEnd = m_Cursor.m_CheckedEnd = 0;
    m_Cursor.m_SpanBase = 0;
    return position;
}

void CachedReader::LockCacheBlock(size_t block)
{
    m_Block = block;
    m_BlockPosition = block * m_CacheSize;
    m_Cacher->LockCacheSpan(block, &m_CacheStart, &m_CacheEnd);
    if (m_CacheStart == nullptr)
    {
        // Both pointers null make a span of length zero, which CopyAcrossBlocks turns into zeros.
        m_CacheEnd = nullptr;
    }
    else
    {
        // A span covers the block itself and the following whole blocks inside the read limit.
        const size_t spanEnd = std::max(m_BlockPosition + m_CacheSize, m_SpanLimit);
        // With 256-byte blocks and a read limit of 1000, the span limit is 768: a span from block
        // 0 may reach 768, while block 3 is locked alone up to 1024.
        if (static_cast<size_t>(m_CacheEnd - m_CacheStart) > spanEnd - m_BlockPosition)
            m_CacheEnd = m_CacheStart + (spanEnd - m_BlockPosition);
    }
    UpdateSpanLimits();
    m_Cursor.m_Position = m_BlockPosition;
}

void CachedReader::UpdateSpanLimits()
{
    // If the block at position 256 lies at address 5000, the base is 4744 and position 300 is
    // found at 5044.
    m_Cursor.m_SpanBase = reinterpret_cast<uintptr_t>(m_CacheStart) - m_BlockPosition;
    m_Cursor.m_SpanEnd = m_BlockPosition + static_cast<size_t>(m_CacheEnd - m_CacheStart);
    // A checked end of 0 makes CheckBytesLeft and TryReadString leave their fast paths once the
    // range is violated.
    if (m_OutOfBounds)
        m_Cursor.m_CheckedEnd = 0;
    else
        m_Cursor.m_CheckedEnd = std::max(m_BlockPosition, std::min(m_Cursor.m_SpanEnd, m_ReadLimit));
}

void CachedReader::UnlockCacheBlock()
{
    if (m_Block != kNoBlock)
        m_Cacher->UnlockCacheBlock(m_Block);
}

void CachedReader::SetCursorPosition(size_t position)
{
    OutOfBoundsCheck(position, 0);
    if (m_OutOfBounds)
        return;
    // A position inside the locked span needs no block change: the span's blocks pass every check.
    if (position >= m_BlockPosition && position < m_Cursor.m_SpanEnd)
    {
        m_Cursor.m_Position = position;
        return;
    }
    const size_t block = position / m_CacheSize;
    // The block is already the locked one when its bytes end before the position, as after the cut
    // in InitRead; then only the cursor moves.
    if (block != m_Block)
    {
        UnlockCacheBlock();
        LockCacheBlock(block);
    }
    m_Cursor.m_Position = position;
}

void CachedReader::ReportOutOfBounds(size_t position, uint64_t size)
{
    // Saturates instead of wrapping, so a huge size read from a file still compares as beyond the
    // limits.
    const uint64_t end = size > UINT64_MAX - position ? UINT64_MAX : position + size;
    const char* path = m_Cacher->GetPathName();
    // The source's length is tested first, so a truncated file is reported against its real length
    // even when the permitted range is exceeded too.
    if (end > m_Cacher->GetFileLength())
    {
        LogCorruptedFile(path, end, ">", m_Cacher->GetFileLength());
        m_OutOfBounds = true;
    }
    else if (end > m_MaximumPosition)
    {
        LogCorruptedFile(path, end, ">", m_MaximumPosition);
        m_OutOfBounds = true;
    }
    else if (position < m_MinimumPosition)
    {
        LogCorruptedFile(path, end, "<", m_MinimumPosition);
        m_OutOfBounds = true;
    }
    if (m_OutOfBounds)
        m_Cursor.m_CheckedEnd = 0;
}

void CachedReader::CopyAcrossBlocks(void* data, size_t position, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(data);
    // The whole size is checked before any byte is copied, so a value that crosses the limit comes
    // out as all zeros, not as a mix. The final cursor position is left to the caller.
    OutOfBoundsCheck(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        return;
    }
    SetCursorPosition(position);
    size_t remaining = size;
    for (;;)
    {
        // An 8-byte read at 252 whose span ends at 256 takes 4 bytes here and the other 4 after
        // the block change.
        const size_t available = m_Cursor.m_SpanEnd > position ? m_Cursor.m_SpanEnd - position : 0;
        const size_t piece = std::min(available, remaining);
        if (piece != 0)
            std::memcpy(out, m_Cursor.Address(position), piece);
        out += piece;
        remaining -= piece;
        position += piece;
        if (remaining == 0)
            return;
        // The rest lies in the following block; a block that ends short gives nothing more.
        if (position / m_CacheSize == m_Block)
        {
            std::memset(out, 0, remaining);
            return;
        }
        SetCursorPosition(position);
        if (m_OutOfBounds)
        {
            std::memset(out, 0, remaining);
            return;
        }
    }
}

void CachedReader::CopyLarge(void* data, size_t size)
{
    if (size == 0)
        return;
    uint8_t* out = static_cast<uint8_t*>(data);
    size_t position = m_Cursor.m_Position;
    OutOfBoundsCheck(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        // The cursor moves by the full size even on failure, so the fields that follow keep their
        // positions.
        m_Cursor.m_Position = position + size;
        return;
    }
    size_t remaining = size;
    // Copies in three steps: up to a block edge, whole blocks directly, then the tail through a
    // locked block. With 256-byte blocks, 700 bytes from 200 split into 56, 512 and 132.
    const size_t offsetInBlock = position % m_CacheSize;
    if (offsetInBlock != 0)
    {
        const size_t piece = std::min(remaining, m_CacheSize - offsetInBlock);
        CopyAcrossBlocks(out, position, piece);
        out += piece;
        remaining -= piece;
        position += piece;
    }
    const size_t end = std::min(m_Cacher->GetFileLength(), position + remaining);
    const size_t wholeBlocks = end > position ? (end - position) / m_CacheSize : 0;
    if (wholeBlocks != 0)
    {
        const size_t bytes = wholeBlocks * m_CacheSize;
        m_Cacher->DirectRead(out, position, bytes);
        // The cursor now lies past the locked span: the next read changes blocks.
        out += bytes;
        remaining -= bytes;
        position += bytes;
    }
    while (remaining != 0)
    {
        // The position is on a block edge here, so each piece stays within one block.
        const size_t piece = std::min(remaining, m_CacheSize);
        CopyAcrossBlocks(out, position, piece);
        out += piece;
        remaining -= piece;
        position += piece;
    }
    m_Cursor.m_Position = position;
}

ReadCursor CachedReader::ReadAcrossBlocks(const ReadCursor& cursor, void* data, size_t size)
{
    m_Cursor = cursor;
    CopyAcrossBlocks(data, cursor.m_Position, size);
    return m_Cursor;
}

ReadCursor CachedReader::ReadLarge(const ReadCursor& cursor, void* data, size_t size)
{
    m_Cursor = cursor;
    CopyLarge(data, size);
    return m_Cursor;
}

ReadCursor CachedReader::Seek(const ReadCursor& cursor, size_t position)
{
    m_Cursor = cursor;
    SetCursorPosition(position);
    return m_Cursor;
}

ReadCursor CachedReader::CheckRange(const ReadCursor& cursor, uint64_t size)
{
    m_Cursor = cursor;
    // The position does not change, but the returned cursor carries the cleared checked end if the
    // check failed.
    OutOfBoundsCheck(cursor.m_Position, size);
    return m_Cursor;
}

const uint8_t* CachedReader::GetResourceImageData(size_t offset, size_t size)
{
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr)
    {
        ErrorString(FormatString("Resource image for '%s' couldn't be loaded!", m_Cacher != nullptr ? m_Cacher->GetPathName() : "").c_str());
        return nullptr;
    }
    const size_t imageSize = m_ActiveResourceImage->GetSize();
    // Subtracting avoids a sum that could wrap: in an image of 100 bytes, offset 90 with size 20
    // fails because only 10 bytes remain.
    if (offset > imageSize || size > imageSize - offset)
    {
        // Unlike a violation of the read range, this leaves the out-of-bounds flag alone, so reads
        // from the file itself go on.
        LogCorruptedFile(m_Cacher != nullptr ? m_Cacher->GetPathName() : "", static_cast<uint64_t>(offset) + size, ">", imageSize);
        return nullptr;
    }
    return m_ActiveResourceImage->GetData() + offset;
}

void CachedReader::GetResourceImageInfo(size_t offset, size_t size, ResourceImageInfo& info) const
{
    info.offset = offset;
    info.size = size;
    // The path is empty when no image is active; offset and size are passed on as given.
    info.path = m_ActiveResourceImage != nullptr ? m_ActiveResourceImage->GetPath() : EngineString();
}
