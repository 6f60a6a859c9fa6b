/*
 * Serves reads from bytes held in memory and logs the direct reads, block locks and block unlocks
 * in the order they arrive, so that a test can compare them with the accesses it expects.
 * Positions and block numbers must lie within the vector.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/Streams/CacheReaderBase.h"

// A cacher over a byte vector with any block size that records how it is used.
class RecordingCacher : public CacheReaderBase
{
public:
    RecordingCacher(std::vector<uint8_t> bytes, size_t blockSize) : m_Bytes(std::move(bytes)), m_BlockSize(blockSize) {}

    void DirectRead(void* buffer, size_t position, size_t size) override
    {
        directReads.push_back({position, size});
        std::memcpy(buffer, m_Bytes.data() + position, size);
    }
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override
    {
        // The block is handed out as pointers into the vector, without a copy. The last block may
        // be short: with 10 bytes and a block size of 4, block 2 covers bytes 8 and 9.
        lockedBlocks.push_back(block);
        *start = m_Bytes.data() + block * m_BlockSize;
        *end = m_Bytes.data() + std::min(m_Bytes.size(), (block + 1) * m_BlockSize);
    }
    void UnlockCacheBlock(size_t block) override { unlockedBlocks.push_back(block); }
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "recorded"; }
    size_t GetFileLength() const override { return m_Bytes.size(); }

    struct Range
    {
        size_t position;
        size_t size;
        bool operator==(const Range& other) const { return position == other.position && size == other.size; }
    };
    std::vector<Range> directReads;
    std::vector<size_t> lockedBlocks;
    std::vector<size_t> unlockedBlocks;

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_BlockSize;
};

// Bytes 0, 1, 2, ... (mod 251, so that no block repeats another).
inline std::vector<uint8_t> CountingBytes(size_t size)
{
    // With 256-byte blocks, for example, the second block starts with 256 % 251 = 5.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}
