/*
 * Builds the blob through a stack of frames, each holding a structure's position, cursor and size.
 * TransferOffsetPtr writes a distance and sets m_PushNext; the Push that follows must use the same
 * alignment, with nothing appended in between, or the distance misses its target. Frames hold
 * offsets, not addresses, because growing the blob can move its memory.
 */
#include "Runtime/Serialize/Transfer/BlobWrite.h"

#include <cstring>

#include "Runtime/Utilities/Log.h"

namespace
{
size_t AlignUp(size_t position, size_t alignment)
{
    // Position 13 with alignment 8 gives 20 & ~7 = 16.
    return (position + alignment - 1) & ~(alignment - 1);
}
}

BlobWrite::BlobWrite(Blob& blob, int targetPlatform)
    : m_Blob(blob), m_TargetPlatform(targetPlatform),
      m_WideOffsets(targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25)
{
}

void BlobWrite::Push(size_t size, size_t alignment)
{
    const size_t position = AlignUp(m_Blob.size(), alignment);
    const size_t oldSize = m_Blob.size();
    m_Blob.reserve(position + size);
    m_Blob.resize_uninitialized(position + size);
    // Clears the alignment gap before the block as well, so padding is zero too.
    std::memset(m_Blob.data() + oldSize, 0, position + size - oldSize);
    m_Frames.push_back(Frame{position, 0, size});
    m_PushNext = false;
}

void BlobWrite::PopFrame()
{
    m_Frames.pop_back();
}

void BlobWrite::AlignCursor(size_t mask)
{
    Frame& frame = m_Frames.back();
    // Unsigned negation yields the distance to the next multiple: offset 16, cursor 5 and mask 3
    // add 3.
    frame.cursor += (0 - (frame.offset + frame.cursor)) & mask;
}

bool BlobWrite::FieldPosition(size_t size, size_t& position) const
{
    const Frame& frame = m_Frames.back();
    if (frame.cursor + size > frame.size)
    {
        ErrorString("A structure written to a blob transfers more bytes than it has");
        return false;
    }
    position = frame.offset + frame.cursor;
    return true;
}

void BlobWrite::TransferOffsetPtr(bool notNull, size_t targetAlignment)
{
    m_PushNext = notNull;
    const size_t fieldSize = (m_WideOffsets ? 8 : 4) + (HasExtendedOffsetPtr() ? 4 : 0);
    size_t field;
    if (FieldPosition(fieldSize, field))
    {
        // With the field at 8, a blob of 20 bytes and target alignment 8, this stores 24 - 8 = 16.
        const int64_t offset = notNull ? static_cast<int64_t>(AlignUp(m_Blob.size(), targetAlignment) - field) : 0;
        if (m_WideOffsets)
        {
            std::memcpy(m_Blob.data() + field, &offset, sizeof(offset));
        }
        else
        {
            const int32_t narrow = static_cast<int32_t>(offset);
            std::memcpy(m_Blob.data() + field, &narrow, sizeof(narrow));
        }
    }
    m_Frames.back().cursor += fieldSize;
}

void BlobWrite::WriteScalar(const void* data, size_t size)
{
    size_t field;
    if (FieldPosition(size, field))
        std::memcpy(m_Blob.data() + field, data, size);
    m_Frames.back().cursor += size;
}
