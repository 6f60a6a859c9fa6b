#pragma once

#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Utilities/EngineString.h"

// Reads a set of equal memory blocks (not owned) holding size bytes in all, under a name for the
// messages about them ("none" without one).
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t* const* blocks, size_t size, size_t blockSize, const char* name = nullptr)
        : m_Blocks(blocks), m_Size(size), m_BlockSize(blockSize), m_Name(name != nullptr ? name : "none") {}

    void DirectRead(void* buffer, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Name.c_str(); }
    size_t GetFileLength() const override { return m_Size; }
    const void* GetAddressOfMemory() const override { return m_Blocks[0]; }

private:
    uint8_t* const* m_Blocks;
    size_t m_Size;
    size_t m_BlockSize;
    EngineString m_Name;
};
