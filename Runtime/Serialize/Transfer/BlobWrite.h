#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/Transfer/OffsetPtr.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/dynamic_array.h"

// Flattens a tree of plain structures linked by offset pointers into one position-independent
// block, the blob: every structure is copied in, and every offset pointer is rewritten to the
// distance from the pointer field to the copied target. The root lands at position 0 and each
// target after everything written before it, at its own alignment; a blob is read in place at
// a 16-byte aligned address.
//
// A structure provides `template<class TransferFunction> void Transfer(TransferFunction&)`
// transferring every field in memory order: scalars and nested structures with Transfer,
// offset pointers to one target with Transfer, arrays (an offset pointer and a separate
// element count) with TransferArray after their count.
class BlobWrite
{
public:
    typedef dynamic_array<uint8_t> Blob;

    // The blob is the caller's, empty. Every writer of this system passes target platform -2:
    // offset pointers of 8 bytes (4-byte offset and the resolved-address slot).
    BlobWrite(Blob& blob, int targetPlatform);
    BlobWrite(const BlobWrite&) = delete;
    BlobWrite& operator=(const BlobWrite&) = delete;

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }

    // Writes one field: a scalar at the cursor of the structure being written, a structure in
    // place, or an offset pointer followed by its target.
    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);

    // Writes an array's offset pointer; when count is not 0, the elements follow as a new block.
    template<class T>
    void TransferArray(OffsetPtr<T>& data, uint32_t count, const char* name);

    // The steps the field transfers are made of.
    // Starts a block of size bytes at the blob's end rounded up to the alignment (a power of two),
    // zero-filled, and makes it the structure being written.
    void Push(size_t size, size_t alignment);
    void PopFrame();
    bool HasExtendedOffsetPtr() const { return m_TargetPlatform == -2; }
    void EnterStruct() {}
    // Moves the cursor so that the next field starts at a multiple of mask + 1 in the blob.
    void AlignCursor(size_t mask);
    // Writes the offset to where the next block will start (0 for null) and passes the field;
    // the next structure transferred starts that block when notNull.
    void TransferOffsetPtr(bool notNull, size_t targetAlignment);
    void WriteScalar(const void* data, size_t size);

private:
    struct Frame
    {
        size_t offset;  // position of the structure in the blob
        size_t cursor;  // bytes of it written so far
        size_t size;
    };

    template<class T>
    struct IsOffsetPtr : std::false_type {};
    template<class T>
    struct IsOffsetPtr<OffsetPtr<T>> : std::true_type {};

    template<class T>
    void TransferPointer(OffsetPtr<T>& data);
    // The top frame's cursor as a blob position, when size more bytes fit in the frame.
    bool FieldPosition(size_t size, size_t& position) const;

    Blob& m_Blob;
    int m_TargetPlatform;
    bool m_PushNext = true;
    bool m_WideOffsets;
    dynamic_array<Frame> m_Frames{kMemDynamicArray};
};

template<class T>
void BlobWrite::Transfer(T& data, const char*, TransferMetaFlags)
{
    const bool push = m_PushNext;
    if (push)
        Push(sizeof(T), alignof(T));
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
    {
        AlignCursor(alignof(T) - 1);
        WriteScalar(&data, sizeof(T));
    }
    else if constexpr (IsOffsetPtr<T>::value)
    {
        TransferPointer(data);
    }
    else
    {
        AlignCursor(alignof(T) - 1);
        EnterStruct();
        const size_t start = m_Frames.back().cursor;
        data.Transfer(*this);
        m_Frames.back().cursor = start + sizeof(T);
    }
    if (push)
        PopFrame();
}

template<class T>
void BlobWrite::TransferPointer(OffsetPtr<T>& data)
{
    AlignCursor(alignof(OffsetPtr<T>) - 1);
    T* const target = data.Get();
    TransferOffsetPtr(target != nullptr, alignof(T));
    if (target != nullptr)
        Transfer(*target, "data");
}

template<class T>
void BlobWrite::TransferArray(OffsetPtr<T>& data, uint32_t count, const char*)
{
    AlignCursor(alignof(OffsetPtr<T>) - 1);
    T* const elements = count != 0 ? data.Get() : nullptr;
    TransferOffsetPtr(elements != nullptr, alignof(T));
    if (elements == nullptr)
        return;
    Push(static_cast<size_t>(count) * sizeof(T), alignof(T));
    for (uint32_t i = 0; i < count; ++i)
        Transfer(elements[i], "data");
    PopFrame();
}
