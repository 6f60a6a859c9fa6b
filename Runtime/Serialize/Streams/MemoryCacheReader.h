#pragma once

#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// Block size of the in-memory cachers and sinks.
inline constexpr size_t kMemoryCacheBlockSize = 256;

// Reads an engine byte array (not owned) in 256-byte blocks.
class MemoryCacheReader : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& data) : m_Data(data) {}

    void DirectRead(void* buffer, size_t position, size_t size) override;
    // A block beyond the array gives a null start.
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override;
    // The span runs to the end of the array.
    void LockCacheSpan(size_t block, const uint8_t** start, const uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    const void* GetAddressOfMemory() const override { return m_Data.data(); }

private:
    const dynamic_array<uint8_t>& m_Data;
    int m_LockCount = 0;
};
