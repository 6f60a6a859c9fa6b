#pragma once

#include <atomic>

#include "Runtime/Streaming/CompressedFileStream.h"
#include "Runtime/Streaming/DiskCacheWriter.h"
#include "Runtime/Utilities/dynamic_array.h"

// The file streams of a download that is to be cached: instead of memory blocks, each member of
// the directory is written into a file of its name in a temporary folder of the bundle cache,
// which Finish moves into the bundle's folder. Every member is listed as soon as the directory is
// read. The CRC is checked when the cached copy is opened, not here. Decoder thread.

// A "TamsoWeb" body: the directory comes from the first decoded bytes.
class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const char* cacheName, int cacheVersion);

    void AddDirectoryEntry(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    FileStreamKind GetKind() const override { return kFileStreamCompressedDiskCache; }

    const DiskCacheWriter& GetWriter() const { return m_Writer; }

protected:
    bool WriteDecompressed(size_t count) override;

private:
    DiskCacheWriter m_Writer;
};

// A "TamsoRaw" body: pieces of at most kStagingSize bytes pass through one staging block; the
// directory must lie within the first piece.
class UncompressedFileStreamDiskCache : public FileStream
{
public:
    static constexpr size_t kStagingSize = 262144;

    UncompressedFileStreamDiskCache(const char* cacheName, int cacheVersion);

    void SetExpectedSize(uint32_t size) { m_ExpectedSize.store(size, std::memory_order_release); }

    void AddDirectoryEntry(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void FeedData(const uint8_t* bytes, size_t length) override;
    FileStreamKind GetKind() const override { return kFileStreamUncompressedDiskCache; }
    uint32_t GetSize() const override { return m_ExpectedSize.load(std::memory_order_acquire); }
    uint32_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    const DiskCacheWriter& GetWriter() const { return m_Writer; }
    // The staging blocks made so far (one at most).
    size_t GetStagingBlockCount() const { return m_Staging.empty() ? 0 : 1; }

private:
    void WriteToCache(const uint8_t* bytes, size_t count);

    DiskCacheWriter m_Writer;
    dynamic_array<uint8_t> m_Staging{kMemFile};
    bool m_DirectoryRead = false;
    std::atomic<uint32_t> m_ExpectedSize{0};
    std::atomic<uint32_t> m_Processed{0};
};
