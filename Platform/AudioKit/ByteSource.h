#pragma once

#include <cstdint>
#include <cstdio>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
// The bytes a decoder reads: a file or a region of one, memory, or the caller's file callbacks.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; fewer only at the end of the data (kResultFileEndOfData with what
    // was read) or when the data is not there yet (kResultNotReady).
    virtual Result Read(void* buffer, unsigned int size, unsigned int* bytesRead) = 0;
    virtual Result Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    // Total bytes; 0 when unknown.
    virtual uint64_t Size() const = 0;
};

// The owner of an open source.
typedef KitPtr<ByteSource> ByteSourcePtr;

// A file, or the region [offset, offset + length) of one (length 0: to its end).
class FileByteSource final : public ByteSource
{
public:
    FileByteSource(FILE* file, uint64_t offset, uint64_t length) : m_File(file), m_Offset(offset), m_Length(length) {}
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;
    static Result Open(const char* path, uint64_t offset, uint64_t length, ByteSourcePtr* source);

    Result Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Length; }

private:
    FILE* m_File;
    uint64_t m_Offset;
    uint64_t m_Length;
    uint64_t m_Position = 0;
};

// Bytes in memory: a copy the source owns, or the caller's bytes, which must outlive it.
class MemoryByteSource final : public ByteSource
{
public:
    MemoryByteSource(const uint8_t* data, unsigned int size, bool owned) : m_Data(data), m_Size(size), m_Owned(owned) {}
    ~MemoryByteSource() override;
    MemoryByteSource(const MemoryByteSource&) = delete;
    MemoryByteSource& operator=(const MemoryByteSource&) = delete;
    static Result Open(const void* data, unsigned int size, bool copy, ByteSourcePtr* source);

    Result Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }
    size_t OwnedBytes() const { return m_Owned ? m_Size : 0; }

private:
    const uint8_t* m_Data;
    unsigned int m_Size;
    bool m_Owned;
    uint64_t m_Position = 0;
};

// The caller's file callbacks, each given the creation record's user data.
class CallbackByteSource final : public ByteSource
{
public:
    CallbackByteSource() = default;
    ~CallbackByteSource() override;
    CallbackByteSource(const CallbackByteSource&) = delete;
    CallbackByteSource& operator=(const CallbackByteSource&) = delete;
    static Result Open(const char* name, const CreateSoundInfo& info, ByteSourcePtr* source);

    Result Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    FileCloseCallback m_Close = nullptr;
    FileReadCallback m_Read = nullptr;
    FileSeekCallback m_Seek = nullptr;
    void* m_UserData = nullptr;
    void* m_Handle = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
};

// Serves bytes already read from the front of another source before reading on in it, so that
// the format can be told from the first bytes without seeking back.
class PrefixedByteSource final : public ByteSource
{
public:
    // Takes the inner source; prefix holds its first prefixLength bytes, already read.
    PrefixedByteSource(ByteSourcePtr inner, const uint8_t* prefix, unsigned int prefixLength);

    Result Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Inner->Size(); }

private:
    ByteSourcePtr m_Inner;
    KitVector<uint8_t> m_Prefix;
    uint64_t m_Position = 0;
};

// Reads exactly size bytes unless the data ends first; false on any shortfall.
bool ReadExactly(ByteSource& source, void* buffer, unsigned int size);
// Seeks by an offset from the origin fseek's whence names; the position reached, or -1 when it
// lies before the start, the end is unknown (SEEK_END), or the seek fails.
int64_t SeekFrom(ByteSource& source, int64_t offset, int whence);
}
