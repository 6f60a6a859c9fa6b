#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImage.h"

// The reading cursor of a binary transfer. Scalars are copied from the locked block of the
// cacher; only a block change calls the cacher. Every read is confined to the range given to
// InitRead: the first violation logs the corrupted-file error, and from then on every read that
// leaves the locked block yields zeros.
//
// A cacher whose blocks lie back to back in memory lends a span of them at once: the cursor then
// runs through the whole blocks of the span that lie inside the permitted range without a block
// change. Every read that the block-by-block cursor would check passes its check there, so the
// span gives the same bytes, errors and zeros; the last partial block is read on its own.
class CachedReader
{
public:
    CachedReader() = default;
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Permits reading [position, position + size) of the cacher and moves to position.
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);
    // Unlocks the block; returns the absolute position reached.
    size_t End();

    template<class T>
    void Read(T& data)
    {
        const uint8_t* const current = m_CacheCurrent;
        // Compared as addresses, so that the sum that is tested is the cursor that moves on.
        const uintptr_t next = reinterpret_cast<uintptr_t>(current) + sizeof(T);
        if (next <= reinterpret_cast<uintptr_t>(m_CacheEnd))
        {
            // The field is stored before the cursor moves: a byte-sized field may alias the
            // cursor, and storing the cursor last lets the next read take it from a register.
            T value;
            std::memcpy(&value, current, sizeof(T));
            data = value;
            m_CacheCurrent = reinterpret_cast<const uint8_t*>(next);
        }
        else
        {
            // The cursor comes back as a value, so that where both paths meet the compiler still
            // holds it in a register.
            m_CacheCurrent = ReadAcrossBlocks(&data, sizeof(T));
        }
    }

    // Bulk read: whole blocks are copied straight from the cacher, bypassing its block cache.
    void Read(void* data, size_t size)
    {
        const uint8_t* const current = m_CacheCurrent;
        if (m_CacheEnd - current >= static_cast<ptrdiff_t>(size))
        {
            CopyBytes(static_cast<uint8_t*>(data), current, size);
            m_CacheCurrent = current + size;
        }
        else
        {
            ReadLarge(data, size);
        }
    }
    // A 32-bit length and that many bytes, read into the string in one step when both lie in
    // the checked part of the locked span. Otherwise nothing is read and false is returned: the
    // caller then reads the length and checks it like any other count.
    template<class String>
    bool TryReadString(String& data)
    {
        const uint8_t* const current = m_CacheCurrent;
        if (m_CheckedEnd - current < static_cast<ptrdiff_t>(sizeof(int32_t)))
            return false;
        uint32_t length;
        std::memcpy(&length, current, sizeof(length));
        const uint8_t* const characters = current + sizeof(int32_t);
        // A negative length reads as a huge one and fails the same test.
        if (length > static_cast<size_t>(m_CheckedEnd - characters))
            return false;
        // A string of that length is overwritten in place, and the cursor then moves by the
        // string's own size: the next read waits on the test of the two, which is predicted,
        // rather than on the load of the length. The end is made opaque to the optimizer, which
        // would otherwise compute it from the length it found equal.
        const size_t size = data.size();
        const uint8_t* sameSizeEnd = characters + size;
        asm("" : "+r"(sameSizeEnd));
        if (size == length)
        {
            CopyBytes(reinterpret_cast<uint8_t*>(data.data()), characters, length);
            m_CacheCurrent = sameSizeEnd;
        }
        else
        {
            // Any other string is assigned the bytes in one call rather than resized, filled and
            // copied over.
            data.assign(reinterpret_cast<const char*>(characters), length);
            m_CacheCurrent = characters + length;
        }
        return true;
    }
    void Skip(size_t size);
    // Runs a call that does not read through this cursor (one that only looks something up) and
    // stores the cursor back after it: where the call's branch meets the others, the compiler
    // then still holds the cursor in a register instead of loading it again.
    template<class Call>
    auto LeavingCursor(Call&& call)
    {
        const uint8_t* const current = m_CacheCurrent;
        auto result = call();
        m_CacheCurrent = current;
        return result;
    }
    // Moves up to the next multiple of 4 of the absolute position.
    void Align()
    {
        // A span that starts on a 4-byte address, as the cachers' blocks do, lets the cursor be
        // rounded up as an address: two steps on the cursor instead of three.
        if (m_CacheStartAligned)
            m_CacheCurrent = reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(m_CacheCurrent) + 3) & ~uintptr_t(3));
        else
            m_CacheCurrent += static_cast<size_t>(m_CacheStart - m_CacheCurrent) & 3;
    }

    size_t GetPosition() const { return static_cast<size_t>(m_CacheCurrent - m_CacheStart) + m_BlockPosition; }
    void SetPosition(size_t position);

    // True when size more bytes may be read from the position; otherwise the range violation is
    // reported like any other and false returned. Counts read from a file are checked with it
    // before anything is sized to them.
    bool CheckBytesLeft(uint64_t size)
    {
        if (!m_OutOfBounds && m_CheckedEnd - m_CacheCurrent >= static_cast<ptrdiff_t>(size))
            return true;
        OutOfBoundsCheck(GetPosition(), size);
        return !m_OutOfBounds;
    }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

    // Resource images: an array field read while an image is active refers to the image's bytes.
    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImages = group; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImages; }
    void SetActiveResourceImage(ResourceImageIndex index) { m_ActiveResourceImage = m_ResourceImages.images[index]; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    // The address of [offset, offset + size) in the active image; null, with an error, when no
    // image is active or the range does not lie inside it.
    const uint8_t* GetResourceImageData(size_t offset, size_t size);
    void GetResourceImageInfo(size_t offset, size_t size, ResourceImageInfo& info) const;

private:
    static constexpr size_t kNoBlock = ~size_t(0);

    // Short strings and arrays are copied with two overlapping fixed-size moves, not a call.
    static void CopyBytes(uint8_t* out, const uint8_t* in, size_t size)
    {
        if (size >= 8 && size <= 16)
        {
            CopyOverlapping<uint64_t>(out, in, size);
        }
        else if (size >= 4 && size < 8)
        {
            CopyOverlapping<uint32_t>(out, in, size);
        }
        else if (size < 4)
        {
            for (size_t i = 0; i < size; ++i)
                out[i] = in[i];
        }
        else
        {
            std::memcpy(out, in, size);
        }
    }
    template<class Word>
    static void CopyOverlapping(uint8_t* out, const uint8_t* in, size_t size)
    {
        Word head;
        Word tail;
        std::memcpy(&head, in, sizeof(Word));
        std::memcpy(&tail, in + size - sizeof(Word), sizeof(Word));
        std::memcpy(out, &head, sizeof(Word));
        std::memcpy(out + size - sizeof(Word), &tail, sizeof(Word));
    }

    // Returns the cursor after the read.
    const uint8_t* ReadAcrossBlocks(void* data, size_t size);
    void ReadLarge(void* data, size_t size);
    // The range check of every block change and counted read: against the limits taken once by
    // InitRead, so that a read in bounds asks the cacher nothing.
    void OutOfBoundsCheck(size_t position, uint64_t size)
    {
        if (!m_OutOfBounds && (position < m_MinimumPosition || position > m_ReadLimit || size > m_ReadLimit - position))
            ReportOutOfBounds(position, size);
    }
    void ReportOutOfBounds(size_t position, uint64_t size);
    void LockCacheBlock(size_t block);
    void UpdateCheckedEnd();
    void UnlockCacheBlock();

    const uint8_t* m_CacheCurrent = nullptr;
    const uint8_t* m_CacheStart = nullptr;
    const uint8_t* m_CacheEnd = nullptr;
    // Whether m_CacheStart lies on a multiple of 4 bytes.
    bool m_CacheStartAligned = true;
    CacheReaderBase* m_Cacher = nullptr;
    size_t m_Block = kNoBlock;
    // The absolute position of m_CacheStart: the locked block's first byte.
    size_t m_BlockPosition = 0;
    size_t m_CacheSize = 0;
    size_t m_MinimumPosition = 0;
    size_t m_MaximumPosition = 0;
    // The end of the locked span's bytes that lie below the read limit: a count that fits before
    // it passes the range check. Counts are up to 2^32 times a small element size, so their
    // ptrdiff_t comparison against it is exact. Null once the range is violated.
    const uint8_t* m_CheckedEnd = nullptr;
    // The lesser of the maximum position and the cacher's length.
    size_t m_ReadLimit = 0;
    // The read limit rounded down to a block edge: no span reaches past it.
    size_t m_SpanLimit = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImageGroup m_ResourceImages;
};
