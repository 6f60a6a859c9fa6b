#pragma once

#include <atomic>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Streaming/FileStream.h"

struct LzmaDecoderState;

// The LZMA-coded body of a "TamsoWeb" stream: a 13-byte header (the properties byte, the
// dictionary size, the unpacked size of which the low 4 bytes count), then the coded bytes. Decodes
// in rounds of at most kOutputBufferSize bytes into an output buffer that the variant stores.
class CompressedFileStream : public FileStream
{
public:
    static constexpr size_t kLzmaHeaderSize = 13;
    static constexpr size_t kOutputBufferSize = 262144;

    CompressedFileStream();
    ~CompressedFileStream() override;

    void Finish() override;
    void FeedData(const uint8_t* bytes, size_t length) override;
    uint32_t GetSize() const override { return m_DeclaredSize.load(std::memory_order_acquire); }
    uint32_t GetProcessedSize() const override { return m_Produced.load(std::memory_order_acquire); }

protected:
    // Takes count new bytes from the output buffer; the produced count is still the unpacked
    // position of the first. False (with the error set) when they cannot be kept.
    virtual bool WriteDecompressed(size_t count) = 0;
    const uint8_t* GetOutputBuffer() const { return m_Output; }
    // The produced count as the decoder thread sees it.
    uint32_t GetProducedCount() const { return m_Produced.load(std::memory_order_relaxed); }

private:
    bool ReadLzmaHeader(const uint8_t* bytes, size_t length);
    void Decompress(const uint8_t* bytes, size_t length);
    void ReleaseDecoder();

    OwnedPtr<LzmaDecoderState, kMemFile> m_Decoder;
    bool m_HeaderRead = false;
    bool m_Started = false;
    bool m_DecodingEnded = false;
    uint8_t* m_Output = nullptr;
    std::atomic<uint32_t> m_DeclaredSize{0};
    std::atomic<uint32_t> m_Produced{0};
};

// The decoded body kept in memory blocks.
class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    ~CompressedFileStreamMemory() override;

    void AddDirectoryEntry(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    FileStreamKind GetKind() const override { return kFileStreamCompressedMemory; }

    // Rereads the directory from the first block; true before any block exists.
    bool ReadDirectoryFromBlocks(bool clearFailure);

    const FileStreamBlocks& GetBlocks() const { return m_Blocks; }

protected:
    bool WriteDecompressed(size_t count) override;

private:
    FileStreamBlocks m_Blocks;
};
