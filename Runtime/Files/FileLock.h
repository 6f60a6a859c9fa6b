#pragma once

#include <string_view>

// An advisory lock (flock) on a file for the object's lifetime, so that IsFileOrDirectoryInUse
// sees the file as in use: an exclusive lock creates the file when it is missing, a shared lock
// needs an existing one. One thread at a time.
enum FileLockKind
{
    kFileLockShared,
    kFileLockExclusive
};

class FileLock
{
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept : m_Descriptor(other.m_Descriptor) { other.m_Descriptor = -1; }
    FileLock& operator=(FileLock&& other) noexcept;

    // Drops a lock held before; false when the file cannot be opened or locked at once.
    bool Acquire(std::string_view path, FileLockKind kind);
    void Release();
    bool IsHeld() const { return m_Descriptor >= 0; }

private:
    int m_Descriptor = -1;
};
