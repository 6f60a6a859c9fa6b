/*
 * Wraps a C stream together with a tracked position, so that positioned reads and writes seek only
 * when they have to. Open resolves the path and sets the position, and the read and write calls
 * advance it by what was transferred. A position of -1 means the stream's place is unknown and
 * makes the next positioned call seek. The free functions below open a local File, do one job and
 * close it.
 */
#include "Runtime/Files/File.h"

#include <sys/stat.h>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Indexed by FilePermission, so the order must match that enum.
const char* const kStreamModes[] = {"rb", "wb", "r+b", "ab"};
const int kRetryAttempts = 5;
const double kRetryDelay = 0.2;

const char* StreamMode(int permission)
{
    // A permission outside the enum gives null, which makes Open skip its loop and fail without
    // touching the disk.
    return permission >= kReadPermission && permission <= kAppendPermission ? kStreamModes[permission] : nullptr;
}
}

File::File() = default;

File::~File()
{
    if (m_Stream != nullptr)
        std::fclose(m_Stream);
}

bool File::Open(std::string_view path, int permission, int flags)
{
    // Comes before the path is stored because Close clears m_Path. A file opened earlier is given
    // up even when the new open fails.
    Close();
    m_Path.assign(path.data(), path.size());
    const EngineString resolved = MakeAbsolutePath(path);
    const char* mode = StreamMode(permission);
    const int attempts = (flags & kRetryOnOpenFail) != 0 ? kRetryAttempts : 1;
    for (int attempt = 1; mode != nullptr && attempt <= attempts; ++attempt)
    {
        // With kRetryOnOpenFail there are 5 attempts and 4 sleeps between them, so a failing open
        // blocks the calling thread for about 0.8 s.
        m_Stream = std::fopen(resolved.c_str(), mode);
        if (m_Stream != nullptr)
        {
            // An append stream starts at the end of the file: opening one of 100 bytes gives
            // position 100.
            m_Position = permission == kAppendPermission ? ftello(m_Stream) : 0;
            return true;
        }
        if (attempt < attempts)
            Thread::Sleep(kRetryDelay);
    }
    if ((flags & kSilentReturnOnOpenFail) == 0)
        ErrorString((TempString("Failed to open file at path: ") + m_Path.c_str()).c_str());
    return false;
}

bool File::Close()
{
    if (m_Stream != nullptr)
    {
        if (std::fclose(m_Stream) != 0)
            ErrorString((TempString("Closing file ") + m_Path.c_str()).c_str());
        // The stream is gone after fclose even when it reports an error, so the pointer must not
        // be used again.
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

int64_t File::GetSize()
{
    struct stat status;
    // The flush hands buffered writes to the system first; fstat would otherwise miss them.
    if (m_Stream == nullptr || std::fflush(m_Stream) != 0 || fstat(fileno(m_Stream), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

int File::GetDescriptor() const
{
    return m_Stream != nullptr ? fileno(m_Stream) : -1;
}

bool File::SeekTo(int64_t position)
{
    // Skips the seek when the stream is already there, as in back-to-back ReadAt calls over
    // adjacent ranges.
    if (position == m_Position)
        return true;
    if (fseeko(m_Stream, static_cast<off_t>(position), SEEK_SET) != 0)
    {
        // No valid offset equals -1, so the next positioned call cannot take the shortcut above.
        m_Position = -1;
        return false;
    }
    m_Position = position;
    return true;
}

size_t File::ReadAtCurrentPosition(void* buffer, size_t count, bool errorClearsPosition)
{
    const size_t read = std::fread(buffer, 1, count, m_Stream);
    // A short count without an error is just the end of the file: asking for 16 bytes of a 10-byte
    // file returns 10 and moves the position to 10.
    if (read != count && std::ferror(m_Stream))
    {
        // The error flag is sticky; left set, it would make a later short read at the end of the
        // file look like a failure.
        std::clearerr(m_Stream);
        if (errorClearsPosition)
            m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(read);
    return read;
}

size_t File::Read(void* buffer, size_t count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    return ReadAtCurrentPosition(buffer, count, false);
}

size_t File::ReadAt(int64_t position, void* buffer, size_t count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position))
        return 0;
    return ReadAtCurrentPosition(buffer, count, true);
}

bool File::Write(const void* data, size_t count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (std::fwrite(data, 1, count, m_Stream) != count)
        return false;
    m_Position += static_cast<int64_t>(count);
    return true;
}

bool File::WriteAt(int64_t position, const void* data, size_t count)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    if (std::fwrite(data, 1, count, m_Stream) != count)
    {
        // Part of the data may have gone out, so the real offset is no longer known.
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(count);
    return true;
}

int64_t GetFileLength(std::string_view path)
{
    File file;
    if (!file.Open(path, kReadPermission))
        return 0;
    const int64_t length = file.GetSize();
    file.Close();
    // Turns the -1 of a failed GetSize into 0.
    return length > 0 ? length : 0;
}

FileStamp GetFileStamp(std::string_view path)
{
    struct stat status;
    if (stat(EngineString(path).c_str(), &status) != 0)
        return FileStamp();
    // Seconds and nanoseconds merge into one count: 2 s and 5 ns become 2000000005.
    return {static_cast<int64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(status.st_mtim.tv_nsec)};
}

bool ReadFromFile(std::string_view path, void* buffer, size_t count)
{
    File file;
    if (!file.Open(path, kReadPermission))
        return false;
    const bool read = file.Read(buffer, count) == count;
    file.Close();
    return read;
}

bool ReadStringFromFile(EngineString* output, std::string_view path)
{
    File file;
    if (!file.Open(path, kReadPermission, kSilentReturnOnOpenFail))
        return false;
    const int64_t length = file.GetSize();
    if (length < 0)
    {
        file.Close();
        return false;
    }
    output->resize(static_cast<size_t>(length));
    const size_t size = static_cast<size_t>(length);
    // An empty file succeeds without a read. Otherwise a file that shrank after GetSize gives a
    // short count and fails.
    const bool read = size == 0 || file.ReadAt(0, output->data(), size) == size;
    file.Close();
    if (!read)
        output->clear();
    return read;
}

bool WriteBytesToFile(const void* data, size_t count, std::string_view path)
{
    File file;
    if (!file.Open(path, kWritePermission))
        return false;
    const bool written = file.Write(data, count);
    file.Close();
    return written;
}
