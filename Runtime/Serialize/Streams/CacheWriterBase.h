#pragma once

#include <cstddef>
#include <cstdint>

// A block-structured byte sink written by a CachedWriter.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // The final length is size; true on success.
    virtual bool CompleteWriting(size_t size) = 0;
    // Makes the block available for writing: its first byte and one past its last byte.
    virtual void LockCacheBlock(size_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    // Locks the block like LockCacheBlock, but end may lie past the block's own end when the
    // sink already holds the blocks after it back to back: a writer then crosses those block
    // edges without calling the sink. UnlockCacheBlock(block) releases the whole span.
    virtual void LockCacheSpan(size_t block, uint8_t** start, uint8_t** end) { LockCacheBlock(block, start, end); }
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const { return "MemoryStream"; }
    virtual size_t GetFileLength() const = 0;

    // A sink with contiguous storage takes large writes in one copy: WriteDirect copies size
    // bytes to the absolute position, the sink growing to hold them. Called with no block locked.
    virtual bool CanWriteDirect() const { return false; }
    virtual void WriteDirect(size_t /*position*/, const void* /*data*/, size_t /*size*/) {}

    // No sink keeps its bytes contiguous: logs an error and gives null.
    const void* GetAddressOfMemory() const;
};
