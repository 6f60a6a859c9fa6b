#pragma once

#include <cstddef>
#include <cstdint>

// A block-structured byte source read by a CachedReader: a file through a block cache, a set of
// memory blocks or a byte array. Positions are absolute byte offsets in the source.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes from the absolute position into the buffer, bypassing any block cache.
    virtual void DirectRead(void* buffer, size_t position, size_t size) = 0;
    // Makes the block available: its first byte and one past its last valid byte.
    virtual void LockCacheBlock(size_t block, const uint8_t** start, const uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    // Locks the block like LockCacheBlock, but end may lie past the block's own end when the
    // blocks after it follow back to back in memory: a reader then crosses those block edges
    // without calling the source. UnlockCacheBlock(block) releases the whole span.
    virtual void LockCacheSpan(size_t block, const uint8_t** start, const uint8_t** end) { LockCacheBlock(block, start, end); }
    // Block size in bytes, a multiple of 4.
    virtual size_t GetCacheSize() const = 0;
    // Names the source in messages.
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole data when it is one contiguous block; the base logs an error and gives null.
    virtual const void* GetAddressOfMemory() const;
};
