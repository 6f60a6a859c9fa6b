/*
 * Gives decoders one way to read and seek, whether the bytes come from a file, memory or
 * callbacks. Each static Open checks its input, builds the source and sets the caller's pointer
 * only on success. Positions count from the start of the source, not of the underlying file, and
 * Read moves them by the bytes it delivered. PrefixedByteSource wraps another source, and the two
 * helpers at the end work on any of them.
 */
#include "Platform/AudioKit/ByteSource.h"

#include <cstring>
#include <utility>

namespace AudioKit
{
FileByteSource::~FileByteSource()
{
    // The source owns the file from its construction on.
    std::fclose(m_File);
}

Result FileByteSource::Open(const char* path, uint64_t offset, uint64_t length, ByteSourcePtr* source)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return kResultFileNotFound;
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return kResultFileBad;
    }
    const long end = std::ftell(file);
    // A failed ftell counts as size 0, so a nonzero offset or length is then refused.
    const uint64_t fileSize = end < 0 ? 0 : static_cast<uint64_t>(end);
    // Comparing with fileSize - offset avoids a sum that could wrap, and the first test keeps that
    // difference from going below 0. In a 100-byte file, offset 40 with length 0 gives 60 bytes;
    // with length 70 it is refused.
    if (offset > fileSize || (length != 0 && length > fileSize - offset))
    {
        std::fclose(file);
        return kResultFileBad;
    }
    KitPtr<FileByteSource> opened = MakeKitPtr<FileByteSource>(file, offset, length != 0 ? length : fileSize - offset);
    if (opened == nullptr)
    {
        // No source exists to close the file, so it is closed here.
        std::fclose(file);
        return kResultMemory;
    }
    // Measuring left the file at its end; this moves it to the start of the region. On failure the
    // destructor of opened closes the file.
    if (opened->Seek(0) != kResultOK)
        return kResultFileBad;
    *source = std::move(opened);
    return kResultOK;
}

Result FileByteSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    // Limits the read to the region, so bytes that follow it in the file are not delivered.
    const uint64_t left = m_Length - m_Position;
    const unsigned int wanted = left < size ? static_cast<unsigned int>(left) : size;
    const size_t got = std::fread(buffer, 1, wanted, m_File);
    m_Position += got;
    *bytesRead = static_cast<unsigned int>(got);
    return got < size ? kResultFileEndOfData : kResultOK;
}

Result FileByteSource::Seek(uint64_t position)
{
    // The end itself is a valid position; a read of one or more bytes there gets none and
    // kResultFileEndOfData.
    if (position > m_Length || std::fseek(m_File, static_cast<long>(m_Offset + position), SEEK_SET) != 0)
        return kResultFileCouldNotSeek;
    m_Position = position;
    return kResultOK;
}

MemoryByteSource::~MemoryByteSource()
{
    if (m_Owned)
        KitFree(const_cast<uint8_t*>(m_Data));
}

Result MemoryByteSource::Open(const void* data, unsigned int size, bool copy, ByteSourcePtr* source)
{
    if (data == nullptr || size == 0)
        return kResultInvalidParam;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (copy)
    {
        void* owned = KitAlloc(size);
        if (owned == nullptr)
            return kResultMemory;
        std::memcpy(owned, data, size);
        bytes = static_cast<const uint8_t*>(owned);
    }
    ByteSourcePtr opened = MakeKitPtr<MemoryByteSource>(bytes, size, copy);
    if (opened == nullptr)
    {
        // The copy has no owner yet when the source could not be made.
        if (copy)
            KitFree(const_cast<uint8_t*>(bytes));
        return kResultMemory;
    }
    *source = std::move(opened);
    return kResultOK;
}

Result MemoryByteSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    // Seek and Read keep m_Position at or below m_Size, so this cannot wrap.
    const uint64_t left = m_Size - m_Position;
    const unsigned int count = left < size ? static_cast<unsigned int>(left) : size;
    std::memcpy(buffer, m_Data + m_Position, count);
    m_Position += count;
    *bytesRead = count;
    return count < size ? kResultFileEndOfData : kResultOK;
}

Result MemoryByteSource::Seek(uint64_t position)
{
    if (position > m_Size)
        return kResultFileCouldNotSeek;
    m_Position = position;
    return kResultOK;
}

CallbackByteSource::~CallbackByteSource()
{
    if (m_Close != nullptr)
        m_Close(m_Handle, m_UserData);
}

Result CallbackByteSource::Open(const char* name, const CreateSoundInfo& info, ByteSourcePtr* source)
{
    // Only open and read are required. Without a seek callback the source can be read forward
    // only; without a close callback the handle is just dropped.
    if (info.fileOpen == nullptr || info.fileRead == nullptr)
        return kResultInvalidParam;
    unsigned int size = 0;
    void* handle = nullptr;
    const Result opened = info.fileOpen(name, &size, &handle, info.userData);
    if (opened != kResultOK)
        return opened;
    KitPtr<CallbackByteSource> created = MakeKitPtr<CallbackByteSource>();
    if (created == nullptr)
    {
        if (info.fileClose != nullptr)
            info.fileClose(handle, info.userData);
        return kResultMemory;
    }
    created->m_Close = info.fileClose;
    created->m_Read = info.fileRead;
    created->m_Seek = info.fileSeek;
    created->m_UserData = info.userData;
    created->m_Handle = handle;
    created->m_Size = size;
    *source = std::move(created);
    return kResultOK;
}

Result CallbackByteSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    unsigned int got = 0;
    Result result = m_Read(m_Handle, buffer, size, &got, m_UserData);
    // A callback that reports more than was asked for is cut to size, so callers do not count
    // bytes beyond their buffer.
    if (got > size)
        got = size;
    m_Position += got;
    *bytesRead = got;
    // A short read that the callback calls a success means the end; other results, such as
    // kResultNotReady, pass through with the bytes got.
    if (result == kResultOK && got < size)
        result = kResultFileEndOfData;
    return result;
}

Result CallbackByteSource::Seek(uint64_t position)
{
    // Staying in place succeeds even without a seek callback.
    if (position == m_Position)
        return kResultOK;
    // The callback takes a 32-bit position.
    if (m_Seek == nullptr || position > 0xffffffffU)
        return kResultFileCouldNotSeek;
    const Result result = m_Seek(m_Handle, static_cast<unsigned int>(position), m_UserData);
    if (result == kResultOK)
        m_Position = position;
    return result;
}

PrefixedByteSource::PrefixedByteSource(ByteSourcePtr inner, const uint8_t* prefix, unsigned int prefixLength)
    : m_Inner(std::move(inner)), m_Prefix(prefix, prefix + prefixLength)
{
}

// Copies what the prefix still holds, then reads the rest from the inner source. With a 16-byte
// prefix, 20 bytes from position 4 are 12 from the prefix and 8 from the inner source.
Result PrefixedByteSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    unsigned int done = 0;
    if (m_Position < m_Prefix.size())
    {
        const uint64_t left = m_Prefix.size() - m_Position;
        done = left < size ? static_cast<unsigned int>(left) : size;
        std::memcpy(buffer, m_Prefix.data() + m_Position, done);
        m_Position += done;
    }
    Result result = kResultOK;
    if (done < size)
    {
        // Right after the prefix was read the inner source already stands at its end, so no seek
        // is needed. After a seek back into the prefix it may stand elsewhere.
        if (m_Inner->Tell() != m_Position && (result = m_Inner->Seek(m_Position)) != kResultOK)
        {
            *bytesRead = done;
            // The bytes taken from the prefix are reported even though the seek failed.
            return result;
        }
        unsigned int got = 0;
        result = m_Inner->Read(static_cast<uint8_t*>(buffer) + done, size - done, &got);
        done += got;
        m_Position += got;
    }
    *bytesRead = done;
    return result;
}

Result PrefixedByteSource::Seek(uint64_t position)
{
    // Up to the end of the prefix the inner source is left alone; Read moves it when it is needed.
    if (position > m_Prefix.size())
    {
        const Result result = m_Inner->Seek(position);
        if (result != kResultOK)
            return result;
    }
    m_Position = position;
    return kResultOK;
}

bool ReadExactly(ByteSource& source, void* buffer, unsigned int size)
{
    unsigned int got = 0;
    // The result is ignored because the count decides: a final read that gets all its bytes counts
    // as success.
    source.Read(buffer, size, &got);
    return got == size;
}

int64_t SeekFrom(ByteSource& source, int64_t offset, int whence)
{
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. With 100 bytes, offset
    // -10 from SEEK_END gives 90.
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<int64_t>(source.Tell());
    else if (whence == SEEK_END)
    {
        if (source.Size() == 0)
            return -1;
        target += static_cast<int64_t>(source.Size());
    }
    // The sign is tested first, since a negative target would become a huge unsigned position.
    if (target < 0 || source.Seek(static_cast<uint64_t>(target)) != kResultOK)
        return -1;
    return target;
}
}
