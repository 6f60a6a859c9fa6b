/*
 * Replaces a file whole by writing its bytes to a temporary beside it, flushing that to disk and
 * renaming it over the target. WriteFileAtomically runs these steps in order and unlinks the
 * temporary when filling or renaming it fails, while FileDescriptor closes what was opened on each
 * return. RemoveLeftoverTemporaries finds by name what an interrupted write left behind.
 */
#include "Platform/UserDefaults/AtomicFileWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// mkostemp replaces the six X by characters that make the name unique.
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";
// The mark and the length must match kTemporarySuffix, or RemoveLeftoverTemporaries no longer
// recognises the names mkostemp makes.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryUniqueLength = 6;

// An open descriptor, closed when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_Descriptor; }
    bool IsOpen() const { return m_Descriptor >= 0; }
    // Closes now; false when closing reports a failed write.
    bool Close()
    {
        // The member is cleared before the close so that the destructor does not close the same
        // number again; by then it could belong to another file.
        const int descriptor = m_Descriptor;
        m_Descriptor = -1;
        return close(descriptor) == 0;
    }

private:
    int m_Descriptor;
};

// Reads errno, so it must run before another call can change it; the constant false lets callers
// return it directly.
bool Failure(EngineString& error, const char* step, const EngineString& path)
{
    error = FormatString("%s '%s' failed: %s", step, path.c_str(), std::strerror(errno));
    return false;
}

bool WriteAll(int descriptor, const char* data, size_t size)
{
    while (size > 0)
    {
        // A write may take only part of the bytes: if 4096 of 10000 go out, the next turn starts
        // 4096 further on with 5904 left.
        const ssize_t written = write(descriptor, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Fills the new temporary and closes it.
bool WriteTemporary(FileDescriptor& file, const EngineString& temporary, const void* data, size_t size, EngineString& error)
{
    if (!WriteAll(file.Get(), static_cast<const char*>(data), size))
        return Failure(error, "Writing", temporary);
    // Flushed before the rename, since otherwise a crash could leave the target's name on a file
    // whose bytes never reached the disk.
    if (fsync(file.Get()) != 0)
        return Failure(error, "Flushing", temporary);
    if (!file.Close())
        return Failure(error, "Closing", temporary);
    return true;
}
}

bool WriteFileAtomically(std::string_view path, const void* data, size_t size, EngineString& error)
{
    const EngineString target = MakeAbsolutePath(path);
    EngineString folder = DeleteLastPathNameComponent(target);
    if (folder.empty())
        folder.push_back('/');
    if (!DirectoryExists(folder) && !CreateDirectoryRecursive(folder))
    {
        error = FormatString("Creating the folder '%s' failed", folder.c_str());
        return false;
    }
    // Made in the target's own folder because rename cannot move a file across file systems.
    // mkostemp writes the chosen name back into this string.
    EngineString temporary = target + kTemporarySuffix;
    FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen())
        return Failure(error, "Creating a temporary beside", target);
    if (!WriteTemporary(file, temporary, data, size, error))
    {
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0)
    {
        // The message is built first, as unlink may overwrite errno.
        Failure(error, "Renaming the new file over", target);
        unlink(temporary.c_str());
        return false;
    }
    FileDescriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen() || fsync(directory.Get()) != 0)
        return Failure(error, "Flushing the folder", folder);
    return true;
}

int RemoveLeftoverTemporaries(std::string_view path)
{
    const EngineString target = MakeAbsolutePath(path);
    EngineString folder = DeleteLastPathNameComponent(target);
    if (folder.empty())
        folder.push_back('/');
    EngineString prefix = GetLastPathNameComponent(target);
    prefix.append(kTemporaryMark.data(), kTemporaryMark.size());
    DIR* const directory = opendir(folder.c_str());
    if (directory == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* const entry = readdir(directory))
    {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + kTemporaryUniqueLength || name.compare(0, prefix.size(), prefix.c_str()) != 0)
            continue;
        const EngineString leftover = AppendPathName(folder, name);
        struct stat status;
        // lstat does not follow links, so a symbolic link with a matching name is not a regular
        // file here and stays.
        if (lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode) && unlink(leftover.c_str()) == 0)
            ++removed;
    }
    closedir(directory);
    return removed;
}
