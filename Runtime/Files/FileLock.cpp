/*
 * Holds an flock for as long as its descriptor stays open, with -1 meaning no lock. Acquire,
 * Release and the moves pass that single descriptor along, so one object owns it at a time.
 */
#include "Runtime/Files/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Runtime/Utilities/EngineString.h"

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Descriptor = other.m_Descriptor;
        other.m_Descriptor = -1;
    }
    return *this;
}

bool FileLock::Acquire(std::string_view path, FileLockKind kind)
{
    Release();
    const EngineString name(path);
    const int flags = kind == kFileLockExclusive ? O_RDWR | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC;
    const int descriptor = open(name.c_str(), flags, 0644);
    if (descriptor < 0)
        return false;
    // LOCK_NB makes a conflicting lock fail at once instead of waiting.
    if (flock(descriptor, (kind == kFileLockExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
    {
        close(descriptor);
        return false;
    }
    // Stored only once locked, so IsHeld never reports a merely opened file.
    m_Descriptor = descriptor;
    return true;
}

void FileLock::Release()
{
    if (m_Descriptor < 0)
        return;
    flock(m_Descriptor, LOCK_UN);
    close(m_Descriptor);
    m_Descriptor = -1;
}
