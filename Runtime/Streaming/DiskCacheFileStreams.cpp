/*
 * Turns a downloaded body, decoded or raw, into member files through a DiskCacheWriter. The first
 * batch supplies the directory and has room made in the cache; then it and the later ones go to
 * WriteMembers with the unpacked position of their first byte, so batches must come in order. An
 * error text from the writer becomes the stream's error, and once one is set Finish no longer
 * moves the folder into place.
 */
#include "Runtime/Streaming/DiskCacheFileStreams.h"

#include <algorithm>
#include <cstring>

namespace
{
void AppendEntry(FileStreamEntries& entries, const char* name, uint32_t start, uint32_t end)
{
    // The entry's blocks pointer stays null because the bytes go to files, so CheckCRC passes over
    // it.
    FileStreamEntry& entry = entries.emplace_back();
    entry.name = name;
    entry.end = end;
    entry.start = start;
}
}

// "TamsoWeb"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const char* cacheName, int cacheVersion)
    : m_Writer(cacheName, cacheVersion)
{
}

void CompressedFileStreamDiskCache::AddDirectoryEntry(const char* name, uint32_t start, uint32_t end)
{
    AppendEntry(MutableEntries(), name, start, end);
}

bool CompressedFileStreamDiskCache::WriteDecompressed(size_t count)
{
    const uint32_t position = GetProducedCount();
    if (position == 0)
    {
        if (const char* error = m_Writer.CheckRoom(GetSize()))
        {
            SetError(error);
            return false;
        }
        if (!ReadDirectory(GetOutputBuffer(), count))
            return false;
    }
    // Bytes decoded past the declared size are dropped: with size 300000, position 262144 and
    // count 40000, only 37856 are written.
    const size_t length = std::min<size_t>(count, GetSize() - position);
    if (const char* error = m_Writer.WriteMembers(GetEntries(), position, GetOutputBuffer(), length))
    {
        SetError(error);
        return false;
    }
    return true;
}

void CompressedFileStreamDiskCache::Finish()
{
    // After an error the temporary folder stays unmoved, and the writer's destructor deletes it.
    if (!HasError())
    {
        if (const char* error = m_Writer.Finish(GetEntries()))
            SetError(error);
    }
    CompressedFileStream::Finish();
}

// "TamsoRaw"

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const char* cacheName, int cacheVersion)
    : m_Writer(cacheName, cacheVersion)
{
}

void UncompressedFileStreamDiskCache::AddDirectoryEntry(const char* name, uint32_t start, uint32_t end)
{
    AppendEntry(MutableEntries(), name, start, end);
}

void UncompressedFileStreamDiskCache::FeedData(const uint8_t* bytes, size_t length)
{
    if (HasError())
        return;
    if (m_Staging.empty())
        m_Staging.resize_uninitialized(kStagingSize);
    if (GetProcessedSize() > GetSize() || length == 0)
        return;
    while (length != 0 && !HasError())
    {
        const size_t piece = std::min(length, kStagingSize);
        std::memcpy(m_Staging.data(), bytes, piece);
        WriteToCache(m_Staging.data(), piece);
        // Advanced only after the write, since WriteToCache takes this count as the piece's
        // position. Feeding 600000 bytes gives pieces at 0, 262144 and 524288, the last 75712
        // long.
        m_Processed.fetch_add(static_cast<uint32_t>(piece), std::memory_order_acq_rel);
        bytes += piece;
        length -= piece;
    }
}

void UncompressedFileStreamDiskCache::WriteToCache(const uint8_t* bytes, size_t count)
{
    if (!m_DirectoryRead)
    {
        if (!ReadDirectory(bytes, count))
            return;
        if (const char* error = m_Writer.CheckRoom(GetSize()))
        {
            SetError(error);
            return;
        }
        m_DirectoryRead = true;
    }
    if (const char* error = m_Writer.WriteMembers(GetEntries(), GetProcessedSize(), bytes, count))
        SetError(error);
}

void UncompressedFileStreamDiskCache::Finish()
{
    if (HasError())
        return;
    if (const char* error = m_Writer.Finish(GetEntries()))
        SetError(error);
}
