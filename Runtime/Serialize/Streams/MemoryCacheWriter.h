#pragma once

#include "Runtime/Serialize/Streams/CacheWriterBase.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Utilities/dynamic_array.h"

// Writes into an engine byte array (not owned), grown as blocks are locked; completing the
// write sizes the array to the bytes written and shrinks its capacity to match. A span runs to
// the last whole block of the array's capacity, so that the writer changes blocks only as often
// as the array doubles.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(data) {}

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) override;
    void LockCacheSpan(size_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kMemoryCacheBlockSize; }
    size_t GetFileLength() const override { return m_Data.size(); }
    bool CanWriteDirect() const override { return true; }
    void WriteDirect(size_t position, const void* data, size_t size) override;

private:
    // Makes the array at least size bytes long, its capacity growing geometrically.
    void GrowTo(size_t size);

    dynamic_array<uint8_t>& m_Data;
    int m_LockCount = 0;
};
