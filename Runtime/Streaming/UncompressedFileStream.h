#pragma once

#include <atomic>

#include "Runtime/Streaming/FileStream.h"

// The stored body of a "TamsoRaw" stream, kept in memory blocks as it arrives. Its expected size
// is the header's complete file size minus its header size.
class UncompressedFileStream : public FileStream
{
public:
    void SetExpectedSize(uint32_t size) { m_ExpectedSize.store(size, std::memory_order_release); }

    void AddDirectoryEntry(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    // Bytes beyond the expected size are not stored: "Processing more than expected, %d < %d" is
    // logged and the processed count keeps the larger value.
    void FeedData(const uint8_t* bytes, size_t length) override;
    FileStreamKind GetKind() const override { return kFileStreamUncompressedMemory; }
    uint32_t GetSize() const override { return m_ExpectedSize.load(std::memory_order_acquire); }
    uint32_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    // Rereads the directory from the first block; true before any block exists.
    bool ReadDirectoryFromBlocks(bool clearFailure);

    const FileStreamBlocks& GetBlocks() const { return m_Blocks; }

private:
    // The bytes actually kept: the processed count may run past them after an overflow.
    uint32_t GetStoredSize() const { return m_Stored.load(std::memory_order_acquire); }

    FileStreamBlocks m_Blocks;
    std::atomic<uint32_t> m_ExpectedSize{0};
    std::atomic<uint32_t> m_Processed{0};
    std::atomic<uint32_t> m_Stored{0};
};
