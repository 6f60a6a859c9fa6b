#pragma once

#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Files/File.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Utilities/EngineString.h"

// Reads a file through a cache of at most maximumBlocks unlocked blocks, reusing the least
// recently used one. The file's length is taken once, at construction.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const char* path, size_t blockSize, size_t maximumBlocks);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* buffer, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileSize; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t block) const { return m_Blocks.count(block) != 0; }

private:
    struct CacheBlock
    {
        uint8_t* data;
        int lockCount;
        unsigned stamp;
    };
    typedef std::map<size_t, CacheBlock, std::less<size_t>, stl_allocator<std::pair<const size_t, CacheBlock>, kMemFile>> BlockMap;

    // Frees the unlocked block with the oldest stamp; false when every block is locked.
    bool FreeLeastRecentlyUsedBlock();
    // The valid bytes of a block: the block size, less at the end of the file.
    size_t BlockLength(size_t block) const;
    // Reads at a position straight from the descriptor: the blocks are the buffer, so the stream's
    // own buffering would only split each block read in two. The bytes read; 0 on an error.
    size_t ReadAt(size_t position, void* buffer, size_t size);

    BlockMap m_Blocks;
    size_t m_BlockSize;
    size_t m_MaximumBlocks;
    size_t m_FileSize;
    unsigned m_UseCounter = 0;
    EngineString m_Path;
    File m_File;
};
