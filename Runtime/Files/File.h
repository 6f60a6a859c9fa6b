#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

enum FilePermission
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb"
    kReadWritePermission = 2, // "r+b"
    kAppendPermission = 3     // "ab"
};

enum FileOpenFlags
{
    kNormalBehavior = 0,
    kSilentReturnOnOpenFail = 1, // no message when the open fails
    kRetryOnOpenFail = 2         // up to 4 more attempts, 0.2 s apart
};

// A file with an explicit position, over a C library stream. Relative paths are resolved
// against the current directory. A File belongs to one thread at a time.
class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(std::string_view path, int permission, int flags = kNormalBehavior);
    // Always true; a failing close is logged.
    bool Close();

    // Bytes read (fewer at the end of the file); 0 on a stream error.
    size_t Read(void* buffer, size_t count);
    // Reads at a position; a failed seek or read leaves the position at -1.
    size_t ReadAt(int64_t position, void* buffer, size_t count);
    bool Write(const void* data, size_t count);
    // Writes at a position; a failed seek or write leaves the position at -1.
    bool WriteAt(int64_t position, const void* data, size_t count);

    bool IsOpen() const { return m_Stream != nullptr; }
    int64_t GetPosition() const { return m_Position; }
    const EngineString& GetPath() const { return m_Path; }
    // The size of the open file in bytes, written data included; -1 when it is closed.
    int64_t GetSize();
    // The descriptor of the open stream, -1 when closed.
    int GetDescriptor() const;

private:
    bool SeekTo(int64_t position);
    size_t ReadAtCurrentPosition(void* buffer, size_t count, bool errorClearsPosition);

    int64_t m_Position = 0;
    EngineString m_Path;
    FILE* m_Stream = nullptr;
};

// The file's size in bytes, 0 when it cannot be opened.
int64_t GetFileLength(std::string_view path);
// What tells one version of a file from the next: its length and the time it was last written
// (nanoseconds); both -1 when the file cannot be found.
struct FileStamp
{
    int64_t length = -1;
    int64_t modified = -1;

    bool operator==(const FileStamp&) const = default;
};
FileStamp GetFileStamp(std::string_view path);
// True when the file has at least count bytes and the first count were read.
bool ReadFromFile(std::string_view path, void* buffer, size_t count);
// The whole file; false (and an empty string after a short read) on failure.
bool ReadStringFromFile(EngineString* output, std::string_view path);
// Creates or truncates the file and writes the bytes.
bool WriteBytesToFile(const void* data, size_t count, std::string_view path);
