#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Transfer/UnalignedAccess.h"

class CachedReader;

// The part of a reading cursor that every read uses: the absolute position and where the
// locked span of blocks lies. Scalars are copied from the span; a block change and every error
// go through the reader, which is handed a copy of the cursor and returns it moved on. A transfer
// holds its own cursor by value and never lends its address, so that the compiler keeps the
// cursor in registers across the fields of a record. Reads of scalars and bytes are always
// inlined: one left out of line would take the cursor's address and put it back in memory.
//
// The cursor is the absolute position itself, and the locked span is found at a fixed distance
// from it. A read moves the position by the read's size on every path, the block change and the
// error included, so that the compiler sees the positions of a record's fields as constant
// distances from the record's first one rather than as a chain of dependent steps.
class ReadCursor
{
public:
    template<class T>
    void Read(T& data, CachedReader& reader);
    // Bulk read: whole blocks are copied straight from the cacher, bypassing its block cache.
    // Sizes are those of memory that the caller holds, so the sum cannot wrap.
    void Read(void* data, size_t size, CachedReader& reader);
    // A 32-bit length and that many bytes, read into the string in one step when both lie in
    // the checked part of the locked span. Otherwise nothing is read and false is returned: the
    // caller then reads the length and checks it like any other count.
    template<class String>
    bool TryReadString(String& data);
    void Skip(size_t size, CachedReader& reader);
    // Moves up to the next multiple of 4 of the absolute position.
    void Align() { m_Position = (m_Position + 3) & ~size_t(3); }
    size_t GetPosition() const { return m_Position; }
    // True when size more bytes may be read from the position; otherwise the range violation is
    // reported like any other and false returned.
    bool CheckBytesLeft(uint64_t size, CachedReader& reader);
    // Takes another cursor field by field. The reader stores each field on its own, and a load
    // of the same width receives a field just stored at once, where the wider loads of a plain
    // copy would wait for the stores to complete.
    void TakeFieldByField(const ReadCursor& other)
    {
        size_t position = other.m_Position;
        uintptr_t spanBase = other.m_SpanBase;
        size_t spanEnd = other.m_SpanEnd;
        size_t checkedEnd = other.m_CheckedEnd;
        asm("" : "+r"(position), "+r"(spanBase), "+r"(spanEnd), "+r"(checkedEnd));
        m_Position = position;
        m_SpanBase = spanBase;
        m_SpanEnd = spanEnd;
        m_CheckedEnd = checkedEnd;
    }
    // A copy to hand to the reader's cursor calls, which take it by reference: lending this
    // cursor's own address would keep it out of registers wherever it is used.
    ReadCursor Copy() const { return *this; }

    // Runs a call that does not read through this cursor (one that only looks something up) and
    // stores the cursor back after it: where a cursor lives in memory that the call might change,
    // the compiler then still holds it in a register instead of loading it again.
    template<class Call>
    auto LeavingCursor(Call&& call)
    {
        const size_t position = m_Position;
        auto result = call();
        m_Position = position;
        return result;
    }

private:
    friend class CachedReader;

    // The address of an absolute position inside the locked span.
    const uint8_t* Address(size_t position) const { return reinterpret_cast<const uint8_t*>(m_SpanBase + position); }

    // The absolute position of the cursor.
    size_t m_Position = 0;
    // The address of absolute position 0 as the locked span lies in memory: a position inside
    // the span is found at m_SpanBase + position (unsigned arithmetic, so it may wrap).
    uintptr_t m_SpanBase = 0;
    // The absolute position where the locked span's bytes end; the block's position when no
    // block is locked, so that every read there changes blocks.
    size_t m_SpanEnd = 0;
    // The absolute position where the bytes of the locked span that lie below the read limit
    // end: a count that fits before it passes the range check. 0 once the range is violated.
    size_t m_CheckedEnd = 0;
};

// The reading side of a binary transfer over a cacher. Only a block change calls the cacher.
// Every read is confined to the range given to InitRead: the first violation logs the
// corrupted-file error, and from then on every read that leaves the locked block yields zeros.
//
// A cacher whose blocks lie back to back in memory lends a span of them at once: the cursor then
// runs through the whole blocks of the span that lie inside the permitted range without a block
// change. Every read that the block-by-block cursor would check passes its check there, so the
// span gives the same bytes, errors and zeros; the last partial block is read on its own.
//
// The reader keeps a cursor of its own for reading through it directly. A transfer takes a copy
// of it (GetCursor) and hands it to the reader's cursor calls, which continue from the cursor
// they are given; while a transfer reads, the reader's own cursor is not used.
class CachedReader
{
public:
    CachedReader();
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Permits reading [position, position + size) of the cacher and moves to position.
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);
    // Unlocks the block; returns the absolute position reached.
    size_t End() { return End(m_Cursor.GetPosition()); }
    // The same at the position a transfer's cursor reached.
    size_t End(size_t position);
    const ReadCursor& GetCursor() const { return m_Cursor; }

    // Reading through the reader's own cursor.
    template<class T>
    void Read(T& data) { m_Cursor.Read(data, *this); }
    void Read(void* data, size_t size) { m_Cursor.Read(data, size, *this); }
    template<class String>
    bool TryReadString(String& data) { return m_Cursor.TryReadString(data); }
    void Skip(size_t size) { m_Cursor.Skip(size, *this); }
    void Align() { m_Cursor.Align(); }
    size_t GetPosition() const { return m_Cursor.GetPosition(); }
    void SetPosition(size_t position) { m_Cursor = Seek(m_Cursor, position); }
    // Counts read from a file are checked with it before anything is sized to them.
    bool CheckBytesLeft(uint64_t size) { return m_Cursor.CheckBytesLeft(size, *this); }

    // The cursor calls: each continues from the cursor given and returns it moved on. A cursor
    // that should stay in registers passes a copy (ReadCursor::Copy), never itself.
    // Reads size bytes at the cursor's position, locking the blocks they lie in; the caller then
    // moves the position past them.
    ReadCursor ReadAcrossBlocks(const ReadCursor& cursor, void* data, size_t size);
    ReadCursor ReadLarge(const ReadCursor& cursor, void* data, size_t size);
    ReadCursor Seek(const ReadCursor& cursor, size_t position);
    // Reports the violation when size bytes from the cursor's position leave the range.
    ReadCursor CheckRange(const ReadCursor& cursor, uint64_t size);

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // The absolute position where the permitted range ends.
    size_t GetReadLimit() const { return m_ReadLimit; }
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

    // The work of the cursor calls, on the reader's own cursor.
    void CopyAcrossBlocks(void* data, size_t position, size_t size);
    void CopyLarge(void* data, size_t size);
    void SetCursorPosition(size_t position);
    // The range check of every block change and counted read: against the limits taken once by
    // InitRead, so that a read in bounds asks the cacher nothing.
    void OutOfBoundsCheck(size_t position, uint64_t size)
    {
        if (!m_OutOfBounds && (position < m_MinimumPosition || position > m_ReadLimit || size > m_ReadLimit - position))
            ReportOutOfBounds(position, size);
    }
    void ReportOutOfBounds(size_t position, uint64_t size);
    void LockCacheBlock(size_t block);
    void UpdateSpanLimits();
    void UnlockCacheBlock();

    ReadCursor m_Cursor;
    const uint8_t* m_CacheStart = nullptr;
    const uint8_t* m_CacheEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    size_t m_Block = kNoBlock;
    // The absolute position of m_CacheStart: the locked block's first byte.
    size_t m_BlockPosition = 0;
    size_t m_CacheSize = 0;
    size_t m_MinimumPosition = 0;
    size_t m_MaximumPosition = 0;
    // The lesser of the maximum position and the cacher's length.
    size_t m_ReadLimit = 0;
    // The read limit rounded down to a block edge: no span reaches past it.
    size_t m_SpanLimit = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImageGroup m_ResourceImages;
};

template<class T>
[[gnu::always_inline]] inline void ReadCursor::Read(T& data, CachedReader& reader)
{
    const size_t position = m_Position;
    const size_t next = position + sizeof(T);
    if (next <= m_SpanEnd)
        LoadUnaligned(data, Address(position));
    else
        *this = reader.ReadAcrossBlocks(Copy(), &data, sizeof(T));
    m_Position = next;
}

[[gnu::always_inline]] inline void ReadCursor::Read(void* data, size_t size, CachedReader& reader)
{
    const size_t position = m_Position;
    if (position + size <= m_SpanEnd)
    {
        CopyShortBytes(static_cast<uint8_t*>(data), Address(position), size);
        m_Position = position + size;
    }
    else
    {
        *this = reader.ReadLarge(Copy(), data, size);
    }
}

template<class String>
bool ReadCursor::TryReadString(String& data)
{
    const size_t position = m_Position;
    const size_t characters = position + sizeof(int32_t);
    // A string whose length is the one it has is overwritten in place, tested against the
    // checked span once for the length and the characters together; the cursor then moves by
    // the string's own size, so that the next read waits on the test of the two lengths,
    // which is predicted, rather than on the load of the length. The end is made opaque to
    // the optimizer, which would otherwise compute it from the length it found equal.
    const size_t size = data.size();
    size_t sameSizeEnd = characters + size;
    asm("" : "+r"(sameSizeEnd));
    uint32_t length;
    if (sameSizeEnd <= m_CheckedEnd)
    {
        LoadUnaligned(length, Address(position));
        if (length == size)
        {
            CopyShortBytes(reinterpret_cast<uint8_t*>(data.data()), Address(characters), size);
            m_Position = sameSizeEnd;
            return true;
        }
    }
    else
    {
        if (characters > m_CheckedEnd)
            return false;
        LoadUnaligned(length, Address(position));
    }
    // A negative length reads as a huge one and fails the same test.
    if (length > m_CheckedEnd - characters)
        return false;
    // Any other string is assigned the bytes in one call rather than resized, filled and
    // copied over.
    data.assign(reinterpret_cast<const char*>(Address(characters)), length);
    m_Position = characters + length;
    return true;
}

inline void ReadCursor::Skip(size_t size, CachedReader& reader)
{
    if (m_Position + size <= m_SpanEnd)
        m_Position += size;
    else
        *this = reader.Seek(Copy(), m_Position + size);
}

inline bool ReadCursor::CheckBytesLeft(uint64_t size, CachedReader& reader)
{
    // A violated range has a checked end of 0; so has an empty range at 0, which the reader
    // then checks itself. The reader's own flag is not asked in bounds.
    if (m_CheckedEnd != 0 && m_Position <= m_CheckedEnd && m_CheckedEnd - m_Position >= size)
        return true;
    *this = reader.CheckRange(Copy(), size);
    return !reader.IsOutOfBounds();
}
