/*
 * Copies arriving body bytes into memory blocks and publishes two counts: bytes stored, which
 * bounds directory reads, and bytes processed, which is compared with the expected size at the
 * end. The expected size must be set before the first feed, since that feed sizes the block table.
 */
#include "Runtime/Streaming/UncompressedFileStream.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

void UncompressedFileStream::AddDirectoryEntry(const char* name, uint32_t start, uint32_t end)
{
    AddEntryIfAvailable(name, start, end, m_Blocks, GetStoredSize());
}

bool UncompressedFileStream::ReadDirectoryFromBlocks(bool clearFailure)
{
    return FileStream::ReadDirectoryFromBlocks(m_Blocks, GetStoredSize(), clearFailure);
}

void UncompressedFileStream::Finish()
{
    ReadDirectoryFromBlocks(false);
    CheckCRC();
}

void UncompressedFileStream::FeedData(const uint8_t* bytes, size_t length)
{
    if (HasError())
        return;
    const uint32_t expected = GetSize();
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(expected))
    {
        SetError(kOutOfMemoryError);
        return;
    }
    const uint32_t processed = m_Processed.load(std::memory_order_relaxed);
    // Summed in 64 bits, because a 32-bit sum could wrap and pass the check below.
    const uint64_t total = uint64_t(processed) + length;
    if (total > expected)
    {
        const uint32_t kept = total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
        // No error is set here; the larger processed count lets WebStream::CheckFileLength report
        // the mismatch when the data ends.
        m_Processed.store(kept, std::memory_order_release);
        ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(kept), static_cast<int>(expected)).c_str());
        return;
    }
    if (!m_Blocks.Write(processed, bytes, length))
    {
        SetError(kOutOfMemoryError);
        return;
    }
    // Stored goes first, so a reader that sees the new processed count also finds those bytes
    // counted as stored.
    m_Stored.store(static_cast<uint32_t>(total), std::memory_order_release);
    m_Processed.store(static_cast<uint32_t>(total), std::memory_order_release);
}
