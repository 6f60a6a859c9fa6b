#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Streaming/FileStreamBlocks.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"

// One member of a packed web stream whose bytes are all present: [start, end) of the unpacked
// body, read from the stream's blocks (null in the variants that write to the disk cache).
struct FileStreamEntry
{
    EngineString name;
    uint32_t end = 0;
    const FileStreamBlocks* blocks = nullptr;
    uint32_t start = 0;
};

typedef std::vector<FileStreamEntry, stl_allocator<FileStreamEntry, kMemFile>> FileStreamEntries;

enum FileStreamKind
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3
};

inline bool IsDiskCacheKind(FileStreamKind kind)
{
    return kind == kFileStreamCompressedDiskCache || kind == kFileStreamUncompressedDiskCache;
}

// Turns the body of one packed web stream into its members while the bytes arrive. The owning web
// stream feeds it and finishes it on its decoder thread; the main thread rereads the directory and
// reads the sizes meanwhile. The entry list and the error text are guarded by the stream's mutex.
class FileStream
{
public:
    FileStream() = default;
    virtual ~FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Records one member, as the variant decides.
    virtual void AddDirectoryEntry(const char* name, uint32_t start, uint32_t end) = 0;
    // End of data: directory, CRC and the decoder's release, per variant.
    virtual void Finish() = 0;
    // The next body bytes, in order.
    virtual void FeedData(const uint8_t* bytes, size_t length) = 0;
    virtual FileStreamKind GetKind() const = 0;
    // The declared unpacked size, and the unpacked bytes produced so far.
    virtual uint32_t GetSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;

    // Replaces the entry list by the directory in [bytes, bytes + length). False, with the error
    // "Invalid Tamso Web File (Can't read Directory).", when a value lies outside the bytes or a
    // member outside the declared size (the entries before it stay).
    bool ReadDirectory(const uint8_t* bytes, size_t length);
    // With an expected CRC other than 0, compares it with the CRC-32 of the listed members' bytes
    // in list order; a mismatch sets the error.
    void CheckCRC();

    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    // The first error; empty while there is none.
    EngineString GetError() const;
    bool HasError() const;

    // Readers of the entry list hold this mutex.
    Mutex& GetMutex() const { return m_Mutex; }
    const FileStreamEntries& GetEntries() const { return m_Entries; }

protected:
    // The list AddDirectoryEntry appends to (called under the mutex while the directory is read).
    FileStreamEntries& MutableEntries() { return m_Entries; }
    // Keeps the first error only.
    void SetError(const char* text);
    // The directory from the first block: 1 (true) before anything was written. With clear failure
    // a directory not yet whole is no error; otherwise its failure sets the error.
    bool ReadDirectoryFromBlocks(const FileStreamBlocks& blocks, uint32_t available, bool clearFailure);
    // Appends the entry when the bytes up to end are available.
    void AddEntryIfAvailable(const char* name, uint32_t start, uint32_t end, const FileStreamBlocks& blocks,
                             uint32_t available);

private:
    bool ReadDirectoryEntries(const uint8_t* bytes, size_t length, bool reportFailure);

    mutable Mutex m_Mutex;
    FileStreamEntries m_Entries;
    EngineString m_Error;
    uint32_t m_ExpectedCRC = 0;
};

inline constexpr char kCantReadDirectoryError[] = "Invalid Tamso Web File (Can't read Directory).";
inline constexpr char kOutOfMemoryError[] = "Invalid Tamso Web File (Out of memory for the unpacked data).";
